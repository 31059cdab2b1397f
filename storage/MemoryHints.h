#pragma once

// Asks the processor to fetch memory that will be read soon, where the compiler can say so.

namespace qmk_storage {

inline void PrefetchForReading(const void* address) {
#if defined(__GNUC__) || defined(__clang__)
  __builtin_prefetch(address);
#else
  static_cast<void>(address);
#endif
}

}  // namespace qmk_storage
