#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// An 8-bit text of at most Capacity characters: assigning a longer text keeps its start.
template <std::size_t Capacity>
class TFixedText {
 public:
  TFixedText() = default;
  TFixedText(const std::string& text)
      : text_(text.substr(0, Capacity)) {}                         // NOLINT: implicit by design
  TFixedText(const char* text) : TFixedText(std::string(text)) {}  // NOLINT
  TFixedText& operator=(const std::string& text) { return *this = std::string_view(text); }
  TFixedText& operator=(std::string_view text) {
    text_.assign(text.substr(0, Capacity));
    return *this;
  }
  TFixedText& operator=(const char* text) { return *this = std::string(text); }

  operator const std::string&() const { return text_; }  // NOLINT: reads as a plain string
  const std::string& str() const { return text_; }
  std::size_t size() const { return text_.size(); }
  bool empty() const { return text_.empty(); }
  static constexpr std::size_t capacity() { return Capacity; }

  friend bool operator==(const TFixedText& a, const TFixedText& b) { return a.text_ == b.text_; }
  friend bool operator==(const TFixedText& a, const std::string& b) { return a.text_ == b; }

 private:
  std::string text_;
};
