/*
 * Turns a live window into lines of text and holds them against a committed description, or writes
 * both picture and text when a folder is given. DescribeWindow walks the widget tree through
 * DescribeTree, which asks DescribeControl for each control's lines and goes deeper only where
 * that returns false. MatchesScreenshot takes the finished text, and on a mismatch ControlAt reads
 * the control's class back out of the lines. The line prefixes written by ItemViewLines and
 * TextLines are therefore a format that ControlAt depends on: change them together.
 */
#include "tests/support/Screenshots.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QByteArray>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTableView>
#include <QTextEdit>
#include <QWidget>
#include <algorithm>

#include "widgets/MaskedText.h"

namespace {

// Keeps a text on one line, so that one control stays one line. Backslashes are doubled before
// newlines are replaced; the other way round, the backslash of each new \n would be doubled too,
// and a line break would read like a typed backslash and n.
QString Quoted(QString text) {
  text.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
  text.replace(QLatin1Char('\n'), QLatin1String("\\n"));
  return QLatin1Char('"') + text + QLatin1Char('"');
}

QString LabelState(const QLabel& label) {
  // Asked before the plain label's branch, so that a masked label is described by ShownText() and
  // its mask state, not by text().
  if (const auto* masked = dynamic_cast<const TMaskedText*>(&label)) {
    return Quoted(masked->ShownText()) + (masked->IsMasked() ? QStringLiteral(" masked") : "");
  }
  if (label.text().isEmpty() && !label.pixmap().isNull()) return QStringLiteral("picture");
  return Quoted(label.text());
}

QString ButtonState(const QAbstractButton& button) {
  QString state = button.text().isEmpty() ? QStringLiteral("icon") : Quoted(button.text());
  if (button.isCheckable()) state += button.isChecked() ? " checked" : " unchecked";
  return state;
}

// A field as it is drawn: its text (or how many dots, when it echoes as a password), or the
// placeholder of an empty one; and the controls inside it, such as a reveal eye.
QString LineEditState(const QLineEdit& edit) {
  QString state;
  // The placeholder is tested before the echo mode: an empty password field with a placeholder is
  // described by it, and one without gives "masked 0".
  if (edit.text().isEmpty() && !edit.placeholderText().isEmpty()) {
    state = QStringLiteral("placeholder ") + Quoted(edit.placeholderText());
  } else if (edit.echoMode() != QLineEdit::Normal) {
    // The dot is the style's; how many are drawn is the field's.
    state = QStringLiteral("masked %1").arg(edit.displayText().size());
  } else {
    state = Quoted(edit.displayText());
  }
  for (const QAction* action : edit.actions()) {
    if (action->isVisible()) state += QStringLiteral(" action ") + Quoted(action->text());
  }
  return state;
}

// The header, then each row that is shown, "*" marking the selected ones.
QStringList ItemViewLines(const QAbstractItemView& view, const QString& indent) {
  QStringList lines;
  const QAbstractItemModel* model = view.model();
  if (model == nullptr) return lines;
  const auto* table = qobject_cast<const QTableView*>(&view);
  QStringList header;
  for (int col = 0; col < model->columnCount(); ++col) {
    header << model->headerData(col, Qt::Horizontal).toString();
  }
  lines << indent + QStringLiteral("  header ") + Quoted(header.join(QStringLiteral(" | ")));
  for (int row = 0; row < model->rowCount(); ++row) {
    // Hidden rows are left out without a gap or a number, so hiding a row changes the description
    // just as removing it would.
    if (table != nullptr && table->isRowHidden(row)) continue;
    QStringList cells;
    for (int col = 0; col < model->columnCount(); ++col) {
      cells << model->index(row, col).data().toString();
    }
    // isRowSelected is true only when the whole row is selected; a single selected cell in a wider
    // grid leaves the row unmarked.
    const bool selected =
        view.selectionModel() != nullptr && view.selectionModel()->isRowSelected(row, {});
    lines << indent + (selected ? QStringLiteral("* row ") : QStringLiteral("  row ")) +
                 Quoted(cells.join(QStringLiteral(" | ")));
  }
  return lines;
}

QStringList TextLines(const QString& text, const QString& indent) {
  QStringList lines;
  // The split keeps empty parts: "a", a blank line and "b" give three lines, and an empty text
  // still gives one bare "|" line.
  for (const QString& line : text.split(QLatin1Char('\n'))) lines << indent + "  | " + line;
  return lines;
}

// The control's own line and, for a control that draws its content itself, the lines of
// that content. Returns whether its children are part of what it draws (they are then
// not described on their own).
bool DescribeControl(const QWidget& widget, const QString& indent, QStringList& lines) {
  // The name comes from the meta-object, so a subclass without Q_OBJECT goes by its nearest base
  // class that has it.
  QString line = indent + QString::fromLatin1(widget.metaObject()->className());
  if (!widget.isEnabled()) line += QStringLiteral(" disabled");
  QStringList content;
  bool drawsChildren = true;
  if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
    line += QLatin1Char(' ') + LabelState(*label);
  } else if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) {
    line += QLatin1Char(' ') + ButtonState(*button);
  } else if (const auto* edit = qobject_cast<const QLineEdit*>(&widget)) {
    line += QLatin1Char(' ') + LineEditState(*edit);
  } else if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(&widget)) {
    line += QLatin1Char(' ') + Quoted(spin->text());
  } else if (const auto* combo = qobject_cast<const QComboBox*>(&widget)) {
    line += QLatin1Char(' ') + Quoted(combo->currentText());
  } else if (const auto* text = qobject_cast<const QTextEdit*>(&widget)) {
    content = TextLines(text->toPlainText(), indent);
  } else if (const auto* plain = qobject_cast<const QPlainTextEdit*>(&widget)) {
    content = TextLines(plain->toPlainText(), indent);
  } else if (const auto* view = qobject_cast<const QAbstractItemView*>(&widget)) {
    content = ItemViewLines(*view, indent);
  } else {
    // Plain containers and group boxes end here; returning false sends DescribeTree on to their
    // children.
    drawsChildren = false;
    if (const auto* group = qobject_cast<const QGroupBox*>(&widget)) {
      line += QLatin1Char(' ') + Quoted(group->title());
    }
  }
  lines << line << content;
  return drawsChildren;
}

// Depth first, in the order of children(), indented two spaces a level. The window itself is
// passed down unchanged, because visibility is judged relative to it.
void DescribeTree(const QWidget& widget, const QWidget& window, const QString& indent,
                  QStringList& lines) {
  for (const QObject* child : widget.children()) {
    const auto* control = qobject_cast<const QWidget*>(child);
    // isVisibleTo asks whether the control would show if the window did, so a window not yet shown
    // can be described as well. Child dialogs are windows of their own and are left out.
    if (control == nullptr || control->isWindow() || !control->isVisibleTo(&window)) continue;
    // Qt gives its internal helper widgets names that start with qt_; skipping one skips
    // everything below it too.
    if (control->objectName().startsWith(QLatin1String("qt_"))) continue;
    if (DescribeControl(*control, indent, lines)) continue;
    DescribeTree(*control, window, indent + QStringLiteral("  "), lines);
  }
}

QString CommittedDocs() {
  return QString::fromUtf8(QMK_DOCS_DIR);
}

// The class of the control that line i of a description belongs to: the first word of the
// nearest line that starts a control (the lines of a grid or a text follow theirs).
QString ControlAt(const QStringList& lines, qsizetype i) {
  for (i = std::min(i, lines.size() - 1); i >= 0; --i) {
    const QString line = lines[i].trimmed();
    // Lines are trimmed before this test, so an empty text line, written as "| ", arrives as a
    // lone "|" and needs its own comparison.
    const bool content = line.startsWith(QLatin1String("| ")) || line == QLatin1String("|") ||
                         line.startsWith(QLatin1String("row ")) ||
                         line.startsWith(QLatin1String("* row ")) ||
                         line.startsWith(QLatin1String("header "));
    if (!content && !line.isEmpty()) return line.section(QLatin1Char(' '), 0, 0);
  }
  return QStringLiteral("window");
}

testing::AssertionResult WriteScreenshot(const QString& folder, const QString& name,
                                         const QPixmap& picture, const QString& description) {
  const QDir dir(folder);
  // The picture is saved before any folder is made, so the target folder itself must already
  // exist.
  if (!picture.save(dir.filePath(name + QStringLiteral(".png")))) {
    return testing::AssertionFailure() << "cannot write " << name.toStdString() << ".png";
  }
  QFile text(dir.filePath(QStringLiteral("widgets/") + name + QStringLiteral(".txt")));
  const QByteArray bytes = description.toUtf8();
  // The order of the conditions matters: mkpath makes widgets/ before open needs it, and it also
  // succeeds when the folder is already there.
  if (!dir.mkpath(QStringLiteral("widgets")) || !text.open(QIODevice::WriteOnly) ||
      text.write(bytes) != bytes.size()) {
    return testing::AssertionFailure() << "cannot write " << text.fileName().toStdString();
  }
  return testing::AssertionSuccess();
}

}  // namespace

QString DescribeWindow(const QWidget& window, const TStandIns& standIns) {
  QStringList lines;
  lines << QStringLiteral("window %1x%2").arg(window.width()).arg(window.height());
  DescribeTree(window, window, QString(), lines);
  QString description = lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
  // The pairs are applied in turn to the whole description, each seeing the results of those
  // before it. A text that contains another must come first: with "3" replaced before "13", the
  // "13" is no longer found. Texts are matched as Quoted left them, with backslashes and newlines
  // escaped.
  for (const auto& [text, standIn] : standIns) description.replace(text, standIn);
  return description;
}

testing::AssertionResult MatchesScreenshot(const QString& name, const QPixmap& picture,
                                           const QString& description) {
  // Checked ahead of both modes, so an empty picture is neither written nor passed on the strength
  // of its description.
  if (picture.isNull()) return testing::AssertionFailure() << "nothing was drawn";
  const QString folder = qEnvironmentVariable("QMK_SCREENSHOTS_DIR");
  if (!folder.isEmpty()) return WriteScreenshot(folder, name, picture, description);

  const std::string again = "; `bash tools/screenshots.sh` draws the pictures again";
  const QString docs = CommittedDocs();
  const std::string shown = "docs/" + name.toStdString() + ".png";
  // Only the picture's existence is checked; its content is never opened here.
  if (!QFile::exists(QDir(docs).filePath(name + QStringLiteral(".png")))) {
    return testing::AssertionFailure() << shown << " is missing" << again;
  }
  QFile committed(QDir(docs).filePath(QStringLiteral("widgets/") + name + QStringLiteral(".txt")));
  if (!committed.open(QIODevice::ReadOnly)) {
    return testing::AssertionFailure()
           << "docs/widgets/" << name.toStdString() << ".txt is missing" << again;
  }
  const QStringList before = QString::fromUtf8(committed.readAll()).split(QLatin1Char('\n'));
  const QStringList now = description.split(QLatin1Char('\n'));
  // Runs to the longer of the two, a missing line counting as empty, so controls added or removed
  // at the end are noticed as well. The first difference ends the comparison, and its index from 0
  // is reported as a line number from 1.
  for (qsizetype i = 0; i < std::max(before.size(), now.size()); ++i) {
    const QString old = i < before.size() ? before[i] : QString();
    const QString fresh = i < now.size() ? now[i] : QString();
    if (old == fresh) continue;
    // The texts stay out of the message: a window may show a password.
    return testing::AssertionFailure()
           << shown << " no longer shows what the window shows: line " << i + 1
           << " of docs/widgets/" << name.toStdString() << ".txt ("
           << ControlAt(now, i).toStdString() << ") differs" << again;
  }
  return testing::AssertionSuccess();
}
