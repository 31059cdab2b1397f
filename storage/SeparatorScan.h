#pragma once

// Finding every separator of a line: the one place that picks how. The portable scan
// looks at one byte at a time; where the processor has SSE2 (every x86-64), 16 bytes are
// compared at once.

#include <cstddef>
#include <string_view>

#if defined(__SSE2__)
#include "storage/SeparatorScanSse2.h"
#endif

namespace qmk_storage {

// Calls found(at) for each position `at` of `separator` in `text`, in order.
template <typename Found>
inline void ForEachSeparatorPortable(std::string_view text, char separator, Found&& found) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == separator) found(i);
  }
}

template <typename Found>
inline void ForEachSeparator(std::string_view text, char separator, Found&& found) {
#if defined(__SSE2__)
  if (text.size() >= 16) {
    ForEachSeparatorSse2(text, separator, found);
    return;
  }
#endif
  ForEachSeparatorPortable(text, separator, found);
}

}  // namespace qmk_storage
