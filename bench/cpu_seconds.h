#pragma once
// The calling thread's CPU time in seconds, for benchmarks that time two sides by turns: a busy
// machine that takes the processor away from the benchmark for a while counts against neither.

#include <ctime>

namespace bench_support {

inline double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace bench_support
