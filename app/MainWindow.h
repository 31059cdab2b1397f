#pragma once

// The main window `TfrmSafes`: the safe list, the opened safe and their commands.

#include <QString>
#include <QWidget>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/EntryRows.h"
#include "app/Slides.h"
#include "app/Windows.h"
#include "platform/Component.h"
#include "state/ApplicationState.h"
#include "state/SafeStore.h"
#include "state/Settings.h"
#include "state/SettingsLocation.h"
#include "state/StoredText.h"
#include "storage/QuillmarkFileAccessU.h"
#include "widgets/MaskedText.h"

class QCheckBox;
class QCloseEvent;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;
class TClickLabel;
class TClipboardClearer;
class TFolderWatcher;
class TPasswordReveal;
class TQmk_blowfish;
class TSafeLock;
class TShape;
class TStatusLine;
class TStringGrid;

class TfrmSafes : public QWidget, public TComponent, public TSelectionSource {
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
  QLineEdit* edtSearch;      // narrows the account grid to the accounts that match
  TShape* Shape4;            // shadow of the account grid's frame
  TShape* Shape1;            // frame of the account grid
  TStringGrid* strgrdOpenedSafe;
  QLabel* lblNoMatch;  // on the empty account grid while a search matches no account
  QLabel* Label4;
  TShape* Shape2;  // shadow of edtUserId
  QLabel* edtUserId;
  QToolButton* btnCopyUserId;
  QLabel* Label6;
  TShape* Shape3;  // shadow of edtPassword
  TMaskedText* edtPassword;
  TPasswordReveal* actShowPassword;  // the eye in edtPassword, and Ctrl+H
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

  // Below both panels: what the program just did, never a secret.
  TStatusLine* lblStatus;

  // Keyed by every container write while the window exists.
  TQmk_blowfish* Qmk_blowfish;

  // Locks an opened safe when left alone or when the screen locks.
  TSafeLock* SafeLock = nullptr;

  // Lists SafeList in the safe grid and enables the commands that need a safe.
  void ShowSafeInfo();
  // Lists AccountList in the account grid, narrowed by the search field's text, and
  // focuses it.
  void ShowOpenedSafeInfo();
  // Lists these entries of AccountList, in this order, in the account grid and focuses
  // it: a view that hides or reorders accounts. ShowOpenedSafeInfo lists them all.
  void ShowAccounts(std::vector<std::size_t> entries);

  // The window's size with its frame and caption, where the window system gives
  // one; otherwise the client size plus the frame metrics.
  QSize OuterSize() const;

  // The entries that the grids' current rows show: what the application's selection names.
  std::optional<std::size_t> SelectedSafeEntry() const override;
  std::optional<std::size_t> SelectedAccountEntry() const override;

  // Shows the application's state again after a command, whatever it did.
  void RedrawFromState();

  // Clears the clipboard and locks the safe when their times have come, and takes in
  // a change of the data folder that had to wait; the window's one poll timer calls it,
  // tests may too.
  void Poll();

  // For each conflict copy that a file-sync tool left in the data folder, says whose it
  // is and offers to merge it now (state/ConflictMerge.h); a copy declined, or one that
  // could not be merged (which was told), is not offered again in this run. Called once
  // the window shows at start, and whenever one may have appeared.
  void OfferConflictCopies();

 signals:
  // Another version of that data file was taken in from the disk and is shown.
  void DiskVersionTaken(const QString& fileName);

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
  // The search field's text changed: the grid lists the matching accounts at once, the
  // first of them selected.
  void edtSearchChange();
  // Esc in the search field: the search is cleared and the grid, every account listed,
  // takes the focus, the selected account kept.
  void edtSearchEscape();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void FormCreate();
  void FormClose();
  void BuildSafesPanel();
  void BuildOpenedSafePanel();
  void BuildStatusLine();
  void PlacePanel(QWidget* panel) const;
  void ReadSafesAtStart();
  void ConnectCommands();
  // Tells a write that failed (in the information box when its file could not even be
  // opened); true when it was written.
  bool Stored(const TWriteResult& result) const;
  // The same for a list's write, which also shows the list as written and tells in an
  // information box what it found on disk (a version from elsewhere merged in).
  bool Stored(const TStoreResult& result);
  bool RefuseWhenSafesFileProtected() const;
  // Reads a safe into AccountList; a failure is told when tellFailure is set.
  void ReadOpenedSafe(const std::string& fileName, bool tellFailure = true);
  std::string OpenedSafeFileName() const;
  bool RefuseWhenOpenedSafeProtected(const char* refusal) const;
  void SlideSafeListAway();
  void SlideSafeListBack();
  // Closes the safe because the safe lock says so, and tells why.
  void LockSafe();
  // Shows the account dialog; true when it stored the account.
  bool ShowAccountDialog(bool editMode);
  // Tells in the status line what changed and whether the safe was written.
  void TellAccountChange(const char* change, const TWriteResult& written);
  // Fills the account grid with the rows accountRows_ names; the focus stays where it is.
  void ListAccountRows();
  void ShowEmptySafeDetails();
  // The details while a search matches no account: all empty.
  void ShowNoAccountDetails();
  void ShowAccountDetails(const SAFEINFO& account);

  // Makes the row that shows entry the account grid's current row, where it is shown.
  void SelectAccountEntry(std::size_t entry);
  // Fills accountRows_ with the accounts the search field's text matches.
  void FindAccounts();
  // Empties the search field without narrowing anything.
  void ClearSearch();
  // Whether a search hides every account (no account is selected then).
  bool NoAccountMatches() const;
  // Lists AccountList again after an account was added (the last entry) or edited: the
  // search is cleared when it would hide that account, which is then selected and shown.
  void ShowChangedAccount(std::size_t entry);

  // Following the data folder (app/DiskFollowing.cpp).
  void StartFollowingDisk();
  void DiskFileChanged(const QString& fileName);
  // Takes in what changed on disk and offers a conflict copy that came, unless a dialog,
  // a message or a slide is under way.
  void FollowDisk();
  bool MayFollowDiskNow() const;
  // Takes in another version of the opened safe's file, the selected account kept.
  void TakeInOpenedSafe();
  // Takes in another version of the directory, the selected safe kept.
  void TakeInDirectory();
  // Runs takeIn, which puts another version of the opened safe's accounts (or of the
  // safe list) in memory and says whether it did; then lists it again with the selected
  // account (or safe) kept. The focus stays where the user has it.
  bool ShowAccountsAgain(const std::function<bool()>& takeIn);
  bool ShowSafesAgain(const std::function<bool()>& takeIn);
  // Whether another version was taken in; one that cannot be read is told.
  bool TookIn(const TFollowResult& followed) const;
  // Tells what came in, in the status line, or how the write of the merge failed.
  void TellFollowed(const TFollowResult& followed);

  // The settings as read at start; those without a control are written back unchanged.
  TSettings settings_;
  // A settings file that could not be read at start is not written over at close.
  bool settingsLeftAlone_ = false;
  // Clears a copied user id or password from the clipboard after a while.
  TClipboardClearer* clipboard_ = nullptr;
  // Which entry each row of the safe grid and of the account grid shows.
  TEntryRows safeRows_;
  TEntryRows accountRows_;
  // Set while the program empties the search field, which then narrows nothing.
  bool clearingSearch_ = false;
  // The account entry whose details are shown; its password stays revealed while it does.
  std::optional<std::size_t> detailsEntry_;
  // Tells when a file of the data folder changed; what it told waits here while it cannot
  // be taken in.
  TFolderWatcher* diskWatcher_ = nullptr;
  bool followSafes_ = false;
  bool followAccounts_ = false;
  bool offerCopies_ = false;
  // The conflict copies offered in this run, by name: each is offered once.
  std::set<QString> offeredCopies_;
};

// The maker's web and mail addresses shown in the window.
inline constexpr const char* MakerWebAddress = "https://www.orvanto.example";
inline constexpr const char* MakerMailAddress = "quillmark@orvanto.example";
