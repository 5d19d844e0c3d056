// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An allocator for large buffers that start as zeros: the memory comes from
// calloc, which for large blocks maps fresh pages that the system already
// gives as zeros, and value-initialising the elements writes nothing. A
// buffer of fifteen game pictures then costs no time until a page is first
// written, and pages never used cost no memory.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <utility>
#include <vector>

namespace polmea {

//
// `kAlign` (a power of two, at least a pointer's size), when given, starts the
// buffer on that boundary: calloc's block is taken larger, and the address it
// gave is kept just before the buffer, for the free.
template <typename T, std::size_t kAlign = 0>
struct ZeroedAllocator {
  using value_type = T;
  template <typename U>
  struct rebind {
    using other = ZeroedAllocator<U, kAlign>;
  };
  ZeroedAllocator() = default;
  template <typename U>
  ZeroedAllocator(const ZeroedAllocator<U, kAlign>&) noexcept {}

  T* allocate(std::size_t n) {
    if constexpr (kAlign == 0) {
      if (void* p = std::calloc(n, sizeof(T))) return static_cast<T*>(p);
    } else {
      static_assert((kAlign & (kAlign - 1)) == 0 && kAlign >= sizeof(void*));
      if (n > (SIZE_MAX - kAlign) / sizeof(T)) throw std::bad_alloc();
      if (void* p = std::calloc(n * sizeof(T) + kAlign, 1)) {
        const auto start = (reinterpret_cast<std::uintptr_t>(p) + kAlign) & ~std::uintptr_t{kAlign - 1};
        reinterpret_cast<void**>(start)[-1] = p;
        return reinterpret_cast<T*>(start);
      }
    }
    throw std::bad_alloc();
  }
  void deallocate(T* p, std::size_t) noexcept {
    if constexpr (kAlign == 0) std::free(p);
    else if (p) std::free(reinterpret_cast<void**>(p)[-1]);
  }

  // Value-initialisation leaves calloc's zeros as they are; anything else
  // is constructed as usual.
  template <typename U>
  void construct(U*) noexcept {}
  template <typename U, typename... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }

  friend bool operator==(const ZeroedAllocator&, const ZeroedAllocator&) { return true; }
};

// Trivial element types only: their "construction" may be skipped.
template <typename T, std::size_t kAlign = 0>
using ZeroedVector = std::vector<T, ZeroedAllocator<T, kAlign>>;

}  // namespace polmea
