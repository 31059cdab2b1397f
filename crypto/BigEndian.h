#pragma once

#include <cstdint>

#include "crypto/CompilerHints.h"

// Words stored most significant byte first, as Blowfish and SHA-1 define them. Written byte
// by byte so that they hold on any processor and with any alignment; compilers turn each into
// one load or store and a byte swap. Always inlined: a kernel compiled for a newer processor
// must not leave behind a copy that portable code could end up calling.

QMK_ALWAYS_INLINE uint32_t LoadBigEndian32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

QMK_ALWAYS_INLINE void StoreBigEndian32(uint32_t value, uint8_t* p) {
  p[0] = static_cast<uint8_t>(value >> 24);
  p[1] = static_cast<uint8_t>(value >> 16);
  p[2] = static_cast<uint8_t>(value >> 8);
  p[3] = static_cast<uint8_t>(value);
}

QMK_ALWAYS_INLINE uint64_t LoadBigEndian64(const uint8_t* p) {
  return (uint64_t{LoadBigEndian32(p)} << 32) | LoadBigEndian32(p + 4);
}

QMK_ALWAYS_INLINE void StoreBigEndian64(uint64_t value, uint8_t* p) {
  StoreBigEndian32(static_cast<uint32_t>(value >> 32), p);
  StoreBigEndian32(static_cast<uint32_t>(value), p + 4);
}
