#include "platform/MessageText.h"

#include <QStringDecoder>

#include "platform/AnsiText.h"

namespace {

bool IsUtf8(const char* what, QString& text) {
  QStringDecoder utf8(QStringDecoder::Utf8);
  text = utf8.decode(QByteArrayView(what));
  return !utf8.hasError();
}

}  // namespace

QString MessageText(const char* what) {
  QString text;
  return IsUtf8(what, text) ? text : AnsiToQString(what);
}

std::string MessageBytes(const char* what) {
  QString text;
  if (!IsUtf8(what, text)) return what;
  std::string bytes;
  for (QChar c : text) {
    const QString one(c);
    bytes += FirstNonAnsiChar(one) ? std::string("?") : QStringToAnsi(one);
  }
  return bytes;
}
