#pragma once

// The main window and the application state that every window shares.

#include <QString>
#include <QWidget>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/Component.h"
#include "storage/QuillmarkFileAccessU.h"

class QCheckBox;
class QCloseEvent;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QToolButton;
class TClickLabel;
class TQmk_blowfish;
class TShape;
class TStringGrid;

class TfrmSafes;
class TfrmPasswordVerify;
class TfrmAddSafe;
class TfrmAddAccount;
class TfrmReport;

// ---- Application state: one instance each for the whole run ----

extern QUILLMARKSARRAY SafeList;   // the safe directory in memory, in file order
extern SAFEINFOARRAY AccountList;  // the accounts of the opened safe, in the order shown
extern bool PasswordVerified;      // outcome of the last password verification
extern bool EditSafeMode;          // safe dialog: false adds a safe, true edits the selected one
extern bool EditAccountMode;       // account dialog: false adds, true edits the selected one
extern bool PrintPasswordSetting;  // whether the report shows passwords
extern int FrameWidth;             // sizing-frame width of the main window, pixels
extern int CaptionHeight;          // caption height plus frame height, pixels

// The five windows, each set as it is created and valid until the program ends.
// All five are defined in QuillmarkU.cpp. The main window sets its own before its
// creation handler runs; main() sets the others as it creates them.
extern TfrmSafes* frmSafes;
extern TfrmPasswordVerify* frmPasswordVerify;
extern TfrmAddSafe* frmAddSafe;
extern TfrmAddAccount* frmAddAccount;
extern TfrmReport* frmReport;

// The safe directory file in the current directory.
inline constexpr const char* SafesFileName = "QMKSAFES.DAT";

// The first width characters of text, padded with blanks to exactly width
// characters; width <= 0 gives the empty text.
std::string PadRight(const std::string& text, int width);

// ---- The grids' rows ----
// Both grids show their list's entry i in row i + 1, under the header row.

// The index of the entry that row shows in a list of that many entries, or none.
std::optional<std::size_t> EntryIndex(int row, std::size_t entries);
// The safe and the account that the main window's grids select, or none.
SAFEENTRY* SelectedSafe();
SAFEINFO* SelectedAccount();

// ---- Protection of files that could not be read ----
// A file that exists but could not be read (wrong passphrase, damaged header or
// line, short file) is never written again in this run: what was read of it is
// incomplete, and writing it back would destroy the rest.

// The directory file could not be read at start-up.
bool IsSafesFileProtected();
// Why the directory is not written: a full sentence, fit for an error box.
std::string SafesFileProtectionReason();

// The safe file of that name could not be read when its safe was opened.
bool IsSafeFileProtected(const std::string& fileName);
// Why that safe file is not written: a full sentence, fit for an error box.
std::string SafeFileProtectionReason(const std::string& fileName);

// ---- The main window ----

class TfrmSafes : public QWidget, public TComponent {
  Q_OBJECT
 public:
  explicit TfrmSafes(QWidget* parent = nullptr);
  ~TfrmSafes() override;

  // The safe list panel, above the opened-safe panel until a safe is opened.
  QFrame* pnlSafes;
  QLabel* Label1;
  TShape* Shape7;  // shadow of the safe grid's frame
  TShape* Shape6;  // frame of the safe grid
  TStringGrid* strgrdSafes;
  QToolButton* btnOpenSafe;
  QToolButton* btnCreateNewSafe;
  QToolButton* btnEditSafe;
  QToolButton* btnRemoveSafe;
  TClickLabel* Label5;
  TClickLabel* lblSite;
  TClickLabel* lblVersion;

  // The opened-safe panel.
  QFrame* pnlOpenedSafe;
  QLabel* Label2;
  QLabel* lblSelectedSafe;  // the opened safe's name, exactly as stored
  QLabel* Label3;
  QLabel* lblSelectedOwner;  // the opened safe's owner, exactly as stored
  TShape* Shape4;            // shadow of the account grid's frame
  TShape* Shape1;            // frame of the account grid
  TStringGrid* strgrdOpenedSafe;
  QLabel* Label4;
  TShape* Shape2;  // shadow of edtUserId
  QLabel* edtUserId;
  QToolButton* btnCopyUserId;
  QLabel* Label6;
  TShape* Shape3;  // shadow of edtPassword
  QLabel* edtPassword;
  QToolButton* btnCopyPassword;
  TClickLabel* lblURL;  // the selected account's URL, shortened
  QLabel* lblFullUrl;   // the selected account's full URL; never visible
  TShape* Shape5;       // shadow of mNotes
  QPlainTextEdit* mNotes;
  QToolButton* btnCloseSafe;
  QToolButton* btnAddAccount;
  QToolButton* btnEditAccount;
  QToolButton* btnRemoveAccount;
  QCheckBox* chkbxOnTop;
  QCheckBox* chkbxSorted;
  QToolButton* btnReport;

  // Keyed by every container write while the window exists.
  TQmk_blowfish* Qmk_blowfish;

  // Lists SafeList in the safe grid and enables the commands that need a safe.
  void ShowSafeInfo();
  // Lists AccountList in the account grid and focuses it.
  void ShowOpenedSafeInfo();

  // The window's size with its frame and caption, where the window system gives
  // one; otherwise the client size plus the frame metrics.
  QSize OuterSize() const;

 public slots:
  void strgrdOpenedSafeClick();
  void lblSiteClick();
  void chkbxOnTopClick();
  void btnOpenSafeClick();
  void btnCloseSafeClick();
  void btnCreateNewSafeClick();
  void btnEditSafeClick();
  void btnRemoveSafeClick();
  void btnAddAccountClick();
  void btnEditAccountClick();
  void btnRemoveAccountClick();
  void btnCopyUserIdClick();
  void btnCopyPasswordClick();
  void chkbxSortedClick();
  void lblURLClick();
  void btnReportClick();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void FormCreate();
  void FormClose();
  void BuildSafesPanel();
  void BuildOpenedSafePanel();
  void PlacePanel(QWidget* panel) const;
  void ReadSafesAtStart();
  bool RefuseWhenSafesFileProtected() const;
  bool WriteSafes();  // false when the directory was not written
  // Reads a safe into AccountList; a failure is told when tellFailure is set.
  void ReadOpenedSafe(const std::string& fileName, bool tellFailure = true);
  std::string OpenedSafeFileName() const;
  bool RefuseWhenOpenedSafeProtected(const char* refusal) const;
  void WriteOpenedSafe();
  void ShowAccountDialog(bool editMode);
  void ShowEmptySafeDetails();
  void ShowAccountDetails(const SAFEINFO& account);
};

// ---- Settings and slides, adjustable for tests ----

// The settings file; by default SettingsFileIn(the program's folder).
QString SettingsFileName();
// "Quillmrk.ini" in programFolder when that folder can be written, else in the user's
// configuration folder (QStandardPaths::AppConfigLocation, made when missing).
QString SettingsFileIn(const QString& programFolder);
// Replaces the settings file's path (an empty text restores the default); returns the previous.
QString SetSettingsFileName(const QString& fileName);

// The slides move the safe list panel 60 pixels per step.
inline constexpr int SlideStep = 60;
// Pause after each slide step, milliseconds (100 unless changed); returns the previous.
int16_t SetSlidePause(int16_t ms);
// Steps of the opening slide of a panel of that width (0 when it slides none).
int OpeningSlideSteps(int width);
// Steps of the closing slide of a panel of that width.
int ClosingSlideSteps(int width);
// Whether a panel slide is running (input is dropped meanwhile).
bool SlideRunning();

// The maker's web and mail addresses shown in the window.
inline constexpr const char* MakerWebAddress = "https://www.orvanto.example";
inline constexpr const char* MakerMailAddress = "quillmark@orvanto.example";
