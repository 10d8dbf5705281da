#!/usr/bin/env bash
# Builds the programs and starts Quillnest.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
bash "$here/scripts/deps.sh"
bash "$here/scripts/build.sh" "$here/build"
exec "$here/build/src/app/quillnest" "$@"
