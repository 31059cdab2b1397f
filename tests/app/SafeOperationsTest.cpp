// Creating, opening, closing, editing and destroying safes through the real
// buttons and dialogs, with the panel slides.

#include <QCheckBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>
#include <QtTest/QTest>

#include "app/QuillmarkU.h"
#include "dialogs/PasswordDialog.h"
#include "dialogs/SafeDialog.h"
#include "state/StoredText.h"
#include "tests/support/AppTestSupport.h"
#include "tests/support/Secrets.h"
#include "widgets/ClickLabel.h"
#include "widgets/StringGrid.h"

namespace {

void Click(QAbstractButton* button) {
  QTest::mouseClick(button, Qt::LeftButton);
}

void TypeInto(QLineEdit* edit, const QString& text) {
  edit->clear();
  QTest::keyClicks(edit, text);
}

QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

// Records the safe list panel's places while a slide runs, and what the
// opened-safe panel shows meanwhile.
class TSlideRecorder {
 public:
  TSlideRecorder() {
    timer_.setInterval(0);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Look(); });
    timer_.start();
  }
  std::vector<QRect> places;
  bool detailsShownDuringSlide = false;
  std::function<void()> onFirstStep;

 private:
  void Look() {
    if (!SlideRunning()) return;
    const QRect now = frmSafes->pnlSafes->geometry();
    if (!places.empty() && places.back() == now) return;
    places.push_back(now);
    if (frmSafes->strgrdOpenedSafe->isVisible() || !frmSafes->edtUserId->text().isEmpty() ||
        !frmSafes->edtPassword->text().isEmpty() || !frmSafes->lblURL->text().isEmpty() ||
        !frmSafes->mNotes->toPlainText().isEmpty()) {
      detailsShownDuringSlide = true;
    }
    if (places.size() == 1 && onFirstStep) onFirstStep();
  }
  QTimer timer_;
};

class TSafeOperationsTest : public TAppTest {
 protected:
  void AnswerPassword(const QString& password) {
    WhenShown(frmPasswordVerify, [password] {
      TypeInto(frmPasswordVerify->edtSafePassword, password);
      Click(frmPasswordVerify->btnVerify);
    });
  }

  void OpenSafe(int row, const QString& password) {
    frmSafes->strgrdSafes->SetRow(row);
    AnswerPassword(password);
    Click(frmSafes->btnOpenSafe);
  }

  void FillSafeDialog(const QString& name, const QString& owner, const QString& password1,
                      const QString& password2) {
    WhenShown(frmAddSafe, [=] {
      TypeInto(frmAddSafe->edtSafename, name);
      TypeInto(frmAddSafe->edtSafeOwner, owner);
      TypeInto(frmAddSafe->edtPassw1, password1);
      TypeInto(frmAddSafe->edtPassw2, password2);
      Click(frmAddSafe->btnAddSafe);
    });
  }

  void ExpectEmptySafeShown() {
    TfrmSafes& w = *frmSafes;
    EXPECT_FALSE(w.pnlSafes->isVisible());
    EXPECT_TRUE(w.strgrdOpenedSafe->isVisible());
    EXPECT_EQ(w.strgrdOpenedSafe->RowCount(), 2);
    EXPECT_EQ(w.strgrdOpenedSafe->Cell(0, 1), QString());
    EXPECT_FALSE(w.btnEditAccount->isEnabled());
    EXPECT_FALSE(w.btnRemoveAccount->isEnabled());
    EXPECT_TRUE(w.btnAddAccount->isEnabled());
    EXPECT_EQ(w.edtUserId->text(), QStringLiteral("-"));
    EXPECT_EQ(w.edtPassword->text(), QStringLiteral("-"));
    EXPECT_EQ(w.lblURL->text(), QString::fromLatin1(MakerWebAddress));
    EXPECT_EQ(w.lblFullUrl->text(), QString::fromLatin1(MakerWebAddress));
    const QString greeting = w.mNotes->toPlainText();
    EXPECT_TRUE(greeting.startsWith(QStringLiteral("Thanks for using Quillmark! ")));
    EXPECT_TRUE(greeting.contains(QStringLiteral("(%1)").arg(QLatin1String(MakerMailAddress))));
    EXPECT_TRUE(greeting.endsWith(QStringLiteral(")....."))) << greeting.toStdString();
  }
};

}  // namespace

TEST_F(TSafeOperationsTest, CreateASafeThenOpenItWithAWrongAndThenTheRightPassword) {
  StartAndShow();
  WhenShown(frmAddSafe, [] {
    EXPECT_EQ(frmAddSafe->windowTitle(), QStringLiteral("Add a new safe"));
    EXPECT_EQ(frmAddSafe->btnAddSafe->text(), QStringLiteral("Add safe"));
    TypeInto(frmAddSafe->edtSafename, QStringLiteral("Bank"));
    TypeInto(frmAddSafe->edtSafeOwner, QStringLiteral("Ann"));
    TypeInto(frmAddSafe->edtPassw1, QStringLiteral("Secret"));
    TypeInto(frmAddSafe->edtPassw2, QStringLiteral("sECRET"));
    Click(frmAddSafe->btnAddSafe);
  });
  Click(frmSafes->btnCreateNewSafe);
  ASSERT_TRUE(AllDialogActionsRanAndClosed());

  const QUILLMARKSARRAY stored = ReadDirectory();
  ASSERT_EQ(stored.size(), 1u);
  const QDate today = QDate::currentDate();
  EXPECT_EQ(TrimText(stored[0].SafeName), "Bank");
  EXPECT_EQ(stored[0].SafeOwner.str().substr(0, 3), "Ann");
  EXPECT_TRUE(stored[0].SafePassword.str() == PadRight("SECRET", 15));
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^QMK[A-Z]{5}\\.DAT$"))
                  .match(Q(stored[0].FileName))
                  .hasMatch());
  EXPECT_EQ(stored[0].Day, today.day());
  EXPECT_EQ(stored[0].Month, today.month());
  EXPECT_EQ(stored[0].Year, today.year());
  EXPECT_EQ(frmSafes->strgrdSafes->RowCount(), 2);
  EXPECT_EQ(frmSafes->strgrdSafes->Cell(0, 1), QStringLiteral("Bank"));
  EXPECT_TRUE(frmSafes->btnOpenSafe->isEnabled());
  // The safe's own file is made with its first account, not now.
  EXPECT_FALSE(QFile::exists(Path(Q(stored[0].FileName))));

  bool wrongTryKeptTheDialog = false;
  WhenShown(frmPasswordVerify, [&] {
    TfrmPasswordVerify& d = *frmPasswordVerify;
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Verify safe password"));
    EXPECT_EQ(d.lblSafe2Check->text(), QStringLiteral("Bank"));
    EXPECT_EQ(d.lblWrongPassword->text(), QString());
    TypeInto(d.edtSafePassword, QStringLiteral("secrets"));
    Click(d.btnVerify);
    wrongTryKeptTheDialog =
        d.isVisible() && !PasswordVerified &&
        d.lblWrongPassword->text() == QStringLiteral("Wrong password. Retry...") &&
        d.edtSafePassword->text() == QStringLiteral("secrets");
    TypeInto(d.edtSafePassword, QStringLiteral("secret"));
    QTest::keyClick(d.edtSafePassword, Qt::Key_Return);  // Verify is the default button
  });
  Click(frmSafes->btnOpenSafe);
  EXPECT_TRUE(wrongTryKeptTheDialog);
  EXPECT_TRUE(AllDialogActionsRanAndClosed());
  EXPECT_TRUE(PasswordVerified);
  ExpectEmptySafeShown();
  EXPECT_EQ(frmSafes->lblSelectedSafe->text(), QStringLiteral("Bank"));
  EXPECT_EQ(frmSafes->lblSelectedOwner->text(), QStringLiteral("Ann"));
  EXPECT_TRUE(messages.empty());
}

TEST_F(TSafeOperationsTest, CreatingOnFirstStartAndClosingTheDialogWritesAnEmptyDirectory) {
  StartAndShow();
  WhenShown(frmAddSafe, [] { frmAddSafe->close(); });
  Click(frmSafes->btnCreateNewSafe);
  EXPECT_TRUE(AllDialogActionsRanAndClosed());
  EXPECT_EQ(FileBytes(QStringLiteral("QMKSAFES.DAT")).size(), 32);
  EXPECT_TRUE(SafeList.empty());
  EXPECT_EQ(frmSafes->strgrdSafes->RowCount(), 2);
  EXPECT_FALSE(frmSafes->btnOpenSafe->isEnabled());
  EXPECT_FALSE(frmSafes->btnEditSafe->isEnabled());
  EXPECT_FALSE(frmSafes->btnRemoveSafe->isEnabled());
}

// Every way of leaving the password dialog without the right password, and a
// No to the confirmation, leaves the safes, their files and the window as they were.
TEST_F(TSafeOperationsTest, CancelAndCloseBoxLeaveEverything) {
  enum class TOp { Open, Edit, Destroy };
  enum class TLeave { CancelButton, CloseBox, WrongThenCancel, ConfirmNo };
  const std::pair<TOp, TLeave> cases[] = {
      {TOp::Open, TLeave::CancelButton},       {TOp::Open, TLeave::CloseBox},
      {TOp::Open, TLeave::WrongThenCancel},    {TOp::Edit, TLeave::CancelButton},
      {TOp::Edit, TLeave::CloseBox},           {TOp::Edit, TLeave::WrongThenCancel},
      {TOp::Destroy, TLeave::CancelButton},    {TOp::Destroy, TLeave::CloseBox},
      {TOp::Destroy, TLeave::WrongThenCancel}, {TOp::Destroy, TLeave::ConfirmNo},
  };
  const QUILLMARKSARRAY safes = WriteThreeSafes();
  WriteSafeFile("QMKBBBBB.DAT", {MakeAccount("Shop", "me", "pw", "")});
  const QByteArray directory = FileBytes(QStringLiteral("QMKSAFES.DAT"));
  const QByteArray safeFile = FileBytes(QStringLiteral("QMKBBBBB.DAT"));

  for (const auto& [op, leave] : cases) {
    SCOPED_TRACE(static_cast<int>(op) * 10 + static_cast<int>(leave));
    StartAndShow();
    frmSafes->strgrdSafes->SetRow(2);
    confirmAnswer = TMsgAnswer::No;
    WhenShown(frmPasswordVerify, [leave] {
      TfrmPasswordVerify& d = *frmPasswordVerify;
      switch (leave) {
        case TLeave::CancelButton:
          Click(d.btnCancel);
          break;
        case TLeave::CloseBox:
          d.close();
          break;
        case TLeave::WrongThenCancel:
          TypeInto(d.edtSafePassword, QStringLiteral("one"));
          Click(d.btnVerify);
          Click(d.btnCancel);
          break;
        case TLeave::ConfirmNo:
          TypeInto(d.edtSafePassword, QStringLiteral("two"));
          Click(d.btnVerify);
          break;
      }
    });
    QToolButton* button = op == TOp::Open   ? frmSafes->btnOpenSafe
                          : op == TOp::Edit ? frmSafes->btnEditSafe
                                            : frmSafes->btnRemoveSafe;
    Click(button);
    EXPECT_TRUE(AllDialogActionsRanAndClosed());
    EXPECT_FALSE(frmAddSafe->isVisible());
    EXPECT_EQ(PasswordVerified, leave == TLeave::ConfirmNo);
    EXPECT_EQ(messages.size(), leave == TLeave::ConfirmNo ? 1u : 0u);
    EXPECT_TRUE(frmSafes->pnlSafes->isVisible());
    EXPECT_EQ(frmSafes->pnlSafes->geometry(), QRect(0, 0, 587, 295));
    EXPECT_EQ(frmSafes->strgrdSafes->Row(), 2);
    EXPECT_EQ(frmSafes->strgrdSafes->RowCount(), 4);
    EXPECT_EQ(frmSafes->lblSelectedSafe->text(), QString());
    EXPECT_TRUE(AccountList.empty());
    ASSERT_EQ(SafeList.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(SafeList[i], Padded(safes[i]));
    EXPECT_EQ(FileBytes(QStringLiteral("QMKSAFES.DAT")), directory);
    EXPECT_EQ(FileBytes(QStringLiteral("QMKBBBBB.DAT")), safeFile);
    delete frmSafes;
    messages.clear();
  }
}

TEST_F(TSafeOperationsTest, ClosingTheSafeDialogRewritesTheUnchangedDirectory) {
  const QUILLMARKSARRAY safes = WriteThreeSafes();
  for (const bool edit : {false, true}) {
    SCOPED_TRACE(edit ? "edit" : "create");
    StartAndShow();
    frmSafes->strgrdSafes->SetRow(3);
    if (edit) AnswerPassword(QStringLiteral("three"));
    WhenShown(frmAddSafe, [] { frmAddSafe->close(); });
    Click(edit ? frmSafes->btnEditSafe : frmSafes->btnCreateNewSafe);
    EXPECT_TRUE(AllDialogActionsRanAndClosed());
    const QUILLMARKSARRAY stored = ReadDirectory();
    ASSERT_EQ(stored.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(stored[i], Padded(safes[i]));
    EXPECT_EQ(frmSafes->strgrdSafes->RowCount(), 4);
    EXPECT_EQ(frmSafes->strgrdSafes->Row(), 3);
    delete frmSafes;
  }
  EXPECT_TRUE(messages.empty());
}

TEST_F(TSafeOperationsTest, SlideStepCountsFollowThePanelWidth) {
  struct TCase {
    int width;
    int opening;
    int closing;
  };
  for (const TCase& c :
       {TCase{587, 9, 10}, TCase{600, 10, 11}, TCase{60, 1, 2}, TCase{59, 1, 1}, TCase{0, 0, 1}}) {
    EXPECT_EQ(OpeningSlideSteps(c.width), c.opening) << c.width;
    EXPECT_EQ(ClosingSlideSteps(c.width), c.closing) << c.width;
  }
}

TEST_F(TSafeOperationsTest, ThePanelSlidesOutAndBackInSixtyPixelSteps) {
  WriteThreeSafes();
  for (const int clientWidth : {579, 592}) {
    const int width = clientWidth + 8;
    SCOPED_TRACE(width);
    StartAndShow();
    frmSafes->resize(clientWidth, 295 + StatusLineHeight);
    QCoreApplication::processEvents();
    ASSERT_EQ(frmSafes->pnlSafes->width(), width);

    TSlideRecorder opening;
    OpenSafe(1, QStringLiteral("one"));
    ASSERT_TRUE(AllDialogActionsRanAndClosed());
    const int openingSteps = OpeningSlideSteps(width);
    ASSERT_EQ(static_cast<int>(opening.places.size()), openingSteps);
    for (int step = 1; step <= openingSteps; ++step) {
      EXPECT_EQ(opening.places[static_cast<std::size_t>(step - 1)],
                QRect(60 * step, 0, width - 60 * step, 295));
    }
    EXPECT_FALSE(frmSafes->pnlSafes->isVisible());
    EXPECT_EQ(frmSafes->pnlSafes->width(), width);

    TSlideRecorder closing;
    Click(frmSafes->btnCloseSafe);
    const int closingSteps = ClosingSlideSteps(width);
    ASSERT_EQ(static_cast<int>(closing.places.size()), closingSteps);
    for (int step = 1; step <= closingSteps; ++step) {
      EXPECT_EQ(closing.places[static_cast<std::size_t>(step - 1)],
                QRect(width - 60 * step, 0, 60 * step, 295));
    }
    EXPECT_TRUE(frmSafes->pnlSafes->isVisible());
    EXPECT_EQ(frmSafes->pnlSafes->geometry(), QRect(0, 0, width, 295));
    delete frmSafes;
  }
  // The figures for the usual window: the opening ends 47 wide at 540, the closing at -13.
  EXPECT_EQ(QRect(540, 0, 47, 295), QRect(60 * 9, 0, 587 - 60 * 9, 295));
  EXPECT_EQ(587 - 60 * 10, -13);
}

TEST_F(TSafeOperationsTest, ClicksAndKeysDuringASlideAreDropped) {
  WriteThreeSafes();
  StartAndShow();
  TfrmSafes& w = *frmSafes;
  bool sent = false;
  TSlideRecorder recorder;
  recorder.onFirstStep = [&] {
    QTest::mouseClick(w.chkbxSorted, Qt::LeftButton);
    QTest::keyClick(w.chkbxOnTop, Qt::Key_Space);
    QTest::mouseClick(w.btnCloseSafe, Qt::LeftButton);
    sent = true;
  };
  OpenSafe(1, QStringLiteral("one"));
  ASSERT_TRUE(sent);
  EXPECT_FALSE(w.chkbxSorted->isChecked());
  EXPECT_TRUE(w.chkbxOnTop->isChecked());
  EXPECT_FALSE(w.pnlSafes->isVisible());
  EXPECT_FALSE(recorder.detailsShownDuringSlide);
  // The same click once the slide has ended does its work.
  QTest::mouseClick(w.chkbxSorted, Qt::LeftButton);
  EXPECT_TRUE(w.chkbxSorted->isChecked());
}

// The link shows the URL whole when it fits, else a beginning of at most 45 characters
// and "....", all of it inside the panel.
static void ExpectUrlShownFrom(const TfrmSafes& w, const std::string& url) {
  const QString shown = w.lblURL->text();
  EXPECT_LE(w.lblURL->geometry().right(), w.pnlOpenedSafe->width());
  if (shown == QString::fromStdString(url)) return;
  ASSERT_TRUE(shown.endsWith(QStringLiteral("....")));
  EXPECT_LE(shown.size(), 49);
  EXPECT_TRUE(QString::fromStdString(url).startsWith(shown.chopped(4)));
}

TEST_F(TSafeOperationsTest, AccountDetailsShowTheUrlCutAfterFortyFiveCharacters) {
  const std::string url45 = "https://example.com/" + std::string(25, 'a');
  const std::string url46 = url45 + "b";
  ASSERT_EQ(url45.size(), 45u);
  WriteThreeSafes();
  WriteSafeFile("QMKAAAAA.DAT", {
                                    MakeAccount("Alpha", "ann", "pw1", url45, "  two  blanks  "),
                                    MakeAccount("Beta", "bob", "pw2", url46, "beta"),
                                    MakeAccount("Gamma", "cy", "pw3", "", ""),
                                });
  StartAndShow();
  OpenSafe(1, QStringLiteral("ONE"));
  TfrmSafes& w = *frmSafes;
  ASSERT_EQ(AccountList.size(), 3u);
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(w.strgrdOpenedSafe->RowCount(), 4);
  EXPECT_EQ(w.strgrdOpenedSafe->Cell(0, 2), QStringLiteral("Beta"));
  EXPECT_TRUE(w.btnEditAccount->isEnabled());
  EXPECT_EQ(w.strgrdOpenedSafe->Row(), 1);
  EXPECT_EQ(w.edtUserId->text(), QStringLiteral("ann"));
  EXPECT_SECRET_EQ(w.edtPassword->text(), QStringLiteral("pw1"));
  ExpectUrlShownFrom(w, url45);
  EXPECT_EQ(w.lblFullUrl->text(), Q(url45));
  EXPECT_EQ(w.mNotes->toPlainText(), QStringLiteral("  two  blanks  "));

  // The user picks the second row with the mouse.
  const QRect row2 = w.strgrdOpenedSafe->visualRect(w.strgrdOpenedSafe->model()->index(1, 0));
  QTest::mouseClick(w.strgrdOpenedSafe->viewport(), Qt::LeftButton, {}, row2.center());
  EXPECT_EQ(w.strgrdOpenedSafe->Row(), 2);
  EXPECT_EQ(w.edtUserId->text(), QStringLiteral("bob"));
  ExpectUrlShownFrom(w, url46);
  EXPECT_TRUE(w.lblURL->text().endsWith(QStringLiteral("....")));
  EXPECT_EQ(w.lblFullUrl->text(), Q(url46));
  EXPECT_EQ(w.mNotes->toPlainText(), QStringLiteral("beta"));

  w.strgrdOpenedSafe->SetRow(3);
  w.strgrdOpenedSafeClick();
  EXPECT_EQ(w.lblURL->text(), QString());
  EXPECT_EQ(w.lblFullUrl->text(), QString());
  EXPECT_EQ(w.mNotes->toPlainText(), QString());

  // Blanks around the texts in memory do not show; remarks keep theirs.
  AccountList[2].URL = "  www.example.com  ";
  AccountList[2].UserId = " cy ";
  w.strgrdOpenedSafeClick();
  EXPECT_EQ(w.lblURL->text(), QStringLiteral("www.example.com"));
  EXPECT_EQ(w.lblFullUrl->text(), QStringLiteral("www.example.com"));
  EXPECT_EQ(w.edtUserId->text(), QStringLiteral("cy"));
}

TEST_F(TSafeOperationsTest, TextsThatLookLikeMarkupShowAsTyped) {
  WriteThreeSafes();
  WriteSafeFile("QMKAAAAA.DAT", {MakeAccount("<b>Alpha</b>", "<i>ann</i>", "<u>pw</u>",
                                             "<a href='x'>y</a>", "<b>r</b>")});
  StartAndShow();
  OpenSafe(1, QStringLiteral("one"));
  TfrmSafes& w = *frmSafes;
  EXPECT_EQ(w.edtUserId->textFormat(), Qt::PlainText);
  EXPECT_EQ(w.edtPassword->textFormat(), Qt::PlainText);
  EXPECT_EQ(w.lblURL->textFormat(), Qt::PlainText);
  EXPECT_EQ(w.lblSelectedSafe->textFormat(), Qt::PlainText);
  EXPECT_EQ(w.edtUserId->text(), QStringLiteral("<i>ann</i>"));
}

TEST_F(TSafeOperationsTest, OpeningAnotherSafeClearsTheDetailsDuringTheSlide) {
  WriteThreeSafes();
  WriteSafeFile("QMKAAAAA.DAT", {MakeAccount("Alpha", "ann", "pw1", "www.a.example", "r")});
  StartAndShow();
  OpenSafe(1, QStringLiteral("one"));
  ASSERT_EQ(frmSafes->edtUserId->text(), QStringLiteral("ann"));
  Click(frmSafes->btnCloseSafe);

  TSlideRecorder recorder;
  OpenSafe(2, QStringLiteral("two"));
  EXPECT_FALSE(recorder.places.empty());
  EXPECT_FALSE(recorder.detailsShownDuringSlide);
  EXPECT_TRUE(AccountList.empty());
  ExpectEmptySafeShown();
  EXPECT_EQ(frmSafes->lblSelectedSafe->text(), Q(Padded(MakeSafe("Shops", "", "", "")).SafeName));
}

TEST_F(TSafeOperationsTest, CloseSafeRestoresTheList) {
  WriteThreeSafes();
  StartAndShow();
  TfrmSafes& w = *frmSafes;
  const QString third = w.strgrdSafes->Cell(0, 3);
  OpenSafe(3, QStringLiteral("three"));
  ASSERT_FALSE(w.pnlSafes->isVisible());
  Click(w.btnCloseSafe);
  EXPECT_TRUE(w.pnlSafes->isVisible());
  EXPECT_EQ(w.pnlSafes->geometry(), QRect(0, 0, 587, 295));
  EXPECT_EQ(w.strgrdSafes->RowCount(), 4);
  EXPECT_EQ(w.strgrdSafes->Row(), 3);
  EXPECT_EQ(w.strgrdSafes->Cell(0, 3), third);
  EXPECT_FALSE(w.pnlOpenedSafe->isEnabled());
  // The opened safe stays underneath as it was.
  EXPECT_EQ(w.edtUserId->text(), QStringLiteral("-"));
}

TEST_F(TSafeOperationsTest, EditKeepsTheFileNameAndThePosition) {
  const QUILLMARKSARRAY safes = WriteThreeSafes();
  StartAndShow();
  frmSafes->strgrdSafes->SetRow(2);
  AnswerPassword(QStringLiteral("two"));
  bool shownTrimmed = false;
  WhenShown(frmAddSafe, [&] {
    TfrmAddSafe& d = *frmAddSafe;
    shownTrimmed = d.windowTitle() == QStringLiteral("Edit safe information") &&
                   d.btnAddSafe->text() == QStringLiteral("Edit safe") &&
                   d.edtSafename->text() == QStringLiteral("Shops") &&
                   d.edtSafeOwner->text() == QStringLiteral("Bob") &&
                   d.edtPassw1->text() == QStringLiteral("TWO") &&
                   d.edtPassw2->text() == QStringLiteral("TWO");
    TypeInto(d.edtSafename, QStringLiteral("Shops and more"));
    TypeInto(d.edtPassw1, QStringLiteral("new"));
    TypeInto(d.edtPassw2, QStringLiteral("NEW"));
    Click(d.btnAddSafe);
  });
  Click(frmSafes->btnEditSafe);
  EXPECT_TRUE(AllDialogActionsRanAndClosed());
  EXPECT_TRUE(shownTrimmed);

  const QUILLMARKSARRAY stored = ReadDirectory();
  ASSERT_EQ(stored.size(), 3u);
  const QDate today = QDate::currentDate();
  SAFEENTRY expected = safes[1];
  expected.SafeName = "Shops and more";
  expected.SafePassword = "NEW";
  expected.Day = today.day();
  expected.Month = today.month();
  expected.Year = today.year();
  EXPECT_EQ(stored[1], Padded(expected));
  EXPECT_EQ(stored[0], Padded(safes[0]));
  EXPECT_EQ(stored[2], Padded(safes[2]));
  EXPECT_EQ(frmSafes->strgrdSafes->Cell(0, 2), QStringLiteral("Shops and more"));
  EXPECT_EQ(frmSafes->strgrdSafes->Row(), 2);
}

TEST_F(TSafeOperationsTest, DestroyTheMiddleOfThreeSafes) {
  const QUILLMARKSARRAY safes = WriteThreeSafes();
  for (const char* file : {"QMKAAAAA.DAT", "QMKBBBBB.DAT", "QMKCCCCC.DAT"}) {
    WriteSafeFile(file, {MakeAccount("Acc", "id", "pw", "")});
  }
  StartAndShow();
  frmSafes->strgrdSafes->SetRow(2);
  AnswerPassword(QStringLiteral("Two"));
  Click(frmSafes->btnRemoveSafe);

  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].kind, TMsgKind::Confirmation);
  EXPECT_EQ(messages[0].text, QStringLiteral("Remove all information of safe:\n\r\n\rShops\n\r\n\r"
                                             "Are you sure?"));
  EXPECT_FALSE(QFile::exists(Path(QStringLiteral("QMKBBBBB.DAT"))));
  EXPECT_TRUE(QFile::exists(Path(QStringLiteral("QMKAAAAA.DAT"))));
  EXPECT_TRUE(QFile::exists(Path(QStringLiteral("QMKCCCCC.DAT"))));
  const QUILLMARKSARRAY stored = ReadDirectory();
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[0], Padded(safes[0]));
  EXPECT_EQ(stored[1], Padded(safes[2]));
  TfrmSafes& w = *frmSafes;
  EXPECT_EQ(w.strgrdSafes->RowCount(), 3);
  EXPECT_EQ(w.strgrdSafes->Cell(0, 1), Q(Padded(safes[0]).SafeName));
  EXPECT_EQ(w.strgrdSafes->Cell(0, 2), Q(Padded(safes[2]).SafeName));
  EXPECT_EQ(w.strgrdSafes->Cell(1, 2), Q(Padded(safes[2]).SafeOwner));

  // Destroying the last row moves the selection to the new last row.
  w.strgrdSafes->SetRow(2);
  AnswerPassword(QStringLiteral("three"));
  Click(w.btnRemoveSafe);
  EXPECT_EQ(w.strgrdSafes->RowCount(), 2);
  EXPECT_EQ(w.strgrdSafes->Row(), 1);
  EXPECT_FALSE(QFile::exists(Path(QStringLiteral("QMKCCCCC.DAT"))));
  EXPECT_TRUE(AllDialogActionsRanAndClosed());
}

TEST_F(TSafeOperationsTest, DestroyTheOnlySafe) {
  WriteSafesFile("QMKSAFES.DAT", {MakeSafe("Solo", "Me", "QMKSOLOS.DAT", "PW")});
  WriteSafeFile("QMKSOLOS.DAT", {MakeAccount("Acc", "id", "pw", "")});
  StartAndShow();
  AnswerPassword(QStringLiteral("pw"));
  Click(frmSafes->btnRemoveSafe);
  EXPECT_TRUE(AllDialogActionsRanAndClosed());
  EXPECT_FALSE(QFile::exists(Path(QStringLiteral("QMKSOLOS.DAT"))));
  EXPECT_EQ(FileBytes(QStringLiteral("QMKSAFES.DAT")).size(), 32);
  TfrmSafes& w = *frmSafes;
  EXPECT_EQ(w.strgrdSafes->RowCount(), 2);
  EXPECT_EQ(w.strgrdSafes->Cell(0, 1), QString());
  EXPECT_EQ(w.strgrdSafes->Cell(1, 1), QString());
  EXPECT_FALSE(w.btnOpenSafe->isEnabled());
  EXPECT_FALSE(w.btnEditSafe->isEnabled());
  EXPECT_FALSE(w.btnRemoveSafe->isEnabled());
  EXPECT_TRUE(w.btnCreateNewSafe->isEnabled());
}

TEST_F(TSafeOperationsTest, DestroyKeepsAFileThatAnotherSafeStillNames) {
  WriteSafesFile("QMKSAFES.DAT", {MakeSafe("One", "", "QMKSHARE.DAT", "A"),
                                  MakeSafe("Two", "", "QMKSHARE.DAT", "B")});
  WriteSafeFile("QMKSHARE.DAT", {MakeAccount("Acc", "id", "pw", "")});
  StartAndShow();
  AnswerPassword(QStringLiteral("a"));
  Click(frmSafes->btnRemoveSafe);
  EXPECT_EQ(ReadDirectory().size(), 1u);
  EXPECT_TRUE(QFile::exists(Path(QStringLiteral("QMKSHARE.DAT"))));
}

TEST_F(TSafeOperationsTest, DestroyKeepsTheSafesFileWhenTheDirectoryCannotBeWritten) {
  WriteThreeSafes();
  WriteSafeFile("QMKBBBBB.DAT", {MakeAccount("Acc", "id", "pw", "")});
  StartAndShow();
  // The directory turns into something that cannot be written after it was read.
  ASSERT_TRUE(QFile::remove(Path(QStringLiteral("QMKSAFES.DAT"))));
  ASSERT_TRUE(QDir(Path(QString())).mkdir(QStringLiteral("QMKSAFES.DAT")));
  frmSafes->strgrdSafes->SetRow(2);
  AnswerPassword(QStringLiteral("two"));
  Click(frmSafes->btnRemoveSafe);
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].kind, TMsgKind::Confirmation);
  EXPECT_EQ(messages[1].kind, TMsgKind::Information);
  EXPECT_TRUE(messages[1].text.contains(QStringLiteral("QMKSAFES.DAT")));
  EXPECT_TRUE(QFile::exists(Path(QStringLiteral("QMKBBBBB.DAT"))));
}
