#pragma once
// The GL driver keeps allocations of its own for the life of the process, which LeakSanitizer
// would report as the test's: allocations made while this guard lives are not counted. Make it
// before the window, so that it outlives it.

#if defined(__SANITIZE_ADDRESS__) && __has_include(<sanitizer/lsan_interface.h>)
#include <sanitizer/lsan_interface.h>
#define PINBALL_TEST_LSAN 1
#endif

namespace testing_support {

struct [[maybe_unused]] IgnoreDriverAllocations {
#ifdef PINBALL_TEST_LSAN
  IgnoreDriverAllocations() { __lsan_disable(); }
  ~IgnoreDriverAllocations() { __lsan_enable(); }
#else
  IgnoreDriverAllocations() = default;
#endif
  IgnoreDriverAllocations(const IgnoreDriverAllocations&) = delete;
  IgnoreDriverAllocations& operator=(const IgnoreDriverAllocations&) = delete;
};

}  // namespace testing_support
