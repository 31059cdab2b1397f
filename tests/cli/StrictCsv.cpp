#include "StrictCsv.h"

std::optional<TCsvRows> ParseStrictCsv(const std::string& text, std::string& error) {
  TCsvRows rows;
  std::size_t at = 0;
  const auto fail = [&](const std::string& what) {
    error = what + " at byte " + std::to_string(at);
    return std::nullopt;
  };
  while (at < text.size()) {
    std::vector<std::string> row;
    for (;;) {
      if (at >= text.size() || text[at] != '"') return fail("field not quoted");
      ++at;
      std::string field;
      for (;;) {
        if (at >= text.size()) return fail("quoted field not closed");
        if (text[at] == '"') {
          if (at + 1 < text.size() && text[at + 1] == '"') {
            field += '"';
            at += 2;
            continue;
          }
          ++at;
          break;
        }
        field += text[at++];
      }
      row.push_back(field);
      if (at >= text.size()) return fail("record not ended by LF");
      if (text[at] == ',') {
        ++at;
        continue;
      }
      if (text[at] == '\n') {
        ++at;
        break;
      }
      return fail("unexpected character after a field");
    }
    rows.push_back(row);
  }
  return rows;
}
