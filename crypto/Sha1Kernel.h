#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// SHA-1's compression function, built once per instruction set; Sha1.cpp runs it over all
// the whole blocks of a call at once.
namespace qmk_crypto {

struct TSha1Kernel {
  // Compresses `blocks` 64-byte blocks into `state` and wipes its message words.
  using CompressFunction = void (*)(uint32_t state[5], const uint8_t* block, std::size_t blocks);

  const char* name;
  CompressFunction compress;
};

// The kernels this build has and this processor runs, from the portable one to the fastest.
std::vector<const TSha1Kernel*> AvailableSha1Kernels();

// The fastest available kernel, or the one a test forced.
const TSha1Kernel& ActiveSha1Kernel();

// For tests: makes ActiveSha1Kernel return `kernel`; nullptr restores the usual choice.
void ForceSha1KernelForTesting(const TSha1Kernel* kernel);

}  // namespace qmk_crypto
