#include "crypto/SecureRandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "tests/support/ScriptedRandom.h"

namespace {

constexpr std::uint64_t k2To32 = std::uint64_t{1} << 32;

TEST(SecureRandom, TheRejectionLimitIsTheLargestMultipleOfTheBoundUpTo2To32) {
  struct TCase {
    std::uint32_t bound;
    std::uint64_t limit;  // worked out by hand: 2^32 - (2^32 mod bound)
  };
  const TCase cases[] = {
      {1, k2To32},
      {2, k2To32},
      {3, 4294967295u},
      {10, 4294967290u},
      {94, 4294967254u},
      {255, 4294967295u},
      {256, k2To32},
      {2147483649u, 2147483649u},
      {4294967295u, 4294967295u},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(RejectionLimit(c.bound), c.limit) << "bound " << c.bound;
  }
  EXPECT_THROW(RejectionLimit(0), std::invalid_argument);
}

// Each script starts with the words that must be drawn again and ends with the one kept.
TEST(SecureRandom, UniformBelowDrawsAgainExactlyTheWordsAtOrAboveTheLimit) {
  struct TCase {
    std::uint32_t bound;
    std::vector<std::uint32_t> words;
    std::uint32_t value;
  };
  const TCase cases[] = {
      {1, {0xffffffffu}, 0},
      {3, {0xffffffffu, 0xfffffffeu}, 0xfffffffeu % 3},
      {3, {0}, 0},
      {94, {4294967254u, 0xffffffffu, 4294967253u}, 4294967253u % 94},
      {255, {0xffffffffu, 0xffffffffu, 254}, 254},
      {256, {0xffffffffu}, 255},
      {4294967295u, {0xffffffffu, 0xfffffffeu}, 0xfffffffeu},
      {2147483649u, {2147483649u, 0xffffffffu, 2147483648u}, 2147483648u},
  };
  for (const TCase& c : cases) {
    TScriptedWords source(c.words);
    EXPECT_EQ(UniformBelow(source, c.bound), c.value) << "bound " << c.bound;
    EXPECT_TRUE(source.Exhausted()) << "bound " << c.bound << ": a word left undrawn";
  }
  TScriptedWords source({});
  EXPECT_THROW(UniformBelow(source, 0), std::invalid_argument);
}

// One fill for all, then each word drawn again in its turn.
TEST(SecureRandom, UniformBelowFillsManyAtOnceAndDrawsAgainEachRejectedWord) {
  TScriptedWords source({0xfffffffeu, 0xffffffffu, 5, 0xffffffffu, 0xffffffffu, 7, 0xffffffffu, 1});
  std::vector<std::uint32_t> out(4, 99);
  UniformBelow(source, 3, out);
  EXPECT_EQ(out, (std::vector<std::uint32_t>{0xfffffffeu % 3, 7 % 3, 5 % 3, 1}));
  EXPECT_TRUE(source.Exhausted());
}

TEST(SecureRandom, AWordIsItsFourBytesLowestFirst) {
  TScriptedWords source({0x04030201u});
  EXPECT_EQ(source.NextWord(), 0x04030201u);
}

// A kernel that misbehaves as a script says: each call takes the next step.
struct TKernelStep {
  ssize_t result;  // bytes handed out (each 0x5a), or -1
  int error;       // errno with -1
};
std::vector<TKernelStep> gSteps;
std::size_t gCalls = 0;

ssize_t ScriptedGetRandom(void* buffer, std::size_t length, unsigned int flags) {
  EXPECT_EQ(flags, 0u) << "the blocking pool";
  const TKernelStep step = gSteps.at(gCalls++);
  if (step.result < 0) {
    errno = step.error;
    return -1;
  }
  const std::size_t given = std::min(length, static_cast<std::size_t>(step.result));
  std::memset(buffer, 0x5a, given);
  return static_cast<ssize_t>(given);
}

TEST(SecureRandom, TheKernelSourceGoesOnAfterASignalAndShortReads) {
  gSteps = {{-1, EINTR}, {3, 0}, {-1, EINTR}, {1, 0}, {100, 0}};
  gCalls = 0;
  TKernelRandom source(ScriptedGetRandom);
  std::vector<std::uint8_t> out(10, 0);
  source.Fill(out);
  EXPECT_EQ(gCalls, gSteps.size());
  EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](std::uint8_t b) { return b == 0x5a; }));
}

TEST(SecureRandom, TheKernelSourceFailsLoudlyAndLeavesNoPartOfItsBytes) {
  const std::vector<TKernelStep> failures[] = {
      {{2, 0}, {-1, EIO}},
      {{-1, ENOSYS}},
      {{2, 0}, {0, 0}},  // a kernel that gives nothing would otherwise be asked forever
  };
  for (const auto& steps : failures) {
    gSteps = steps;
    gCalls = 0;
    TKernelRandom source(ScriptedGetRandom);
    std::vector<std::uint8_t> out(8, 0);
    EXPECT_THROW(source.Fill(out), ERandomSourceError);
    EXPECT_EQ(gCalls, steps.size());
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](std::uint8_t b) { return b == 0; }))
        << "the bytes drawn before the failure are wiped";
  }
}

// Two 64-byte draws are equal with probability 2^-512: never, in practice.
TEST(SecureRandom, TheRealKernelFillsLargeAndSmallRequests) {
  std::vector<std::uint8_t> first(64), second(64);
  KernelRandom().Fill(first);
  KernelRandom().Fill(second);
  EXPECT_NE(first, second);
  std::vector<std::uint8_t> large(1 << 20, 0);
  KernelRandom().Fill(large);
  // A filled block of 64 bytes is all zero with probability 2^-512: a zero block was never
  // filled.
  for (std::size_t block = 0; block < large.size(); block += 64) {
    const auto begin = large.begin() + static_cast<std::ptrdiff_t>(block);
    ASSERT_FALSE(std::all_of(begin, begin + 64, [](std::uint8_t b) { return b == 0; }))
        << "block at " << block;
  }
}

}  // namespace
