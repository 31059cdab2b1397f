// Locale-aware, case-insensitive order of Windows-1252 lines over QCollator. Sorting
// compares lines decoded once into one buffer: for lines that differ near their start
// this is several times faster than making a sort key for every line.

#include "platform/LocaleCompare.h"

#include <QCollator>
#include <QLocale>
#include <QStringView>
#include <algorithm>
#include <numeric>
#include <optional>
#include <utility>

#include "crypto/Wipe.h"
#include "platform/AnsiText.h"

namespace {

// A collator for the current default locale, made again when the default changes.
QCollator& CurrentCollator() {
  thread_local QLocale locale;
  thread_local std::optional<QCollator> collator;
  const QLocale current;
  if (!collator || locale != current) {
    locale = current;
    collator.emplace(current);
    collator->setCaseSensitivity(Qt::CaseInsensitive);
  }
  return *collator;
}

// The lines decoded end to end; the buffer may hold secrets and is wiped at the end.
class TDecodedLines {
 public:
  explicit TDecodedLines(const std::vector<std::string_view>& lines) {
    std::size_t total = 0;
    for (const std::string_view line : lines) total += line.size();
    buffer_.resize(total);
    starts_.reserve(lines.size() + 1);
    std::size_t at = 0;
    for (const std::string_view line : lines) {
      starts_.push_back(at);
      AnsiToUtf16(line, buffer_.data() + at);
      at += line.size();
    }
    starts_.push_back(at);
  }
  ~TDecodedLines() { WipeBytes(buffer_.data(), 0, buffer_.size() * sizeof(char16_t)); }
  TDecodedLines(const TDecodedLines&) = delete;
  TDecodedLines& operator=(const TDecodedLines&) = delete;

  QStringView Line(std::size_t i) const {
    return QStringView(buffer_.data() + starts_[i],
                       static_cast<qsizetype>(starts_[i + 1] - starts_[i]));
  }

 private:
  std::u16string buffer_;
  std::vector<std::size_t> starts_;
};

}  // namespace

int AnsiCompareText(const std::string& a, const std::string& b) {
  const int order = CurrentCollator().compare(AnsiToQString(a), AnsiToQString(b));
  return (order > 0) - (order < 0);
}

std::vector<std::size_t> AnsiSortOrder(const std::vector<std::string_view>& lines) {
  const QCollator& collator = CurrentCollator();
  const TDecodedLines decoded(lines);
  std::vector<std::size_t> order(lines.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return collator.compare(decoded.Line(a), decoded.Line(b)) < 0;
  });
  return order;
}

void SortAnsiLines(std::vector<std::string>& lines) {
  const std::vector<std::string_view> views(lines.begin(), lines.end());
  const std::vector<std::size_t> order = AnsiSortOrder(views);
  std::vector<std::string> sorted;
  sorted.reserve(lines.size());
  for (const std::size_t position : order) sorted.push_back(std::move(lines[position]));
  lines = std::move(sorted);
}
