#pragma once

#include <cstdint>
#include <string>

#include "crypto/Component.h"

// Base of the block cipher components: keying, single blocks and two chained modes.
class TQmk_blockcipher : public TComponent {
 public:
  explicit TQmk_blockcipher(TComponent* owner = nullptr) : TComponent(owner) {}

  virtual void SetKey(const void* key, int32_t sizeInBits, const void* initialVector = nullptr) = 0;
  virtual void ClearKey() = 0;
  virtual void RestartChain() = 0;
  virtual void EncryptBlock(const void* in, void* out) = 0;
  virtual void DecryptBlock(const void* in, void* out) = 0;
  virtual void EncryptStream(const void* in, void* out, int32_t count) = 0;
  virtual void DecryptStream(const void* in, void* out, int32_t count) = 0;
  virtual void EncryptFeedback(const void* in, void* out, int32_t count) = 0;
  virtual void DecryptFeedback(const void* in, void* out, int32_t count) = 0;

  // Published properties; writes are accepted and change nothing.
  const std::string& Algorithm() const { return FAlgorithm; }
  void SetAlgorithm(const std::string&) {}
  int32_t BlockSize() const { return FBlockSize; }
  void SetBlockSize(int32_t) {}
  int32_t MaxKeySize() const { return FMaxKeySize; }
  void SetMaxKeySize(int32_t) {}

 protected:
  int32_t AlgorithmId = 0;
  bool Initialized = false;
  std::string FAlgorithm;
  int32_t FBlockSize = 0;
  int32_t FMaxKeySize = 0;
};

// Blowfish with 64-bit blocks and 8- to 448-bit keys. The stream operations chain blocks
// (CBC) and encrypt a short last piece with E(chain value); the feedback operations are
// 8-bit CFB. The chain value carries over from call to call until RestartChain or SetKey.
class TQmk_blowfish : public TQmk_blockcipher {
 public:
  explicit TQmk_blowfish(TComponent* owner = nullptr);
  ~TQmk_blowfish() override;

  // Without an initial vector the chain starts from the encryption of eight 0xFF bytes.
  void SetKey(const void* key, int32_t sizeInBits, const void* initialVector = nullptr) override;
  // Overwrites the key schedule and the chain with 0xFF bytes.
  void ClearKey() override;
  void RestartChain() override;
  void EncryptBlock(const void* in, void* out) override;
  void DecryptBlock(const void* in, void* out) override;
  void EncryptStream(const void* in, void* out, int32_t count) override;
  void DecryptStream(const void* in, void* out, int32_t count) override;
  void EncryptFeedback(const void* in, void* out, int32_t count) override;
  void DecryptFeedback(const void* in, void* out, int32_t count) override;

 protected:
  // Protected rather than private so that tests can look at the schedule and the chain.
  uint8_t InitialVector[8];
  uint8_t ChainValue[8];
  uint32_t SBoxes[4][256];
  uint32_t PArray[18];

 private:
  void RequireInitialized() const;
  void EncryptHalvesTo(const uint8_t* in, uint8_t* out) const;
  void EncryptTail(const uint8_t* in, uint8_t* out, int32_t count) const;
};
