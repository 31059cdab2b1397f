#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

// Fills memory that held key material or message data. The empty asm statement tells the
// compiler the bytes are read afterwards, so the fill survives dead-store elimination.
inline void WipeBytes(void* area, unsigned char value, std::size_t count) {
  std::memset(area, value, count);
  __asm__ __volatile__("" : : "r"(area) : "memory");
}

// Zeroes a text's whole buffer, including what lies beyond its size from earlier, longer
// contents, and leaves it empty; the buffer itself is kept.
inline void WipeString(std::string& text) {
  text.resize(text.capacity());  // within the capacity: no new buffer, the tail becomes ours
  WipeBytes(text.data(), 0, text.size());
  text.clear();
}

// An allocator that zeroes every block before giving it back, so a container that grows,
// shrinks or dies leaves no copy of its contents in freed memory. `Upstream` provides the
// memory.
template <class T, class Upstream = std::allocator<T>>
class TWipingAllocator : private Upstream {
 public:
  using value_type = T;
  template <class U>
  struct rebind {
    using other =
        TWipingAllocator<U, typename std::allocator_traits<Upstream>::template rebind_alloc<U>>;
  };

  TWipingAllocator() = default;
  explicit TWipingAllocator(const Upstream& upstream) : Upstream(upstream) {}
  template <class U, class UpstreamU>
  explicit(false) TWipingAllocator(const TWipingAllocator<U, UpstreamU>& other) noexcept
      : Upstream(other.upstream()) {}

  T* allocate(std::size_t count) { return Upstream::allocate(count); }
  void deallocate(T* block, std::size_t count) noexcept {
    WipeBytes(block, 0, count * sizeof(T));
    Upstream::deallocate(block, count);
  }

  const Upstream& upstream() const noexcept { return *this; }

  template <class U, class UpstreamU>
  bool operator==(const TWipingAllocator<U, UpstreamU>& other) const noexcept {
    return upstream() == other.upstream();
  }
};

// Bytes of key material or plain text: a vector whose every buffer is zeroed when it is
// replaced or freed. Shrinking keeps the buffer; its bytes are zeroed when it goes.
using TSecureBytes = std::vector<uint8_t, TWipingAllocator<uint8_t>>;
