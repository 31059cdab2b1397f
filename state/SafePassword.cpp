#include "state/SafePassword.h"

#include "crypto/Wipe.h"
#include "platform/AnsiText.h"
#include "state/AccountRules.h"
#include "state/StoredText.h"

QString SafePasswordAsTyped(const QString& typed) {
  return typed.left(SafeFieldLength(TSafeField::SafePassword));
}

std::string StoredSafePassword(const QString& typed) {
  QString counted = SafePasswordAsTyped(typed);
  std::string ansi = QStringToAnsi(counted);
  counted.fill(QChar(0));
  std::string upper = UpperCaseText(ansi);
  WipeString(ansi);
  return upper;
}

bool SafePasswordMatches(const QString& typed, const std::string& stored) {
  QString counted = SafePasswordAsTyped(typed);
  const bool ansi = !FirstNonAnsiChar(counted);
  std::string typedAnsi = ansi ? QStringToAnsi(counted) : std::string();
  counted.fill(QChar(0));
  if (!ansi) return false;
  std::string upper = UpperCaseText(typedAnsi);
  std::string trimmed = TrimText(stored);
  const bool matches = upper == trimmed;
  WipeString(typedAnsi);
  WipeString(upper);
  WipeString(trimmed);
  return matches;
}
