#pragma once

// SHA-1's compression function (FIPS 180-1), shared by the kernels in Sha1Kernel.cpp and
// Sha1_bmi2.cpp.

#include <bit>
#include <cstddef>
#include <cstdint>

#include "crypto/BigEndian.h"
#include "crypto/CompilerHints.h"
#include "crypto/Wipe.h"

namespace qmk_crypto::sha1_rounds {

// The 80 message words run through a window of 16: W[t] lives in w[t & 15].
#define QMK_W_LOAD(t) w[t] = LoadBigEndian32(block + 4 * (t))
#define QMK_W_NEXT(t) \
  (w[(t)&15] = std::rotl(w[((t) + 13) & 15] ^ w[((t) + 8) & 15] ^ w[((t) + 2) & 15] ^ w[(t)&15], 1))

// e gathers the terms that are ready early first; rotl(a, 5), from the step just done, last.
#define QMK_STEP(a, b, c, d, e, f, k, wt) \
  do {                                    \
    e += (k) + (wt);                      \
    e += f;                               \
    e += std::rotl(a, 5);                 \
    b = std::rotl(b, 30);                 \
  } while (0)

#define QMK_F1(b, c, d) ((((c) ^ (d)) & (b)) ^ (d))
#define QMK_F2(b, c, d) ((b) ^ (c) ^ (d))
// Majority as a sum of two terms with no bit in common, so each joins e on its own.
#define QMK_F3(b, c, d) (((b) & (c)) + ((d) & ((b) ^ (c))))

#define QMK_R0(a, b, c, d, e, t) \
  QMK_STEP(a, b, c, d, e, QMK_F1(b, c, d), 0x5A827999u, (QMK_W_LOAD(t), w[t]))
#define QMK_R1(a, b, c, d, e, t) \
  QMK_STEP(a, b, c, d, e, QMK_F1(b, c, d), 0x5A827999u, QMK_W_NEXT(t))
#define QMK_R2(a, b, c, d, e, t) \
  QMK_STEP(a, b, c, d, e, QMK_F2(b, c, d), 0x6ED9EBA1u, QMK_W_NEXT(t))
#define QMK_R3(a, b, c, d, e, t) \
  QMK_STEP(a, b, c, d, e, QMK_F3(b, c, d), 0x8F1BBCDCu, QMK_W_NEXT(t))
#define QMK_R4(a, b, c, d, e, t) \
  QMK_STEP(a, b, c, d, e, QMK_F2(b, c, d), 0xCA62C1D6u, QMK_W_NEXT(t))

// Five steps with the working words renamed instead of moved.
#define QMK_FIVE(R, t)       \
  R(a, b, c, d, e, (t));     \
  R(e, a, b, c, d, (t) + 1); \
  R(d, e, a, b, c, (t) + 2); \
  R(c, d, e, a, b, (t) + 3); \
  R(b, c, d, e, a, (t) + 4)

// The compression over whole blocks; it wipes its message words before returning. Always
// inlined, so each kernel file compiles its own copy for its own processor.
QMK_ALWAYS_INLINE void CompressBlocks(uint32_t state[5], const uint8_t* block, std::size_t blocks) {
  uint32_t w[16];
  for (; blocks > 0; --blocks, block += 64) {
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3], e = state[4];
    QMK_FIVE(QMK_R0, 0);
    QMK_FIVE(QMK_R0, 5);
    QMK_FIVE(QMK_R0, 10);
    QMK_R0(a, b, c, d, e, 15);
    QMK_R1(e, a, b, c, d, 16);
    QMK_R1(d, e, a, b, c, 17);
    QMK_R1(c, d, e, a, b, 18);
    QMK_R1(b, c, d, e, a, 19);
    QMK_FIVE(QMK_R2, 20);
    QMK_FIVE(QMK_R2, 25);
    QMK_FIVE(QMK_R2, 30);
    QMK_FIVE(QMK_R2, 35);
    QMK_FIVE(QMK_R3, 40);
    QMK_FIVE(QMK_R3, 45);
    QMK_FIVE(QMK_R3, 50);
    QMK_FIVE(QMK_R3, 55);
    QMK_FIVE(QMK_R4, 60);
    QMK_FIVE(QMK_R4, 65);
    QMK_FIVE(QMK_R4, 70);
    QMK_FIVE(QMK_R4, 75);
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    state[4] += e;
  }
  WipeBytes(w, 0, sizeof w);
}

}  // namespace qmk_crypto::sha1_rounds
