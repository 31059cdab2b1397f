#pragma once

#include <atomic>
#include <vector>

#include "crypto/CpuFeatures.h"

namespace qmk_crypto {

// Which of an algorithm's kernels runs: the fastest that this build has and this processor
// runs, decided once, unless a test forced another. A kernel names the instruction set it
// needs in `needs`.
template <class Kernel>
class TKernelChoice {
 public:
  // `built`: the kernels of this build, from the portable one to the fastest.
  explicit TKernelChoice(const std::vector<const Kernel*>& built) {
    for (const Kernel* kernel : built) {
      if (CpuHas(kernel->needs)) available_.push_back(kernel);
    }
  }
  TKernelChoice(const TKernelChoice&) = delete;
  TKernelChoice& operator=(const TKernelChoice&) = delete;

  // The kernels this processor runs, from the portable one to the fastest.
  const std::vector<const Kernel*>& Available() const { return available_; }

  // The fastest available kernel, or the one a test forced.
  const Kernel& Active() const {
    if (const Kernel* forced = forced_.load(std::memory_order_relaxed)) return *forced;
    return *available_.back();
  }

  // For tests: makes Active return `kernel`; nullptr restores the usual choice.
  void ForceForTesting(const Kernel* kernel) { forced_.store(kernel, std::memory_order_relaxed); }

 private:
  std::vector<const Kernel*> available_;
  std::atomic<const Kernel*> forced_{nullptr};
};

}  // namespace qmk_crypto
