#pragma once

#include <QString>
#include <QUrl>
#include <functional>

// Opens web and mail addresses only (http, https, ftp, mailto; a bare
// "www.example.com" becomes http://www.example.com). A local path, a program or
// anything else is never opened. Returns whether the address was handed on.
bool ShellOpenUrl(const QString& text);

// Receives the checked URL instead of QDesktopServices::openUrl (tests); returns the previous.
using TUrlOpener = std::function<void(const QUrl& url)>;
TUrlOpener SetUrlOpener(TUrlOpener opener);
