// The main window: its creation and closing, the settings, and what it shows of the
// application's state.

#include <QCheckBox>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <utility>

#include "app/MainWindow.h"
#include "app/SafeLock.h"
#include "app/StatusLine.h"
#include "desktop/ClipboardClearer.h"
#include "desktop/ShellOpen.h"
#include "platform/AnsiText.h"
#include "platform/MessageText.h"
#include "state/SafeStore.h"
#include "widgets/Anchors.h"
#include "widgets/ClickLabel.h"
#include "widgets/Commands.h"
#include "widgets/MaskedText.h"
#include "widgets/MessageBoxes.h"
#include "widgets/PasswordReveal.h"
#include "widgets/StringGrid.h"
#include "widgets/SystemMetrics.h"

namespace {

// Often enough that a clearing or a lock is never much late, rarely enough to cost nothing.
constexpr int kPollMs = 250;

// Room kept free right of the shortened URL, pixels.
constexpr int kUrlRightMargin = 4;

// The URL whole when it has at most maxLength characters and fits in width pixels in
// font; else its first characters and "....", at most maxLength of them and as many as
// fit, so that the whole text, its "...." included, stays in sight.
QString ShortenedUrl(const QString& url, qsizetype maxLength, const QFont& font, int width) {
  const QFontMetrics metrics(font);
  if (url.size() <= maxLength && metrics.horizontalAdvance(url) <= width) return url;
  const QString more = QStringLiteral("....");
  qsizetype length = std::min(maxLength, url.size());
  while (length > 0 && metrics.horizontalAdvance(url.left(length) + more) > width) --length;
  return url.left(length) + more;
}

QString GreetingText() {
  return QStringLiteral(
             "Thanks for using Quillmark! Please tell us what you think of the program (%1).....")
      .arg(QLatin1String(MakerMailAddress));
}

}  // namespace

void TfrmSafes::FormCreate() {
  FrameWidth = GetSystemMetrics(SM_CXFRAME, this);
  CaptionHeight = GetSystemMetrics(SM_CYCAPTION, this) + GetSystemMetrics(SM_CYFRAME, this);
  // Places and font sizes are device-independent pixels, so the 96-dpi layout
  // holds on any screen without scaling.
  PlacePanel(pnlSafes);
  SetAnchors(pnlSafes, akLeft | akTop | akRight | akBottom);

  ReadSafesAtStart();

  strgrdSafes->SetHeader(0, QStringLiteral("Safe description"));
  strgrdSafes->SetHeader(1, QStringLiteral("Owner"));
  strgrdOpenedSafe->SetHeader(0, QStringLiteral("Account"));

  PlacePanel(pnlOpenedSafe);
  SetAnchors(pnlOpenedSafe, akLeft | akTop | akRight | akBottom);
  // The covered panel takes no keyboard focus until a safe is opened.
  pnlOpenedSafe->setEnabled(false);

  QString settingsNotRead;
  settings_ = ReadSettings(SettingsFileName(), &settingsNotRead);
  settingsLeftAlone_ = !settingsNotRead.isEmpty();
  if (settingsLeftAlone_) ShowInformationBox(settingsNotRead);
  chkbxOnTop->setChecked(settings_.StayOnTop);
  chkbxSorted->setChecked(settings_.SortSafe);
  PrintPasswordSetting = settings_.PrintPassword;
  GeneratorSetting = GeneratorOptionsFromSettings(
      settings_.GeneratorLength, static_cast<unsigned>(settings_.GeneratorClasses));
  SetListsKeepBackups(settings_.KeepBackups);
  HidePasswordsSetting = settings_.HidePasswords;
  actShowPassword->SetMasking(settings_.HidePasswords);
  clipboard_ = new TClipboardClearer(this);
  SafeLock = new TSafeLock(settings_, this);
  ConnectCommand(SafeLock, &TSafeLock::LockDue, this, &TfrmSafes::LockSafe,
                 &TfrmSafes::RedrawFromState);
  auto* pollTimer = new QTimer(this);
  pollTimer->setInterval(kPollMs);
  connect(pollTimer, &QTimer::timeout, this, &TfrmSafes::Poll);
  pollTimer->start();
  StartFollowingDisk();

  chkbxOnTopClick();
  setAttribute(Qt::WA_AlwaysShowToolTips);
}

QSize TfrmSafes::OuterSize() const {
  // The platform layer measures the real frame where the window system gives one.
  const int frame = GetSystemMetrics(SM_CXFRAME, this);
  const int frameHeight = GetSystemMetrics(SM_CYFRAME, this);
  const int caption = GetSystemMetrics(SM_CYCAPTION, this);
  return size() + QSize(2 * frame, caption + 2 * frameHeight);
}

void TfrmSafes::PlacePanel(QWidget* panel) const {
  // A real window frame is known only once the window is shown: read the metrics
  // again, so that the panel keeps fitting the window with the frame it has.
  FrameWidth = GetSystemMetrics(SM_CXFRAME, this);
  CaptionHeight = GetSystemMetrics(SM_CYCAPTION, this) + GetSystemMetrics(SM_CYFRAME, this);
  const QSize outer = OuterSize();
  panel->setGeometry(0, 0, outer.width(),
                     outer.height() - (CaptionHeight + FrameWidth) - StatusLineHeight);
}

void TfrmSafes::ReadSafesAtStart() {
  if (const auto failure = LoadSafeList()) {
    ShowErrorBox(AnsiToQString(*failure) +
                 QStringLiteral("\n\nThe safes that could be read are listed. Quillmark will not "
                                "change the safe directory until it is started again, so that "
                                "nothing more of it is lost."));
  }
  ShowSafeInfo();
}

void TfrmSafes::ShowSafeInfo() {
  const int n = static_cast<int>(SafeList.size());
  const bool any = n >= 1;
  btnOpenSafe->setEnabled(any);
  btnEditSafe->setEnabled(any);
  btnRemoveSafe->setEnabled(any);
  if (!any) {
    strgrdSafes->SetRowCount(2);
    strgrdSafes->SetCell(0, 1, QString());
    strgrdSafes->SetCell(1, 1, QString());
    return;
  }
  safeRows_.ShowAll(SafeList.size());
  strgrdSafes->SetRowCount(n + 1);
  // Each row's texts are converted when the row is first shown.
  strgrdSafes->SetRowTexts(1, n, [this](int col, int row) {
    const auto index = safeRows_.EntryAt(row);
    if (!index || *index >= SafeList.size()) return QString();
    const SAFEENTRY& safe = SafeList[*index];
    return AnsiToQString(col == 0 ? safe.SafeName.str() : safe.SafeOwner.str());
  });
}

void TfrmSafes::ShowOpenedSafeInfo() {
  FindAccounts();
  ListAccountRows();
  strgrdOpenedSafe->setFocus();
}

void TfrmSafes::ShowAccounts(std::vector<std::size_t> entries) {
  accountRows_.Show(std::move(entries));
  ListAccountRows();
  strgrdOpenedSafe->setFocus();
}

void TfrmSafes::ListAccountRows() {
  // A password revealed stays so only while its account stays selected.
  detailsEntry_.reset();
  actShowPassword->Conceal();
  const int n = static_cast<int>(accountRows_.Rows());
  btnEditAccount->setEnabled(n > 0);
  btnRemoveAccount->setEnabled(n > 0);
  if (n <= 0) {
    strgrdOpenedSafe->SetRowCount(2);
    strgrdOpenedSafe->SetCell(0, 1, QString());
  } else {
    strgrdOpenedSafe->SetRowCount(n + 1);
    strgrdOpenedSafe->SetRowTexts(1, n, [this](int, int row) {
      const auto index = accountRows_.EntryAt(row);
      return index && *index < AccountList.size() ? AnsiToQString(AccountList[*index].Account)
                                                  : QString();
    });
  }
  strgrdOpenedSafe->show();
  lblNoMatch->setVisible(NoAccountMatches());
}

void TfrmSafes::strgrdOpenedSafeClick() {
  const auto entry = SelectedAccountEntry();
  if (entry != detailsEntry_) actShowPassword->Conceal();
  detailsEntry_ = entry;
  const SAFEINFO* account = SelectedAccount();
  if (account != nullptr) {
    ShowAccountDetails(*account);
  } else if (NoAccountMatches()) {
    ShowNoAccountDetails();
  } else {
    ShowEmptySafeDetails();
  }
}

void TfrmSafes::ShowNoAccountDetails() {
  edtUserId->clear();
  edtPassword->clear();
  actShowPassword->SetHoldsPassword(false);
  lblURL->clear();
  lblURL->adjustSize();
  lblFullUrl->clear();
  mNotes->clear();
}

void TfrmSafes::ShowEmptySafeDetails() {
  edtUserId->setText(QStringLiteral("-"));
  edtPassword->setText(QStringLiteral("-"));
  actShowPassword->SetHoldsPassword(false);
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
  actShowPassword->SetHoldsPassword(true);
  const std::string url = TrimText(account.URL);
  lblURL->setText(ShortenedUrl(AnsiToQString(url), kShownUrlLength, lblURL->font(),
                               pnlOpenedSafe->width() - lblURL->x() - kUrlRightMargin));
  lblURL->adjustSize();
  lblFullUrl->setText(AnsiToQString(url));
  mNotes->clear();
  mNotes->setPlainText(AnsiToQString(account.Remarks));
}

void TfrmSafes::chkbxOnTopClick() {
  const bool onTop = chkbxOnTop->isChecked();
  if (windowFlags().testFlag(Qt::WindowStaysOnTopHint) == onTop) return;
  // Changing a window flag hides a shown window.
  const bool shown = isVisible();
  setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
  if (shown) show();
}

void TfrmSafes::closeEvent(QCloseEvent* event) {
  FormClose();
  event->accept();
}

void TfrmSafes::FormClose() {
  clipboard_->ClearIfOurs();
  if (settingsLeftAlone_) return;
  try {
    TSettings settings = settings_;
    settings.StayOnTop = chkbxOnTop->isChecked();
    settings.SortSafe = chkbxSorted->isChecked();
    settings.PrintPassword = PrintPasswordSetting;
    settings.GeneratorLength = GeneratorSetting.Length;
    settings.GeneratorClasses = static_cast<int>(GeneratorClassesSetting(GeneratorSetting));
    WriteSettings(SettingsFileName(), settings);
  } catch (const std::exception& error) {
    ShowErrorBox(QStringLiteral("The settings could not be saved:\n") + MessageText(error.what()));
  }
}

void TfrmSafes::lblSiteClick() {
  ShellOpenUrl(lblSite->text());
}

std::optional<std::size_t> TfrmSafes::SelectedSafeEntry() const {
  return safeRows_.EntryAt(strgrdSafes->Row());
}

std::optional<std::size_t> TfrmSafes::SelectedAccountEntry() const {
  return accountRows_.EntryAt(strgrdOpenedSafe->Row());
}

void TfrmSafes::SelectAccountEntry(std::size_t entry) {
  if (const auto row = accountRows_.RowOf(entry)) strgrdOpenedSafe->SetRow(*row);
}

void TfrmSafes::Poll() {
  if (const QString cleared = ClearingText(clipboard_->Poll()); !cleared.isEmpty()) {
    lblStatus->Show(cleared);
  } else {
    lblStatus->Poll();
  }
  SafeLock->Poll();
  FollowDisk();
}

void TfrmSafes::RedrawFromState() {
  ShowSafeInfo();
  if (!OpenedSafe()) return;
  ShowOpenedSafeInfo();
  strgrdOpenedSafeClick();
}
