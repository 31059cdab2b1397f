#include "desktop/ClipboardClearer.h"

#include <QClipboard>
#include <QCryptographicHash>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <cstring>

#include "desktop/Clipboard.h"
#include "desktop/Clock.h"

namespace {

constexpr int kHelperTimeoutMs = 2000;

QByteArray HashOf(QByteArray&& bytes) {
  const QByteArray hash = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
  if (!bytes.isEmpty()) std::memset(bytes.data(), 0, static_cast<size_t>(bytes.size()));
  return hash;
}

QByteArray HashOf(const QString& text) {
  return HashOf(text.toUtf8());
}

bool OnWayland() {
  return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

// Runs a wl-clipboard helper; false when it is not installed or fails.
bool RunWaylandHelper(const QString& program, const QStringList& arguments, QByteArray* output) {
  const QString path = QStandardPaths::findExecutable(program);
  if (path.isEmpty()) return false;
  QProcess process;
  process.start(path, arguments);
  if (!process.waitForFinished(kHelperTimeoutMs)) {
    process.kill();
    process.waitForFinished();
    return false;
  }
  if (output != nullptr) *output = process.readAllStandardOutput();
  return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// The clipboard's text as hash. On Wayland an unfocused window may not see what
// another program copied, so wl-paste reads it where it is installed.
QByteArray CurrentClipboardHash() {
  QByteArray pasted;
  if (OnWayland() &&
      RunWaylandHelper(QStringLiteral("wl-paste"), {QStringLiteral("--no-newline")}, &pasted)) {
    return HashOf(std::move(pasted));
  }
  return HashOf(QGuiApplication::clipboard()->text(QClipboard::Clipboard));
}

}  // namespace

TClipboardClearer::TClipboardClearer(QObject* parent) : QObject(parent) {}

TClipboardClearer::~TClipboardClearer() {
  ClearIfOurs();
}

void TClipboardClearer::Copy(const QString& text, int seconds) {
  CopySecretToClipboard(text);
  hash_ = HashOf(text);
  deadline_ = seconds > 0 ? ClockNow() + qint64{seconds} * 1000 : -1;
}

TClearing TClipboardClearer::ClearIfOurs() {
  if (!Waiting() || QGuiApplication::instance() == nullptr) {
    Forget();
    return TClearing::Nothing;
  }
  const bool ours = ClipboardIsOurs();
  if (ours) {
    QGuiApplication::clipboard()->clear(QClipboard::Clipboard);
    // A Wayland session may not let an unfocused window clear the clipboard.
    if (OnWayland() && ClipboardIsOurs()) {
      RunWaylandHelper(QStringLiteral("wl-copy"), {QStringLiteral("--clear")}, nullptr);
    }
  }
  Forget();
  return ours ? TClearing::Cleared : TClearing::LeftAlone;
}

TClearing TClipboardClearer::Poll() {
  if (Waiting() && deadline_ >= 0 && ClockNow() >= deadline_) return ClearIfOurs();
  return TClearing::Nothing;
}

bool TClipboardClearer::ClipboardIsOurs() const {
  return CurrentClipboardHash() == hash_;
}

void TClipboardClearer::Forget() {
  const bool waited = Waiting();
  hash_.clear();
  deadline_ = -1;
  if (waited) emit Finished();
}
