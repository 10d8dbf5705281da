#!/usr/bin/env bash
# Builds the programs and starts Quillnest.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
bash "$here/scripts/deps.sh"
bash "$here/scripts/build.sh" "$here/build"
if [[ -x "$here/build/src/app/quillnest" ]]; then
  exec "$here/build/src/app/quillnest" "$@"
fi
# Until the main window exists, start the command-line tool over the store.
exec "$here/build/src/tools/qlxtool/qlxtool" "${@:-help}"
