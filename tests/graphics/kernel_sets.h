// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs a test body once with every instruction set the kernels have a form
// for on this processor, so that each form is held to the same bytes.

#include <gtest/gtest.h>

#include "platform/pixel_kernels.h"

namespace polmea::test {

inline const char* KernelSetName(KernelSet set) {
  switch (set) {
    case KernelSet::Plain: return "plain";
    case KernelSet::Sse2: return "SSE2";
    case KernelSet::Avx2: return "AVX2";
    case KernelSet::Avx512: return "AVX-512";
  }
  return "?";
}

template <class Body>
void ForEachKernelSet(Body body) {
  const std::vector<KernelSet> sets = AvailableKernelSets();
  for (KernelSet set : sets) {
    SCOPED_TRACE(KernelSetName(set));
    UseKernelSet(set);
    body();
  }
  UseKernelSet(sets.back());
}

}  // namespace polmea::test
