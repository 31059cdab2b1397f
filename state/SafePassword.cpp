#include "state/SafePassword.h"

#include "crypto/Wipe.h"
#include "platform/AnsiText.h"
#include "state/QuillmarkUtilsU.h"

bool SafePasswordMatches(const QString& typed, const std::string& stored) {
  if (FirstNonAnsiChar(typed)) return false;
  std::string typedAnsi = QStringToAnsi(typed);
  std::string upper = UpperCaseText(typedAnsi);
  std::string trimmed = TrimText(stored);
  const bool matches = upper == trimmed;
  WipeString(typedAnsi);
  WipeString(upper);
  WipeString(trimmed);
  return matches;
}
