#include "crypto/Blowfish.h"

#include <cstring>
#include <string>

#include "crypto/BigEndian.h"
#include "crypto/BlowfishKernel.h"
#include "crypto/BlowfishRounds.h"
#include "crypto/BlowfishTables.h"
#include "crypto/CryptoError.h"
#include "crypto/Wipe.h"

using qmk_crypto::BlowfishKernels;
using qmk_crypto::blowfish_rounds::DecryptHalves;
using qmk_crypto::blowfish_rounds::EncryptHalves;

namespace {

// The block every key setup encrypts to make the initial vector when the caller gives none.
constexpr uint8_t kDefaultVectorBlock[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

}  // namespace

TQmk_blowfish::TQmk_blowfish(TComponent* owner) : TQmk_blockcipher(owner) {
  FAlgorithm = "Blowfish";
  FBlockSize = 64;
  FMaxKeySize = 448;
  AlgorithmId = 5;
  ClearKey();
}

TQmk_blowfish::~TQmk_blowfish() {
  if (Initialized) ClearKey();
}

void TQmk_blowfish::RequireInitialized() const {
  if (!Initialized) throw EQmk_cryptoError("Blowfish: Not initialized");
}

void TQmk_blowfish::SetKey(const void* key, int32_t sizeInBits, const void* initialVector) {
  if (Initialized) ClearKey();
  if (sizeInBits <= 0 || sizeInBits > FMaxKeySize || sizeInBits % 8 != 0)
    throw EQmk_cryptoError("Blowfish: Invalid key size - " + std::to_string(sizeInBits));

  // The key bytes are used cyclically, four to a P word, most significant first.
  const auto* keyBytes = static_cast<const uint8_t*>(key);
  const int n = sizeInBits / 8;
  std::memcpy(PArray, kBlowfishInitialTable, sizeof PArray);
  std::memcpy(SBoxes, kBlowfishInitialTable + 18, sizeof SBoxes);
  for (int i = 0, j = 0; i < 18; ++i) {
    uint32_t word = 0;
    for (int b = 0; b < 4; ++b) {
      word = (word << 8) | keyBytes[j];
      j = j + 1 == n ? 0 : j + 1;
    }
    PArray[i] ^= word;
  }
  BlowfishKernels().Active().expandKey(PArray, SBoxes);

  if (initialVector != nullptr) {
    std::memcpy(InitialVector, initialVector, sizeof InitialVector);
  } else {
    EncryptHalvesTo(kDefaultVectorBlock, InitialVector);
  }
  std::memcpy(ChainValue, InitialVector, sizeof ChainValue);
  Initialized = true;
}

void TQmk_blowfish::ClearKey() {
  WipeBytes(SBoxes, 0xFF, sizeof SBoxes);
  WipeBytes(PArray, 0xFF, sizeof PArray);
  WipeBytes(InitialVector, 0xFF, sizeof InitialVector);
  WipeBytes(ChainValue, 0xFF, sizeof ChainValue);
  Initialized = false;
}

void TQmk_blowfish::RestartChain() {
  std::memcpy(ChainValue, InitialVector, sizeof ChainValue);
}

void TQmk_blowfish::EncryptHalvesTo(const uint8_t* in, uint8_t* out) const {
  uint32_t l = LoadBigEndian32(in), r = LoadBigEndian32(in + 4);
  EncryptHalves(PArray, SBoxes, l, r);
  StoreBigEndian32(l, out);
  StoreBigEndian32(r, out + 4);
}

void TQmk_blowfish::EncryptBlock(const void* in, void* out) {
  RequireInitialized();
  EncryptHalvesTo(static_cast<const uint8_t*>(in), static_cast<uint8_t*>(out));
}

void TQmk_blowfish::DecryptBlock(const void* in, void* out) {
  RequireInitialized();
  const auto* src = static_cast<const uint8_t*>(in);
  auto* dst = static_cast<uint8_t*>(out);
  uint32_t l = LoadBigEndian32(src), r = LoadBigEndian32(src + 4);
  DecryptHalves(PArray, SBoxes, l, r);
  StoreBigEndian32(l, dst);
  StoreBigEndian32(r, dst + 4);
}

// A short last piece: in xor E(ChainValue); the chain does not move.
void TQmk_blowfish::EncryptTail(const uint8_t* in, uint8_t* out, int32_t count) const {
  uint8_t work[8];
  EncryptHalvesTo(ChainValue, work);
  for (int32_t i = 0; i < count; ++i) out[i] = in[i] ^ work[i];
  WipeBytes(work, 0xFF, sizeof work);
}

void TQmk_blowfish::EncryptStream(const void* in, void* out, int32_t count) {
  RequireInitialized();
  if (count <= 0) return;
  const auto* src = static_cast<const uint8_t*>(in);
  auto* dst = static_cast<uint8_t*>(out);
  const int32_t whole = count / 8 * 8;
  uint32_t cl = LoadBigEndian32(ChainValue), cr = LoadBigEndian32(ChainValue + 4);
  BlowfishKernels().Active().encryptCbc(PArray, SBoxes, src, dst, count / 8, cl, cr);
  StoreBigEndian32(cl, ChainValue);
  StoreBigEndian32(cr, ChainValue + 4);
  if (whole < count) EncryptTail(src + whole, dst + whole, count - whole);
}

void TQmk_blowfish::DecryptStream(const void* in, void* out, int32_t count) {
  RequireInitialized();
  if (count <= 0) return;
  const auto* src = static_cast<const uint8_t*>(in);
  auto* dst = static_cast<uint8_t*>(out);
  const int32_t whole = count / 8 * 8;
  uint32_t cl = LoadBigEndian32(ChainValue), cr = LoadBigEndian32(ChainValue + 4);
  BlowfishKernels().Active().decryptCbc(PArray, SBoxes, src, dst, count / 8, cl, cr);
  StoreBigEndian32(cl, ChainValue);
  StoreBigEndian32(cr, ChainValue + 4);
  // The tail uses the encryption here too: it is a key stream, not a block.
  if (whole < count) EncryptTail(src + whole, dst + whole, count - whole);
}

void TQmk_blowfish::EncryptFeedback(const void* in, void* out, int32_t count) {
  RequireInitialized();
  const auto* src = static_cast<const uint8_t*>(in);
  auto* dst = static_cast<uint8_t*>(out);
  uint64_t chain = LoadBigEndian64(ChainValue);
  for (int32_t i = 0; i < count; ++i) {
    uint32_t l = static_cast<uint32_t>(chain >> 32), r = static_cast<uint32_t>(chain);
    EncryptHalves(PArray, SBoxes, l, r);
    const uint8_t cipher = src[i] ^ static_cast<uint8_t>(l >> 24);
    dst[i] = cipher;
    chain = (chain << 8) | cipher;
  }
  StoreBigEndian64(chain, ChainValue);
}

void TQmk_blowfish::DecryptFeedback(const void* in, void* out, int32_t count) {
  RequireInitialized();
  const auto* src = static_cast<const uint8_t*>(in);
  auto* dst = static_cast<uint8_t*>(out);
  uint64_t chain = LoadBigEndian64(ChainValue);
  for (int32_t i = 0; i < count; ++i) {
    uint32_t l = static_cast<uint32_t>(chain >> 32), r = static_cast<uint32_t>(chain);
    EncryptHalves(PArray, SBoxes, l, r);
    const uint8_t cipher = src[i];
    dst[i] = cipher ^ static_cast<uint8_t>(l >> 24);
    chain = (chain << 8) | cipher;
  }
  StoreBigEndian64(chain, ChainValue);
}
