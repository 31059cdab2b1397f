#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "crypto/CompilerHints.h"

// Words stored most significant byte first, as Blowfish and SHA-1 define them, at any
// alignment. A whole-word copy and a byte reversal, which compilers turn into one load or
// store and one bswap; byte-by-byte stores would be merged into far worse code. Always
// inlined: a kernel compiled for a newer processor must not leave behind a copy that portable
// code could end up calling.

static_assert(std::endian::native == std::endian::little ||
              std::endian::native == std::endian::big);

// GCC's and Clang's builtin leaves the loops around it better scheduled than the same swap
// written out, which they only recognise later.
QMK_ALWAYS_INLINE constexpr uint32_t ReverseBytes32(uint32_t value) {
#if defined(__GNUC__) || defined(__clang__)
  return __builtin_bswap32(value);
#else
  return (value << 24) | ((value << 8) & 0x00FF0000u) | ((value >> 8) & 0x0000FF00u) |
         (value >> 24);
#endif
}

QMK_ALWAYS_INLINE uint32_t LoadBigEndian32(const uint8_t* p) {
  uint32_t value;
  std::memcpy(&value, p, sizeof value);
  return std::endian::native == std::endian::little ? ReverseBytes32(value) : value;
}

QMK_ALWAYS_INLINE void StoreBigEndian32(uint32_t value, uint8_t* p) {
  if constexpr (std::endian::native == std::endian::little) value = ReverseBytes32(value);
  std::memcpy(p, &value, sizeof value);
}

QMK_ALWAYS_INLINE uint64_t LoadBigEndian64(const uint8_t* p) {
  return (uint64_t{LoadBigEndian32(p)} << 32) | LoadBigEndian32(p + 4);
}

QMK_ALWAYS_INLINE void StoreBigEndian64(uint64_t value, uint8_t* p) {
  StoreBigEndian32(static_cast<uint32_t>(value >> 32), p);
  StoreBigEndian32(static_cast<uint32_t>(value), p + 4);
}
