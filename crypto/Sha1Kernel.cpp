#include "crypto/Sha1Kernel.h"

#include <vector>

#include "crypto/Sha1Rounds.h"

namespace qmk_crypto {

// Defined in Sha1_bmi2.cpp, which the build compiles for x86-64 only.
extern const TSha1Kernel kSha1Bmi2Kernel;

namespace {

void CompressPortable(uint32_t state[5], const uint8_t* block, std::size_t blocks) {
  sha1_rounds::CompressBlocks(state, block, blocks);
}

const TSha1Kernel kPortableKernel = {"portable", TCpuFeature::None, CompressPortable};

// The kernels of this build, from the portable one to the fastest.
std::vector<const TSha1Kernel*> BuiltKernels() {
#if defined(QMK_CRYPTO_X86_KERNELS)
  return {&kPortableKernel, &kSha1Bmi2Kernel};
#else
  return {&kPortableKernel};
#endif
}

}  // namespace

TKernelChoice<TSha1Kernel>& Sha1Kernels() {
  static TKernelChoice<TSha1Kernel> kernels(BuiltKernels());
  return kernels;
}

}  // namespace qmk_crypto
