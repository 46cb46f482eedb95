#pragma once
// Whether a child's peak resident memory (wait4's rusage) measures the program itself. Under
// AddressSanitizer it does not: the sanitizer's allocator holds on to freed memory (its
// quarantine, and more), so that a run's peak grows with everything it ever allocated, such as
// every screenshot's buffers. LeakSanitizer checks for leaks in those builds instead.
namespace pluvaro::testing {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool peakMemoryIsTheProgram = false;
#else
inline constexpr bool peakMemoryIsTheProgram = true;
#endif

// How much more a long run may peak at than a short one: page and allocator granularity.
inline constexpr long peakGrowthKiB = 2048;

}  // namespace pluvaro::testing
