# SPDX-License-Identifier: GPL-3.0-or-later
# The pixel kernels' AVX2 and AVX-512 forms live in files of their own, each
# built for its instruction set as a whole: no vector value ever passes
# between code built for different sets, at any optimisation level. The
# program picks a form at run time by what the processor has.
function(polmea_kernel_flags src_dir)
  if(CMAKE_SYSTEM_PROCESSOR MATCHES "x86_64|AMD64|amd64")
    set_source_files_properties(${src_dir}/platform/pixel_kernels_avx2.cpp PROPERTIES COMPILE_OPTIONS "-mavx2;-mfma")
    set_source_files_properties(${src_dir}/platform/pixel_kernels_avx512.cpp
                                PROPERTIES COMPILE_OPTIONS "-mavx512f;-mavx512bw")
  endif()
endfunction()
