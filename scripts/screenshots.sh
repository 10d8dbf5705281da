#!/usr/bin/env bash
# Pictures of the window and its dialogs: runs the window tests that take
# them on a real X server (Xvfb), after building them.
# Usage: scripts/screenshots.sh [BUILD_DIR] [OUT_DIR]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build}"
out="${2:-$build/shots}"
"$here/scripts/build.sh" "$build" >/dev/null
mkdir -p "$out"
QLX_SHOT_DIR="$out" QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x800x24" \
  "$build/tests/app/window/qlx_window_tests" --gtest_filter='TfMMaintainTest.*:TfMPasswordsTest.LockPanel*:TfMLooksTest.*:TfMNavigationTest.*'
ls "$out"
