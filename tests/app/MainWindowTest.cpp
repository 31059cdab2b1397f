// Start-up, settings, layout and shut-down of the main window.

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QtTest/QTest>
#include <tuple>

#include "app/QuillmarkU.h"
#include "desktop/ShellOpen.h"
#include "tests/support/AppTestSupport.h"
#include "tests/support/Files.h"
#include "widgets/Anchors.h"
#include "widgets/ClickLabel.h"
#include "widgets/Shape.h"
#include "widgets/StringGrid.h"

namespace {

// trimmed() takes off a carriage return as well as blanks, and empty lines are dropped.
// Comparisons built on this check the order and the text of the lines but not the line endings or
// the spacing of the file.
QStringList SettingsLines(const QByteArray& content) {
  QStringList lines;
  for (const QByteArray& line : content.split('\n')) {
    const QString text = QString::fromLatin1(line).trimmed();
    if (!text.isEmpty()) lines << text;
  }
  return lines;
}

bool StaysOnTop() {
  return frmSafes->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

}  // namespace

TEST_F(TAppTest, FirstStartInAnEmptyFolder) {
  StartAndShow();
  TfrmSafes& w = *frmSafes;

  EXPECT_TRUE(messages.empty());
  EXPECT_TRUE(SafeList.empty());
  // With no safes the grid still has two rows: the header and one blank row below it.
  EXPECT_EQ(w.strgrdSafes->RowCount(), 2);
  EXPECT_EQ(w.strgrdSafes->Cell(0, 1), QString());
  EXPECT_EQ(w.strgrdSafes->Cell(1, 1), QString());
  EXPECT_EQ(w.strgrdSafes->Cell(0, 0), QStringLiteral("Safe description"));
  EXPECT_EQ(w.strgrdSafes->Cell(1, 0), QStringLiteral("Owner"));
  EXPECT_EQ(w.strgrdOpenedSafe->Cell(0, 0), QStringLiteral("Account"));

  EXPECT_TRUE(w.btnCreateNewSafe->isEnabled());
  EXPECT_FALSE(w.btnOpenSafe->isEnabled());
  EXPECT_FALSE(w.btnEditSafe->isEnabled());
  EXPECT_FALSE(w.btnRemoveSafe->isEnabled());

  EXPECT_TRUE(w.chkbxOnTop->isChecked());
  EXPECT_TRUE(StaysOnTop());
  EXPECT_FALSE(w.chkbxSorted->isChecked());
  EXPECT_TRUE(PrintPasswordSetting);
  EXPECT_TRUE(w.pnlSafes->isVisible());

  // Starting must not create the settings file; it appears when the window closes, here with the
  // default values.
  EXPECT_FALSE(QFile::exists(Path(QStringLiteral("Quillmrk.ini"))));
  EXPECT_TRUE(w.close());
  EXPECT_EQ(
      SettingsLines(FileBytes(QStringLiteral("Quillmrk.ini"))),
      QStringList({QStringLiteral("[Settings]"), QStringLiteral("StayOnTop=1"),
                   QStringLiteral("SortSafe=0"), QStringLiteral("PrintPassword=1"),
                   QStringLiteral("ClearClipboardSeconds=10"),
                   QStringLiteral("LockIdleSeconds=300"), QStringLiteral("LockOnScreenLock=1"),
                   QStringLiteral("KeepBackups=10"), QStringLiteral("HidePasswords=1"),
                   QStringLiteral("GeneratorLength=20"), QStringLiteral("GeneratorClasses=15")}));
  // Closing writes the settings and nothing else.
  EXPECT_FALSE(QFile::exists(Path(QStringLiteral("QMKSAFES.DAT"))));
}

TEST_F(TAppTest, SettingsAreReadAsIntegersWithDefaults) {
  struct TCase {
    const char* content;
    bool onTop;
    bool sorted;
    bool printPassword;
  };
  // A value that is empty or not an integer gives the key's default: "yes" leaves SortSafe at 0
  // and an empty StayOnTop stays at 1. Hexadecimal is read as well. 0x10 gives 16, which counts as
  // on, but on is also the default of PrintPassword, so it is the 0x0 row, turning it off, that
  // proves the text was understood.
  const TCase cases[] = {
      {"[Settings]\nStayOnTop=0\n", false, false, true},
      {"[Settings]\nSortSafe=yes\n", true, false, true},
      {"[Settings]\nPrintPassword=0x10\n", true, false, true},
      {"[Settings]\nPrintPassword=0x0\n", true, false, false},
      {"[Settings]\nStayOnTop=\nSortSafe=1\nPrintPassword=0\n", true, true, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.content);
    WriteSettings(c.content);
    StartAndShow();
    EXPECT_EQ(frmSafes->chkbxOnTop->isChecked(), c.onTop);
    EXPECT_EQ(StaysOnTop(), c.onTop);
    EXPECT_EQ(frmSafes->chkbxSorted->isChecked(), c.sorted);
    EXPECT_EQ(PrintPasswordSetting, c.printPassword);
    // The settings are taken in at start-up, so each row needs a window of its own; this one goes
    // before the next is built.
    delete frmSafes;
  }
  EXPECT_TRUE(messages.empty());
}

TEST_F(TAppTest, ClosingRewritesTheThreeKeysInPlaceKeepingOtherLines) {
  // This file differs from a fresh one in three ways: a comment, a foreign section, and SortSafe
  // standing before StayOnTop. All of that has to survive the rewrite.
  WriteSettings("; mine\n[Other]\nA=5\n[Settings]\nSortSafe=1\nStayOnTop=1\n");
  StartAndShow();
  frmSafes->chkbxOnTop->setChecked(false);
  // PrintPasswordSetting is a global that the closing window saves, so it can be changed here
  // without going through a control.
  PrintPasswordSetting = false;
  frmSafes->close();
  // StayOnTop goes from 1 to 0 on the line it already had, SortSafe keeps its 1, and the keys that
  // the file lacked, from PrintPassword=0 onwards, are added at the end of the section in the
  // order a fresh file has.
  EXPECT_EQ(
      SettingsLines(FileBytes(QStringLiteral("Quillmrk.ini"))),
      QStringList({QStringLiteral("; mine"), QStringLiteral("[Other]"), QStringLiteral("A=5"),
                   QStringLiteral("[Settings]"), QStringLiteral("SortSafe=1"),
                   QStringLiteral("StayOnTop=0"), QStringLiteral("PrintPassword=0"),
                   QStringLiteral("ClearClipboardSeconds=10"),
                   QStringLiteral("LockIdleSeconds=300"), QStringLiteral("LockOnScreenLock=1"),
                   QStringLiteral("KeepBackups=10"), QStringLiteral("HidePasswords=1"),
                   QStringLiteral("GeneratorLength=20"), QStringLiteral("GeneratorClasses=15")}));
}

TEST_F(TAppTest, AFailedSettingsWriteIsToldAndTheWindowClosesAnyway) {
  // The folder does not exist, so the write at close must fail. Reading from the same path at
  // start is no error, as a missing settings file means defaults; the one message counted below
  // therefore comes from closing.
  SetSettingsFileName(Path(QStringLiteral("no-such-folder/Quillmrk.ini")));
  StartAndShow();
  EXPECT_TRUE(frmSafes->close());
  EXPECT_FALSE(frmSafes->isVisible());
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].kind, TMsgKind::Error);
  EXPECT_TRUE(messages[0].text.startsWith(QStringLiteral("The settings could not be saved")));
}

// A settings file far larger than any settings file is not read (it would take seconds and
// a gigabyte of memory), is told once, and is left as it is at close.
TEST_F(TAppTest, ASettingsFileTooLargeToReadIsToldOnceAndLeftAsItIs) {
  // The size is 2 to the power of 30 bytes, or 1 GiB. Being sparse, the file reports that size
  // without filling the disk.
  MakeSparseFile(Path(QStringLiteral("Quillmrk.ini")), qint64{1} << 30);
  const std::string before = FileStamp(Path(QStringLiteral("Quillmrk.ini")));
  // The clock covers the whole start. Five seconds is a loose bound, meant to tell a skipped read
  // from a full one and not to measure speed.
  QElapsedTimer clock;
  clock.start();
  StartAndShow();
  EXPECT_LT(clock.elapsed(), 5000);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].kind, TMsgKind::Information);
  EXPECT_TRUE(messages[0].text.contains(Path(QStringLiteral("Quillmrk.ini"))))
      << messages[0].text.toStdString();
  EXPECT_TRUE(frmSafes->chkbxOnTop->isChecked());
  // The box is changed so that there is something to save. An unchanged file stamp after closing
  // then shows that the write was skipped, and not merely that there was nothing new.
  frmSafes->chkbxOnTop->setChecked(false);
  EXPECT_TRUE(frmSafes->close());
  EXPECT_EQ(messages.size(), 1u);
  EXPECT_EQ(FileStamp(Path(QStringLiteral("Quillmrk.ini"))), before);
}

TEST_F(TAppTest, StayOnTopFollowsTheBoxAndKeepsTheWindowShown) {
  StartAndShow();
  ASSERT_TRUE(StaysOnTop());
  frmSafes->chkbxOnTop->setChecked(false);
  EXPECT_FALSE(StaysOnTop());
  // Qt hides a window when its flags are set anew, so the window has to be shown again after such
  // a change; visibility is therefore checked after switching off and after switching on.
  EXPECT_TRUE(frmSafes->isVisible());
  frmSafes->chkbxOnTop->setChecked(true);
  EXPECT_TRUE(StaysOnTop());
  EXPECT_TRUE(frmSafes->isVisible());
}

TEST_F(TAppTest, AListOfThreeSafesIsShownInFileOrder) {
  const QUILLMARKSARRAY safes = WriteThreeSafes();
  StartAndShow();
  TfrmSafes& w = *frmSafes;
  EXPECT_TRUE(messages.empty());
  ASSERT_EQ(w.strgrdSafes->RowCount(), 4);
  for (int row = 1; row <= 3; ++row) {
    // Grid rows start at 1 below the header and the vector at 0, hence row - 1. The cells hold the
    // names and owners with their padding, so the expected values go through Padded() too.
    const SAFEENTRY padded = Padded(safes[static_cast<std::size_t>(row - 1)]);
    EXPECT_EQ(w.strgrdSafes->Cell(0, row), QString::fromStdString(padded.SafeName));
    EXPECT_EQ(w.strgrdSafes->Cell(1, row), QString::fromStdString(padded.SafeOwner));
  }
  // Row 1 is selected without a click, so the buttons that act on a safe have one from the start.
  EXPECT_EQ(w.strgrdSafes->Row(), 1);
  for (QToolButton* button : {w.btnOpenSafe, w.btnCreateNewSafe, w.btnEditSafe, w.btnRemoveSafe}) {
    EXPECT_TRUE(button->isEnabled()) << button->toolTip().toStdString();
  }
}

TEST_F(TAppTest, TheWindowHasItsCaptionSizeAndButtons) {
  StartAndShow();
  TfrmSafes& w = *frmSafes;
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Quillmark - by Orvanto"));
  // The panels keep their size; the status line below them makes the window taller.
  EXPECT_EQ(w.size(), QSize(579, 295 + StatusLineHeight));
  // 579 plus two side borders of 4 gives 587, and 295 plus the caption of 23 and the bottom border
  // of 4 gives 322. The status line adds the same height to the inner and the outer size.
  EXPECT_EQ(w.OuterSize(), QSize(587, 322 + StatusLineHeight));
  EXPECT_TRUE(w.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_FALSE(w.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
  EXPECT_FALSE(w.windowIcon().isNull());
  EXPECT_EQ(w.font().pixelSize(), 10);
  EXPECT_EQ(FrameWidth, 4);
  EXPECT_EQ(CaptionHeight, 23);
  // The panels are as wide as the outer window, 587, and not as the inside, 579, so their last 8
  // pixels lie past the inner edge. The status line, in contrast, fits the inside.
  EXPECT_EQ(w.pnlSafes->geometry(), QRect(0, 0, 587, 295));
  EXPECT_EQ(w.pnlOpenedSafe->geometry(), QRect(0, 0, 587, 295));
  EXPECT_EQ(w.lblStatus->geometry(), QRect(0, 295, 579, StatusLineHeight));
  EXPECT_TRUE(w.lblStatus->isVisible());
  EXPECT_EQ(w.lblStatus->text(), QString());
}

// Every control that the layout places, at its design place inside its panel,
// moved and stretched by its anchors to the panels' size of 587 x 295.
TEST_F(TAppTest, ControlsLieAtTheirPlacesAfterTheAnchorsFollowedThePanels) {
  StartAndShow();
  TfrmSafes& w = *frmSafes;
  constexpr unsigned LT = akLeft | akTop, LB = akLeft | akBottom, LTB = akLeft | akTop | akBottom;
  struct TPlace {
    const char* name;
    QWidget* control;
    QRect design;
    unsigned anchors;
  };
  const TPlace safesPanel[] = {
      {"Label1", w.Label1, {8, 4, 96, 13}, LT},
      {"strgrdSafes", w.strgrdSafes, {8, 20, 558, 30}, LTB},
      {"btnOpenSafe", w.btnOpenSafe, {8, 57, 57, 45}, LB},
      {"btnCreateNewSafe", w.btnCreateNewSafe, {77, 57, 57, 45}, LB},
      {"btnEditSafe", w.btnEditSafe, {146, 57, 57, 45}, LB},
      {"btnRemoveSafe", w.btnRemoveSafe, {215, 57, 57, 45}, LB},
      {"Label5", w.Label5, {325, 55, 190, 16}, LB},
      {"lblSite", w.lblSite, {325, 70, 190, 16}, LB},
      {"lblVersion", w.lblVersion, {325, 89, 190, 16}, LB},
      {"Shape6", w.Shape6, {6, 18, 562, 34}, LTB},
      {"Shape7", w.Shape7, {10, 21, 561, 34}, LTB},
  };
  const TPlace openedPanel[] = {
      {"Label2", w.Label2, {28, 4, 28, 13}, LT},
      {"Label3", w.Label3, {19, 20, 37, 13}, LT},
      // The search field takes the top 24 pixels of the account grid's place.
      {"edtSearch", w.edtSearch, {7, 36, 251, 21}, LT},
      {"strgrdOpenedSafe", w.strgrdOpenedSafe, {9, 62, 247, 72}, LTB},
      {"edtUserId", w.edtUserId, {264, 36, 278, 20}, LT},
      {"btnCopyUserId", w.btnCopyUserId, {549, 36, 23, 22}, LT},
      {"edtPassword", w.edtPassword, {264, 77, 278, 20}, LT},
      {"btnCopyPassword", w.btnCopyPassword, {548, 77, 23, 22}, LT},
      {"mNotes", w.mNotes, {264, 123, 305, 13}, LTB},
      {"btnCloseSafe", w.btnCloseSafe, {8, 142, 57, 45}, LB},
      {"btnAddAccount", w.btnAddAccount, {77, 142, 57, 45}, LB},
      {"btnEditAccount", w.btnEditAccount, {146, 142, 57, 45}, LB},
      {"btnRemoveAccount", w.btnRemoveAccount, {215, 142, 57, 45}, LB},
      {"chkbxOnTop", w.chkbxOnTop, {285, 144, 156, 17}, LB},
      {"chkbxSorted", w.chkbxSorted, {285, 163, 151, 17}, LB},
      {"btnReport", w.btnReport, {514, 142, 57, 45}, LB},
      {"Shape1", w.Shape1, {7, 60, 251, 76}, LTB},
      {"Shape4", w.Shape4, {11, 64, 250, 75}, LTB},
      {"Shape2", w.Shape2, {268, 39, 277, 20}, LT},
      {"Shape3", w.Shape3, {268, 80, 277, 20}, LT},
      {"Shape5", w.Shape5, {268, 126, 304, 13}, LTB},
  };
  const auto check = [](const TPlace& place, QWidget* panel, int grownBy) {
    SCOPED_TRACE(place.name);
    EXPECT_EQ(place.control->parentWidget(), panel);
    QRect expected = place.design;
    // Anchored at top and bottom, a control keeps its y and grows by what the panel grew. With the
    // bottom alone it keeps its height and moves down by that amount, and with the top alone it
    // stays as designed. None of the masks used here has a right anchor, so x and width do not
    // change.
    if ((place.anchors & akBottom) && (place.anchors & akTop)) {
      expected.setHeight(expected.height() + grownBy);
    } else if (place.anchors & akBottom) {
      expected.translate(0, grownBy);
    }
    ExpectAtDesignPlace(place.control, expected);
  };
  // The safe list panel has a design height of 107 and grows by 188, so strgrdSafes becomes 30 +
  // 188 = 218 high and btnOpenSafe moves from y 57 to 245. The other panel grows by 295 - 191 =
  // 104: strgrdOpenedSafe becomes 176 high and btnCloseSafe moves from y 142 to 246.
  for (const TPlace& place : safesPanel) check(place, w.pnlSafes, 295 - 107);
  for (const TPlace& place : openedPanel) check(place, w.pnlOpenedSafe, 295 - 191);

  // Labels without a size size themselves to their text at their place.
  EXPECT_EQ(w.Label4->pos(), QPoint(264, 22));
  EXPECT_EQ(w.Label6->pos(), QPoint(264, 62));
  EXPECT_EQ(w.lblSelectedSafe->pos(), QPoint(61, 4));
  EXPECT_EQ(w.lblSelectedOwner->pos(), QPoint(61, 20));
  EXPECT_EQ(w.lblURL->pos(), QPoint(266, 102));
  EXPECT_EQ(w.lblFullUrl->pos(), QPoint(400, 105));
  EXPECT_TRUE(w.lblFullUrl->isHidden());
  EXPECT_EQ(w.Label4->text(), QStringLiteral("User Id:"));
  EXPECT_EQ(w.Label6->text(), QStringLiteral("Password:"));
  EXPECT_EQ(w.Label2->text(), QStringLiteral("Safe :"));
  EXPECT_EQ(w.Label3->text(), QStringLiteral("Owner :"));

  // Frames and shadows lie behind what they surround.
  const QObjectList& children = w.pnlOpenedSafe->children();
  // Qt paints sibling widgets in the order of the parent's child list, later ones on top, so a
  // smaller index means lying further behind. Shape4 has to come below Shape1, and Shape1 below
  // the grid it surrounds.
  EXPECT_LT(children.indexOf(w.Shape4), children.indexOf(w.Shape1));
  EXPECT_LT(children.indexOf(w.Shape1), children.indexOf(w.strgrdOpenedSafe));
  EXPECT_LT(children.indexOf(w.Shape2), children.indexOf(w.edtUserId));
  EXPECT_LT(children.indexOf(w.Shape5), children.indexOf(w.mNotes));
  const QObjectList& safeChildren = w.pnlSafes->children();
  EXPECT_LT(safeChildren.indexOf(w.Shape7), safeChildren.indexOf(w.Shape6));
  EXPECT_LT(safeChildren.indexOf(w.Shape6), safeChildren.indexOf(w.strgrdSafes));
  // The safe list panel lies above the opened-safe panel.
  EXPECT_LT(w.children().indexOf(w.pnlOpenedSafe), w.children().indexOf(w.pnlSafes));
}

TEST_F(TAppTest, SpeedButtonsCarryPicturesAndTheirHints) {
  StartAndShow();
  TfrmSafes& w = *frmSafes;
  // The hint, then the keys that press the button; a screen reader reads the hint alone.
  const std::tuple<QToolButton*, const char*, const char*> hints[] = {
      {w.btnOpenSafe, "Open safe", " (Enter)"},
      {w.btnCreateNewSafe, "Create a safe", ""},
      {w.btnEditSafe, "Edit safe", ""},
      {w.btnRemoveSafe, "Destroy safe", ""},
      {w.btnCopyUserId, "Copy USERID to clipboard", " (Ctrl+B)"},
      {w.btnCopyPassword, "Copy PASSWORD to clipboard", " (Ctrl+C)"},
      {w.btnCloseSafe, "Close safe", " (Ctrl+L)"},
      {w.btnAddAccount, "Put new account in safe", " (Ctrl+N)"},
      {w.btnEditAccount, "Edit account information", " (Ctrl+E, Enter)"},
      {w.btnRemoveAccount, "Remove account", " (Del)"},
      {w.btnReport, "Print current safe content", " (Ctrl+P)"},
  };
  for (const auto& [button, hint, keys] : hints) {
    SCOPED_TRACE(hint);
    EXPECT_EQ(button->toolTip(), QString::fromLatin1(hint) + QString::fromLatin1(keys));
    EXPECT_EQ(button->accessibleName(), QString::fromLatin1(hint));
    EXPECT_TRUE(button->autoRaise());
    // The buttons carry no text, so a missing picture would leave them blank on the screen.
    EXPECT_FALSE(button->icon().pixmap(32, 32).isNull());
    EXPECT_EQ(button->text(), QString());
  }
}

TEST_F(TAppTest, FontsColoursAndTextsOfTheLabels) {
  StartAndShow();
  TfrmSafes& w = *frmSafes;
  EXPECT_EQ(w.Label1->text(), QStringLiteral("Select a safe....."));
  EXPECT_TRUE(w.Label1->font().bold());
  EXPECT_EQ(w.Label1->font().pixelSize(), 12);
  EXPECT_EQ(w.Label5->text(), QStringLiteral("Updated version available on:"));
  EXPECT_EQ(w.Label5->font().pixelSize(), 15);
  EXPECT_EQ(w.Label5->palette().color(QPalette::WindowText), QColor(0x80, 0, 0));
  EXPECT_EQ(w.lblSite->text(), QString::fromLatin1(MakerWebAddress));
  EXPECT_TRUE(w.lblSite->font().underline());
  EXPECT_EQ(w.lblSite->palette().color(QPalette::WindowText), QColor(0, 0, 0x80));
  EXPECT_TRUE(w.lblVersion->text().contains(QStringLiteral("1.4")));
  EXPECT_EQ(w.lblVersion->font().pixelSize(), 12);
  EXPECT_TRUE(w.edtUserId->font().bold());
  EXPECT_EQ(w.edtUserId->font().pixelSize(), 11);
  EXPECT_EQ(w.edtUserId->frameShape(), QFrame::Box);
  EXPECT_TRUE(w.mNotes->isReadOnly());
  EXPECT_EQ(w.chkbxOnTop->text(), QStringLiteral("Always stay on top"));
  EXPECT_EQ(w.chkbxSorted->text(), QStringLiteral("Sort safe by account"));
  for (TClickLabel* label : {w.Label5, w.lblSite, w.lblVersion, w.lblURL}) {
    EXPECT_EQ(label->cursor().shape(), Qt::PointingHandCursor);
  }
}

TEST_F(TAppTest, TheSiteLabelsOpenTheMakersWebAddress) {
  std::vector<QUrl> opened;
  // The replacement records the URLs instead of starting a browser. It holds a reference to the
  // local vector, so the former opener has to be put back before this test ends, or a later call
  // would write to a vector that is gone.
  const TUrlOpener previous = SetUrlOpener([&](const QUrl& url) { opened.push_back(url); });
  StartAndShow();
  for (TClickLabel* label : {frmSafes->Label5, frmSafes->lblSite, frmSafes->lblVersion}) {
    QTest::mouseClick(label, Qt::LeftButton);
  }
  SetUrlOpener(previous);
  ASSERT_EQ(opened.size(), 3u);
  for (const QUrl& url : opened) EXPECT_EQ(url, QUrl(QString::fromLatin1(MakerWebAddress)));
}

TEST_F(TAppTest, KeyboardFocusOnTheOpenedSafePanelFollowsItsOrder) {
  StartAndShow();
  TfrmSafes& w = *frmSafes;
  // The covered panel takes no focus while the safe list is shown.
  EXPECT_FALSE(w.pnlOpenedSafe->isEnabled());
  // No safe is opened in this test, so the panel is enabled by hand; in Qt, widgets on a disabled
  // panel take no keyboard focus.
  w.pnlOpenedSafe->setEnabled(true);
  // Reading order, the layout's order of the list, the remarks and the boxes kept.
  const std::vector<QWidget*> expected = {
      w.edtSearch,  w.strgrdOpenedSafe, w.btnCopyUserId, w.btnCopyPassword, w.lblURL,
      w.mNotes,     w.btnCloseSafe,     w.btnAddAccount, w.btnEditAccount,  w.btnRemoveAccount,
      w.chkbxOnTop, w.chkbxSorted,      w.btnReport};
  // Comparing whole lists also catches a stop too many: edtUserId and edtPassword must be passed
  // over, while the label lblURL is a stop.
  EXPECT_EQ(TabChain(w.edtSearch, w.pnlOpenedSafe, 20), expected);
}
