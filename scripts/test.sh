#!/usr/bin/env bash
# Builds everything and runs every test: the full build, then the GUI-free
# libraries again under AddressSanitizer and UndefinedBehaviorSanitizer, the
# search tests under ThreadSanitizer and the fuzz targets.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
bash "$here/scripts/deps.sh"
export QT_QPA_PLATFORM=offscreen
jobs="$(nproc)"

bash "$here/scripts/build.sh" "$here/build"
ctest --test-dir "$here/build" --output-on-failure -j "$jobs"

bash "$here/scripts/build.sh" "$here/build-asan" -DQLX_CORE_ONLY=ON -DQLX_SANITIZE=ON \
  -DCMAKE_BUILD_TYPE=Debug -DQLX_BUILD_BENCH=OFF
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  LSAN_OPTIONS="suppressions=$here/tests/support/lsan.supp" \
  ctest --test-dir "$here/build-asan" --output-on-failure -j "$jobs"

# The search worker and its tests under ThreadSanitizer: only the search
# tests are built in this tree. Qt is not built with ThreadSanitizer, so the
# hand-overs inside it (queued calls, the end of a QThread) order memory
# through futexes and atomics it cannot see; memory that Qt itself allocates,
# frees or touches through intercepted calls is therefore not counted
# (ignore_noninstrumented_modules). Every access made by our code still is.
cmake -S "$here" -B "$here/build-tsan" -G Ninja -DQLX_CORE_ONLY=ON -DQLX_SANITIZE=thread \
  -DQLX_BUILD_BENCH=OFF >/dev/null
cmake --build "$here/build-tsan" -j "$jobs" --target qlx_search_tests
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 ignore_noninstrumented_modules=1" \
  "$here/build-tsan/tests/search/qlx_search_tests"

# The page, clipboard payload and RTF readers under libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer
# for a bounded time (see tests/editor/CMakeLists.txt). Only the fuzz targets are
# built in this tree.
CC=clang CXX=clang++ cmake -S "$here" -B "$here/build-fuzz" -G Ninja -DQLX_CORE_ONLY=ON \
  -DQLX_BUILD_FUZZ=ON -DQLX_BUILD_BENCH=OFF >/dev/null
cmake --build "$here/build-fuzz" -j "$jobs" --target fuzz_page_reader fuzz_page_seeds \
  fuzz_clipbrd_reader fuzz_clipbrd_seeds fuzz_rtf_reader fuzz_rtf_seeds
ctest --test-dir "$here/build-fuzz" --output-on-failure -R fuzz
