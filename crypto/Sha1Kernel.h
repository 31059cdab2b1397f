#pragma once

#include <cstddef>
#include <cstdint>

#include "crypto/CpuFeatures.h"
#include "crypto/KernelChoice.h"

// SHA-1's compression function, built once per instruction set; Sha1.cpp runs it over all
// the whole blocks of a call at once.
namespace qmk_crypto {

struct TSha1Kernel {
  // Compresses `blocks` 64-byte blocks into `state` and wipes its message words.
  using CompressFunction = void (*)(uint32_t state[5], const uint8_t* block, std::size_t blocks);

  const char* name;
  TCpuFeature needs;
  CompressFunction compress;
};

// The SHA-1 kernels of this build and the one that runs.
TKernelChoice<TSha1Kernel>& Sha1Kernels();

}  // namespace qmk_crypto
