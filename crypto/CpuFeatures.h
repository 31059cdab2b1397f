#pragma once

// The processor's optional instruction sets that the crypto kernels can use. Each is asked
// of the processor once; on other architectures, or compilers that cannot ask, the answer
// is no.
namespace qmk_crypto {

// BMI1: bextr, andn.
bool CpuHasBmi();
// BMI2: rorx, shlx, shrx.
bool CpuHasBmi2();

}  // namespace qmk_crypto
