# SPDX-FileCopyrightText: 2026 Video Ticker developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by ./run with "run" and by ./check with "check": installs what is
# missing from Debian, configures, builds. ./run gets only what building and
# running the programs needs, ./check the tests' tools too.
set -euo pipefail

root_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir="$root_dir/build"
setup_for=${1:-check}

# Building and running, one group per line.
run_packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-qpa-plugins libgl-dev libqt6sql6-sqlite
  libinih-dev libxcb1-dev libxcb-present-dev
  fonts-liberation
)
# The tests and benchmarks, the desktops they run on, the package's checks
# and the icons' source, one group per line.
test_packages=(
  libgtest-dev libbenchmark-dev
  fonts-dejavu-core
  python3 xvfb openbox icewm metacity xdotool wmctrl x11-utils x11-xserver-utils imagemagick
  mutter xwayland qt6-wayland dbus
  desktop-file-utils dpkg-dev devscripts file lintian appstream man-db
  librsvg2-bin
)
# Tests only: the program through AT-SPI, as a screen reader sees it.
test_packages+=(python3-pyatspi at-spi2-core)
# Tests only: every file says its copyright and licence.
test_packages+=(reuse)

# How long to wait for another apt or dpkg to let go of its lock.
lock_wait=300
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)

# apt-get waits for dpkg's lock by itself, and says so, but gives up at once
# on the package lists' and the download folder's: those are tried again.
apt_get() {
  local deadline=$((SECONDS + lock_wait)) errors status said=false lists archives
  eval "$(apt-config shell lists Dir::State::lists/d archives Dir::Cache::archives/d)"
  errors=$(mktemp)
  while :; do
    status=0
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
      apt-get -o DPkg::Lock::Timeout=$((deadline - SECONDS)) "$@" 2>"$errors" || status=$?
    if [ "$status" -eq 0 ] || [ "$SECONDS" -ge "$deadline" ] \
       || ! grep -qF -e "${lists}lock" -e "${archives}lock" "$errors"; then
      cat "$errors" >&2
      rm -f "$errors"
      return "$status"
    fi
    $said || echo "Another apt or dpkg holds the package lock; waiting for it, at most $((lock_wait / 60)) minutes..."
    said=true
    sleep 2
  done
}

# The packages not installed, asked of the dpkg database that apt uses. A
# held package is installed too: naming it to apt would upgrade it.
missing_packages() {
  local p status admindir
  eval "$(apt-config shell status Dir::State::status/f)"
  admindir=$(dirname "$status")
  for p in "$@"; do
    case "$(dpkg-query --admindir="$admindir" -W -f='${db:Status-Status}' "$p" 2>/dev/null)" in
      installed|triggers-awaited|triggers-pending) ;;
      *) echo "$p" ;;
    esac
  done
}

# install_missing PACKAGE...: installs those of them that are missing.
install_missing() {
  local missing
  mapfile -t missing < <(missing_packages "$@")
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  apt_get update -q
  # Only what is missing. An installed package is upgraded only where a new
  # one needs its newer version (as perl's needs perl-base's), and that is said.
  local install=(install -y -q --no-install-recommends --no-upgrade "${missing[@]}") upgrades
  upgrades=$(apt_get -s "${install[@]}" 2>/dev/null | sed -nE 's/^Inst ([^ ]+) \[.*/\1/p' | tr '\n' ' ' || true)
  [ -z "$upgrades" ] || echo "Upgrading too, as the new packages need: ${upgrades% }"
  apt_get "${install[@]}"
}

ensure_packages() {
  local wanted=("${run_packages[@]}")
  [ "$setup_for" = run ] || wanted+=("${test_packages[@]}")
  install_missing "${wanted[@]}"
}

build() {
  local options=(-DTICKER_WERROR=OFF) targets=()
  [ "${CI:-}" = true ] && options=(-DTICKER_WERROR=ON)
  if [ "$setup_for" = check ]; then
    options+=(-DTICKER_BUILD_TESTS=ON -DTICKER_BUILD_BENCHMARKS=ON)
  else
    targets=(--target lentavo prestavo)
    # A first build only to run: the tests' libraries may not be there.
    [ -f "$build_dir/CMakeCache.txt" ] || options+=(-DTICKER_BUILD_TESTS=OFF -DTICKER_BUILD_BENCHMARKS=OFF)
  fi
  cmake -S "$root_dir" -B "$build_dir" -G Ninja "${options[@]}" >/dev/null
  cmake --build "$build_dir" --parallel "${targets[@]}"
}

case "$setup_for" in
  run|check)
    ensure_packages
    build
    ;;
  functions) ;;  # for the tests of this set-up
  *) echo "setup.sh: run, check or functions, not '$setup_for'" >&2; exit 2 ;;
esac
