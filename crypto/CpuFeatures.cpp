#include "crypto/CpuFeatures.h"

// GCC and Clang ask an x86 processor through cpuid, with the feature names they define.
#if (defined(__GNUC__) || defined(__clang__)) && (defined(__x86_64__) || defined(__i386__))
#define QMK_CPU_SUPPORTS(name) (__builtin_cpu_init(), __builtin_cpu_supports(name) != 0)
#else
#define QMK_CPU_SUPPORTS(name) false
#endif

namespace qmk_crypto {

bool CpuHas(TCpuFeature feature) {
  static const bool bmi = QMK_CPU_SUPPORTS("bmi");
  static const bool bmi2 = QMK_CPU_SUPPORTS("bmi2");
  switch (feature) {
    case TCpuFeature::None:
      return true;
    case TCpuFeature::Bmi:
      return bmi;
    case TCpuFeature::Bmi2:
      return bmi2;
  }
  return false;
}

}  // namespace qmk_crypto
