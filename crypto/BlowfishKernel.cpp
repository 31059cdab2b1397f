#include "crypto/BlowfishKernel.h"

#include <atomic>

#include "crypto/BlowfishRounds.h"
#include "crypto/CpuFeatures.h"

namespace qmk_crypto {

// Defined in Blowfish_bmi.cpp, which the build compiles for x86-64 only.
extern const TBlowfishKernel kBlowfishBmiKernel;

namespace {

using blowfish_rounds::PortableIndex;

const TBlowfishKernel kPortableKernel = {
    "portable",
    blowfish_rounds::ExpandKey<PortableIndex>,
    blowfish_rounds::EncryptCbc<PortableIndex>,
    blowfish_rounds::DecryptCbc<PortableIndex>,
};

std::atomic<const TBlowfishKernel*> forcedKernel{nullptr};

}  // namespace

std::vector<const TBlowfishKernel*> AvailableBlowfishKernels() {
  std::vector<const TBlowfishKernel*> kernels{&kPortableKernel};
#if defined(QMK_CRYPTO_X86_KERNELS)
  if (CpuHasBmi()) kernels.push_back(&kBlowfishBmiKernel);
#endif
  return kernels;
}

const TBlowfishKernel& ActiveBlowfishKernel() {
  if (const TBlowfishKernel* forced = forcedKernel.load(std::memory_order_relaxed)) return *forced;
  static const TBlowfishKernel* const fastest = AvailableBlowfishKernels().back();
  return *fastest;
}

void ForceBlowfishKernelForTesting(const TBlowfishKernel* kernel) {
  forcedKernel.store(kernel, std::memory_order_relaxed);
}

}  // namespace qmk_crypto
