#include "crypto/BigEndian.h"

#include <gtest/gtest.h>

#include "tests/crypto/CryptoTestSupport.h"

namespace {

TEST(BigEndian, MostSignificantByteComesFirst) {
  const Bytes bytes = FromHex("0123456789ABCDEF");
  EXPECT_EQ(LoadBigEndian32(bytes.data()), 0x01234567u);
  EXPECT_EQ(LoadBigEndian32(bytes.data() + 4), 0x89ABCDEFu);
  EXPECT_EQ(LoadBigEndian64(bytes.data()), 0x0123456789ABCDEFu);

  uint8_t out[9] = {};
  StoreBigEndian32(0x89ABCDEF, out + 1);  // any alignment
  EXPECT_EQ(ToHex(out, 9), "0089ABCDEF00000000");
  StoreBigEndian64(0xFEDCBA9876543210, out + 1);
  EXPECT_EQ(ToHex(out, 9), "00FEDCBA9876543210");
}

}  // namespace
