// Code compiled for AVX2 beside code that is not. Where the compiler can
// target AVX2, CORVANE_CAN_TARGET_AVX2 is defined, CORVANE_AVX2 marks a
// function to be compiled for it, and avx2::HasAvx2 tells whether the
// processor has it: such a function is called only then.
#pragma once

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define CORVANE_CAN_TARGET_AVX2 1
#include <immintrin.h>

#define CORVANE_AVX2 __attribute__((target("avx2")))

namespace corvane::xml::avx2 {

// Whether the processor has AVX2, asked once.
inline bool HasAvx2() noexcept
{
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

} // namespace corvane::xml::avx2

#endif
