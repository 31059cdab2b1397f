/*
 * Runs the main window and holds the state it shares with the dialogs: the safe list, the accounts
 * of the opened safe and the mode flags. Opening a safe checks its password, slides the list panel
 * away, reads the safe's file into AccountList and shows the selected row. Commands change a list
 * in memory, write it whole and draw the grid again. A file that could not be read is marked as
 * protected, and the commands that would overwrite or delete it refuse until the state is cleared
 * with the window.
 */
#include "app/QuillmarkU.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QToolButton>
#include <cmath>
#include <map>

#include "app/QuillmarkUtilsU.h"
#include "crypto/Blowfish.h"
#include "dialogs/QuillmarkAddAccountU.h"
#include "dialogs/QuillmarkAddSafeU.h"
#include "dialogs/QuillmarkVerifyPasswordU.h"
#include "platform/Anchors.h"
#include "platform/AnsiText.h"
#include "platform/ClickLabel.h"
#include "platform/Clipboard.h"
#include "platform/IniFile.h"
#include "platform/MessageBoxes.h"
#include "platform/Shape.h"
#include "platform/ShellOpen.h"
#include "platform/StringGrid.h"
#include "platform/SystemMetrics.h"
#include "report/QuillmarkReportU.h"

// State shared between the window and its dialogs. Rows of the two grids map to these lists
// through EntryIndex, so after a list changes its grid has to be refilled.
QUILLMARKSARRAY SafeList;
SAFEINFOARRAY AccountList;
// The answer of the password dialog: VerifySelectedSafePassword clears it before the dialog and
// reads it afterwards.
bool PasswordVerified = false;
bool EditSafeMode = false;
bool EditAccountMode = false;
bool PrintPasswordSetting = true;
// Last measured frame metrics, in pixels. PlacePanel is const and can still refresh them because
// they are not members of the window.
int FrameWidth = 0;
int CaptionHeight = 0;

// The window enters and removes itself here. The dialog pointers start as null, and the commands
// below test them before use.
TfrmSafes* frmSafes = nullptr;
TfrmPasswordVerify* frmPasswordVerify = nullptr;
TfrmAddSafe* frmAddSafe = nullptr;
TfrmAddAccount* frmAddAccount = nullptr;
TfrmReport* frmReport = nullptr;

// Brings a text to exactly width bytes: "ab" at width 4 becomes "ab" and two blanks, "abcdef" is
// cut to "abcd". A width of zero or less gives an empty string, which also keeps a negative number
// out of the cast.
std::string PadRight(const std::string& text, int width) {
  if (width <= 0) return {};
  std::string padded = text.substr(0, static_cast<std::size_t>(width));
  padded.resize(static_cast<std::size_t>(width), ' ');
  return padded;
}

// ---- Protection ----

namespace {

// What must not be overwritten because reading it failed. Entries are only added while the window
// lives; ClearProtection drops them all together.
struct TProtection {
  bool safesFile = false;
  std::string safesFileStatus;
  std::map<std::string, std::string> safeFiles;  // file name -> status text of the failed read
};

TProtection& Protection() {
  static TProtection protection;
  return protection;
}

// Names are looked up trimmed, so a name with blanks around it finds the same entry as the bare
// one. Adding and searching must both go through here.
std::string FileKey(const std::string& fileName) {
  return TrimText(fileName);
}

// A safe whose file name is the directory's own would overwrite the directory.
bool IsDirectoryFileName(const std::string& fileName) {
  // Only the given name is put in upper case, so a name in other case is caught as well, provided
  // that SafesFileName itself is written in upper case.
  return UpperCaseText(FileKey(fileName)) == SafesFileName;
}

void ProtectSafesFile(const std::string& status) {
  Protection().safesFile = true;
  Protection().safesFileStatus = status;
}

void ProtectSafeFile(const std::string& fileName, const std::string& status) {
  // emplace leaves an existing entry as it is, so the status of the first failed read is the one
  // told later.
  Protection().safeFiles.emplace(FileKey(fileName), status);
}

void ClearProtection() {
  Protection() = TProtection();
}

// The readers report an empty container this way; it holds nothing to lose.
constexpr const char* kNoSafesStatus = "No safes files found!";
// Both texts are compared whole with the reader's status. If the reader's wording changed, an
// empty container would count as a failed read and be protected.
constexpr const char* kNoAccountsStatus = "No safe information found!";

// An exception's text: UTF-8 where it comes from Qt or the library, else Windows-1252.
std::string ErrorBytes(const std::exception& error) {
  // The decoding takes place when the result is turned into a QString, so the text is stored
  // before hasError is asked. Bytes that are not valid UTF-8 are returned unchanged.
  QStringDecoder utf8(QStringDecoder::Utf8);
  const QString text = utf8.decode(QByteArrayView(error.what()));
  if (utf8.hasError()) return error.what();
  std::string bytes;
  for (QChar c : text) {
    const QString one(c);
    // Characters are converted one at a time, so that one without a Windows-1252 counterpart costs
    // a single "?" and not the rest of the message.
    bytes += FirstNonAnsiChar(one) ? std::string("?") : QStringToAnsi(one);
  }
  return bytes;
}

}  // namespace

bool IsSafesFileProtected() {
  return Protection().safesFile;
}

// Gives a reason only while the directory is protected, else an empty text; the status of the
// failed read stands in the brackets.
std::string SafesFileProtectionReason() {
  if (!IsSafesFileProtected()) return {};
  return std::string("The safe directory ") + SafesFileName +
         " could not be read when Quillmark started (" + Protection().safesFileStatus +
         "). To keep what it holds, Quillmark does not change it until the program is started "
         "again: safes cannot be created, edited or destroyed now.";
}

bool IsSafeFileProtected(const std::string& fileName) {
  // The directory's own name counts as protected at all times, without an entry and even when no
  // read has failed.
  return IsDirectoryFileName(fileName) || Protection().safeFiles.count(FileKey(fileName)) > 0;
}

std::string SafeFileProtectionReason(const std::string& fileName) {
  const std::string name = FileKey(fileName);
  if (IsDirectoryFileName(fileName)) {
    return "The safe's file name " + name +
           " is that of the safe directory, so Quillmark neither reads nor writes it as a safe.";
  }
  const auto found = Protection().safeFiles.find(name);
  // No entry means that the file is not protected, which an empty reason tells the caller.
  if (found == Protection().safeFiles.end()) return {};
  return "The safe file " + name + " could not be read when the safe was opened (" + found->second +
         "). To keep what it holds, Quillmark does not change it until the " +
         "program is started again.";
}

// ---- Settings and slides ----

namespace {

// Empty means no override; SettingsFileName then works out the place itself.
QString& SettingsFileOverride() {
  static QString fileName;
  return fileName;
}

// The wait after each step of a slide, in milliseconds. It is set through SetSlidePause.
int16_t& SlidePause() {
  static int16_t ms = 100;
  return ms;
}

// How often the container writer could not open its target (it reports that
// in a box and carries on), so that a caller can tell whether its write took place.
int& WriteFailures() {
  static int failures = 0;
  return failures;
}

// True exactly while a TSlideGuard lives; SlideRunning makes it known to other code.
bool& SlideFlag() {
  static bool running = false;
  return running;
}

// Drops the user's mouse and key input while a panel slides, so that no command
// starts before the slide and what follows it have finished. Paint events pass.
class TInputBlocker : public QObject {
 public:
  // Installed on the application object, the filter sees the events of every widget before they
  // do. Returning true ends an event here; what is not listed goes on as usual, so the panels are
  // still painted during the slide.
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove:
      case QEvent::NonClientAreaMouseButtonPress:
      case QEvent::NonClientAreaMouseButtonRelease:
      case QEvent::NonClientAreaMouseButtonDblClick:
      case QEvent::Wheel:
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::ShortcutOverride:
      case QEvent::Shortcut:
      case QEvent::ContextMenu:
      case QEvent::TouchBegin:
      case QEvent::TouchUpdate:
      case QEvent::TouchEnd:
      case QEvent::TabletPress:
      case QEvent::TabletRelease:
        return true;
      default:
        return QObject::eventFilter(watched, event);
    }
  }
};

// Input is dropped for the lifetime of one of these.
class TSlideGuard {
 public:
  // Filter and flag go on together and off together, also when the slide is left by an exception.
  // Guards must not be nested: the end of an inner one would clear the flag while the outer slide
  // still runs.
  TSlideGuard() {
    QCoreApplication::instance()->installEventFilter(&blocker_);
    SlideFlag() = true;
  }
  ~TSlideGuard() {
    SlideFlag() = false;
    QCoreApplication::instance()->removeEventFilter(&blocker_);
  }
  // A copy would clear the flag when it is destroyed, though the first guard is still at work.
  TSlideGuard(const TSlideGuard&) = delete;
  TSlideGuard& operator=(const TSlideGuard&) = delete;

 private:
  TInputBlocker blocker_;
};

}  // namespace

// A name given to SetSettingsFileName wins over the place derived from the program's folder.
QString SettingsFileName() {
  if (!SettingsFileOverride().isEmpty()) return SettingsFileOverride();
  return SettingsFileIn(QCoreApplication::applicationDirPath());
}

QString SettingsFileIn(const QString& programFolder) {
  const QString name = QStringLiteral("Quillmrk.ini");
  const QFileInfo program(programFolder);
  // A program folder that the user may write to keeps the settings beside the program. Otherwise
  // they go to the user's own configuration folder.
  if (program.isDir() && program.isWritable()) return QDir(programFolder).filePath(name);
  // An installed program's folder belongs to the system: keep the settings with the user's.
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
  // Qt names the configuration folder without creating it, so it is made here before a file is
  // written into it.
  QDir().mkpath(folder);
  return QDir(folder).filePath(name);
}

// Returns the old override so that a caller can put it back; an empty name ends the override.
QString SetSettingsFileName(const QString& fileName) {
  QString previous = SettingsFileOverride();
  SettingsFileOverride() = fileName;
  return previous;
}

int16_t SetSlidePause(int16_t ms) {
  const int16_t previous = SlidePause();
  SlidePause() = ms;
  return previous;
}

// Counts the steps that push the list panel off the window. With a SlideStep of 20, for example, a
// width of 579 gives 559 / 20 = 27.95, cut to 27, so 28 steps that uncover 560 pixels; the rest
// goes when the panel is hidden. A width of 0 gives -1 and so no step.
int OpeningSlideSteps(int width) {
  const int n = static_cast<int>(std::trunc((width - SlideStep) / static_cast<double>(SlideStep)));
  return n >= 0 ? n + 1 : 0;
}

// Counts the steps that bring the panel back, rounded so that they cover the full width. With a
// SlideStep of 20, 579 / 20 is cut to 28, so 29 steps make 580 pixels. The overshoot does not
// last, as btnCloseSafeClick places the panel afterwards.
int ClosingSlideSteps(int width) {
  const int n = static_cast<int>(std::trunc(width / static_cast<double>(SlideStep)));
  return n >= 0 ? n + 1 : 0;
}

bool SlideRunning() {
  return SlideFlag();
}

// ---- The main window ----

namespace {

const QColor kMaroon(0x80, 0x00, 0x00);
const QColor kNavy(0x00, 0x00, 0x80);

QFont PixelFont(int pixels, bool bold = false, bool underline = false) {
  // Where the named font is not installed, the style hint lets Qt pick another one without serifs.
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setStyleHint(QFont::SansSerif);
  // Sizes are in pixels, not points, because the controls around the text have fixed pixel places.
  font.setPixelSize(pixels);
  font.setBold(bold);
  font.setUnderline(underline);
  return font;
}

// Changes one role in a copy of the widget's palette, so its other colours stay as they are.
void SetTextColour(QWidget* widget, const QColor& colour) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::WindowText, colour);
  widget->setPalette(palette);
}

// Places a control at its design geometry in its panel and anchors it there.
void Place(QWidget* control, QRect design, unsigned anchors) {
  control->setGeometry(design);
  SetAnchors(control, anchors);
}

// A label of a given size, grown where its text needs more room.
void PlaceLabel(QLabel* label, QRect design, unsigned anchors) {
  Place(label, FittedLabelRect(label, design), anchors);
}

// A label that sizes itself to its text, at its design top left corner.
void PlaceAutoSized(QLabel* label, QPoint topLeft, unsigned anchors) {
  // Fits the text the label has now. Code that sets another text later calls adjustSize itself.
  label->adjustSize();
  label->move(topLeft);
  SetAnchors(label, anchors);
}

template <typename Label>
Label* MakeLabel(QWidget* panel, const QString& text, const QFont& font) {
  auto* label = new Label(panel);
  // Texts from a safe reach some of these labels. As plain text they are shown letter by letter,
  // where Qt would otherwise take text that looks like HTML for markup.
  label->setTextFormat(Qt::PlainText);
  label->setFont(font);
  label->setText(text);
  return label;
}

QToolButton* MakeSpeedButton(QWidget* panel, const char* picture, const char* hint, QRect design,
                             unsigned anchors) {
  auto* button = new QToolButton(panel);
  button->setAutoRaise(true);
  // A click leaves the keyboard focus where it was, for example in the account grid.
  button->setFocusPolicy(Qt::NoFocus);
  button->setIcon(QIcon(QStringLiteral(":/pictures/") + QLatin1String(picture)));
  // Large buttons of 45 pixels get the 32-pixel picture, the copy buttons of 22 the 16-pixel one.
  const int side = design.height() >= 40 ? 32 : 16;
  button->setIconSize(QSize(side, side));
  button->setToolTip(QString::fromLatin1(hint));
  Place(button, design, anchors);
  return button;
}

// A static text with a single border on white, for the user id and password.
QLabel* MakeStaticText(QWidget* panel, QRect design) {
  auto* text = MakeLabel<QLabel>(panel, QString(), PixelFont(11, true));
  text->setFrameShape(QFrame::Box);
  text->setLineWidth(1);
  // A label paints no background of its own by default; without this the white set below would not
  // show.
  text->setAutoFillBackground(true);
  QPalette palette = text->palette();
  palette.setColor(QPalette::Window, Qt::white);
  palette.setColor(QPalette::WindowText, Qt::black);
  text->setPalette(palette);
  // The text cannot be selected with the mouse, so copying goes through the two copy buttons.
  text->setTextInteractionFlags(Qt::NoTextInteraction);
  Place(text, design, akLeft | akTop);
  return text;
}

// A black area that shows only where the frame or field above it leaves it uncovered, so it has to
// be created before that control.
TShape* MakeShadow(QWidget* panel, QRect design, unsigned anchors) {
  auto* shape = new TShape(panel, Qt::black);
  Place(shape, design, anchors);
  return shape;
}

TShape* MakeFrame(QWidget* panel, QRect design, unsigned anchors) {
  auto* shape = new TShape(panel, Qt::white, Qt::black);
  Place(shape, design, anchors);
  return shape;
}

QFrame* MakePanel(QWidget* window, QSize designSize) {
  auto* panel = new QFrame(window);
  panel->setFrameShape(QFrame::NoFrame);
  // The two panels lie on top of each other; an unfilled upper one would let the lower one show
  // through.
  panel->setAutoFillBackground(true);
  // The panel starts at its design size because its controls are placed and anchored against that
  // size. FormCreate fits it to the window afterwards.
  panel->setGeometry(QRect(QPoint(0, 0), designSize));
  return panel;
}

constexpr unsigned kLeftTop = akLeft | akTop;
constexpr unsigned kLeftBottom = akLeft | akBottom;
constexpr unsigned kLeftTopBottom = akLeft | akTop | akBottom;

QString GreetingText() {
  return QStringLiteral(
             "Thanks for using Quillmark! Please tell us what you think of the program (%1).....")
      .arg(QLatin1String(MakerMailAddress));
}

}  // namespace

// Sets up the shared cipher and the report hook first, then builds the controls, and calls
// FormCreate once they all exist, since it fills them and reads the safe directory. The window is
// centred last, when its size is known.
TfrmSafes::TfrmSafes(QWidget* parent) : QWidget(parent), TComponent(nullptr) {
  frmSafes = this;
  LoadPictures();
  Qmk_blowfish = new TQmk_blowfish(this);
  SetSharedCipher(Qmk_blowfish);
  SetInfoReporter([](const std::string& text) {
    // Counted before the box is shown. WriteSafes compares this count before and after a write to
    // learn whether the write took place.
    ++WriteFailures();
    ShowInformationBox(AnsiToQString(text));
  });

  setWindowTitle(QStringLiteral("Quillmark - by Orvanto"));
  // With CustomizeWindowHint only the decorations listed here are asked for, so the window has no
  // maximize button.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  QIcon icon(QStringLiteral(":/pictures/quillmark.png"));
  icon.addFile(QStringLiteral(":/pictures/quillmark64.png"));
  setWindowIcon(icon);
  setFont(PixelFont(10));
  resize(579, 295);

  // The opened-safe panel first, so that the safe list panel lies above it.
  BuildOpenedSafePanel();
  BuildSafesPanel();
  FormCreate();

  // Without a screen the window stays where the window system puts it.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect outer(QPoint(0, 0), OuterSize());
    move(screen->availableGeometry().center() - outer.center());
  }
}

TfrmSafes::~TfrmSafes() {
  // The hook and the cipher pointer are withdrawn first, so that code called later does not reach
  // into a window that is gone.
  SetInfoReporter(nullptr);
  SetSharedCipher(nullptr);
  // The application state lives as long as its main window.
  SafeList.clear();
  AccountList.clear();
  PasswordVerified = false;
  EditSafeMode = false;
  EditAccountMode = false;
  PrintPasswordSetting = true;
  // Ends the protection too, so the next window reads and judges the files afresh.
  ClearProtection();
  if (frmSafes == this) frmSafes = nullptr;
}

// Shadow, frame and grid are created in this order because later controls cover earlier ones. The
// signals are connected at the end, once the buttons and labels exist.
void TfrmSafes::BuildSafesPanel() {
  pnlSafes = MakePanel(this, QSize(574, 107));
  QFrame* p = pnlSafes;

  Label1 = MakeLabel<QLabel>(p, QStringLiteral("Select a safe....."), PixelFont(12, true));
  PlaceLabel(Label1, QRect(8, 4, 96, 13), kLeftTop);

  Shape7 = MakeShadow(p, QRect(10, 21, 561, 34), kLeftTopBottom);
  Shape6 = MakeFrame(p, QRect(6, 18, 562, 34), kLeftTopBottom);
  strgrdSafes = new TStringGrid(p);
  strgrdSafes->SetColCount(2);
  strgrdSafes->SetColWidth(0, 320);
  strgrdSafes->SetColWidth(1, 218);
  strgrdSafes->SetDefaultRowHeight(20);
  // The smallest shape the grid takes here: the header and one row, which stays empty while there
  // is no safe.
  strgrdSafes->SetRowCount(2);
  Place(strgrdSafes, QRect(8, 20, 558, 30), kLeftTopBottom);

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

  connect(btnOpenSafe, &QToolButton::clicked, this, &TfrmSafes::btnOpenSafeClick);
  connect(btnCreateNewSafe, &QToolButton::clicked, this, &TfrmSafes::btnCreateNewSafeClick);
  connect(btnEditSafe, &QToolButton::clicked, this, &TfrmSafes::btnEditSafeClick);
  connect(btnRemoveSafe, &QToolButton::clicked, this, &TfrmSafes::btnRemoveSafeClick);
  // A click on any of the three labels opens the address shown in lblSite.
  for (TClickLabel* label : {Label5, lblSite, lblVersion}) {
    connect(label, &TClickLabel::clicked, this, &TfrmSafes::lblSiteClick);
  }
}

// Builds the lower panel with empty texts. Nothing here reads a safe: the values arrive through
// btnOpenSafeClick and strgrdOpenedSafeClick.
void TfrmSafes::BuildOpenedSafePanel() {
  pnlOpenedSafe = MakePanel(this, QSize(573, 191));
  QFrame* p = pnlOpenedSafe;

  Label2 = MakeLabel<QLabel>(p, QStringLiteral("Safe :"), PixelFont(12));
  Label2->setAlignment(Qt::AlignRight | Qt::AlignTop);
  PlaceLabel(Label2, QRect(28, 4, 28, 13), kLeftTop);
  lblSelectedSafe = MakeLabel<QLabel>(p, QString(), PixelFont(12, true));
  PlaceAutoSized(lblSelectedSafe, QPoint(61, 4), kLeftTop);
  Label3 = MakeLabel<QLabel>(p, QStringLiteral("Owner :"), PixelFont(12));
  Label3->setAlignment(Qt::AlignRight | Qt::AlignTop);
  PlaceLabel(Label3, QRect(19, 20, 37, 13), kLeftTop);
  lblSelectedOwner = MakeLabel<QLabel>(p, QString(), PixelFont(12));
  PlaceAutoSized(lblSelectedOwner, QPoint(61, 20), kLeftTop);

  Shape4 = MakeShadow(p, QRect(11, 40, 250, 99), kLeftTopBottom);
  Shape1 = MakeFrame(p, QRect(7, 36, 251, 100), kLeftTopBottom);
  strgrdOpenedSafe = new TStringGrid(p);
  strgrdOpenedSafe->SetColCount(1);
  strgrdOpenedSafe->SetColWidth(0, 295);
  strgrdOpenedSafe->SetDefaultRowHeight(20);
  strgrdOpenedSafe->SetRowCount(2);
  Place(strgrdOpenedSafe, QRect(9, 38, 247, 96), kLeftTopBottom);

  Label4 = MakeLabel<QLabel>(p, QStringLiteral("User Id:"), PixelFont(12));
  PlaceAutoSized(Label4, QPoint(264, 22), kLeftTop);
  Shape2 = MakeShadow(p, QRect(268, 39, 277, 20), kLeftTop);
  edtUserId = MakeStaticText(p, QRect(264, 36, 278, 20));
  btnCopyUserId = MakeSpeedButton(p, "copyuserid.png", "Copy USERID to clipboard",
                                  QRect(549, 36, 23, 22), kLeftTop);

  Label6 = MakeLabel<QLabel>(p, QStringLiteral("Password:"), PixelFont(12));
  PlaceAutoSized(Label6, QPoint(264, 62), kLeftTop);
  Shape3 = MakeShadow(p, QRect(268, 80, 277, 20), kLeftTop);
  edtPassword = MakeStaticText(p, QRect(264, 77, 278, 20));
  btnCopyPassword = MakeSpeedButton(p, "copypassword.png", "Copy PASSWORD to clipboard",
                                    QRect(548, 77, 23, 22), kLeftTop);

  lblURL = MakeLabel<TClickLabel>(p, QString(), PixelFont(15, false, true));
  SetTextColour(lblURL, kNavy);
  PlaceAutoSized(lblURL, QPoint(266, 102), kLeftTop);
  // Holds the full URL out of sight, because lblURL may show only its beginning and a click must
  // open all of it.
  lblFullUrl = MakeLabel<QLabel>(p, QString(), PixelFont(10));
  PlaceAutoSized(lblFullUrl, QPoint(400, 105), kLeftTop);
  lblFullUrl->hide();

  Shape5 = MakeShadow(p, QRect(268, 126, 304, 13), kLeftTopBottom);
  mNotes = new QPlainTextEdit(p);
  mNotes->setReadOnly(true);
  mNotes->setFrameShape(QFrame::NoFrame);
  // The design height of 13 is only a starting point; top and bottom are both anchored so that the
  // notes use the extra height of the window.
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

  // The calls form a chain, each placing its second control after its first, so their order
  // matters.
  setTabOrder(strgrdOpenedSafe, mNotes);
  setTabOrder(mNotes, chkbxOnTop);
  setTabOrder(chkbxOnTop, chkbxSorted);

  connect(strgrdOpenedSafe, &TStringGrid::RowSelected, this, &TfrmSafes::strgrdOpenedSafeClick);
  connect(btnCloseSafe, &QToolButton::clicked, this, &TfrmSafes::btnCloseSafeClick);
  connect(chkbxOnTop, &QCheckBox::toggled, this, &TfrmSafes::chkbxOnTopClick);
  connect(btnAddAccount, &QToolButton::clicked, this, &TfrmSafes::btnAddAccountClick);
  connect(btnEditAccount, &QToolButton::clicked, this, &TfrmSafes::btnEditAccountClick);
  connect(btnRemoveAccount, &QToolButton::clicked, this, &TfrmSafes::btnRemoveAccountClick);
  connect(btnCopyUserId, &QToolButton::clicked, this, &TfrmSafes::btnCopyUserIdClick);
  connect(btnCopyPassword, &QToolButton::clicked, this, &TfrmSafes::btnCopyPasswordClick);
  // Connected before FormCreate sets the box, so the handler may run during start-up; it returns
  // while the safe list panel is there.
  connect(chkbxSorted, &QCheckBox::toggled, this, &TfrmSafes::chkbxSortedClick);
  connect(lblURL, &TClickLabel::clicked, this, &TfrmSafes::lblURLClick);
  connect(btnReport, &QToolButton::clicked, this, &TfrmSafes::btnReportClick);
}

void TfrmSafes::FormCreate() {
  FrameWidth = GetSystemMetrics(SM_CXFRAME, this);
  CaptionHeight = GetSystemMetrics(SM_CYCAPTION, this) + GetSystemMetrics(SM_CYFRAME, this);
  // Places and font sizes are device-independent pixels, so the 96-dpi layout
  // holds on any screen without scaling.
  PlacePanel(pnlSafes);
  // The anchors are set after PlacePanel, so that they start from the panel's fitted size and not
  // from its design size.
  SetAnchors(pnlSafes, akLeft | akTop | akRight | akBottom);

  if (QFileInfo::exists(QString::fromLatin1(SafesFileName))) {
    ReadSafesAtStart();
  } else {
    // No directory file means a first start, not a failure: nothing is told or protected, and
    // creating a safe is the one safe command left enabled.
    btnOpenSafe->setEnabled(false);
    btnEditSafe->setEnabled(false);
    btnRemoveSafe->setEnabled(false);
  }

  strgrdSafes->SetHeader(0, QStringLiteral("Safe decription"));
  strgrdSafes->SetHeader(1, QStringLiteral("Owner"));
  strgrdOpenedSafe->SetHeader(0, QStringLiteral("Account"));

  PlacePanel(pnlOpenedSafe);
  SetAnchors(pnlOpenedSafe, akLeft | akTop | akRight | akBottom);
  // The covered panel takes no keyboard focus until a safe is opened.
  pnlOpenedSafe->setEnabled(false);

  const TIniFile settings(SettingsFileName());
  const QString section = QStringLiteral("Settings");
  // The last argument is the value used when the entry is missing: on top and printing passwords
  // on, sorting off.
  chkbxOnTop->setChecked(settings.ReadBool(section, QStringLiteral("StayOnTop"), true));
  chkbxSorted->setChecked(settings.ReadBool(section, QStringLiteral("SortSafe"), false));
  PrintPasswordSetting = settings.ReadBool(section, QStringLiteral("PrintPassword"), true);

  // setChecked emits nothing when the box already has the state, so the flag is brought in line
  // here. After a signal this second call finds nothing to change.
  chkbxOnTopClick();
  setAttribute(Qt::WA_AlwaysShowToolTips);
}

QSize TfrmSafes::OuterSize() const {
  // The platform layer measures the real frame where the window system gives one.
  const int frame = GetSystemMetrics(SM_CXFRAME, this);
  const int frameHeight = GetSystemMetrics(SM_CYFRAME, this);
  const int caption = GetSystemMetrics(SM_CYCAPTION, this);
  // With a frame of 4 and a caption of 19, for example, a client area of 579 by 295 gives 587 by
  // 322.
  return size() + QSize(2 * frame, caption + 2 * frameHeight);
}

void TfrmSafes::PlacePanel(QWidget* panel) const {
  // A real window frame is known only once the window is shown: read the metrics
  // again, so that the panel keeps fitting the window with the frame it has.
  FrameWidth = GetSystemMetrics(SM_CXFRAME, this);
  CaptionHeight = GetSystemMetrics(SM_CYCAPTION, this) + GetSystemMetrics(SM_CYFRAME, this);
  const QSize outer = OuterSize();
  // Takes the title bar and the frame heights off again. With a frame of 4 and a caption of 19, a
  // window of 579 by 295 gets a panel 322 - (23 + 4) = 295 high and 587 wide, so it covers the
  // client area fully.
  panel->setGeometry(0, 0, outer.width(), outer.height() - (CaptionHeight + FrameWidth));
}

// Fills SafeList and treats a reported status and an exception alike. Only a status that tells of
// more than an empty directory leads to protection; the list is shown in each case.
void TfrmSafes::ReadSafesAtStart() {
  char statusFlag = '0';
  std::string statusText;
  try {
    ReadSafesFile(SafesFileName, statusFlag, statusText, SafeList);
  } catch (const std::exception& error) {
    // From here on an exception looks like a failure the reader reported itself.
    statusFlag = '1';
    statusText = ErrorBytes(error);
  }
  if (statusFlag != '0' && statusText != kNoSafesStatus) {
    // Marked before the box is shown, so the protection holds by the time the user can act.
    ProtectSafesFile(statusText);
    ShowErrorBox(AnsiToQString(statusText) +
                 QStringLiteral("\n\nThe safes that could be read are listed. Quillmark will not "
                                "change the safe directory until it is started again, so that "
                                "nothing more of it is lost."));
  }
  ShowSafeInfo();
}

// Draws the grid and the buttons from SafeList. It has to be called after each change of the list,
// or rows and entries no longer match.
void TfrmSafes::ShowSafeInfo() {
  const int n = static_cast<int>(SafeList.size());
  const bool any = n >= 1;
  btnOpenSafe->setEnabled(any);
  btnEditSafe->setEnabled(any);
  btnRemoveSafe->setEnabled(any);
  if (!any) {
    // The empty row is kept and blanked, as it may still show the texts of the last safe removed.
    strgrdSafes->SetRowCount(2);
    strgrdSafes->SetCell(0, 1, QString());
    strgrdSafes->SetCell(1, 1, QString());
    return;
  }
  strgrdSafes->SetRowCount(n + 1);
  // Each row's texts are converted when the row is first shown.
  strgrdSafes->SetRowTexts(1, n, [](int col, int row) {
    // Runs when a row is drawn, not now, so the list may have become shorter since; such a row
    // shows nothing.
    const auto index = EntryIndex(row, SafeList.size());
    if (!index) return QString();
    const SAFEENTRY& safe = SafeList[*index];
    return AnsiToQString(col == 0 ? safe.SafeName.str() : safe.SafeOwner.str());
  });
}

// Draws the account grid from AccountList but leaves the details alone; callers follow it with
// strgrdOpenedSafeClick.
void TfrmSafes::ShowOpenedSafeInfo() {
  const int n = static_cast<int>(AccountList.size());
  btnEditAccount->setEnabled(n > 0);
  btnRemoveAccount->setEnabled(n > 0);
  if (n <= 0) {
    strgrdOpenedSafe->SetRowCount(2);
    strgrdOpenedSafe->SetCell(0, 1, QString());
  } else {
    strgrdOpenedSafe->SetRowCount(n + 1);
    strgrdOpenedSafe->SetRowTexts(1, n, [](int, int row) {
      const auto index = EntryIndex(row, AccountList.size());
      return index ? AnsiToQString(AccountList[*index].Account) : QString();
    });
  }
  // btnOpenSafeClick hides the grid for the slide, and it comes back here with its new rows. It is
  // shown first because a hidden widget cannot take the focus.
  strgrdOpenedSafe->show();
  strgrdOpenedSafe->setFocus();
}

// Brings the details in line with the selected row. It serves a click in the grid and is called
// directly after each change of AccountList.
void TfrmSafes::strgrdOpenedSafeClick() {
  const SAFEINFO* account = SelectedAccount();
  if (account == nullptr) {
    ShowEmptySafeDetails();
  } else {
    ShowAccountDetails(*account);
  }
}

// Used for a safe without accounts. Both URL labels are set, so a click on the link opens what is
// shown and not the URL of an earlier account.
void TfrmSafes::ShowEmptySafeDetails() {
  edtUserId->setText(QStringLiteral("-"));
  edtPassword->setText(QStringLiteral("-"));
  lblURL->setText(QString::fromLatin1(MakerWebAddress));
  lblURL->adjustSize();
  lblFullUrl->setText(QString::fromLatin1(MakerWebAddress));
  mNotes->clear();
  mNotes->setPlainText(GreetingText());
}

void TfrmSafes::ShowAccountDetails(const SAFEINFO& account) {
  constexpr std::size_t kShownUrlLength = 45;
  edtUserId->setText(AnsiToQString(TrimText(account.UserId)));
  edtPassword->setText(AnsiToQString(TrimText(account.Password)));
  const std::string url = TrimText(account.URL);
  const std::string shown =
      url.size() > kShownUrlLength ? url.substr(0, kShownUrlLength) + "...." : url;
  lblURL->setText(AnsiToQString(shown));
  lblURL->adjustSize();
  lblFullUrl->setText(AnsiToQString(url));
  mNotes->clear();
  mNotes->setPlainText(AnsiToQString(account.Remarks));
}

void TfrmSafes::chkbxOnTopClick() {
  const bool onTop = chkbxOnTop->isChecked();
  // Nothing to change: setting the flag again would only make the window flicker.
  if (windowFlags().testFlag(Qt::WindowStaysOnTopHint) == onTop) return;
  // Changing a window flag hides a shown window.
  const bool shown = isVisible();
  setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
  // Shown again only if it was visible before, so the call from FormCreate does not show the
  // window too early.
  if (shown) show();
}

void TfrmSafes::closeEvent(QCloseEvent* event) {
  // The settings are saved first, while the check boxes can still be read.
  FormClose();
  event->accept();
}

// A failed save is told and not passed on, so that it cannot keep the window from closing.
void TfrmSafes::FormClose() {
  try {
    TIniFile settings(SettingsFileName());
    const QString section = QStringLiteral("Settings");
    settings.WriteBool(section, QStringLiteral("StayOnTop"), chkbxOnTop->isChecked());
    settings.WriteBool(section, QStringLiteral("SortSafe"), chkbxSorted->isChecked());
    settings.WriteBool(section, QStringLiteral("PrintPassword"), PrintPasswordSetting);
  } catch (const std::exception& error) {
    ShowErrorBox(QStringLiteral("The settings could not be saved:\n") +
                 AnsiToQString(ErrorBytes(error)));
  }
}

void TfrmSafes::lblSiteClick() {
  ShellOpenUrl(lblSite->text());
}

// ---- Safe operations ----

std::optional<std::size_t> EntryIndex(int row, std::size_t entries) {
  // Row 0 is the header, so row 1 is entry 0 and, with two entries, row 3 is none. Rows below 1
  // are sorted out before the cast, which would turn a negative number into a huge one.
  if (row < 1 || static_cast<std::size_t>(row - 1) >= entries) return std::nullopt;
  return static_cast<std::size_t>(row - 1);
}

// Points into SafeList itself, so the result is good only until the list is changed or read again.
// Null stands for no window, an empty list or the header row.
SAFEENTRY* SelectedSafe() {
  if (frmSafes == nullptr) return nullptr;
  const auto index = EntryIndex(frmSafes->strgrdSafes->Row(), SafeList.size());
  return index ? &SafeList[*index] : nullptr;
}

// As with SelectedSafe, the pointer leads into the list and must not be kept across a change of
// AccountList.
SAFEINFO* SelectedAccount() {
  if (frmSafes == nullptr) return nullptr;
  const auto index = EntryIndex(frmSafes->strgrdOpenedSafe->Row(), AccountList.size());
  return index ? &AccountList[*index] : nullptr;
}

namespace {

// Shows the password dialog for the selected safe; true when the right password was typed.
bool VerifySelectedSafePassword() {
  // Cleared first, so that an earlier success does not count when the dialog is cancelled.
  PasswordVerified = false;
  if (frmPasswordVerify == nullptr || SelectedSafe() == nullptr) return false;
  frmPasswordVerify->exec();
  return PasswordVerified;
}

void ShowSafeDialog(bool editMode) {
  // The mode is set before exec, which returns only after the dialog has closed.
  EditSafeMode = editMode;
  if (frmAddSafe != nullptr) frmAddSafe->exec();
}

std::string DestroyConfirmationText(const SAFEENTRY& safe) {
  return "Remove all information of safe:\n\r\n\r" + TrimText(safe.SafeName) +
         "\n\r\n\rAre you sure?";
}

}  // namespace

// Asked at the start of each command that changes the directory, so the user is refused before any
// dialog and not after typing.
bool TfrmSafes::RefuseWhenSafesFileProtected() const {
  if (!IsSafesFileProtected()) return false;
  ShowErrorBox(AnsiToQString(SafesFileProtectionReason()));
  return true;
}

bool TfrmSafes::WriteSafes() {
  // Never reached while the directory is protected; checked once more, since
  // overwriting an unreadable directory would lose the safes it still holds.
  if (IsSafesFileProtected()) return false;
  // The writer reports a failure through the hook set in the constructor and not to its caller. An
  // unchanged count means that nothing was reported.
  const int failuresBefore = WriteFailures();
  WriteSafesFile(SafesFileName, SafeList);
  return WriteFailures() == failuresBefore;
}

// Clears the old details, uncovers the lower panel step by step and only then reads the file, so a
// message about a failed read appears over the opened safe.
void TfrmSafes::btnOpenSafeClick() {
  if (!VerifySelectedSafePassword()) return;
  // A copy, so the name, owner and file used below stay those of the safe whose password was
  // checked.
  const SAFEENTRY safe = *SelectedSafe();

  // Nothing of a safe opened before may show while the panel is revealed.
  strgrdOpenedSafe->hide();
  edtUserId->clear();
  edtPassword->clear();
  lblURL->clear();
  lblFullUrl->clear();
  mNotes->clear();
  lblSelectedSafe->setText(AnsiToQString(safe.SafeName));
  lblSelectedSafe->adjustSize();
  lblSelectedOwner->setText(AnsiToQString(safe.SafeOwner));
  lblSelectedOwner->adjustSize();
  pnlOpenedSafe->setEnabled(true);

  // Kept now because each step makes the panel narrower, and the full width is needed again at the
  // end.
  const int width = pnlSafes->width();
  {
    TSlideGuard noInput;
    const int steps = OpeningSlideSteps(width);
    for (int step = 0; step < steps; ++step) {
      const QRect at = pnlSafes->geometry();
      // The left edge moves right by as much as the width shrinks, so the right edge stays still
      // and the lower panel appears from the left.
      pnlSafes->setGeometry(at.x() + SlideStep, at.y(), at.width() - SlideStep, at.height());
      Delay(SlidePause());
    }
  }
  // The hidden panel is also the sign that a safe is open: chkbxSortedClick goes by it.
  pnlSafes->hide();
  // btnCloseSafeClick takes the width of its slide from this panel, so it must not stay at what
  // the steps left.
  pnlSafes->resize(width, pnlSafes->height());

  ReadOpenedSafe(safe.FileName);
  ShowOpenedSafeInfo();
  strgrdOpenedSafeClick();
}

// Reads the file into AccountList, sorted if the box asks for it. A failed read protects the file
// and keeps the accounts that could be read. tellFailure only decides whether a box is shown; the
// protection is set either way.
void TfrmSafes::ReadOpenedSafe(const std::string& fileName, bool tellFailure) {
  const std::string name = TrimText(fileName);
  if (IsDirectoryFileName(name)) {
    // Emptied, or the accounts of the safe opened before would be shown under this one.
    AccountList.clear();
    if (tellFailure) ShowErrorBox(AnsiToQString(SafeFileProtectionReason(name)));
    return;
  }
  char statusFlag = '0';
  std::string statusText;
  try {
    ReadSafeFile(name, statusFlag, statusText, AccountList, chkbxSorted->isChecked());
  } catch (const std::exception& error) {
    statusFlag = '1';
    statusText = ErrorBytes(error);
  }
  // A missing file leaves the status as it was: a new safe, not a failure.
  if (statusFlag == '0' || statusText == kNoAccountsStatus) return;
  ProtectSafeFile(name, statusText);
  if (!tellFailure) return;
  ShowErrorBox(AnsiToQString(statusText) +
               QStringLiteral("\n\nWhat could be read of this safe is shown. Quillmark will not "
                              "change its file until it is started again, so that nothing more "
                              "of it is lost."));
}

void TfrmSafes::btnCloseSafeClick() {
  const int width = pnlSafes->width();
  const QRect at = pnlSafes->geometry();
  // Starts with no width at the right edge, shown and raised above the opened safe, so the first
  // step already covers part of it.
  pnlSafes->setGeometry(pnlOpenedSafe->x() + width, at.y(), 0, at.height());
  pnlSafes->show();
  pnlSafes->raise();
  {
    TSlideGuard noInput;
    const int steps = ClosingSlideSteps(width);
    for (int step = 0; step < steps; ++step) {
      const QRect now = pnlSafes->geometry();
      // The reverse of the opening slide: x falls by what the width gains, and the right edge
      // stays still.
      pnlSafes->setGeometry(now.x() - SlideStep, now.y(), now.width() + SlideStep, now.height());
      Delay(SlidePause());
    }
  }
  // Sets the exact place again, since the last step may have gone past the left edge.
  PlacePanel(pnlSafes);
  // Disabled once covered, so the keyboard cannot reach the accounts beneath the list.
  pnlOpenedSafe->setEnabled(false);
}

void TfrmSafes::btnCreateNewSafeClick() {
  if (RefuseWhenSafesFileProtected()) return;
  ShowSafeDialog(false);
  // The dialog gives no result here: the list is written as it stands, changed or not, and the
  // grid drawn again.
  WriteSafes();
  ShowSafeInfo();
}

void TfrmSafes::btnEditSafeClick() {
  // The protection comes before the password, so nobody types a password for an edit that would be
  // refused.
  if (RefuseWhenSafesFileProtected()) return;
  if (!VerifySelectedSafePassword()) return;
  ShowSafeDialog(true);
  WriteSafes();
  ShowSafeInfo();
}

void TfrmSafes::btnRemoveSafeClick() {
  if (RefuseWhenSafesFileProtected()) return;
  // Noted before the dialogs open, so that the safe destroyed is the one chosen at the click.
  const int row = strgrdSafes->Row();
  const SAFEENTRY* selected = SelectedSafe();
  if (selected == nullptr) return;
  // Deleting a file that could not be read would lose the most; refuse it.
  if (IsSafeFileProtected(selected->FileName)) {
    ShowErrorBox(AnsiToQString(SafeFileProtectionReason(selected->FileName)) +
                 QStringLiteral(" The safe cannot be destroyed now."));
    return;
  }
  if (!VerifySelectedSafePassword()) return;
  // The row as it was before the password dialog: the entry the user chose.
  const auto chosen = EntryIndex(row, SafeList.size());
  if (!chosen) return;
  const std::size_t index = *chosen;
  if (!ConfirmBox(AnsiToQString(DestroyConfirmationText(SafeList[index])))) return;

  // Copied before the entry is erased, as the name is needed afterwards to find the file.
  const std::string fileName = TrimText(SafeList[index].FileName);
  SafeList.erase(SafeList.begin() + static_cast<std::ptrdiff_t>(index));
  const bool written = WriteSafes();
  ShowSafeInfo();
  // The directory on disk still names the safe when it could not be written:
  // its file stays, so that the safe is whole when the program starts again.
  if (!written) return;

  // The file goes only when no other safe names it and it is not the directory itself.
  for (const SAFEENTRY& other : SafeList) {
    // Two entries may name one file. It then still belongs to the other safe, and only the entry
    // goes.
    if (TrimText(other.FileName) == fileName) return;
  }
  if (IsDirectoryFileName(fileName)) return;
  // The name is held as bytes, and decodeName turns them into a file name the way the platform
  // encodes them.
  QFile::remove(QFile::decodeName(QByteArray::fromStdString(fileName)));
}

// ---- Account operations ----

namespace {

std::string RemoveAccountConfirmationText(const SAFEINFO& account) {
  return "Remove information of account:\n\r\n\r" + TrimText(account.Account) +
         "\n\r\n\rAre you sure?";
}

}  // namespace

// While a safe is open, the safe grid's row names it.
std::string TfrmSafes::OpenedSafeFileName() const {
  // The grid keeps its row while it is covered, so the selected safe is still the opened one. The
  // name is empty when nothing is selected or the entry has none.
  const SAFEENTRY* safe = SelectedSafe();
  return safe != nullptr ? TrimText(safe->FileName) : std::string();
}

// True means that the user has been told and the command must stop. The refusal is a whole
// sentence, put after the reason.
bool TfrmSafes::RefuseWhenOpenedSafeProtected(const char* refusal) const {
  const std::string name = OpenedSafeFileName();
  // Without a name there is no file to write, so this is refused before the protection is looked
  // up.
  if (name.empty()) {
    ShowErrorBox(
        QStringLiteral("The safe directory names no file for this safe, so its accounts "
                       "cannot be stored."));
    return true;
  }
  if (!IsSafeFileProtected(name)) return false;
  ShowErrorBox(AnsiToQString(SafeFileProtectionReason(name)) + QLatin1Char(' ') +
               QLatin1String(refusal));
  return true;
}

void TfrmSafes::WriteOpenedSafe() {
  // Never reached for a protected file; checked once more, since overwriting an
  // unreadable safe would lose the accounts it still holds.
  const std::string name = OpenedSafeFileName();
  if (name.empty() || IsSafeFileProtected(name)) return;
  // Writes the whole list, not just the changed account.
  WriteSafeFile(name, AccountList);
}

void TfrmSafes::ShowAccountDialog(bool editMode) {
  // Tells the dialog whether to add or edit, so it has to be set before exec.
  EditAccountMode = editMode;
  if (frmAddAccount != nullptr) frmAddAccount->exec();
}

void TfrmSafes::btnAddAccountClick() {
  if (RefuseWhenOpenedSafeProtected("No account can be added to it now.")) return;
  ShowAccountDialog(false);
  WriteOpenedSafe();
  // The grid first, then the details: the second call looks up the row that the first may have
  // changed.
  ShowOpenedSafeInfo();
  strgrdOpenedSafeClick();
}

void TfrmSafes::btnEditAccountClick() {
  if (RefuseWhenOpenedSafeProtected("Its accounts cannot be edited now.")) return;
  // Tested before the dialog, which would otherwise open for editing without an account.
  if (SelectedAccount() == nullptr) return;
  ShowAccountDialog(true);
  WriteOpenedSafe();
  ShowOpenedSafeInfo();
  strgrdOpenedSafeClick();
}

void TfrmSafes::btnRemoveAccountClick() {
  if (RefuseWhenOpenedSafeProtected("Its accounts cannot be removed now.")) return;
  const SAFEINFO* selected = SelectedAccount();
  if (selected == nullptr) return;
  if (!ConfirmBox(AnsiToQString(RemoveAccountConfirmationText(*selected)))) return;
  // The distance from the start of the list is the account's index. It works because the pointer
  // from SelectedAccount lies in AccountList, which must not change between the two.
  AccountList.erase(AccountList.begin() + (selected - AccountList.data()));
  ShowOpenedSafeInfo();
  strgrdOpenedSafeClick();
  WriteOpenedSafe();
}

void TfrmSafes::btnCopyUserIdClick() {
  // Takes the text as shown, which ShowAccountDetails has already trimmed.
  CopySecretToClipboard(edtUserId->text());
}

void TfrmSafes::btnCopyPasswordClick() {
  CopySecretToClipboard(edtPassword->text());
}

void TfrmSafes::chkbxSortedClick() {
  // No safe is open while the safe list is there, also at start-up before the
  // window is shown.
  if (!pnlSafes->isHidden()) return;
  // A file known to be unreadable stays protected and is not told of again.
  const std::string name = OpenedSafeFileName();
  // Sorting or not is decided while reading, and the unsorted order is not kept in memory, so the
  // file is read again for either choice.
  ReadOpenedSafe(name, !IsSafeFileProtected(name));
  ShowOpenedSafeInfo();
  strgrdOpenedSafeClick();
}

void TfrmSafes::lblURLClick() {
  // Only web and mail addresses are opened: never a local path or a program.
  if (lblURL->text().isEmpty()) return;
  // Opens the hidden full text, as the visible one may end in dots.
  ShellOpenUrl(TrimText(lblFullUrl->text()));
}

void TfrmSafes::btnReportClick() {
  if (frmReport == nullptr) return;
  // The report is made anew before each showing, so it holds the current state of the safe.
  frmReport->CreateReport();
  frmReport->exec();
}
