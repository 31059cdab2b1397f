#pragma once

// Comparisons of secrets in tests: passwords, passphrases, clipboard text and decrypted
// files. They are exact, and a failure tells only the lengths and where the two first
// differ, never the text. Byte strings compare as bytes and Qt text as UTF-16 units; a
// byte string beside Qt text is read as UTF-8, as Qt's own comparison reads it.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "storage/FixedText.h"

#define EXPECT_SECRET_EQ(a, b) EXPECT_PRED_FORMAT2(SecretsEqual, a, b)
#define ASSERT_SECRET_EQ(a, b) ASSERT_PRED_FORMAT2(SecretsEqual, a, b)
#define EXPECT_SECRET_NE(a, b) EXPECT_PRED_FORMAT2(SecretsDiffer, a, b)
#define ASSERT_SECRET_NE(a, b) ASSERT_PRED_FORMAT2(SecretsDiffer, a, b)

namespace qmk_test_secrets {

inline std::string_view Units(const char* text) {
  return text;
}
inline std::string_view Units(std::string_view text) {
  return text;
}
inline std::string_view Units(const std::string& text) {
  return text;
}
inline std::string_view Units(const QByteArray& bytes) {
  return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}
template <std::size_t Capacity>
std::string_view Units(const TFixedText<Capacity>& text) {
  return text.view();
}
inline std::u16string_view Units(const QString& text) {
  return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

inline const char* UnitName(std::string_view) {
  return "byte";
}
inline const char* UnitName(std::u16string_view) {
  return "UTF-16 unit";
}

testing::AssertionResult Equal(const char* aExpr, const char* bExpr, std::string_view a,
                               std::string_view b);
testing::AssertionResult Equal(const char* aExpr, const char* bExpr, std::u16string_view a,
                               std::u16string_view b);
testing::AssertionResult Equal(const char* aExpr, const char* bExpr, std::u16string_view a,
                               std::string_view b);
testing::AssertionResult Equal(const char* aExpr, const char* bExpr, std::string_view a,
                               std::u16string_view b);

// A list of secrets (the fields of a record, the lines of a file) compares item by item.
template <typename T>
concept SecretText = requires(const T& text) {
  Units(text);
};

template <typename T>
inline constexpr bool kIsOptional = false;
template <typename T>
inline constexpr bool kIsOptional<std::optional<T>> = true;

}  // namespace qmk_test_secrets

template <typename A, typename B>
testing::AssertionResult SecretsEqual(const char* aExpr, const char* bExpr, const A& a,
                                      const B& b) {
  if constexpr (qmk_test_secrets::kIsOptional<A> || qmk_test_secrets::kIsOptional<B>) {
    // A text that may be missing equals only a text that is there and equal.
    if constexpr (qmk_test_secrets::kIsOptional<A>) {
      if (!a) return testing::AssertionFailure() << aExpr << " holds no text";
      return SecretsEqual(aExpr, bExpr, *a, b);
    } else {
      if (!b) return testing::AssertionFailure() << bExpr << " holds no text";
      return SecretsEqual(aExpr, bExpr, a, *b);
    }
  } else if constexpr (qmk_test_secrets::SecretText<A> && qmk_test_secrets::SecretText<B>) {
    return qmk_test_secrets::Equal(aExpr, bExpr, qmk_test_secrets::Units(a),
                                   qmk_test_secrets::Units(b));
  } else {
    const auto aSize = static_cast<std::size_t>(std::size(a));
    const auto bSize = static_cast<std::size_t>(std::size(b));
    auto bItem = std::begin(b);
    std::size_t index = 0;
    for (auto aItem = std::begin(a); index < aSize && index < bSize; ++aItem, ++bItem, ++index) {
      const std::string at = "[" + std::to_string(index) + "]";
      testing::AssertionResult item =
          SecretsEqual((aExpr + at).c_str(), (bExpr + at).c_str(), *aItem, *bItem);
      if (!item) return item;
    }
    if (aSize == bSize) return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << aExpr << " and " << bExpr << " hold " << aSize << " and " << bSize << " items";
  }
}

template <typename A, typename B>
testing::AssertionResult SecretsDiffer(const char* aExpr, const char* bExpr, const A& a,
                                       const B& b) {
  if (!SecretsEqual(aExpr, bExpr, a, b)) return testing::AssertionSuccess();
  return testing::AssertionFailure() << aExpr << " and " << bExpr << " are the same secret";
}
