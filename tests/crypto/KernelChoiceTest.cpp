#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "crypto/BlowfishKernel.h"
#include "crypto/CpuFeatures.h"
#include "crypto/Sha1Kernel.h"

namespace {

using qmk_crypto::CpuHasBmi;
using qmk_crypto::CpuHasBmi2;

// The instruction-set flags Linux reports for the first processor.
std::set<std::string> ProcCpuinfoFlags() {
  std::ifstream cpuinfo("/proc/cpuinfo");
  std::string line;
  while (std::getline(cpuinfo, line)) {
    if (line.rfind("flags", 0) != 0) continue;
    std::istringstream words(line.substr(line.find(':') + 1));
    std::set<std::string> flags;
    for (std::string flag; words >> flag;) flags.insert(flag);
    return flags;
  }
  return {};
}

using NameList = std::vector<std::string>;

template <class Kernel>
NameList KernelNames(const std::vector<const Kernel*>& kernels) {
  NameList names;
  for (const Kernel* kernel : kernels) names.emplace_back(kernel->name);
  return names;
}

TEST(CpuFeatures, AgreeWithProcCpuinfo) {
#if !defined(__x86_64__)
  GTEST_SKIP() << "BMI is an x86 extension";
#endif
  const std::set<std::string> flags = ProcCpuinfoFlags();
  ASSERT_FALSE(flags.empty()) << "no flags line in /proc/cpuinfo";
  EXPECT_EQ(CpuHasBmi(), flags.count("bmi1") == 1);
  EXPECT_EQ(CpuHasBmi2(), flags.count("bmi2") == 1);
}

// An x86-64 build carries the BMI kernels and offers each where the processor runs it.
TEST(KernelChoice, OffersEveryKernelTheProcessorRuns) {
#if defined(__x86_64__)
  const bool x86 = true;
#else
  const bool x86 = false;
#endif
  EXPECT_EQ(KernelNames(qmk_crypto::AvailableBlowfishKernels()),
            (x86 && CpuHasBmi() ? NameList{"portable", "bmi"} : NameList{"portable"}));
  EXPECT_EQ(KernelNames(qmk_crypto::AvailableSha1Kernels()),
            (x86 && CpuHasBmi2() ? NameList{"portable", "bmi2"} : NameList{"portable"}));
}

TEST(KernelChoice, RunsTheFastestUnlessForced) {
  EXPECT_EQ(&qmk_crypto::ActiveBlowfishKernel(), qmk_crypto::AvailableBlowfishKernels().back());
  EXPECT_EQ(&qmk_crypto::ActiveSha1Kernel(), qmk_crypto::AvailableSha1Kernels().back());
}

}  // namespace
