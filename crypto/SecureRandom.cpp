#include "crypto/SecureRandom.h"

#include <sys/random.h>

#include <bit>
#include <cerrno>
#include <cstring>

#include "crypto/BigEndian.h"
#include "crypto/Wipe.h"

namespace {

constexpr std::uint64_t kWordValues = std::uint64_t{1} << 32;

// The bytes of words as Fill writes them.
std::span<std::uint8_t> BytesOf(std::span<std::uint32_t> words) {
  return {reinterpret_cast<std::uint8_t*>(words.data()), words.size_bytes()};
}

// A word read from four bytes in memory, the first byte lowest.
std::uint32_t FromLittleEndian(std::uint32_t stored) {
  return std::endian::native == std::endian::little ? stored : ReverseBytes32(stored);
}

ssize_t KernelGetRandom(void* buffer, std::size_t length, unsigned int flags) {
  return ::getrandom(buffer, length, flags);
}

}  // namespace

std::uint32_t TRandomSource::NextWord() {
  std::uint32_t stored = 0;
  Fill(BytesOf(std::span(&stored, 1)));
  const std::uint32_t word = FromLittleEndian(stored);
  WipeBytes(&stored, 0, sizeof stored);
  return word;
}

TKernelRandom::TKernelRandom() : read_(KernelGetRandom) {}

void TKernelRandom::Fill(std::span<std::uint8_t> out) {
  std::size_t filled = 0;
  while (filled < out.size()) {
    // No flags: the blocking pool, which never hands out bytes before it is seeded.
    const ssize_t got = read_(out.data() + filled, out.size() - filled, 0);
    if (got > 0) {
      filled += static_cast<std::size_t>(got);
      continue;
    }
    if (got < 0 && errno == EINTR) continue;
    const std::string reason = got < 0 ? std::strerror(errno) : "no bytes";
    WipeBytes(out.data(), 0, filled);
    throw ERandomSourceError("The kernel's random source failed (" + reason + ")");
  }
}

TRandomSource& KernelRandom() {
  static TKernelRandom source;
  return source;
}

std::uint64_t RejectionLimit(std::uint32_t bound) {
  if (bound == 0) throw std::invalid_argument("UniformBelow: the bound must be at least 1");
  return kWordValues - kWordValues % bound;
}

std::uint32_t UniformBelow(TRandomSource& source, std::uint32_t bound) {
  const std::uint64_t limit = RejectionLimit(bound);
  for (;;) {
    const std::uint32_t word = source.NextWord();
    if (word < limit) return word % bound;
  }
}

void UniformBelow(TRandomSource& source, std::uint32_t bound, std::span<std::uint32_t> out) {
  const std::uint64_t limit = RejectionLimit(bound);
  if (out.empty()) return;
  source.Fill(BytesOf(out));
  for (std::uint32_t& word : out) {
    word = FromLittleEndian(word);
    word = word < limit ? word % bound : UniformBelow(source, bound);
  }
}
