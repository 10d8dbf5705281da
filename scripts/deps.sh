#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only those missing.
set -euo pipefail
PACKAGES=(
  g++ cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-multimedia-dev libsqlite3-dev zlib1g-dev libpcre2-dev libssl-dev
  libzip-dev libqpdf-dev libmuparser-dev
  libgtest-dev libbenchmark-dev
  python3-html5lib
  clang libclang-rt-14-dev
  libxcb1-dev x11proto-dev
  xvfb xauth libxcb-xtest0-dev
  unrtf
  desktop-file-utils
)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq "${missing[@]}"
fi
