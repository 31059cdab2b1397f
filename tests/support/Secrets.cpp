/*
 * Compares secrets for gtest's predicate-format assertions, which pass the two expressions' source
 * texts along with their values. A failure gives those expressions, the lengths and the first
 * differing position, but not the contents. Overloads that mix the two encodings turn the UTF-8
 * side into UTF-16 and go on to the UTF-16 overload.
 */
#include "tests/support/Secrets.h"

#include <algorithm>

namespace qmk_test_secrets {
namespace {

template <typename Unit>
testing::AssertionResult Compare(const char* aExpr, const char* bExpr,
                                 std::basic_string_view<Unit> a, std::basic_string_view<Unit> b) {
  if (a == b) return testing::AssertionSuccess();
  // mismatch is bounded by the shorter length, so it cannot run past b. When one secret begins the
  // other, the position is that length: "abc" against "abcd" gives 3.
  const std::size_t common = std::min(a.size(), b.size());
  const std::size_t first = static_cast<std::size_t>(
      std::mismatch(a.begin(), a.begin() + common, b.begin()).first - a.begin());
  return testing::AssertionFailure()
         << aExpr << " and " << bExpr << " are different secrets: " << a.size() << " and "
         << b.size() << " " << UnitName(a) << "s long, first different at " << UnitName(a) << " "
         << first << " (from 0)";
}

}  // namespace

testing::AssertionResult Equal(const char* aExpr, const char* bExpr, std::string_view a,
                               std::string_view b) {
  return Compare(aExpr, bExpr, a, b);
}

testing::AssertionResult Equal(const char* aExpr, const char* bExpr, std::u16string_view a,
                               std::u16string_view b) {
  return Compare(aExpr, bExpr, a, b);
}

testing::AssertionResult Equal(const char* aExpr, const char* bExpr, std::u16string_view a,
                               std::string_view b) {
  // Positions then count UTF-16 units, not bytes: "éa" against "éb" differs at 1, although é takes
  // two bytes in UTF-8.
  const QString text = QString::fromUtf8(b.data(), static_cast<qsizetype>(b.size()));
  return Equal(aExpr, bExpr, a, Units(text));
}

testing::AssertionResult Equal(const char* aExpr, const char* bExpr, std::string_view a,
                               std::u16string_view b) {
  const QString text = QString::fromUtf8(a.data(), static_cast<qsizetype>(a.size()));
  return Equal(aExpr, bExpr, Units(text), b);
}

}  // namespace qmk_test_secrets
