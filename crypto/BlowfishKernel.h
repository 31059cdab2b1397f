#pragma once

#include <cstdint>

#include "crypto/CpuFeatures.h"
#include "crypto/KernelChoice.h"

// The loops that carry Blowfish's speed, built once per instruction set. The component asks
// for the kernel once per key setup or stream, never per block, so each loop runs with its
// rounds inlined.
namespace qmk_crypto {

struct TBlowfishKernel {
  using SBoxTable = uint32_t[4][256];
  // Replaces P and the S-boxes by the key expansion, once the key is xored into P.
  using ExpandKeyFunction = void (*)(uint32_t* p, SBoxTable& s);
  // Chains whole blocks; `chainLeft`/`chainRight` carry the chain value in and out.
  using CbcFunction = void (*)(const uint32_t* p, const SBoxTable& s, const uint8_t* src,
                               uint8_t* dst, int32_t blocks, uint32_t& chainLeft,
                               uint32_t& chainRight);

  const char* name;
  TCpuFeature needs;
  ExpandKeyFunction expandKey;
  CbcFunction encryptCbc;
  CbcFunction decryptCbc;
};

// The Blowfish kernels of this build and the one that runs.
TKernelChoice<TBlowfishKernel>& BlowfishKernels();

}  // namespace qmk_crypto
