#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// An 8-bit text of at most Capacity characters: assigning a longer text keeps its start.
// The characters are kept in the object itself, so that a directory of many safes is
// one block of memory rather than one block and two heap texts per safe.
template <std::size_t Capacity>
class TFixedText {
  static_assert(Capacity <= UINT8_MAX, "the length is kept in one byte");

 public:
  TFixedText() = default;
  TFixedText(std::string_view text) { *this = text; }  // NOLINT: implicit by design
  TFixedText(const std::string& text) : TFixedText(std::string_view(text)) {}  // NOLINT
  TFixedText(const char* text) : TFixedText(std::string_view(text)) {}         // NOLINT
  TFixedText& operator=(std::string_view text) {
    size_ = static_cast<uint8_t>(text.copy(chars_.data(), Capacity));
    return *this;
  }
  TFixedText& operator=(const std::string& text) { return *this = std::string_view(text); }
  TFixedText& operator=(const char* text) { return *this = std::string_view(text); }

  operator std::string() const { return str(); }  // NOLINT: reads as a plain string
  std::string str() const { return std::string(view()); }
  std::string_view view() const { return {chars_.data(), size_}; }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  static constexpr std::size_t capacity() { return Capacity; }

  friend bool operator==(const TFixedText& a, const TFixedText& b) { return a.view() == b.view(); }
  friend bool operator==(const TFixedText& a, const std::string& b) { return a.view() == b; }
  friend bool operator==(const TFixedText& a, const char* b) { return a.view() == b; }

 private:
  std::array<char, Capacity> chars_{};
  uint8_t size_ = 0;
};
