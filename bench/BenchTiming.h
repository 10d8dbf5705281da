#pragma once

#include <algorithm>
#include <chrono>

// Other work on a small machine makes single runs noisy: each phase runs
// kRepeats times and the fastest run counts.
namespace bench {

constexpr int kRepeats = 3;

template <typename F>
double Timed(F&& f) {
  const auto start = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

template <typename Setup, typename F>
double Fastest(Setup&& setup, F&& f, int repeats = kRepeats) {
  double best = 1e300;
  for (int i = 0; i < repeats; ++i) {
    setup();
    best = std::min(best, Timed(f));
  }
  return best;
}

}  // namespace bench
