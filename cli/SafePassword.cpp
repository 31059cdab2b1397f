#include "cli/SafePassword.h"

#include <QStringDecoder>

#include "crypto/Wipe.h"
#include "platform/AnsiText.h"
#include "state/QuillmarkUtilsU.h"

bool SafePasswordMatches(const std::string& typedUtf8, std::string_view stored) {
  QStringDecoder decoder(QStringDecoder::Utf8);
  QString typed =
      decoder.decode(QByteArrayView(typedUtf8.data(), static_cast<qsizetype>(typedUtf8.size())));
  bool matches = false;
  if (!decoder.hasError() && !FirstNonAnsiChar(typed)) {
    std::string typedAnsi = UpperCaseText(QStringToAnsi(typed));
    std::string storedText(stored);
    std::string storedTrimmed = TrimText(storedText);
    matches = typedAnsi == storedTrimmed;
    WipeString(typedAnsi);
    WipeString(storedText);
    WipeString(storedTrimmed);
  }
  typed.fill(QChar(0));
  return matches;
}
