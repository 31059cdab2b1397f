#include "crypto/Blowfish.h"

#include <gtest/gtest.h>
#include <openssl/blowfish.h>

#include <cstring>
#include <functional>

#include "crypto/BlowfishKernel.h"
#include "tests/crypto/CryptoTestSupport.h"

namespace {

// Opens the key schedule and chain for inspection.
class BlowfishProbe : public TQmk_blowfish {
 public:
  using TQmk_blowfish::AlgorithmId;
  using TQmk_blowfish::ChainValue;
  using TQmk_blowfish::Initialized;
  using TQmk_blowfish::InitialVector;
  using TQmk_blowfish::PArray;
  using TQmk_blowfish::SBoxes;

  std::string Chain() const { return ToHex(ChainValue, 8); }
  std::string Vector() const { return ToHex(InitialVector, 8); }
  bool AllWiped() const {
    auto allFF = [](const void* area, std::size_t count) {
      const auto* bytes = static_cast<const uint8_t*>(area);
      for (std::size_t i = 0; i < count; ++i)
        if (bytes[i] != 0xFF) return false;
      return true;
    };
    return !Initialized && allFF(SBoxes, sizeof SBoxes) && allFF(PArray, sizeof PArray) &&
           allFF(InitialVector, 8) && allFF(ChainValue, 8);
  }
};

const Bytes kKey256 = FromHex("00112233445566778899AABBCCDDEEFF0123456789ABCDEFFEDCBA9876543210");

void KeyWith(TQmk_blowfish& cipher, const Bytes& key, const void* iv = nullptr) {
  cipher.SetKey(key.data(), static_cast<int32_t>(key.size() * 8), iv);
}

// Eric Young's vectors for 64-bit keys, as published with the cipher.
struct EcbVector {
  const char* key;
  const char* plain;
  const char* cipher;
};
const EcbVector kEcbVectors[] = {
    {"0000000000000000", "0000000000000000", "4EF997456198DD78"},
    {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
    {"3000000000000000", "1000000000000001", "7D856F9A613063F2"},
    {"1111111111111111", "1111111111111111", "2466DD878B963C9D"},
    {"0123456789ABCDEF", "1111111111111111", "61F9C3802281B096"},
    {"1111111111111111", "0123456789ABCDEF", "7D0CC630AFDA1EC7"},
    {"0000000000000000", "0000000000000000", "4EF997456198DD78"},
    {"FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D"},
    {"7CA110454A1A6E57", "01A1D6D039776742", "59C68245EB05282B"},
    {"0131D9619DC1376E", "5CD54CA83DEF57DA", "B1B8CC0B250F09A0"},
    {"07A1133E4A0B2686", "0248D43806F67172", "1730E5778BEA1DA4"},
    {"3849674C2602319E", "51454B582DDF440A", "A25E7856CF2651EB"},
    {"04B915BA43FEB5B6", "42FD443059577FA2", "353882B109CE8F1A"},
    {"0113B970FD34F2CE", "059B5E0851CF143A", "48F4D0884C379918"},
    {"0170F175468FB5E6", "0756D8E0774761D2", "432193B78951FC98"},
    {"43297FAD38E373FE", "762514B829BF486A", "13F04154D69D1AE5"},
    {"07A7137045DA2A16", "3BDD119049372802", "2EEDDA93FFD39C79"},
    {"04689104C2FD3B2F", "26955F6835AF609A", "D887E0393C2DA6E3"},
    {"37D06BB516CB7546", "164D5E404F275232", "5F99D04F5B163969"},
    {"1F08260D1AC2465E", "6B056E18759F5CCA", "4A057A3B24D3977B"},
    {"584023641ABA6176", "004BD6EF09176062", "452031C1E4FADA8E"},
    {"025816164629B007", "480D39006EE762F2", "7555AE39F59B87BD"},
    {"49793EBC79B3258F", "437540C8698F3CFA", "53C55F9CB49FC019"},
    {"4FB05E1515AB73A7", "072D43A077075292", "7A8E7BFA937E89A3"},
    {"49E95D6D4CA229BF", "02FE55778117F12A", "CF9C5D7A4986ADB5"},
    {"018310DC409B26D6", "1D9D5C5018F728C2", "D1ABB290658BC778"},
    {"1C587F1C13924FEF", "305532286D6F295A", "55CB3774D13EF201"},
    {"0101010101010101", "0123456789ABCDEF", "FA34EC4847B268B2"},
    {"1F1F1F1F0E0E0E0E", "0123456789ABCDEF", "A790795108EA3CAE"},
    {"E0FEE0FEF1FEF1FE", "0123456789ABCDEF", "C39E072D9FAC631D"},
    {"0000000000000000", "FFFFFFFFFFFFFFFF", "014933E0CDAFF6E4"},
    {"FFFFFFFFFFFFFFFF", "0000000000000000", "F21E9A77B71C49BC"},
    {"0123456789ABCDEF", "0000000000000000", "245946885754369A"},
    {"FEDCBA9876543210", "FFFFFFFFFFFFFFFF", "6B5C5A9C5D9E0A5A"},
};

// The published variable-key set: this key cut to 1..24 bytes, one plaintext.
const char kVariableKey[] = "F0E1D2C3B4A5968778695A4B3C2D1E0F0011223344556677";
const char kVariableKeyPlain[] = "FEDCBA9876543210";
const char* const kVariableKeyCiphers[] = {
    "F9AD597C49DB005E", "E91D21C1D961A6D6", "E9C2B70A1BC65CF3", "BE1E639408640F05",
    "B39E44481BDB1E6E", "9457AA83B1928C0D", "8BB77032F960629D", "E87A244E2CC85E82",
    "15750E7A4F4EC577", "122BA70B3AB64AE0", "3A833C9AFFC537F6", "9409DA87A90F6BF2",
    "884F80625060B8B4", "1F85031C19E11968", "79D9373A714CA34F", "93142887EE3BE15C",
    "03429E838CE2D14B", "A4299E27469FF67B", "AFD5AED1C1BC96A8", "10851C0E3858DA9F",
    "E6F51ED79B9DB21F", "64A6E14AFD36B46F", "80C7D7D45A5479AD", "05044B62FA52D080",
};

void CheckBlockVector(const Bytes& key, const char* plainHex, const char* cipherHex) {
  TQmk_blowfish cipher;
  KeyWith(cipher, key);
  const Bytes plain = FromHex(plainHex);
  uint8_t out[8];
  cipher.EncryptBlock(plain.data(), out);
  EXPECT_EQ(ToHex(out, 8), cipherHex) << "key " << ToHex(key);
  const Bytes encrypted = FromHex(cipherHex);
  cipher.DecryptBlock(encrypted.data(), out);
  EXPECT_EQ(ToHex(out, 8), plainHex) << "key " << ToHex(key);
}

TEST(Blowfish, PublishedEcbVectors) {
  for (const auto& v : kEcbVectors) CheckBlockVector(FromHex(v.key), v.plain, v.cipher);
}

TEST(Blowfish, PublishedVariableKeyVectors) {
  const Bytes fullKey = FromHex(kVariableKey);
  for (std::size_t n = 1; n <= std::size(kVariableKeyCiphers); ++n)
    CheckBlockVector(Bytes(fullKey.begin(), fullKey.begin() + static_cast<std::ptrdiff_t>(n)),
                     kVariableKeyPlain, kVariableKeyCiphers[n - 1]);
}

BF_KEY OpenSslKey(const Bytes& key) {
  BF_KEY schedule;
  BF_set_key(&schedule, static_cast<int>(key.size()), key.data());
  return schedule;
}

TEST(Blowfish, BlocksAgreeWithOpenSslForEveryKeySize) {
  std::mt19937 random(2);
  for (std::size_t keyBytes = 1; keyBytes <= 56; ++keyBytes) {
    const Bytes key = RandomBytes(random, keyBytes);
    const BF_KEY reference = OpenSslKey(key);
    TQmk_blowfish cipher;
    KeyWith(cipher, key);
    for (int i = 0; i < 4; ++i) {
      const Bytes plain = RandomBytes(random, 8);
      uint8_t expected[8], ours[8], back[8];
      BF_ecb_encrypt(plain.data(), expected, &reference, BF_ENCRYPT);
      cipher.EncryptBlock(plain.data(), ours);
      cipher.DecryptBlock(ours, back);
      EXPECT_EQ(ToHex(ours, 8), ToHex(expected, 8)) << keyBytes << "-byte key";
      EXPECT_EQ(ToHex(back, 8), ToHex(plain));
    }
  }
}

// Whole blocks are CBC; a tail of r bytes is xored with E(last cipher block). The lengths
// reach the decryption's four-block loop and each count of blocks left after it.
void ExpectStreamsAgreeWithOpenSslCbc(std::mt19937& random) {
  for (std::size_t length : {8u, 16u, 24u, 3u, 13u, 61u, 800u, 8191u, 8192u}) {
    const Bytes key = RandomBytes(random, 32);
    const Bytes iv = RandomBytes(random, 8);
    const Bytes plain = RandomBytes(random, length);
    const std::size_t whole = length / 8 * 8;
    const BF_KEY reference = OpenSslKey(key);

    Bytes expected(length);
    uint8_t chain[8];
    std::memcpy(chain, iv.data(), 8);
    BF_cbc_encrypt(plain.data(), expected.data(), static_cast<long>(whole), &reference, chain,
                   BF_ENCRYPT);
    uint8_t pad[8];
    BF_ecb_encrypt(chain, pad, &reference, BF_ENCRYPT);
    for (std::size_t i = whole; i < length; ++i) expected[i] = plain[i] ^ pad[i - whole];

    BlowfishProbe cipher;
    KeyWith(cipher, key, iv.data());
    Bytes encrypted(length);
    cipher.EncryptStream(plain.data(), encrypted.data(), static_cast<int32_t>(length));
    EXPECT_EQ(ToHex(encrypted), ToHex(expected)) << "length " << length;
    EXPECT_EQ(cipher.Chain(), ToHex(chain, 8));

    cipher.RestartChain();
    Bytes decrypted(length);
    cipher.DecryptStream(encrypted.data(), decrypted.data(), static_cast<int32_t>(length));
    EXPECT_TRUE(decrypted == plain) << "length " << length;
    EXPECT_EQ(cipher.Chain(), ToHex(chain, 8));

    std::memcpy(chain, iv.data(), 8);
    Bytes referenceDecrypted(whole);
    BF_cbc_encrypt(encrypted.data(), referenceDecrypted.data(), static_cast<long>(whole),
                   &reference, chain, BF_DECRYPT);
    EXPECT_TRUE(std::equal(referenceDecrypted.begin(), referenceDecrypted.end(), plain.begin()));
  }
}

TEST(Blowfish, StreamsAgreeWithOpenSslCbc) {
  std::mt19937 random(3);
  ExpectStreamsAgreeWithOpenSslCbc(random);
}

TEST(Blowfish, InvalidKeySizesFailAndLeaveItCleared) {
  for (int32_t bits : {0, -8, 12, 449, 456, 512}) {
    BlowfishProbe cipher;
    KeyWith(cipher, kKey256);
    const uint8_t key[64] = {};
    EXPECT_EQ(MessageOf([&] { cipher.SetKey(key, bits); }),
              "Blowfish: Invalid key size - " + std::to_string(bits));
    EXPECT_TRUE(cipher.AllWiped());
    uint8_t block[8] = {};
    EXPECT_EQ(MessageOf([&] { cipher.EncryptStream(block, block, 8); }),
              "Blowfish: Not initialized");
  }
}

TEST(Blowfish, SmallestAndLargestKeySizesAccepted) {
  const uint8_t key[56] = {1, 2, 3};
  for (int32_t bits : {8, 448}) {
    BlowfishProbe cipher;
    cipher.SetKey(key, bits);
    EXPECT_TRUE(cipher.Initialized) << bits;
  }
}

using DataOperation = std::function<void(TQmk_blowfish&, const uint8_t*, uint8_t*, int32_t)>;
struct NamedOperation {
  const char* name;
  DataOperation run;
};
const NamedOperation kDataOperations[] = {
    {"EncryptBlock",
     [](TQmk_blowfish& c, const uint8_t* in, uint8_t* out, int32_t) { c.EncryptBlock(in, out); }},
    {"DecryptBlock",
     [](TQmk_blowfish& c, const uint8_t* in, uint8_t* out, int32_t) { c.DecryptBlock(in, out); }},
    {"EncryptStream", [](TQmk_blowfish& c, const uint8_t* in, uint8_t* out,
                         int32_t n) { c.EncryptStream(in, out, n); }},
    {"DecryptStream", [](TQmk_blowfish& c, const uint8_t* in, uint8_t* out,
                         int32_t n) { c.DecryptStream(in, out, n); }},
    {"EncryptFeedback", [](TQmk_blowfish& c, const uint8_t* in, uint8_t* out,
                           int32_t n) { c.EncryptFeedback(in, out, n); }},
    {"DecryptFeedback", [](TQmk_blowfish& c, const uint8_t* in, uint8_t* out,
                           int32_t n) { c.DecryptFeedback(in, out, n); }},
};

TEST(Blowfish, DataOperationsFailWhenNotKeyed) {
  for (const auto& op : kDataOperations) {
    BlowfishProbe fresh, cleared;
    KeyWith(cleared, kKey256);
    cleared.ClearKey();
    for (BlowfishProbe* cipher : {&fresh, &cleared}) {
      const uint8_t in[16] = {1, 2, 3};
      uint8_t out[16];
      std::memset(out, 0xA5, sizeof out);
      EXPECT_EQ(MessageOf([&] { op.run(*cipher, in, out, 16); }), "Blowfish: Not initialized")
          << op.name;
      for (uint8_t b : out) EXPECT_EQ(b, 0xA5) << op.name;
      EXPECT_TRUE(cipher->AllWiped()) << op.name;
    }
  }
}

TEST(Blowfish, InPlaceEqualsSeparateAreas) {
  std::mt19937 random(4);
  const Bytes iv = RandomBytes(random, 8);
  const Bytes input = RandomBytes(random, 29);
  for (const auto& op : kDataOperations) {
    BlowfishProbe separate, inPlace;
    KeyWith(separate, kKey256, iv.data());
    KeyWith(inPlace, kKey256, iv.data());
    Bytes out(input.size());
    op.run(separate, input.data(), out.data(), static_cast<int32_t>(input.size()));
    Bytes area = input;
    op.run(inPlace, area.data(), area.data(), static_cast<int32_t>(area.size()));
    const std::size_t written = std::string(op.name).find("Block") != std::string::npos ? 8 : 29;
    EXPECT_TRUE(
        std::equal(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(written), area.begin()))
        << op.name;
    EXPECT_EQ(inPlace.Chain(), separate.Chain()) << op.name;
    EXPECT_NE(ToHex(area), ToHex(input)) << op.name;
  }
}

TEST(Blowfish, CountZeroOrBelowChangesNothing) {
  for (const auto& op : kDataOperations) {
    if (std::string(op.name).find("Block") != std::string::npos) continue;
    for (int32_t count : {0, -5}) {
      BlowfishProbe cipher;
      KeyWith(cipher, kKey256);
      uint8_t block[8] = {1, 2, 3, 4, 5, 6, 7, 8};
      cipher.EncryptStream(block, block, 8);  // move the chain off the initial vector
      const std::string chain = cipher.Chain();
      uint8_t out[8];
      std::memset(out, 0xA5, sizeof out);
      op.run(cipher, block, out, count);
      for (uint8_t b : out) EXPECT_EQ(b, 0xA5) << op.name;
      EXPECT_EQ(cipher.Chain(), chain) << op.name;
    }
  }
}

TEST(Blowfish, ClearKeyWipesWithFFAndRestartChainStaysSilent) {
  BlowfishProbe cipher;
  EXPECT_TRUE(cipher.AllWiped());
  KeyWith(cipher, kKey256);
  EXPECT_FALSE(cipher.AllWiped());
  cipher.ClearKey();
  EXPECT_TRUE(cipher.AllWiped());
  EXPECT_EQ(MessageOf([&] { cipher.RestartChain(); }), "");
  EXPECT_TRUE(cipher.AllWiped());
}

TEST(Blowfish, InitialVectorWithoutOneIsEncryptedFFBlock) {
  BlowfishProbe cipher;
  KeyWith(cipher, kKey256);
  const uint8_t ff[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  uint8_t expected[8];
  cipher.EncryptBlock(ff, expected);
  EXPECT_EQ(cipher.Vector(), ToHex(expected, 8));
  EXPECT_EQ(cipher.Chain(), ToHex(expected, 8));

  const Bytes iv = FromHex("0102030405060708");
  KeyWith(cipher, kKey256, iv.data());
  EXPECT_EQ(cipher.Vector(), "0102030405060708");
  EXPECT_EQ(cipher.Chain(), "0102030405060708");
}

TEST(Blowfish, ChainRunsFromCallToCall) {
  std::mt19937 random(5);
  const Bytes plain = RandomBytes(random, 16);
  BlowfishProbe cipher;
  KeyWith(cipher, kKey256);
  Bytes whole(16), pieces(16);
  cipher.EncryptStream(plain.data(), whole.data(), 16);
  cipher.RestartChain();
  cipher.EncryptStream(plain.data(), pieces.data(), 8);
  cipher.EncryptStream(plain.data() + 8, pieces.data() + 8, 8);
  EXPECT_EQ(ToHex(pieces), ToHex(whole));
  cipher.RestartChain();
  Bytes again(16);
  cipher.EncryptStream(plain.data(), again.data(), 16);
  EXPECT_EQ(ToHex(again), ToHex(whole));
}

TEST(Blowfish, TailDoesNotAdvanceChain) {
  std::mt19937 random(6);
  const Bytes plain = RandomBytes(random, 8);
  BlowfishProbe cipher, reference;
  KeyWith(cipher, kKey256);
  KeyWith(reference, kKey256);
  uint8_t tail[5];
  cipher.EncryptStream(plain.data(), tail, 5);
  EXPECT_EQ(cipher.Chain(), reference.Chain());
  uint8_t afterTail[8], direct[8];
  cipher.EncryptStream(plain.data(), afterTail, 8);
  reference.EncryptStream(plain.data(), direct, 8);
  EXPECT_EQ(ToHex(afterTail, 8), ToHex(direct, 8));
}

TEST(Blowfish, ThirteenByteRoundTrip) {
  const Bytes text = FromHex("48656C6C6F2C20776F726C6421");
  BlowfishProbe cipher;
  KeyWith(cipher, kKey256);
  Bytes stored = text;
  cipher.EncryptStream(stored.data(), stored.data(), 13);
  const std::string firstBlock = ToHex(stored.data(), 8);
  EXPECT_EQ(cipher.Chain(), firstBlock);
  // The tail is the text xor the start of E(first cipher block).
  uint8_t pad[8];
  cipher.EncryptBlock(stored.data(), pad);
  for (int i = 8; i < 13; ++i) EXPECT_EQ(stored[i], text[i] ^ pad[i - 8]) << i;

  cipher.RestartChain();
  cipher.DecryptStream(stored.data(), stored.data(), 13);
  EXPECT_TRUE(stored == text);
  EXPECT_EQ(cipher.Chain(), firstBlock);
}

TEST(Blowfish, FeedbackRoundTripsAndChains) {
  std::mt19937 random(7);
  const Bytes plain = RandomBytes(random, 37);
  BlowfishProbe cipher;
  KeyWith(cipher, kKey256);
  const std::string iv = cipher.Vector();
  Bytes encrypted(plain.size());
  cipher.EncryptFeedback(plain.data(), encrypted.data(), 20);
  cipher.EncryptFeedback(plain.data() + 20, encrypted.data() + 20, 17);
  // After eight or more bytes the chain holds the last eight cipher bytes.
  EXPECT_EQ(cipher.Chain(), ToHex(encrypted.data() + 29, 8));
  uint8_t pad[8];
  const Bytes ivBytes = FromHex(iv);
  cipher.EncryptBlock(ivBytes.data(), pad);
  EXPECT_EQ(encrypted[0], plain[0] ^ pad[0]);

  cipher.RestartChain();
  Bytes decrypted(plain.size());
  cipher.DecryptFeedback(encrypted.data(), decrypted.data(), 37);
  EXPECT_TRUE(decrypted == plain);
  EXPECT_EQ(cipher.Chain(), ToHex(encrypted.data() + 29, 8));
}

TEST(Blowfish, PropertiesAreFixed) {
  BlowfishProbe cipher;
  cipher.SetAlgorithm("DES");
  cipher.SetBlockSize(128);
  cipher.SetMaxKeySize(64);
  EXPECT_EQ(cipher.Algorithm(), "Blowfish");
  EXPECT_EQ(cipher.BlockSize(), 64);
  EXPECT_EQ(cipher.MaxKeySize(), 448);
  EXPECT_EQ(cipher.AlgorithmId, 5);
}

// Runs the component on one kernel at a time.
class BlowfishKernel : public testing::TestWithParam<const qmk_crypto::TBlowfishKernel*> {
 protected:
  void SetUp() override {
    qmk_crypto::BlowfishKernels().ForceForTesting(GetParam());
    ASSERT_EQ(&qmk_crypto::BlowfishKernels().Active(), GetParam());
  }
  void TearDown() override { qmk_crypto::BlowfishKernels().ForceForTesting(nullptr); }
};

TEST_P(BlowfishKernel, KeyScheduleEqualsOpenSsl) {
  static_assert(sizeof(BF_KEY) == sizeof(uint32_t) * (18 + 4 * 256));
  std::mt19937 random(8);
  for (std::size_t keyBytes = 1; keyBytes <= 56; ++keyBytes) {
    const Bytes key = RandomBytes(random, keyBytes);
    const BF_KEY reference = OpenSslKey(key);
    BlowfishProbe cipher;
    KeyWith(cipher, key);
    EXPECT_EQ(0, std::memcmp(cipher.PArray, reference.P, sizeof cipher.PArray))
        << keyBytes << "-byte key";
    EXPECT_EQ(0, std::memcmp(cipher.SBoxes, reference.S, sizeof cipher.SBoxes))
        << keyBytes << "-byte key";
  }
}

TEST_P(BlowfishKernel, StreamsAgreeWithOpenSslCbc) {
  std::mt19937 random(9);
  ExpectStreamsAgreeWithOpenSslCbc(random);
}

INSTANTIATE_TEST_SUITE_P(Available, BlowfishKernel,
                         testing::ValuesIn(qmk_crypto::BlowfishKernels().Available()),
                         [](const auto& info) { return std::string(info.param->name); });

}  // namespace
