#pragma once

// The two things the crypto loops ask of the compiler beyond standard C++. Each has a plain
// fallback, so other compilers build the same code, only slower.

#if defined(__GNUC__) || defined(__clang__)
#define QMK_ALWAYS_INLINE inline __attribute__((always_inline))
#else
#define QMK_ALWAYS_INLINE inline
#endif

// Makes the compiler treat `value` as computed at this point, so it cannot regroup the
// operations around it (for example move a later xor in front of it). The value is unchanged.
template <class T>
QMK_ALWAYS_INLINE void ValueBarrier(T& value) {
#if defined(__GNUC__) || defined(__clang__)
  __asm__("" : "+r"(value));
#else
  static_cast<void>(value);
#endif
}
