# Sourced by ./run and ./check: installs what is missing, configures, builds.
set -euo pipefail

root_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir="$root_dir/build"

# Everything the build, the program and its tests need, from Debian.
packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-qpa-plugins libgl-dev
  libinih-dev libxcb1-dev libgtest-dev libbenchmark-dev
  fonts-liberation fonts-dejavu-core
  python3 xvfb openbox icewm metacity xdotool wmctrl x11-utils x11-xserver-utils imagemagick
  mutter xwayland qt6-wayland dbus
  desktop-file-utils dpkg-dev devscripts file lintian appstream man-db librsvg2-bin
)

ensure_packages() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

build() {
  local werror=OFF
  [ "${CI:-}" = true ] && werror=ON
  cmake -S "$root_dir" -B "$build_dir" -G Ninja -DTICKER_WERROR="$werror" >/dev/null
  cmake --build "$build_dir" --parallel
}

ensure_packages
build
