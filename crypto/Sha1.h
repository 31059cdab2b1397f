#pragma once

#include <cstdint>
#include <string>

#include "crypto/Component.h"

// Base of the hash components: start, feed, finish, clear, and feeding a text.
class TQmk_hash : public TComponent {
 public:
  explicit TQmk_hash(TComponent* owner = nullptr) : TComponent(owner) {}

  // Write accessor of the HashSize property: the size is fixed by the algorithm.
  virtual void WriteHashSize(int32_t value);
  virtual void HashStart() = 0;
  virtual void HashClear() = 0;
  virtual void HashUpdate(const void* data, int32_t count) = 0;
  virtual void HashFinish(void* digest) = 0;

  // Feeds the text's bytes, without terminator or length.
  void HashText(const std::string& text);

  // Published properties; writes are accepted and change nothing.
  const std::string& Algorithm() const { return FAlgorithm; }
  void SetAlgorithm(const std::string&) {}
  int32_t HashSize() const { return FHashSize; }
  void SetHashSize(int32_t value) { WriteHashSize(value); }

 protected:
  int32_t AlgorithmId = 0;
  bool Initialized = false;
  std::string FAlgorithm;
  int32_t FHashSize = 0;
};

// SHA-1 (FIPS 180-1): a 20-byte digest, most significant byte of each word first.
class TQmk_sha1 : public TQmk_hash {
 public:
  explicit TQmk_sha1(TComponent* owner = nullptr);
  ~TQmk_sha1() override;

  void HashStart() override;
  void HashClear() override;
  void HashUpdate(const void* data, int32_t count) override;
  void HashFinish(void* digest) override;

 protected:
  // Protected rather than private so that tests can look at the running digest.
  uint32_t BitCountHigh = 0;
  uint32_t BitCountLow = 0;
  // Bytes waiting in Buffer; every byte from BufferIndex on is zero.
  int32_t BufferIndex = 0;
  uint32_t State[5] = {};
  uint8_t Buffer[64] = {};

 private:
  void RequireInitialized() const;
  void CompressBuffer();
};
