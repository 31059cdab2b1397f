// Blowfish's kernel for x86-64 processors with BMI1; the build compiles this file with -mbmi
// and only for x86-64, and the kernel choice runs it only where the processor has BMI1.
#include <immintrin.h>

#include "crypto/BlowfishKernel.h"
#include "crypto/BlowfishRounds.h"

namespace qmk_crypto {

namespace {

// Bits 16-23 in one instruction, which shortens F's longest path by one step. A type local
// to this file, so every loop instantiated with it stays in this file too.
struct BextrIndex {
  static QMK_ALWAYS_INLINE uint32_t Bits16To23(uint32_t x) { return _bextr_u32(x, 16, 8); }
};

}  // namespace

extern const TBlowfishKernel kBlowfishBmiKernel;
const TBlowfishKernel kBlowfishBmiKernel = {
    "bmi",
    TCpuFeature::Bmi,
    blowfish_rounds::ExpandKey<BextrIndex>,
    blowfish_rounds::EncryptCbc<BextrIndex>,
    blowfish_rounds::DecryptCbc<BextrIndex>,
};

}  // namespace qmk_crypto
