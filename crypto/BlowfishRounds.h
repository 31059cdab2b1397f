#pragma once

// Blowfish's block transform and the loops built on it. Every function is a template over
// the way F takes bits 16-23 of its input, so that a kernel built for a processor with a
// faster way (see Blowfish_bmi.cpp) gets its own copy of the whole loop, inlined.

#include <cstdint>

#include "crypto/BigEndian.h"
#include "crypto/CompilerHints.h"

namespace qmk_crypto::blowfish_rounds {

using SBoxTable = uint32_t[4][256];

// Bits 16-23: a shift and a zero-extension, one step longer than the other three indexes,
// and so the longest path through F.
struct PortableIndex {
  static QMK_ALWAYS_INLINE uint32_t Bits16To23(uint32_t x) { return (x >> 16) & 0xFF; }
};

template <class Index>
QMK_ALWAYS_INLINE uint32_t F(const SBoxTable& s, uint32_t x) {
  return ((s[0][x >> 24] + s[1][Index::Bits16To23(x)]) ^ s[2][(x >> 8) & 0xFF]) + s[3][x & 0xFF];
}

// One Feistel round without the swap, so the halves trade roles from round to round. F is
// the critical path of a chained encryption: its result must be the last term xored in.
#define QMK_BF_ROUND(a, b, k) \
  do {                        \
    a ^= p[k];                \
    ValueBarrier(a);          \
    a ^= F<Index>(s, b);      \
  } while (0)
#define QMK_BF_WHITEN(a, k) a ^= p[k]
#define QMK_BF_NO_WHITEN(a, k) static_cast<void>(0)

// Rounds of four independent blocks interleaved, halves l0/r0 to l3/r3.
#define QMK_BF_ROUND_X4(a, b, k) \
  QMK_BF_ROUND(a##0, b##0, k);   \
  QMK_BF_ROUND(a##1, b##1, k);   \
  QMK_BF_ROUND(a##2, b##2, k);   \
  QMK_BF_ROUND(a##3, b##3, k)
#define QMK_BF_WHITEN_X4(a, k) \
  QMK_BF_WHITEN(a##0, k);      \
  QMK_BF_WHITEN(a##1, k);      \
  QMK_BF_WHITEN(a##2, k);      \
  QMK_BF_WHITEN(a##3, k)

// The 16 rounds; the result comes out swapped: left half in `r`, right half in `l`.
#define QMK_BF_ENCRYPT_BODY(ROUND, WHITEN, l, r) \
  WHITEN(l, 0);                                  \
  ROUND(r, l, 1);                                \
  ROUND(l, r, 2);                                \
  ROUND(r, l, 3);                                \
  ROUND(l, r, 4);                                \
  ROUND(r, l, 5);                                \
  ROUND(l, r, 6);                                \
  ROUND(r, l, 7);                                \
  ROUND(l, r, 8);                                \
  ROUND(r, l, 9);                                \
  ROUND(l, r, 10);                               \
  ROUND(r, l, 11);                               \
  ROUND(l, r, 12);                               \
  ROUND(r, l, 13);                               \
  ROUND(l, r, 14);                               \
  ROUND(r, l, 15);                               \
  ROUND(l, r, 16);                               \
  WHITEN(r, 17)

#define QMK_BF_DECRYPT_BODY(ROUND, WHITEN, l, r) \
  WHITEN(l, 17);                                 \
  ROUND(r, l, 16);                               \
  ROUND(l, r, 15);                               \
  ROUND(r, l, 14);                               \
  ROUND(l, r, 13);                               \
  ROUND(r, l, 12);                               \
  ROUND(l, r, 11);                               \
  ROUND(r, l, 10);                               \
  ROUND(l, r, 9);                                \
  ROUND(r, l, 8);                                \
  ROUND(l, r, 7);                                \
  ROUND(r, l, 6);                                \
  ROUND(l, r, 5);                                \
  ROUND(r, l, 4);                                \
  ROUND(l, r, 3);                                \
  ROUND(r, l, 2);                                \
  ROUND(l, r, 1);                                \
  WHITEN(r, 0)

template <class Index = PortableIndex>
QMK_ALWAYS_INLINE void EncryptHalves(const uint32_t* p, const SBoxTable& s, uint32_t& left,
                                     uint32_t& right) {
  uint32_t l = left, r = right;
  QMK_BF_ENCRYPT_BODY(QMK_BF_ROUND, QMK_BF_WHITEN, l, r);
  left = r;
  right = l;
}

template <class Index = PortableIndex>
QMK_ALWAYS_INLINE void DecryptHalves(const uint32_t* p, const SBoxTable& s, uint32_t& left,
                                     uint32_t& right) {
  uint32_t l = left, r = right;
  QMK_BF_DECRYPT_BODY(QMK_BF_ROUND, QMK_BF_WHITEN, l, r);
  left = r;
  right = l;
}

// The 16 rounds without the outer whitening, for loops that fold P17 and P0 into their
// chaining: on return `r` holds the left half before its xor with P17, `l` the right half.
template <class Index>
QMK_ALWAYS_INLINE void EncryptRounds(const uint32_t* p, const SBoxTable& s, uint32_t& l,
                                     uint32_t& r) {
  QMK_BF_ENCRYPT_BODY(QMK_BF_ROUND, QMK_BF_NO_WHITEN, l, r);
}

// Key expansion after the key is xored into P: 521 chained encryptions of a zero block whose
// results replace P, then S0 to S3, two words at a time.
template <class Index>
void ExpandKey(uint32_t* p, SBoxTable& s) {
  uint32_t l = 0, r = 0;
  for (int i = 0; i < 18; i += 2) {
    EncryptHalves<Index>(p, s, l, r);
    p[i] = l;
    p[i + 1] = r;
  }
  // P is final now: one xor with P17 xor P0 joins a block's output to the next input.
  const uint32_t p17 = p[17], fold = p17 ^ p[0];
  uint32_t x = l ^ p17, y = r;
  uint32_t* words = &s[0][0];
  for (int i = 0; i < 4 * 256; i += 2) {
    uint32_t a = x ^ fold, b = y;
    EncryptRounds<Index>(p, s, a, b);
    x = b;
    y = a;
    words[i] = x ^ p17;
    words[i + 1] = y;
  }
}

// CBC encryption of whole blocks; `chainLeft`/`chainRight` carry the chain in and out.
template <class Index>
void EncryptCbc(const uint32_t* p, const SBoxTable& s, const uint8_t* src, uint8_t* dst,
                int32_t blocks, uint32_t& chainLeft, uint32_t& chainRight) {
  // The chain is kept as the last block before its xor with P17 (x) and its right half (y),
  // so one xor joins it to the next input, already whitened with P17 xor P0.
  const uint32_t p17 = p[17], fold = p17 ^ p[0];
  uint32_t x = chainLeft ^ p17, y = chainRight;
  for (; blocks > 0; --blocks, src += 8, dst += 8) {
    uint32_t inputLeft = LoadBigEndian32(src) ^ fold;
    ValueBarrier(inputLeft);
    uint32_t l = x ^ inputLeft, r = y ^ LoadBigEndian32(src + 4);
    EncryptRounds<Index>(p, s, l, r);
    x = r;
    y = l;
    StoreBigEndian32(x ^ p17, dst);
    StoreBigEndian32(y, dst + 4);
  }
  chainLeft = x ^ p17;
  chainRight = y;
}

// CBC decryption of whole blocks, four at a time: the block decryptions do not depend on each
// other, so the processor overlaps them. Each input block is read before its output is
// written, so `src` may equal `dst`.
template <class Index>
void DecryptCbc(const uint32_t* p, const SBoxTable& s, const uint8_t* src, uint8_t* dst,
                int32_t blocks, uint32_t& chainLeft, uint32_t& chainRight) {
  uint32_t cl = chainLeft, cr = chainRight;
  for (; blocks >= 4; blocks -= 4, src += 32, dst += 32) {
    const uint32_t y0l = LoadBigEndian32(src), y0r = LoadBigEndian32(src + 4);
    const uint32_t y1l = LoadBigEndian32(src + 8), y1r = LoadBigEndian32(src + 12);
    const uint32_t y2l = LoadBigEndian32(src + 16), y2r = LoadBigEndian32(src + 20);
    const uint32_t y3l = LoadBigEndian32(src + 24), y3r = LoadBigEndian32(src + 28);
    uint32_t l0 = y0l, r0 = y0r, l1 = y1l, r1 = y1r, l2 = y2l, r2 = y2r, l3 = y3l, r3 = y3r;
    QMK_BF_DECRYPT_BODY(QMK_BF_ROUND_X4, QMK_BF_WHITEN_X4, l, r);
    StoreBigEndian32(r0 ^ cl, dst);
    StoreBigEndian32(l0 ^ cr, dst + 4);
    StoreBigEndian32(r1 ^ y0l, dst + 8);
    StoreBigEndian32(l1 ^ y0r, dst + 12);
    StoreBigEndian32(r2 ^ y1l, dst + 16);
    StoreBigEndian32(l2 ^ y1r, dst + 20);
    StoreBigEndian32(r3 ^ y2l, dst + 24);
    StoreBigEndian32(l3 ^ y2r, dst + 28);
    cl = y3l;
    cr = y3r;
  }
  for (; blocks > 0; --blocks, src += 8, dst += 8) {
    const uint32_t yl = LoadBigEndian32(src), yr = LoadBigEndian32(src + 4);
    uint32_t l = yl, r = yr;
    DecryptHalves<Index>(p, s, l, r);
    StoreBigEndian32(l ^ cl, dst);
    StoreBigEndian32(r ^ cr, dst + 4);
    cl = yl;
    cr = yr;
  }
  chainLeft = cl;
  chainRight = cr;
}

}  // namespace qmk_crypto::blowfish_rounds
