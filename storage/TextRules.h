#pragma once

// Small text rules shared by the storage routines: trimming, cutting a text at a
// separator without copying, reading the decimal date fields, status messages.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "storage/Format.h"
#include "storage/SeparatorScan.h"

namespace qmk_storage {

inline bool IsTrimmed(char c) {
  return IsTrimmedCode(static_cast<unsigned char>(c));
}

inline std::string_view Trimmed(std::string_view text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && IsTrimmed(text[begin])) ++begin;
  while (end > begin && IsTrimmed(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

// The first `count` characters of `text` (all of it when shorter).
inline std::string_view Head(std::string_view text, std::size_t count) {
  return text.substr(0, count);
}

// Columns `first` (counted from 1) onwards, `width` wide; a short text gives a
// shorter or empty piece.
inline std::string_view Columns(std::string_view text, std::size_t first, std::size_t width) {
  if (text.size() < first) return {};
  return text.substr(first - 1, width);
}

// Calls piece(view) for every piece of `text` that ends in `separator`, in order;
// what follows the last separator is not a piece.
template <typename PieceFn>
inline void ForEachPiece(std::string_view text, char separator, PieceFn&& piece) {
  std::size_t start = 0;
  for (;;) {
    const void* hit = std::memchr(text.data() + start, static_cast<unsigned char>(separator),
                                  text.size() - start);
    if (hit == nullptr) return;
    const std::size_t at = static_cast<std::size_t>(static_cast<const char*>(hit) - text.data());
    piece(text.substr(start, at - start));
    start = at + 1;
  }
}

// Cuts a line into its first N pieces that end in `separator` and returns how many such
// pieces it holds in all. This is the inner loop of reading a large safe.
template <std::size_t N>
inline std::size_t CutPieces(std::string_view text, char separator,
                             std::array<std::string_view, N>& pieces) {
  std::size_t count = 0;
  std::size_t start = 0;
  ForEachSeparator(text, separator, [&](std::size_t at) {
    if (count < N) pieces[count] = text.substr(start, at - start);
    ++count;
    start = at + 1;
  });
  return count;
}

// A date field as the writer stores it: decimal digits, possibly after leading blanks
// (older files) and a minus sign. Anything else, an empty field included, is no number.
inline std::optional<int32_t> DecimalNumber(std::string_view field) {
  std::size_t i = 0;
  while (i < field.size() && field[i] == ' ') ++i;
  bool negative = false;
  if (i < field.size() && field[i] == '-') {
    negative = true;
    ++i;
  }
  if (i == field.size()) return std::nullopt;
  int64_t value = 0;
  for (; i < field.size(); ++i) {
    const char c = field[i];
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    if (value > INT32_MAX) return std::nullopt;
  }
  return static_cast<int32_t>(negative ? -value : value);
}

// The part of a path after its last '\', ':' or '/'.
inline std::string BareFileName(const std::string& fileName) {
  const std::size_t cut = fileName.find_last_of("\\:/");
  return cut == std::string::npos ? fileName : fileName.substr(cut + 1);
}

// Status texts hold at most 75 characters.
inline std::string StatusMessage(std::string text) {
  if (text.size() > 75) text.resize(75);
  return text;
}

// "Damaged line 12 in QMKSAFES.DAT", with the count of further damaged lines if any.
inline std::string DamagedLineMessage(std::size_t firstLineNumber, std::size_t damagedLines,
                                      const std::string& fileName) {
  std::string text = "Damaged line " + std::to_string(firstLineNumber);
  if (damagedLines > 1) text += " and " + std::to_string(damagedLines - 1) + " more";
  return StatusMessage(text + " in " + BareFileName(fileName));
}

}  // namespace qmk_storage
