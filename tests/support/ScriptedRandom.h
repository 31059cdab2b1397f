#pragma once

// A random source that hands out the words it was given, so that a test knows every draw.

#include <cstdint>
#include <deque>
#include <span>
#include <stdexcept>
#include <vector>

#include "crypto/SecureRandom.h"

// Each word goes out as four bytes, lowest first; a caller that wants more than the script
// holds gets std::logic_error.
class TScriptedWords final : public TRandomSource {
 public:
  explicit TScriptedWords(const std::vector<std::uint32_t>& words) {
    for (const std::uint32_t word : words) {
      for (int shift = 0; shift < 32; shift += 8) {
        bytes_.push_back(static_cast<std::uint8_t>(word >> shift));
      }
    }
  }
  void Fill(std::span<std::uint8_t> out) override {
    if (out.size() > bytes_.size()) throw std::logic_error("the script has no more words");
    for (std::uint8_t& byte : out) {
      byte = bytes_.front();
      bytes_.pop_front();
    }
  }
  bool Exhausted() const { return bytes_.empty(); }

 private:
  std::deque<std::uint8_t> bytes_;
};
