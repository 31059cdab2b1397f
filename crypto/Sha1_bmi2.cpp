// SHA-1's kernel for x86-64 processors with BMI2, whose rotate (rorx) leaves its source
// intact and so saves a copy in every step. The build compiles this file with -mbmi2 and only
// for x86-64; the kernel choice runs it only where the processor has BMI2.
#include "crypto/Sha1Kernel.h"
#include "crypto/Sha1Rounds.h"

namespace qmk_crypto {

namespace {

void CompressBmi2(uint32_t state[5], const uint8_t* block, std::size_t blocks) {
  sha1_rounds::CompressBlocks(state, block, blocks);
}

}  // namespace

extern const TSha1Kernel kSha1Bmi2Kernel;
const TSha1Kernel kSha1Bmi2Kernel = {"bmi2", TCpuFeature::Bmi2, CompressBmi2};

}  // namespace qmk_crypto
