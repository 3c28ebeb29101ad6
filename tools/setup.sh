#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the benchmarks need.
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO=sudo

packages=(
  build-essential cmake ninja-build ccache pkg-config git
  g++-multilib qemu-user
  zlib1g-dev zlib1g-dev:i386
  libgtest-dev libgtest-dev:i386 libgmock-dev libgmock-dev:i386
  libbenchmark-dev
  clang-14
  libxml2-dev libxml2-dev:i386
  aglfn poppler-data fonts-urw-base35 icc-profiles-free
  libfontconfig-dev libfontconfig-dev:i386
  libfltk1.3-dev libfltk1.3-dev:i386 xvfb x11-apps
  qpdf poppler-utils hyperfine
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    $SUDO dpkg --add-architecture i386
  fi
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
