#pragma once
// The GL driver and SDL keep allocations of their own for the life of the process (and may
// unload the code that made them), which LeakSanitizer would report as the game's leaks. While
// a guard lives, what its thread allocates is not counted; without LeakSanitizer it does nothing.
//
//   engine::IgnoreDriverAllocations ignore;  // made before the window, so that it outlives it
//   auto window = engine::GlWindow::Open(options);
//
// PauseLeakChecks / ResumeLeakChecks are the same for a span that no scope holds (a test
// suite's window); every pause needs its resume, on the same thread.

#if defined(__SANITIZE_ADDRESS__) && __has_include(<sanitizer/lsan_interface.h>)
#include <sanitizer/lsan_interface.h>
#define ENGINE_DRIVER_LSAN 1
#endif

namespace engine {

inline void PauseLeakChecks() {
#ifdef ENGINE_DRIVER_LSAN
  __lsan_disable();
#endif
}

inline void ResumeLeakChecks() {
#ifdef ENGINE_DRIVER_LSAN
  __lsan_enable();
#endif
}

struct [[maybe_unused]] IgnoreDriverAllocations {
  IgnoreDriverAllocations() { PauseLeakChecks(); }
  ~IgnoreDriverAllocations() { ResumeLeakChecks(); }
  IgnoreDriverAllocations(const IgnoreDriverAllocations&) = delete;
  IgnoreDriverAllocations& operator=(const IgnoreDriverAllocations&) = delete;
};

}  // namespace engine
