// The main window's controls: two panels, one above the other, laid out in pixels
// at 96 pixels per inch.

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QToolButton>
#include <initializer_list>

#include "app/Keyboard.h"
#include "app/MainWindow.h"
#include "app/StatusLine.h"
#include "crypto/Blowfish.h"
#include "platform/AnsiText.h"
#include "widgets/Anchors.h"
#include "widgets/ClickLabel.h"
#include "widgets/Commands.h"
#include "widgets/MaskedText.h"
#include "widgets/MessageBoxes.h"
#include "widgets/PasswordReveal.h"
#include "widgets/Shape.h"
#include "widgets/StringGrid.h"
#include "widgets/WidgetFactories.h"
#include "widgets/WindowSetUp.h"

namespace {

const QColor kMaroon(0x80, 0x00, 0x00);
const QColor kNavy(0x00, 0x00, 0x80);

// The anchors name the panel edges a control keeps its distance to. With both top and bottom the
// control stretches as the panel grows taller; with bottom alone it moves down at its own height.
// So the grids and the remarks take up extra height while the buttons stay beneath them.
constexpr unsigned kLeftTop = akLeft | akTop;
constexpr unsigned kLeftBottom = akLeft | akBottom;
constexpr unsigned kLeftTopBottom = akLeft | akTop | akBottom;

// Pixels of the account grid's place that the search field above it takes.
constexpr int kSearchRoom = 24;
// A search is a few words; the field takes at most this many characters.
constexpr int kSearchMaxLength = 100;

// Links the controls pair by pair: for a, b, c it calls setTabOrder(a, b) and then setTabOrder(b,
// c). Each call puts its second control directly after its first, so the pairs must be set from
// front to back. An empty or one-control list changes nothing.
void SetTabOrder(std::initializer_list<QWidget*> order) {
  QWidget* previous = nullptr;
  for (QWidget* control : order) {
    if (previous != nullptr) QWidget::setTabOrder(previous, control);
    previous = control;
  }
}

}  // namespace

// The control pointers hold nothing usable until the three Build methods have run, so
// ConnectCommands, which passes them on, comes after those. FormCreate comes last and finds every
// control built and its command connected. The window is centred only once its size is settled.
TfrmSafes::TfrmSafes(QWidget* parent) : QWidget(parent), TComponent(nullptr) {
  frmSafes = this;
  SetSelectionSource(this);
  Qmk_blowfish = new TQmk_blowfish(this);
  SetSharedCipher(Qmk_blowfish);

  // The 295 pixels hold the panels; the status line takes the strip below them, which is why
  // BuildStatusLine places it at y 295 with the same width of 579. Change these numbers together.
  SetUpWindow(this, TWindowFrame::Main, 10, QSize(579, 295 + StatusLineHeight));
  setWindowTitle(QStringLiteral("Quillmark - by Orvanto"));
  QIcon icon(QStringLiteral(":/pictures/quillmark.png"));
  icon.addFile(QStringLiteral(":/pictures/quillmark64.png"));
  setWindowIcon(icon);

  // The opened-safe panel first, so that the safe list panel lies above it.
  BuildOpenedSafePanel();
  BuildSafesPanel();
  BuildStatusLine();
  ConnectCommands();
  FormCreate();

  // move() positions a top-level window by its frame, so the centring uses the outer size rather
  // than the client size. With 1920 x 1040 pixels available from (0, 0) and an outer size of 585 x
  // 350, the centres are (959, 519) and (292, 174), and the window goes to (667, 345). Without a
  // primary screen it keeps its default place.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect outer(QPoint(0, 0), OuterSize());
    move(screen->availableGeometry().center() - outer.center());
  }
}

// The body runs before the base class deletes the child controls, so the shared pointers to this
// window and its cipher are withdrawn while both still exist.
TfrmSafes::~TfrmSafes() {
  SetSharedCipher(nullptr);
  if (SetSelectionSource(nullptr) != this) SetSelectionSource(nullptr);
  // The application state lives as long as its main window.
  ResetApplicationState();
  // The global is cleared only while it names this window; if another window has been constructed
  // since, its pointer stays.
  if (frmSafes == this) frmSafes = nullptr;
}

void TfrmSafes::BuildSafesPanel() {
  pnlSafes = MakePanel(this, QSize(574, 107));
  QFrame* p = pnlSafes;

  Label1 = MakeLabel<QLabel>(p, QStringLiteral("Select a safe....."), PixelFont(12, true));
  PlaceLabel(Label1, QRect(8, 4, 96, 13), kLeftTop);

  // Siblings created later are drawn above earlier ones, so the order must be shadow, frame, grid.
  // The grid lies 2 pixels inside the frame on each side (8 to 566 within 6 to 568), which leaves
  // the border visible, and the shadow shows 3 pixels beyond the frame at the right and at the
  // bottom.
  Shape7 = MakeShadow(p, QRect(10, 21, 561, 34), kLeftTopBottom);
  Shape6 = MakeFrame(p, QRect(6, 18, 562, 34), kLeftTopBottom);
  strgrdSafes = new TStringGrid(p);
  strgrdSafes->SetColCount(2);
  // The two columns take 538 pixels together, so they fit in the grid's width of 558.
  strgrdSafes->SetColWidth(0, 320);
  strgrdSafes->SetColWidth(1, 218);
  strgrdSafes->SetDefaultRowHeight(20);
  strgrdSafes->SetRowCount(2);
  Place(strgrdSafes, QRect(8, 20, 558, 30), kLeftTopBottom);

  // The buttons are 57 wide and start 69 pixels apart, leaving gaps of 12. The opened-safe panel
  // uses the same four x positions, so the two rows line up when one panel replaces the other.
  btnOpenSafe = MakeSpeedButton(p, "opensafe.png", "Open safe", QRect(8, 57, 57, 45), kLeftBottom);
  btnCreateNewSafe =
      MakeSpeedButton(p, "newsafe.png", "Create a safe", QRect(77, 57, 57, 45), kLeftBottom);
  btnEditSafe =
      MakeSpeedButton(p, "editsafe.png", "Edit safe", QRect(146, 57, 57, 45), kLeftBottom);
  btnRemoveSafe =
      MakeSpeedButton(p, "removesafe.png", "Destroy safe", QRect(215, 57, 57, 45), kLeftBottom);

  Label5 =
      MakeLabel<TClickLabel>(p, QStringLiteral("Updated version available on:"), PixelFont(15));
  Label5->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  SetTextColour(Label5, kMaroon);
  PlaceLabel(Label5, QRect(325, 55, 190, 16), kLeftBottom);

  lblSite =
      MakeLabel<TClickLabel>(p, QString::fromLatin1(MakerWebAddress), PixelFont(15, false, true));
  lblSite->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  SetTextColour(lblSite, kNavy);
  PlaceLabel(lblSite, QRect(325, 70, 190, 16), kLeftBottom);

  lblVersion =
      MakeLabel<TClickLabel>(p, QStringLiteral("Version 1.4 - Orvanto, freeware"), PixelFont(12));
  lblVersion->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  PlaceLabel(lblVersion, QRect(325, 89, 190, 16), kLeftBottom);

  strgrdSafes->setAccessibleName(QStringLiteral("Safes"));
  pnlSafes->setAccessibleName(QStringLiteral("Safe list"));
  SetTabOrder({strgrdSafes, btnOpenSafe, btnCreateNewSafe, btnEditSafe, btnRemoveSafe, Label5,
               lblSite, lblVersion});
}

void TfrmSafes::BuildOpenedSafePanel() {
  pnlOpenedSafe = MakePanel(this, QSize(573, 191));
  QFrame* p = pnlOpenedSafe;

  Label2 = MakeLabel<QLabel>(p, QStringLiteral("Safe :"), PixelFont(12));
  Label2->setAlignment(Qt::AlignRight | Qt::AlignTop);
  // Both captions end at x 56 (28 + 28 here, 19 + 37 for the owner), 5 pixels before the values at
  // 61.
  PlaceLabel(Label2, QRect(28, 4, 28, 13), kLeftTop);
  lblSelectedSafe = MakeLabel<QLabel>(p, QString(), PixelFont(12, true));
  // Only a point is given, since the text is still empty here and its width depends on the safe
  // opened later.
  PlaceAutoSized(lblSelectedSafe, QPoint(61, 4), kLeftTop);
  Label3 = MakeLabel<QLabel>(p, QStringLiteral("Owner :"), PixelFont(12));
  Label3->setAlignment(Qt::AlignRight | Qt::AlignTop);
  PlaceLabel(Label3, QRect(19, 20, 37, 13), kLeftTop);
  lblSelectedOwner = MakeLabel<QLabel>(p, QString(), PixelFont(12));
  PlaceAutoSized(lblSelectedOwner, QPoint(61, 20), kLeftTop);

  // The search field takes the top of the account grid's place, above its frame; the
  // grid, its frame and shadow start kSearchRoom lower and keep their bottom edge.
  edtSearch = new QLineEdit(p);
  edtSearch->setPlaceholderText(QStringLiteral("Search"));
  edtSearch->setToolTip(QStringLiteral("Search"));
  edtSearch->setAccessibleName(QStringLiteral("Search"));
  // Must come before the lookup below, because this call creates the action being looked up. Its
  // object name is internal to Qt; where no action has that name the lookup gives null and the
  // button merely stays without words.
  edtSearch->setClearButtonEnabled(true);
  // Qt's clear button carries no words of its own; a screen reader needs some.
  if (auto* clear = edtSearch->findChild<QAction*>(QStringLiteral("_q_qlineeditclearaction"))) {
    clear->setText(QStringLiteral("Clear search"));
  }
  edtSearch->setMaxLength(kSearchMaxLength);
  edtSearch->setFont(PixelFont(12));
  Place(edtSearch, QRect(7, 36, 251, 21), kLeftTop);

  // What is added to the top is taken off the height, so the bottom edges do not depend on
  // kSearchRoom: the shadow runs from 64 to 139, the frame from 60 to 136 and the grid from 62 to
  // 134.
  Shape4 = MakeShadow(p, QRect(11, 40 + kSearchRoom, 250, 99 - kSearchRoom), kLeftTopBottom);
  Shape1 = MakeFrame(p, QRect(7, 36 + kSearchRoom, 251, 100 - kSearchRoom), kLeftTopBottom);
  strgrdOpenedSafe = new TStringGrid(p);
  strgrdOpenedSafe->SetColCount(1);
  strgrdOpenedSafe->SetColWidth(0, 295);
  strgrdOpenedSafe->SetDefaultRowHeight(20);
  strgrdOpenedSafe->SetRowCount(2);
  strgrdOpenedSafe->setAccessibleName(QStringLiteral("Accounts"));
  Place(strgrdOpenedSafe, QRect(9, 38 + kSearchRoom, 247, 96 - kSearchRoom), kLeftTopBottom);
  // On the grid's first row, which is empty while it shows.
  lblNoMatch = MakeLabel<QLabel>(p, QStringLiteral("No account matches"), PixelFont(12));
  // The label lies over the grid as a sibling, so without this it would swallow clicks meant for
  // the grid.
  lblNoMatch->setAttribute(Qt::WA_TransparentForMouseEvents);
  // This gives y 84, which is 22 pixels below the grid's top and so past its uppermost 20-pixel
  // row.
  PlaceAutoSized(lblNoMatch, QPoint(14, 38 + kSearchRoom + 22), kLeftTop);
  lblNoMatch->hide();

  Label4 = MakeLabel<QLabel>(p, QStringLiteral("User Id:"), PixelFont(12));
  PlaceAutoSized(Label4, QPoint(264, 22), kLeftTop);
  Shape2 = MakeShadow(p, QRect(268, 39, 277, 20), kLeftTop);
  edtUserId = MakeStaticText(p, QRect(264, 36, 278, 20));
  btnCopyUserId = MakeSpeedButton(p, "copyuserid.png", "Copy USERID to clipboard",
                                  QRect(549, 36, 23, 22), kLeftTop);

  Label6 = MakeLabel<QLabel>(p, QStringLiteral("Password:"), PixelFont(12));
  PlaceAutoSized(Label6, QPoint(264, 62), kLeftTop);
  Shape3 = MakeShadow(p, QRect(268, 80, 277, 20), kLeftTop);
  edtPassword = MakeMaskedText(p, QRect(264, 77, 278, 20));
  // Needs edtPassword to exist, and must itself exist before the tab order below asks it for the
  // eye button.
  actShowPassword = new TPasswordReveal(edtPassword);
  btnCopyPassword = MakeSpeedButton(p, "copypassword.png", "Copy PASSWORD to clipboard",
                                    QRect(548, 77, 23, 22), kLeftTop);

  lblURL = MakeLabel<TClickLabel>(p, QString(), PixelFont(15, false, true));
  SetTextColour(lblURL, kNavy);
  PlaceAutoSized(lblURL, QPoint(266, 102), kLeftTop);
  lblFullUrl = MakeLabel<QLabel>(p, QString(), PixelFont(10));
  PlaceAutoSized(lblFullUrl, QPoint(400, 105), kLeftTop);
  // A child built before its window is shown would appear with it unless hidden explicitly.
  lblFullUrl->hide();

  Shape5 = MakeShadow(p, QRect(268, 126, 304, 13), kLeftTopBottom);
  mNotes = new QPlainTextEdit(p);
  mNotes->setReadOnly(true);
  mNotes->setFrameShape(QFrame::NoFrame);
  // The remarks end at 136 and their shadow at 139, level with the account grid's frame and
  // shadow. All are anchored top and bottom, so they stay level when the panel grows.
  Place(mNotes, QRect(264, 123, 305, 13), kLeftTopBottom);

  btnCloseSafe =
      MakeSpeedButton(p, "closesafe.png", "Close safe", QRect(8, 142, 57, 45), kLeftBottom);
  btnAddAccount = MakeSpeedButton(p, "addaccount.png", "Put new account in safe",
                                  QRect(77, 142, 57, 45), kLeftBottom);
  btnEditAccount = MakeSpeedButton(p, "editaccount.png", "Edit account information",
                                   QRect(146, 142, 57, 45), kLeftBottom);
  btnRemoveAccount = MakeSpeedButton(p, "removeaccount.png", "Remove account",
                                     QRect(215, 142, 57, 45), kLeftBottom);

  chkbxOnTop = new QCheckBox(QStringLiteral("Always stay on top"), p);
  Place(chkbxOnTop, QRect(285, 144, 156, 17), kLeftBottom);
  chkbxSorted = new QCheckBox(QStringLiteral("Sort safe by account"), p);
  Place(chkbxSorted, QRect(285, 163, 151, 17), kLeftBottom);

  btnReport = MakeSpeedButton(p, "report.png", "Print current safe content",
                              QRect(514, 142, 57, 45), kLeftBottom);

  // Reading order: the account column, the details, the buttons and boxes below.
  SetTabOrder({edtSearch, strgrdOpenedSafe, btnCopyUserId, actShowPassword->EyeButton(),
               btnCopyPassword, lblURL, mNotes, btnCloseSafe, btnAddAccount, btnEditAccount,
               btnRemoveAccount, chkbxOnTop, chkbxSorted, btnReport});

  // The details are named by what they show (a masked password names itself hidden) and
  // labelled by their captions.
  Label4->setBuddy(edtUserId);
  Label6->setBuddy(edtPassword);
  mNotes->setAccessibleName(QStringLiteral("Remarks"));
  pnlOpenedSafe->setAccessibleName(QStringLiteral("Opened safe"));
}

void TfrmSafes::BuildStatusLine() {
  // Below the panels, which keep their size: the window is taller by the line's height.
  lblStatus = new TStatusLine(this);
  lblStatus->setFont(PixelFont(12));
  Place(lblStatus, QRect(0, 295, 579, StatusLineHeight), akLeft | akRight | akBottom);
}

// Commands that can change the safes, the accounts or their order pass redraw, so that the window
// shows the state again afterwards. Copying, opening a link, the report, staying on top and
// selecting a row do without it. A new command that changes the lists needs it too.
void TfrmSafes::ConnectCommands() {
  const auto redraw = &TfrmSafes::RedrawFromState;
  ConnectCommand(btnOpenSafe, &QToolButton::clicked, this, &TfrmSafes::btnOpenSafeClick, redraw);
  ConnectCommand(btnCreateNewSafe, &QToolButton::clicked, this, &TfrmSafes::btnCreateNewSafeClick,
                 redraw);
  ConnectCommand(btnEditSafe, &QToolButton::clicked, this, &TfrmSafes::btnEditSafeClick, redraw);
  ConnectCommand(btnRemoveSafe, &QToolButton::clicked, this, &TfrmSafes::btnRemoveSafeClick,
                 redraw);
  for (TClickLabel* label : {Label5, lblSite, lblVersion}) {
    ConnectCommand(label, &TClickLabel::clicked, this, &TfrmSafes::lblSiteClick);
  }
  ConnectCommand(strgrdOpenedSafe, &TStringGrid::RowSelected, this,
                 &TfrmSafes::strgrdOpenedSafeClick);
  ConnectCommand(btnCloseSafe, &QToolButton::clicked, this, &TfrmSafes::btnCloseSafeClick, redraw);
  // toggled is also emitted when code changes the box, not just on a user's click, so setting it
  // from the program runs the command as well. The same holds for chkbxSorted.
  ConnectCommand(chkbxOnTop, &QCheckBox::toggled, this, &TfrmSafes::chkbxOnTopClick);
  ConnectCommand(btnAddAccount, &QToolButton::clicked, this, &TfrmSafes::btnAddAccountClick,
                 redraw);
  ConnectCommand(btnEditAccount, &QToolButton::clicked, this, &TfrmSafes::btnEditAccountClick,
                 redraw);
  ConnectCommand(btnRemoveAccount, &QToolButton::clicked, this, &TfrmSafes::btnRemoveAccountClick,
                 redraw);
  ConnectCommand(btnCopyUserId, &QToolButton::clicked, this, &TfrmSafes::btnCopyUserIdClick);
  ConnectCommand(btnCopyPassword, &QToolButton::clicked, this, &TfrmSafes::btnCopyPasswordClick);
  ConnectCommand(chkbxSorted, &QCheckBox::toggled, this, &TfrmSafes::chkbxSortedClick, redraw);
  ConnectCommand(lblURL, &TClickLabel::clicked, this, &TfrmSafes::lblURLClick);
  ConnectCommand(btnReport, &QToolButton::clicked, this, &TfrmSafes::btnReportClick);
  // textChanged also fires when the program empties the field; clearingSearch_ tells the two cases
  // apart.
  ConnectCommand(edtSearch, &QLineEdit::textChanged, this, &TfrmSafes::edtSearchChange);
  ConnectKeyboard(*this);
}
