#pragma once

// Random bytes from the kernel, and integers drawn from them with every value equally likely.

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>

// Raised when the kernel gives no random bytes. Nothing falls back to a weaker source.
class ERandomSourceError : public std::runtime_error {
 public:
  explicit ERandomSourceError(const std::string& message) : std::runtime_error(message) {}
};

// A source of random bytes.
class TRandomSource {
 public:
  virtual ~TRandomSource() = default;
  // Fills out completely or throws.
  virtual void Fill(std::span<std::uint8_t> out) = 0;
  // Four bytes of Fill as one word, the first byte lowest.
  std::uint32_t NextWord();
};

// The kernel's random source, getrandom(2) on its blocking pool: it waits until the kernel's
// generator is seeded, goes on after a signal or a short read, and throws
// ERandomSourceError on any other failure.
class TKernelRandom final : public TRandomSource {
 public:
  // getrandom's own signature, so that a test can put a kernel that misbehaves in its place.
  using TReadCall = ssize_t (*)(void* buffer, std::size_t length, unsigned int flags);

  TKernelRandom();
  explicit TKernelRandom(TReadCall read) : read_(read) {}
  void Fill(std::span<std::uint8_t> out) override;

 private:
  TReadCall read_;
};

// The one kernel source the program draws from (it keeps no state).
TRandomSource& KernelRandom();

// Words at or above this limit are drawn again, so that the words kept, taken modulo bound,
// give every value below bound equally often: the largest multiple of bound that is at most
// 2^32. bound must be at least 1.
std::uint64_t RejectionLimit(std::uint32_t bound);
// An integer in [0, bound), every one equally likely; throws std::invalid_argument for 0.
std::uint32_t UniformBelow(TRandomSource& source, std::uint32_t bound);
// The same for every integer of out, with one Fill for all of them and one more for each
// word drawn again.
void UniformBelow(TRandomSource& source, std::uint32_t bound, std::span<std::uint32_t> out);
