// The save dialog: the program's own file dialog, proposing the given name in its folder,
// adding the suffix to a bare name, and giving nothing when it is cancelled; and answered
// by a responder in tests.

#include "widgets/FileDialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

namespace {

// Runs action on the file dialog once it is the modal window.
void WhenTheDialogShows(const std::function<void(QFileDialog&)>& action) {
  // The caller starts this before it opens the dialog, since the call that opens it returns only
  // once it is closed; the ticks then come from the dialog's own event loop. The timer has no
  // parent and deletes itself after the one action.
  auto* timer = new QTimer;
  timer->setInterval(1);
  QObject::connect(timer, &QTimer::timeout, [timer, action] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr || !dialog->isVisible()) return;
    // Stopped before the action, so that no later tick can answer the dialog twice.
    timer->stop();
    timer->deleteLater();
    action(*dialog);
  });
  timer->start();
}

TEST(FileDialogsTest, TheRealDialogProposesTheNameAndGivesWhatWasChosen) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString proposed = QDir(folder.path()).filePath(QStringLiteral("Home safe.pdf"));
  struct TCase {
    const char* what;
    const char* typed;  // nullptr: the proposal is kept
    bool accept;
    QString expected;
  };
  const TCase cases[] = {
      {"the proposal", nullptr, true, proposed},
      {"a bare name", "other", true, QDir(folder.path()).filePath(QStringLiteral("other.pdf"))},
      {"cancelled", nullptr, false, QString()},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Stays false if the action never ran, so a dialog that was never seen fails the case.
    bool looked = false;
    WhenTheDialogShows([&](QFileDialog& dialog) {
      looked = dialog.testOption(QFileDialog::DontUseNativeDialog) &&
               dialog.acceptMode() == QFileDialog::AcceptSave &&
               QDir(dialog.directory()).absolutePath() == QDir(folder.path()).absolutePath() &&
               dialog.windowTitle() == QStringLiteral("Save it");
      // The object name Qt gives the name field of its own dialog; a native dialog has no such
      // child.
      auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      looked = looked && name != nullptr && name->text() == QStringLiteral("Home safe.pdf");
      if (c.typed != nullptr && name != nullptr) name->setText(QString::fromLatin1(c.typed));
      if (c.accept) {
        // accept() is protected in QFileDialog but public in QDialog; being virtual, the call
        // still runs the file dialog's version.
        static_cast<QDialog&>(dialog).accept();  // as its Save button does
      } else {
        dialog.reject();
      }
    });
    // Blocks until the action above has answered, so the locals it captured by reference are still
    // alive when it runs.
    const QString chosen =
        AskSaveFileName(QStringLiteral("Save it"), proposed, QStringLiteral("PDF files (*.pdf)"),
                        QStringLiteral("pdf"));
    EXPECT_TRUE(looked);
    EXPECT_EQ(chosen, c.expected);
  }
}

TEST(FileDialogsTest, AResponderAnswersInsteadAndABareNameGetsTheSuffix) {
  QString asked;
  const TSaveNameResponder previous =
      SetSaveNameResponder([&](const QString& caption, const QString& proposed) {
        // Joined into one string so that a single comparison checks both the caption and the
        // proposal.
        asked = caption + QLatin1Char('|') + proposed;
        return QStringLiteral("/somewhere/report");
      });
  EXPECT_EQ(AskSaveFileName(QStringLiteral("Save"), QStringLiteral("/home/a/Bank.pdf"),
                            QStringLiteral("PDF files (*.pdf)"), QStringLiteral("pdf")),
            QStringLiteral("/somewhere/report.pdf"));
  EXPECT_EQ(asked, QStringLiteral("Save|/home/a/Bank.pdf"));
  // An empty name means cancelled and must stay empty: adding the suffix would turn it into a file
  // named .pdf.
  SetSaveNameResponder([](const QString&, const QString&) { return QString(); });
  EXPECT_EQ(AskSaveFileName(QStringLiteral("Save"), QStringLiteral("/home/a/Bank.pdf"),
                            QStringLiteral("PDF files (*.pdf)"), QStringLiteral("pdf")),
            QString());
  SetSaveNameResponder(previous);
}

}  // namespace
