#pragma once

// The SSE2 scan for separators; storage/SeparatorScan.h chooses it.

#include <emmintrin.h>

#include <cstddef>
#include <string_view>

namespace qmk_storage {

// Calls found(at) for each position of separator in text, which holds at least 16 bytes.
template <typename Found>
inline void ForEachSeparatorSse2(std::string_view text, char separator, Found&& found) {
  const __m128i wanted = _mm_set1_epi8(separator);
  const auto scan = [&](std::size_t at, unsigned skip) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
    auto mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, wanted)));
    for (mask &= ~0u << skip; mask != 0; mask &= mask - 1) {
      found(at + static_cast<std::size_t>(__builtin_ctz(mask)));
    }
  };
  std::size_t i = 0;
  for (; i + 16 <= text.size(); i += 16) scan(i, 0);
  // The last bytes are looked at in the 16 that end the text, minus those seen already.
  if (i < text.size()) scan(text.size() - 16, static_cast<unsigned>(i + 16 - text.size()));
}

}  // namespace qmk_storage
