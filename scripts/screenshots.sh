#!/usr/bin/env bash
# Pictures of the window and its dialogs: runs the window tests that take
# them on a real X server (Xvfb) with a window manager (openbox, installed
# when missing), after building them.
# Usage: scripts/screenshots.sh [BUILD_DIR] [OUT_DIR]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build}"
out="${2:-$build/shots}"
if ! command -v openbox >/dev/null; then
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq openbox >/dev/null
fi
"$here/scripts/build.sh" "$build" >/dev/null
mkdir -p "$out"
tests='TfMMaintainTest.*:TfMPasswordsTest.LockPanel*:TfMLooksTest.*:TfMNavigationTest.*'
tests+=':TfMFirstStartTest.StartPanel*:TPlaceDialogTest.*:TfMAttachmentsTest.*'
# The window manager runs for the tests' session only and ends with it.
QLX_SHOT_DIR="$out" QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
  openbox & wm=$!
  sleep 1
  status=0
  "$0" --gtest_filter="$1" || status=$?
  kill "$wm"
  exit "$status"' "$build/tests/app/window/qlx_window_tests" "$tests"
ls "$out"
