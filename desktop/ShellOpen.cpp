#include "desktop/ShellOpen.h"

#include <QDesktopServices>

namespace {

TUrlOpener& Opener() {
  static TUrlOpener opener;
  return opener;
}

bool IsOpenableUrl(const QUrl& url) {
  if (!url.isValid()) return false;
  const QString scheme = url.scheme().toLower();
  if (scheme == QLatin1String("mailto")) return !url.path().isEmpty();
  const bool web = scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
                   scheme == QLatin1String("ftp");
  return web && !url.host().isEmpty();
}

}  // namespace

bool ShellOpenUrl(const QString& text) {
  QString address = text.trimmed();
  if (address.startsWith(QLatin1String("www."), Qt::CaseInsensitive)) {
    address.prepend(QLatin1String("http://"));
  }
  const QUrl url(address, QUrl::TolerantMode);
  if (!IsOpenableUrl(url)) return false;
  if (Opener()) {
    Opener()(url);
  } else {
    QDesktopServices::openUrl(url);
  }
  return true;
}

TUrlOpener SetUrlOpener(TUrlOpener opener) {
  TUrlOpener previous = std::move(Opener());
  Opener() = std::move(opener);
  return previous;
}
