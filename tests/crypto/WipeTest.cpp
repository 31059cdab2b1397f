#include "crypto/Wipe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

bool AllZero(const char* data, std::size_t count) {
  return std::all_of(data, data + count, [](char c) { return c == 0; });
}

TEST(Wipe, WipeStringZeroesTheWholeBufferAndEmptiesIt) {
  for (std::size_t length : {0u, 5u, 15u, 16u, 200u}) {
    std::string text(300, 'x');
    text.resize(length);  // the bytes past the new size keep their 'x' in the buffer
    const char* buffer = text.data();
    const std::size_t capacity = text.capacity();
    WipeString(text);
    EXPECT_TRUE(text.empty()) << length;
    EXPECT_EQ(text.data(), buffer) << length;
    EXPECT_EQ(text.capacity(), capacity) << length;
    EXPECT_TRUE(AllZero(buffer, capacity)) << length;
  }
}

// Hands out memory like std::allocator and counts the buffers given back with a byte set.
template <class T>
struct TCheckingUpstream {
  using value_type = T;
  std::shared_ptr<int> unwipedBuffers = std::make_shared<int>(0);

  TCheckingUpstream() = default;
  template <class U>
  explicit(false) TCheckingUpstream(const TCheckingUpstream<U>& other)
      : unwipedBuffers(other.unwipedBuffers) {}

  T* allocate(std::size_t count) { return std::allocator<T>().allocate(count); }
  void deallocate(T* buffer, std::size_t count) {
    if (!AllZero(reinterpret_cast<const char*>(buffer), count * sizeof(T))) ++*unwipedBuffers;
    std::allocator<T>().deallocate(buffer, count);
  }
  template <class U>
  bool operator==(const TCheckingUpstream<U>& other) const {
    return unwipedBuffers == other.unwipedBuffers;
  }
};

// Fills a vector a byte at a time, so its contents move to a larger buffer again and again,
// then lets it go.
template <class Allocator>
void GrowAndRelease(const Allocator& allocator) {
  std::vector<uint8_t, Allocator> bytes(allocator);
  for (int i = 0; i < 100; ++i) bytes.push_back(0xA5);
}

TEST(Wipe, WipingAllocatorZeroesEveryBufferItGivesBack) {
  const TCheckingUpstream<uint8_t> upstream;
  GrowAndRelease(TWipingAllocator<uint8_t, TCheckingUpstream<uint8_t>>(upstream));
  EXPECT_EQ(*upstream.unwipedBuffers, 0);
  GrowAndRelease(upstream);  // the check sees what an ordinary vector leaves behind
  EXPECT_GT(*upstream.unwipedBuffers, 1);
}

TEST(Wipe, SecureBytesIsAVectorOfBytes) {
  TSecureBytes bytes(3, 7);
  bytes.insert(bytes.end(), {8, 9});
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.end()),
            (std::vector<uint8_t>{7, 7, 7, 8, 9}));
}

}  // namespace
