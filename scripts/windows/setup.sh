# SPDX-FileCopyrightText: 2026 Video Ticker developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by `./check windows`: installs the cross toolchain and wine, builds
# the Windows libraries once into the cache, then cross-builds the programs
# and their tests into build-windows/.
set -euo pipefail

root_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
win_build_dir="$root_dir/build-windows"
source "$root_dir/scripts/windows/deps.sh"
# apt_get (waiting for another apt's lock) and install_missing.
source "$root_dir/scripts/setup.sh" functions

win_packages=(
  cmake ninja-build pkg-config python3 dpkg-dev xz-utils make tcl
  qt6-base-dev qt6-base-dev-tools
  g++-mingw-w64-x86-64-posix wine wine64
  xvfb openbox xdotool wmctrl x11-utils imagemagick fonts-liberation
)

ensure_win_packages() {
  install_missing "${win_packages[@]}"
}

build_windows() {
  local werror=OFF
  [ "${CI:-}" = true ] && werror=ON
  local qt inih gtest benchmark
  qt=$(qt_prefix)
  inih=$(inih_prefix)
  gtest=$(gtest_prefix)
  benchmark=$(benchmark_prefix)
  PKG_CONFIG_LIBDIR="$inih/lib/pkgconfig" PKG_CONFIG_PATH='' \
    cmake -S "$root_dir" -B "$win_build_dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain_file" \
      -DCMAKE_PREFIX_PATH="$qt;$gtest;$benchmark" -DCMAKE_FIND_ROOT_PATH="$qt;$gtest;$benchmark;$inih" \
      -DQT_HOST_PATH=/usr \
      -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
      -DCMAKE_CROSSCOMPILING_EMULATOR="$win_dir/wine_run" \
      -DTICKER_QT_DEBIAN_TARBALL="$(ls "$cache_dir"/src/qt6-base_*.debian.tar.xz | tail -1)" \
      -DTICKER_WERROR="$werror" >/dev/null
  cmake --build "$win_build_dir" --parallel
  (cd "$win_build_dir" && cpack -G ZIP >/dev/null)
  log "package: $(ls "$win_build_dir"/video-ticker-*-win64.zip)"
}

ensure_win_packages
build_deps
build_windows
