#include "crypto/Sha1.h"

#include <gtest/gtest.h>
#include <openssl/sha.h>

#include <cstring>

#include "crypto/Sha1Kernel.h"
#include "tests/crypto/CryptoTestSupport.h"

namespace {

// Opens the running digest's fields for inspection.
class Sha1Probe : public TQmk_sha1 {
 public:
  using TQmk_sha1::AlgorithmId;
  using TQmk_sha1::BitCountHigh;
  using TQmk_sha1::BitCountLow;
  using TQmk_sha1::Buffer;
  using TQmk_sha1::BufferIndex;
  using TQmk_sha1::Initialized;
  using TQmk_sha1::State;

  bool AllCleared() const {
    static const uint8_t kZero[64] = {};
    return !Initialized && BitCountHigh == 0 && BitCountLow == 0 && BufferIndex == 0 &&
           std::memcmp(State, kZero, sizeof State) == 0 &&
           std::memcmp(Buffer, kZero, sizeof Buffer) == 0;
  }
  bool BufferTailIsZero() const {
    for (int i = BufferIndex; i < 64; ++i)
      if (Buffer[i] != 0) return false;
    return true;
  }
};

std::string Digest(TQmk_hash& hash) {
  uint8_t digest[20];
  hash.HashFinish(digest);
  return ToHex(digest, sizeof digest);
}

// FIPS 180-1's examples, plus the empty message.
struct Sha1Vector {
  const char* message;
  int repeat;
  const char* digest;
};
const Sha1Vector kSha1Vectors[] = {
    {"", 1, "DA39A3EE5E6B4B0D3255BFEF95601890AFD80709"},
    {"abc", 1, "A9993E364706816ABA3E25717850C26C9CD0D89D"},
    {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", 1,
     "84983E441C3BD26EBAAE4AA1F95129E5E54670F1"},
    {"a", 1000000, "34AA973CD4C4DAA4F61EEB2BDBAD27316534016F"},
};

TEST(Sha1, PublishedVectors) {
  for (const auto& v : kSha1Vectors) {
    TQmk_sha1 sha;
    sha.HashStart();
    if (v.repeat == 1) {
      sha.HashText(v.message);
    } else {
      sha.HashText(std::string(static_cast<std::size_t>(v.repeat), v.message[0]));
    }
    EXPECT_EQ(Digest(sha), v.digest) << v.message << " x" << v.repeat;
  }
}

// Messages of every length up to a few blocks and some long ones, fed in random pieces.
void ExpectAgreesWithOpenSslInRandomPieces(std::mt19937& random) {
  std::vector<std::size_t> lengths;
  for (std::size_t n = 0; n <= 200; ++n) lengths.push_back(n);
  for (std::size_t n : {4095u, 65536u, 100003u}) lengths.push_back(n);

  Sha1Probe sha;
  for (std::size_t length : lengths) {
    const Bytes message = RandomBytes(random, length);
    uint8_t expected[20];
    SHA1(message.data(), message.size(), expected);

    sha.HashStart();
    std::size_t fed = 0;
    while (fed < length) {
      // Pieces of 0 to 70 bytes: empty pieces, partial blocks and whole blocks.
      const std::size_t piece = std::min<std::size_t>(random() % 71, length - fed);
      sha.HashUpdate(message.data() + fed, static_cast<int32_t>(piece));
      fed += piece;
      ASSERT_EQ(sha.BufferIndex, static_cast<int32_t>(fed % 64));
      ASSERT_TRUE(sha.BufferTailIsZero());
    }
    EXPECT_EQ(Digest(sha), ToHex(expected, 20)) << "length " << length;
    EXPECT_TRUE(sha.AllCleared());
  }
}

TEST(Sha1, AgreesWithOpenSslInRandomPieces) {
  std::mt19937 random(1);
  ExpectAgreesWithOpenSslInRandomPieces(random);
}

TEST(Sha1, BitCountCarriesIntoHighWord) {
  Sha1Probe sha;
  sha.HashStart();
  sha.BitCountLow = 0xFFFFFFF0;  // as after 2^29 - 2 bytes
  sha.HashText("abc");
  EXPECT_EQ(sha.BitCountHigh, 1u);
  EXPECT_EQ(sha.BitCountLow, 8u);
}

TEST(Sha1, FailsWhenNotStarted) {
  using Call = void (*)(TQmk_sha1&);
  const Call calls[] = {
      [](TQmk_sha1& s) { s.HashUpdate("x", 1); },
      [](TQmk_sha1& s) { s.HashUpdate("", 0); },
      [](TQmk_sha1& s) { s.HashText("abc"); },
      [](TQmk_sha1& s) { s.HashText(""); },
      [](TQmk_sha1& s) {
        uint8_t digest[20];
        s.HashFinish(digest);
      },
  };
  for (const Call call : calls) {
    Sha1Probe fresh;
    EXPECT_EQ(MessageOf([&] { call(fresh); }), "SHA1: Not initialized");
    EXPECT_TRUE(fresh.AllCleared());

    Sha1Probe finished;  // a second HashFinish, or feeding after it
    finished.HashStart();
    finished.HashText("abc");
    Digest(finished);
    EXPECT_EQ(MessageOf([&] { call(finished); }), "SHA1: Not initialized");
    EXPECT_TRUE(finished.AllCleared());
  }
}

TEST(Sha1, FailedFinishWritesNothing) {
  TQmk_sha1 sha;
  uint8_t area[20];
  std::memset(area, 0x5A, sizeof area);
  EXPECT_EQ(MessageOf([&] { sha.HashFinish(area); }), "SHA1: Not initialized");
  for (uint8_t b : area) EXPECT_EQ(b, 0x5A);
}

TEST(Sha1, EmptyTextWhileRunningChangesNothing) {
  Sha1Probe sha;
  sha.HashStart();
  sha.HashText("ab");
  Sha1Probe before;
  before.HashStart();
  before.HashText("ab");
  sha.HashText("");
  EXPECT_EQ(sha.BufferIndex, before.BufferIndex);
  EXPECT_EQ(sha.BitCountLow, before.BitCountLow);
  EXPECT_EQ(0, std::memcmp(sha.Buffer, before.Buffer, sizeof sha.Buffer));
  sha.HashText("c");
  EXPECT_EQ(Digest(sha), "A9993E364706816ABA3E25717850C26C9CD0D89D");
}

TEST(Sha1, FinishWritesExactlyTwentyBytes) {
  TQmk_sha1 sha;
  sha.HashStart();
  sha.HashText("abc");
  uint8_t area[32];
  std::memset(area, 0xFF, sizeof area);
  sha.HashFinish(area);
  EXPECT_EQ(ToHex(area, 20), "A9993E364706816ABA3E25717850C26C9CD0D89D");
  for (int i = 20; i < 32; ++i) EXPECT_EQ(area[i], 0xFF) << i;
}

TEST(Sha1, StartDropsDigestInProgress) {
  TQmk_sha1 sha;
  sha.HashStart();
  sha.HashText(std::string(100, 'q'));
  sha.HashStart();
  sha.HashText("abc");
  EXPECT_EQ(Digest(sha), "A9993E364706816ABA3E25717850C26C9CD0D89D");
}

TEST(Sha1, ClearWipesRunningDigest) {
  Sha1Probe sha;
  sha.HashStart();
  sha.HashText(std::string(70, 'q'));
  sha.HashClear();
  EXPECT_TRUE(sha.AllCleared());
}

TEST(Sha1, PropertiesAreFixed) {
  Sha1Probe sha;
  sha.SetAlgorithm("MD5");
  sha.SetHashSize(128);
  EXPECT_EQ(sha.Algorithm(), "SHA1");
  EXPECT_EQ(sha.HashSize(), 160);
  EXPECT_EQ(sha.AlgorithmId, 2);
  EXPECT_TRUE(sha.AllCleared());
}

// Runs the component on one compression kernel at a time.
class Sha1Kernel : public testing::TestWithParam<const qmk_crypto::TSha1Kernel*> {
 protected:
  void SetUp() override {
    qmk_crypto::Sha1Kernels().ForceForTesting(GetParam());
    ASSERT_EQ(&qmk_crypto::Sha1Kernels().Active(), GetParam());
  }
  void TearDown() override { qmk_crypto::Sha1Kernels().ForceForTesting(nullptr); }
};

TEST_P(Sha1Kernel, AgreesWithOpenSslInRandomPieces) {
  std::mt19937 random(9);
  ExpectAgreesWithOpenSslInRandomPieces(random);
}

INSTANTIATE_TEST_SUITE_P(Available, Sha1Kernel,
                         testing::ValuesIn(qmk_crypto::Sha1Kernels().Available()),
                         [](const auto& info) { return std::string(info.param->name); });

}  // namespace
