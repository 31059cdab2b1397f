#pragma once

// The processor's optional instruction sets that the crypto kernels can use. Each is asked
// of the processor once; on other architectures, or compilers that cannot ask, the answer
// is no.
namespace qmk_crypto {

enum class TCpuFeature {
  None,  // what every processor runs: the portable kernels
  Bmi,   // BMI1: bextr, andn
  Bmi2,  // BMI2: rorx, shlx, shrx
};

bool CpuHas(TCpuFeature feature);

}  // namespace qmk_crypto
