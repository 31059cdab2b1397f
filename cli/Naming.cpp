#include "cli/Naming.h"

#include <vector>

#include "cli/CommandTypes.h"
#include "cli/TerminalText.h"
#include "platform/AnsiText.h"
#include "state/StoredText.h"

namespace {

std::string Listed(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += "\n  " + ShownText(TrimText(name));
  return text;
}

}  // namespace

bool SameName(const std::string& a, const std::string& b) {
  return AnsiToQString(TrimText(a)).compare(AnsiToQString(TrimText(b)), Qt::CaseInsensitive) == 0;
}

std::size_t FindSafe(const QUILLMARKSARRAY& safes, const std::string& nameAnsi) {
  std::vector<std::string> names;
  std::vector<std::size_t> matches;
  for (std::size_t i = 0; i < safes.size(); ++i) {
    names.push_back(safes[i].SafeName);
    if (SameName(names[i], nameAnsi)) matches.push_back(i);
  }
  const std::string shownName = "\"" + ShownText(TrimText(nameAnsi)) + "\"";
  if (matches.size() == 1) return matches.front();
  if (matches.empty()) {
    if (names.empty()) throw Failure("No safe named " + shownName + ": there are none.");
    throw Failure("No safe named " + shownName + ". The safes are:" + Listed(names));
  }
  std::vector<std::string> matching;
  for (std::size_t i : matches) matching.push_back(names[i]);
  throw Failure("The name " + shownName + " matches more than one safe:" + Listed(matching));
}
