#include "crypto/Sha1.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstring>

#include "crypto/BigEndian.h"
#include "crypto/CryptoError.h"
#include "crypto/Sha1Kernel.h"
#include "crypto/Wipe.h"

using qmk_crypto::Sha1Kernels;

namespace {

constexpr uint32_t kInitialState[5] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};

}  // namespace

void TQmk_hash::WriteHashSize(int32_t) {}

void TQmk_hash::HashText(const std::string& text) {
  // Always one call at least, so an empty text still fails on a cleared hash.
  const char* data = text.data();
  std::size_t left = text.size();
  do {
    const auto piece = static_cast<int32_t>(std::min<std::size_t>(left, INT32_MAX));
    HashUpdate(data, piece);
    data += piece;
    left -= static_cast<std::size_t>(piece);
  } while (left > 0);
}

TQmk_sha1::TQmk_sha1(TComponent* owner) : TQmk_hash(owner) {
  HashClear();
  FAlgorithm = "SHA1";
  FHashSize = 160;
  AlgorithmId = 2;
}

TQmk_sha1::~TQmk_sha1() {
  if (Initialized) HashClear();
}

void TQmk_sha1::HashStart() {
  HashClear();
  std::memcpy(State, kInitialState, sizeof State);
  Initialized = true;
}

void TQmk_sha1::HashClear() {
  BitCountHigh = 0;
  BitCountLow = 0;
  BufferIndex = 0;
  WipeBytes(Buffer, 0, sizeof Buffer);
  WipeBytes(State, 0, sizeof State);
  Initialized = false;
}

void TQmk_sha1::RequireInitialized() const {
  if (!Initialized) throw EQmk_cryptoError("SHA1: Not initialized");
}

void TQmk_sha1::CompressBuffer() {
  BufferIndex = 0;
  Sha1Kernels().Active().compress(State, Buffer, 1);
  WipeBytes(Buffer, 0, sizeof Buffer);
}

void TQmk_sha1::HashUpdate(const void* data, int32_t count) {
  RequireInitialized();
  if (count <= 0) return;
  const auto bytes = static_cast<uint32_t>(count);
  const uint32_t oldLow = BitCountLow;
  BitCountLow += bytes << 3;
  if (BitCountLow < oldLow) ++BitCountHigh;
  BitCountHigh += bytes >> 29;

  auto input = static_cast<const uint8_t*>(data);
  std::size_t left = bytes;
  if (BufferIndex > 0) {
    const std::size_t free = 64 - static_cast<std::size_t>(BufferIndex);
    if (left < free) {
      std::memcpy(Buffer + BufferIndex, input, left);
      BufferIndex += static_cast<int32_t>(left);
      return;
    }
    std::memcpy(Buffer + BufferIndex, input, free);
    CompressBuffer();
    input += free;
    left -= free;
  }
  // Whole blocks go straight from the caller's bytes; the empty buffer stays zero.
  if (left >= 64) {
    Sha1Kernels().Active().compress(State, input, left / 64);
    input += left & ~std::size_t{63};
    left &= 63;
  }
  std::memcpy(Buffer, input, left);
  BufferIndex = static_cast<int32_t>(left);
}

void TQmk_sha1::HashFinish(void* digest) {
  RequireInitialized();
  Buffer[BufferIndex] = 0x80;
  if (BufferIndex >= 56) CompressBuffer();
  StoreBigEndian32(BitCountHigh, Buffer + 56);
  StoreBigEndian32(BitCountLow, Buffer + 60);
  CompressBuffer();
  auto out = static_cast<uint8_t*>(digest);
  for (int i = 0; i < 5; ++i) StoreBigEndian32(State[i], out + 4 * i);
  HashClear();
}
