// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An allocator for large buffers that start as zeros: the memory comes from
// calloc, which for large blocks maps fresh pages that the system already
// gives as zeros, and value-initialising the elements writes nothing. A
// buffer of fifteen game pictures then costs no time until a page is first
// written, and pages never used cost no memory.

#include <cstddef>
#include <cstdlib>
#include <new>
#include <utility>
#include <vector>

namespace polmea {

template <typename T>
struct ZeroedAllocator {
  using value_type = T;
  ZeroedAllocator() = default;
  template <typename U>
  ZeroedAllocator(const ZeroedAllocator<U>&) noexcept {}

  T* allocate(std::size_t n) {
    if (void* p = std::calloc(n, sizeof(T))) return static_cast<T*>(p);
    throw std::bad_alloc();
  }
  void deallocate(T* p, std::size_t) noexcept { std::free(p); }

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
template <typename T>
using ZeroedVector = std::vector<T, ZeroedAllocator<T>>;

}  // namespace polmea
