// The pictures in docs/ of what the window says about a file-sync tool's work: the merge
// of a version that came to the opened safe's file, and the offer of a conflict copy.
// Message boxes are shown for real here and drawn over the main window, centred on it as
// a window manager places them.

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QtTest/QTest>
#include <functional>

#include "app/QuillmarkU.h"
#include "dialogs/AccountDialog.h"
#include "tests/support/AppTestSupport.h"
#include "tests/support/Screenshots.h"

namespace {

struct TDrawnBox {
  QPixmap picture;
  QString description;
};

// What a message box shows: its kind, its text and its buttons. Its size follows the fonts,
// and the controls of a box are Qt's own, which DescribeWindow leaves out.
QString DescribeBox(const QMessageBox& box) {
  QString text = box.text();
  text.replace(QLatin1Char('\n'), QLatin1String("\\n"));
  QString description =
      QStringLiteral("message box over the main window\nicon %1\ntext \"%2\"\n")
          .arg(box.icon() == QMessageBox::Question ? QStringLiteral("question")
                                                   : QStringLiteral("information"),
               text);
  for (const QAbstractButton* button : box.buttons()) {
    description += QStringLiteral("button \"%1\"\n").arg(button->text());
  }
  return description;
}

// Runs action with real message boxes; the first one shown is drawn over the main window,
// described (its size aside, which follows the fonts) and closed with No or OK.
TDrawnBox DrawFirstBox(const std::function<void()>& action) {
  TDrawnBox drawn;
  const TMsgResponder previous = SetMessageResponder(nullptr);
  QTimer poll;
  poll.setInterval(10);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible()) return;
    poll.stop();
    drawn.picture = frmSafes->grab();
    const QPixmap boxPicture = box->grab();
    QPainter painter(&drawn.picture);
    painter.drawPixmap((drawn.picture.width() - boxPicture.width()) / 2,
                       (drawn.picture.height() - boxPicture.height()) / 2, boxPicture);
    painter.setPen(Qt::darkGray);
    painter.drawRect((drawn.picture.width() - boxPicture.width()) / 2,
                     (drawn.picture.height() - boxPicture.height()) / 2, boxPicture.width() - 1,
                     boxPicture.height() - 1);
    drawn.description = DescribeBox(*box);
    box->done(0);
  });
  poll.start();
  action();
  SetMessageResponder(previous);
  return drawn;
}

}  // namespace

TEST_F(TAppTest, ScreenshotOfTheMergeMessage) {
  WriteSafesFile("QMKSAFES.DAT", {MakeSafe("Private", "Ann Example", "QMKAAAAA.DAT", "ONE")});
  WriteSafeFile("QMKAAAAA.DAT",
                {MakeAccount("Bank", "ann.example", "s3cret-Pw", "https://bank.example/login")});
  StartAndShow();
  ASSERT_NO_FATAL_FAILURE(OpenSafeAt(1, QStringLiteral("one")));
  // The other machine added Mail, and the sync tool put its file in place.
  WriteSafeFile("QMKAAAAA.DAT",
                {MakeAccount("Bank", "ann.example", "s3cret-Pw", "https://bank.example/login"),
                 MakeAccount("Mail", "ann@mail.example", "another-Pw", "https://mail.example")});
  WhenShown(frmAddAccount, [] {
    frmAddAccount->edtAccount->setText(QStringLiteral("Library"));
    frmAddAccount->edtPassw->setText(QStringLiteral("books4me"));
    QTest::mouseClick(frmAddAccount->btnAddAccount, Qt::LeftButton);
  });
  const TDrawnBox drawn =
      DrawFirstBox([] { QTest::mouseClick(frmSafes->btnAddAccount, Qt::LeftButton); });
  ASSERT_FALSE(drawn.picture.isNull());
  EXPECT_TRUE(drawn.description.contains(
      QStringLiteral("QMKAAAAA.DAT had changed on disk: 1 account added elsewhere was kept.")));
  EXPECT_TRUE(MatchesScreenshot("merge-message", drawn.picture, drawn.description));
  EXPECT_EQ(AccountList.size(), 3u);
}

TEST_F(TAppTest, ScreenshotOfTheConflictCopyOffer) {
  WriteSafesFile("QMKSAFES.DAT", {MakeSafe("Private", "Ann Example", "QMKAAAAA.DAT", "ONE"),
                                  MakeSafe("Household", "Ann Example", "QMKBBBBB.DAT", "TWO")});
  WriteSafeFile("QMKAAAAA.DAT", {MakeAccount("Bank", "ann.example", "s3cret-Pw", "")});
  WriteSafeFile("QMKAAAAA.sync-conflict-20261216-101010-7Q3XK2M.DAT",
                {MakeAccount("Bank", "ann.example", "s3cret-Pw", ""),
                 MakeAccount("Mail", "ann@mail.example", "another-Pw", "")});
  StartAndShow();
  const TDrawnBox drawn = DrawFirstBox([] { frmSafes->OfferConflictCopies(); });
  ASSERT_FALSE(drawn.picture.isNull());
  EXPECT_TRUE(drawn.description.contains(
      QStringLiteral("Syncthing left a conflict copy of safe \"Private\"")))
      << drawn.description.toStdString();
  EXPECT_TRUE(MatchesScreenshot("conflict-copy-offer", drawn.picture, drawn.description));
}
