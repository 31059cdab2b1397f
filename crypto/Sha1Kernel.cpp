#include "crypto/Sha1Kernel.h"

#include <atomic>

#include "crypto/CpuFeatures.h"
#include "crypto/Sha1Rounds.h"

namespace qmk_crypto {

// Defined in Sha1_bmi2.cpp, which the build compiles for x86-64 only.
extern const TSha1Kernel kSha1Bmi2Kernel;

namespace {

void CompressPortable(uint32_t state[5], const uint8_t* block, std::size_t blocks) {
  sha1_rounds::CompressBlocks(state, block, blocks);
}

const TSha1Kernel kPortableKernel = {"portable", CompressPortable};

std::atomic<const TSha1Kernel*> forcedKernel{nullptr};

}  // namespace

std::vector<const TSha1Kernel*> AvailableSha1Kernels() {
  std::vector<const TSha1Kernel*> kernels{&kPortableKernel};
#if defined(QMK_CRYPTO_X86_KERNELS)
  if (CpuHasBmi2()) kernels.push_back(&kSha1Bmi2Kernel);
#endif
  return kernels;
}

const TSha1Kernel& ActiveSha1Kernel() {
  if (const TSha1Kernel* forced = forcedKernel.load(std::memory_order_relaxed)) return *forced;
  static const TSha1Kernel* const fastest = AvailableSha1Kernels().back();
  return *fastest;
}

void ForceSha1KernelForTesting(const TSha1Kernel* kernel) {
  forcedKernel.store(kernel, std::memory_order_relaxed);
}

}  // namespace qmk_crypto
