#include "app/Keyboard.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QShortcut>
#include <QToolButton>
#include <functional>
#include <vector>

#include "app/MainWindow.h"
#include "widgets/ClickLabel.h"
#include "widgets/Commands.h"
#include "widgets/StringGrid.h"

namespace {

// Where a shortcut works while a safe is open.
enum class TKeyPlace {
  OpenedSafe,   // anywhere in the window
  AccountList,  // the account list has the focus
  CopyPlaces,   // the account list, or the search field with no text selected, has the focus
};

struct TKeyCommand {
  QKeySequence keys;
  QWidget* control;  // the button (or label) it presses, whose tool tip names it
  std::function<void()> press;
  TKeyPlace place;
};

QString KeyName(const QKeySequence& keys) {
  return keys.toString(QKeySequence::NativeText);
}

// "Close safe" becomes "Close safe (Ctrl+L)"; the accessible name keeps the words alone.
void NameKeysInToolTip(QWidget* control, const QString& keys) {
  control->setToolTip(control->toolTip() + QStringLiteral(" (") + keys + QLatin1Char(')'));
}

std::vector<TKeyCommand> KeyCommands(TfrmSafes& w) {
  const auto button = [](QToolButton* b) { return [b] { b->click(); }; };
  return {
      {QKeySequence(Qt::CTRL | Qt::Key_B), w.btnCopyUserId, button(w.btnCopyUserId),
       TKeyPlace::OpenedSafe},
      {QKeySequence(Qt::CTRL | Qt::Key_C), w.btnCopyPassword, button(w.btnCopyPassword),
       TKeyPlace::CopyPlaces},
      {QKeySequence(Qt::CTRL | Qt::Key_U), w.lblURL, [label = w.lblURL] { label->click(); },
       TKeyPlace::OpenedSafe},
      {QKeySequence(Qt::CTRL | Qt::Key_N), w.btnAddAccount, button(w.btnAddAccount),
       TKeyPlace::OpenedSafe},
      {QKeySequence(Qt::CTRL | Qt::Key_E), w.btnEditAccount, button(w.btnEditAccount),
       TKeyPlace::OpenedSafe},
      {QKeySequence(Qt::Key_Delete), w.btnRemoveAccount, button(w.btnRemoveAccount),
       TKeyPlace::AccountList},
      {QKeySequence(Qt::CTRL | Qt::Key_P), w.btnReport, button(w.btnReport), TKeyPlace::OpenedSafe},
      {QKeySequence(Qt::CTRL | Qt::Key_L), w.btnCloseSafe, button(w.btnCloseSafe),
       TKeyPlace::OpenedSafe},
  };
}

// A line edit claims its own key bindings before any shortcut: Ctrl+C always, and others
// where the key theme binds them. In the search field the window's keys go to their
// shortcuts, but for Ctrl+C while text is selected there.
class TSearchFieldKeys : public QObject {
 public:
  TSearchFieldKeys(QLineEdit* field, std::vector<QKeySequence> windowKeys)
      : QObject(field), field_(field), windowKeys_(std::move(windowKeys)) {
    field->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != field_ || event->type() != QEvent::ShortcutOverride) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->matches(QKeySequence::Copy) && field_->hasSelectedText()) return false;
    const QKeySequence pressed(key->keyCombination());
    for (const QKeySequence& keys : windowKeys_) {
      if (keys == pressed) {
        key->ignore();
        return true;  // not the field's: the shortcut runs
      }
    }
    return false;
  }

 private:
  QLineEdit* field_;
  std::vector<QKeySequence> windowKeys_;
};

QShortcut* MakeShortcut(const QKeySequence& keys, QWidget* owner, Qt::ShortcutContext context) {
  auto* shortcut = new QShortcut(keys, owner);
  shortcut->setContext(context);
  return shortcut;
}

// A click on the control runs its command inside the command wrapper, and does nothing
// while the control is disabled.
void Connect(QShortcut* shortcut, QWidget* control, const std::function<void()>& press) {
  QObject::connect(shortcut, &QShortcut::activated, control, press);
}

}  // namespace

void ConnectKeyboard(TfrmSafes& w) {
  std::vector<QKeySequence> searchFieldKeys;
  for (const TKeyCommand& command : KeyCommands(w)) {
    NameKeysInToolTip(command.control, KeyName(command.keys));
    switch (command.place) {
      case TKeyPlace::OpenedSafe:
        // Owned by the opened-safe panel, so only while a safe is open.
        Connect(MakeShortcut(command.keys, w.pnlOpenedSafe, Qt::WindowShortcut), command.control,
                command.press);
        searchFieldKeys.push_back(command.keys);
        break;
      case TKeyPlace::AccountList:
        Connect(MakeShortcut(command.keys, w.strgrdOpenedSafe, Qt::WidgetShortcut), command.control,
                command.press);
        break;
      case TKeyPlace::CopyPlaces:
        Connect(MakeShortcut(command.keys, w.strgrdOpenedSafe, Qt::WidgetShortcut), command.control,
                command.press);
        Connect(MakeShortcut(command.keys, w.edtSearch, Qt::WidgetShortcut), command.control,
                command.press);
        searchFieldKeys.push_back(command.keys);
        break;
    }
  }
  new TSearchFieldKeys(w.edtSearch, std::move(searchFieldKeys));

  // Enter or a double click on a list: the list's own command.
  const QString enter = QStringLiteral("Enter");
  NameKeysInToolTip(w.btnOpenSafe, enter);
  QObject::connect(w.strgrdSafes, &TStringGrid::RowChosen, w.btnOpenSafe, &QToolButton::click);
  w.btnEditAccount->setToolTip(w.btnEditAccount->toolTip().chopped(1) + QStringLiteral(", ") +
                               enter + QLatin1Char(')'));
  QObject::connect(w.strgrdOpenedSafe, &TStringGrid::RowChosen, w.btnEditAccount,
                   &QToolButton::click);

  // The search: Ctrl+F from anywhere in the opened safe, Esc or Enter back to the list.
  const QKeySequence find(Qt::CTRL | Qt::Key_F);
  NameKeysInToolTip(w.edtSearch, KeyName(find));
  QObject::connect(MakeShortcut(find, w.pnlOpenedSafe, Qt::WindowShortcut), &QShortcut::activated,
                   w.edtSearch, [field = w.edtSearch] {
                     field->setFocus(Qt::ShortcutFocusReason);
                     field->selectAll();
                   });
  ConnectCommand(MakeShortcut(QKeySequence(Qt::Key_Escape), w.edtSearch, Qt::WidgetShortcut),
                 &QShortcut::activated, &w, &TfrmSafes::edtSearchEscape);
  QObject::connect(w.edtSearch, &QLineEdit::returnPressed, w.strgrdOpenedSafe,
                   [grid = w.strgrdOpenedSafe] { grid->setFocus(Qt::OtherFocusReason); });
}
