#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "crypto/BlowfishKernel.h"
#include "crypto/CpuFeatures.h"
#include "crypto/KernelChoice.h"
#include "crypto/Sha1Kernel.h"

namespace {

using qmk_crypto::CpuHas;
using qmk_crypto::TCpuFeature;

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
  EXPECT_TRUE(CpuHas(TCpuFeature::None));
  EXPECT_EQ(CpuHas(TCpuFeature::Bmi), flags.count("bmi1") == 1);
  EXPECT_EQ(CpuHas(TCpuFeature::Bmi2), flags.count("bmi2") == 1);
}

// An x86-64 build carries the BMI kernels and offers each where the processor runs it.
TEST(KernelChoice, OffersEveryKernelTheProcessorRuns) {
#if defined(__x86_64__)
  const bool x86 = true;
#else
  const bool x86 = false;
#endif
  EXPECT_EQ(KernelNames(qmk_crypto::BlowfishKernels().Available()),
            (x86 && CpuHas(TCpuFeature::Bmi) ? NameList{"portable", "bmi"} : NameList{"portable"}));
  EXPECT_EQ(
      KernelNames(qmk_crypto::Sha1Kernels().Available()),
      (x86 && CpuHas(TCpuFeature::Bmi2) ? NameList{"portable", "bmi2"} : NameList{"portable"}));
}

TEST(KernelChoice, RunsTheFastestUnlessForced) {
  EXPECT_EQ(&qmk_crypto::BlowfishKernels().Active(),
            qmk_crypto::BlowfishKernels().Available().back());
  EXPECT_EQ(&qmk_crypto::Sha1Kernels().Active(), qmk_crypto::Sha1Kernels().Available().back());
}

// Kernels of every instruction set, so that one the processor lacks is seen left out.
TEST(KernelChoice, LeavesOutWhatTheProcessorLacksAndRunsTheForcedOne) {
  struct TFakeKernel {
    const char* name;
    TCpuFeature needs;
  };
  const TFakeKernel portable{"portable", TCpuFeature::None};
  const TFakeKernel bmi{"bmi", TCpuFeature::Bmi};
  const TFakeKernel bmi2{"bmi2", TCpuFeature::Bmi2};
  qmk_crypto::TKernelChoice<TFakeKernel> choice({&portable, &bmi2, &bmi});

  NameList expected{"portable"};
  if (CpuHas(TCpuFeature::Bmi2)) expected.emplace_back("bmi2");
  if (CpuHas(TCpuFeature::Bmi)) expected.emplace_back("bmi");
  EXPECT_EQ(KernelNames(choice.Available()), expected);
  EXPECT_STREQ(choice.Active().name, expected.back().c_str());
  choice.ForceForTesting(&portable);
  EXPECT_EQ(&choice.Active(), &portable);
  choice.ForceForTesting(nullptr);
  EXPECT_STREQ(choice.Active().name, expected.back().c_str());
}

}  // namespace
