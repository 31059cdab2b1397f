#include "crypto/BlowfishKernel.h"

#include <vector>

#include "crypto/BlowfishRounds.h"

namespace qmk_crypto {

// Defined in Blowfish_bmi.cpp, which the build compiles for x86-64 only.
extern const TBlowfishKernel kBlowfishBmiKernel;

namespace {

using blowfish_rounds::PortableIndex;

const TBlowfishKernel kPortableKernel = {
    "portable",
    TCpuFeature::None,
    blowfish_rounds::ExpandKey<PortableIndex>,
    blowfish_rounds::EncryptCbc<PortableIndex>,
    blowfish_rounds::DecryptCbc<PortableIndex>,
};

// The kernels of this build, from the portable one to the fastest.
std::vector<const TBlowfishKernel*> BuiltKernels() {
#if defined(QMK_CRYPTO_X86_KERNELS)
  return {&kPortableKernel, &kBlowfishBmiKernel};
#else
  return {&kPortableKernel};
#endif
}

}  // namespace

TKernelChoice<TBlowfishKernel>& BlowfishKernels() {
  static TKernelChoice<TBlowfishKernel> kernels(BuiltKernels());
  return kernels;
}

}  // namespace qmk_crypto
