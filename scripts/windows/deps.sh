# SPDX-FileCopyrightText: 2026 Video Ticker developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by scripts/windows/setup.sh: the Windows libraries the build links
# against, each cross-built once into the cache. A build's folder is named by
# its version and a hash of how it is built; the ".complete" stamp is written
# last, so a half-built folder is seen as such and built again.
set -euo pipefail

win_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
cache_dir="${XDG_CACHE_HOME:-$HOME/.cache}/video-ticker"
toolchain_file="$win_dir/mingw-w64.cmake"
triple=x86_64-w64-mingw32
jobs=$(nproc)

qt_version=6.4.2
gtest_version=1.12.1
benchmark_version=1.7.1
inih_version=r55
sqlite_version=3.40.1

# Only what the programs use: Core, Gui, Widgets, Network, Sql with its
# SQLite driver (for OpenKJ's database) and the Windows platform and style
# plugins. Debian's tarball lacks the Wintab headers, and the SQLite that Qt
# bundles: the driver is given the one built below.
qt_options=(
  -release -shared -opensource -confirm-license -xplatform win32-g++
  -nomake tests -nomake examples -no-opengl -no-dbus -no-icu
  -qt-zlib -qt-pcre -qt-libpng -qt-libjpeg -qt-harfbuzz -qt-freetype
  -no-feature-tabletevent -no-feature-xml -no-feature-printsupport
  -sql-sqlite -system-sqlite -no-sql-odbc -no-sql-psql -no-sql-mysql -no-sql-oci -no-sql-db2 -no-sql-ibase
  -no-feature-testlib -no-feature-concurrent -no-feature-vulkan
)

log() { echo "windows: $*" >&2; }

# hash_of WORDS...: a short key for a build recipe.
hash_of() { printf '%s\n' "$@" | sha256sum | cut -c1-12; }

# Debian's source packages, through apt with a source list of our own, so
# the system's lists are left as they are.
fetch_sources() {
  local apt_dir="$cache_dir/apt" src_dir="$cache_dir/src"
  local want=(qt6-base googletest benchmark sqlite3)
  local missing=() p
  # A package's stamp is written once all its files are in.
  for p in "${want[@]}"; do
    [ -f "$src_dir/$p.fetched" ] || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$src_dir"
  # The system's own Debian entries, turned into source entries.
  local f
  : >"$apt_dir/sources.list.d/debian-src.sources"
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -e "$f" ] || continue
    grep -q 'debian' "$f" || continue
    sed -E 's/^Types:.*/Types: deb-src/' "$f" >>"$apt_dir/sources.list.d/debian-src.sources"
    echo >>"$apt_dir/sources.list.d/debian-src.sources"
  done
  if [ ! -s "$apt_dir/sources.list.d/debian-src.sources" ] && [ -f /etc/apt/sources.list ]; then
    sed -nE 's/^deb (.*debian.*)/deb-src \1/p' /etc/apt/sources.list >"$apt_dir/sources.list.d/debian-src.list"
    rm -f "$apt_dir/sources.list.d/debian-src.sources"
  fi
  local apt=(apt-get -q -o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$apt_dir/sources.list.d"
             -o Dir::State::Lists="$apt_dir/lists" -o DPkg::Lock::Timeout=900 -o APT::Sandbox::User=root)
  log "fetching Debian sources: ${missing[*]}"
  "${apt[@]}" update >/dev/null
  (cd "$src_dir" && "${apt[@]}" source --download-only "${missing[@]}" >/dev/null)
  for p in "${missing[@]}"; do
    touch "$src_dir/$p.fetched"
  done
}

# unpack_source PACKAGE DIR: the source with Debian's patches applied.
unpack_source() {
  local dsc
  dsc=$(ls "$cache_dir/src/${1}"_*.dsc | tail -1)
  rm -rf "$2"
  dpkg-source --no-check -x "$dsc" "$2" >/dev/null
}

qt_prefix() { echo "$cache_dir/qt-$qt_version-$(hash_of "${qt_options[@]}" "$(cat "$toolchain_file")" "$(sqlite_prefix)")"; }

build_qt() {
  local prefix
  prefix=$(qt_prefix)
  [ -f "$prefix/.complete" ] && return 0
  log "building Qt $qt_version for Windows into $prefix (some minutes)"
  local work="$prefix.build"
  # Other versions or options, and a half-built one: all of them stale.
  rm -rf "$cache_dir"/qt-*
  mkdir -p "$work"
  unpack_source qt6-base "$work/src"
  mkdir -p "$work/build"
  (cd "$work/build" &&
    "$work/src/configure" -prefix "$prefix" "${qt_options[@]}" -qt-host-path /usr \
      -- -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain_file" \
         -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
         -DSQLite3_INCLUDE_DIR="$(sqlite_prefix)/include" -DSQLite3_LIBRARY="$(sqlite_prefix)/lib/libsqlite3.a" \
         >"$work/configure.log" 2>&1 ||
      { tail -40 "$work/configure.log" >&2; return 1; }
    cmake --build . --parallel "$jobs" >"$work/build.log" 2>&1 ||
      { grep -m5 -B2 -A10 'error' "$work/build.log" >&2; tail -20 "$work/build.log" >&2; return 1; }
    cmake --install . >"$work/install.log" 2>&1)
  rm -rf "$work"
  touch "$prefix/.complete"
}

# cmake_dep NAME VERSION SOURCE_PACKAGE CMAKE_OPTIONS...: a CMake project
# from Debian's source, cross-built and installed into the cache.
cmake_dep_prefix() {
  local name=$1 version=$2
  shift 3
  echo "$cache_dir/$name-$version-$(hash_of "$@" "$(cat "$toolchain_file")")"
}

cmake_dep() {
  local name=$1 version=$2 package=$3 prefix
  prefix=$(cmake_dep_prefix "$@")
  shift 3
  [ -f "$prefix/.complete" ] && return 0
  log "building $name $version for Windows into $prefix"
  local work="$prefix.build"
  rm -rf "$cache_dir/$name"-*
  mkdir -p "$work"
  unpack_source "$package" "$work/src"
  cmake -S "$work/src" -B "$work/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain_file" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" "$@" >"$work/build.log" 2>&1 &&
    cmake --build "$work/build" --parallel "$jobs" >>"$work/build.log" 2>&1 &&
    cmake --install "$work/build" >>"$work/build.log" 2>&1 ||
    { tail -30 "$work/build.log" >&2; return 1; }
  rm -rf "$work"
  touch "$prefix/.complete"
}

gtest_options=(-DBUILD_GMOCK=OFF -DBUILD_SHARED_LIBS=OFF -Dgtest_disable_pthreads=OFF)
benchmark_options=(-DGIT_VERSION=$benchmark_version -DBENCHMARK_ENABLE_TESTING=OFF -DBENCHMARK_ENABLE_GTEST_TESTS=OFF
                   -DBENCHMARK_ENABLE_WERROR=OFF -DBUILD_SHARED_LIBS=OFF)
gtest_prefix() { cmake_dep_prefix gtest "$gtest_version" googletest "${gtest_options[@]}"; }
benchmark_prefix() { cmake_dep_prefix benchmark "$benchmark_version" benchmark "${benchmark_options[@]}"; }

# inih is one C file; built as Debian builds it (the library's defaults), as
# the DLL the Windows build of its own Meson file would make.
inih_tarball() { echo "$root_dir/../shared/third_party/inih-$inih_version.tar.gz"; }
inih_prefix() { echo "$cache_dir/inih-$inih_version-$(hash_of "$(cat "$toolchain_file")" shared-v1)"; }

build_inih() {
  local prefix
  prefix=$(inih_prefix)
  [ -f "$prefix/.complete" ] && return 0
  local tarball
  tarball=$(inih_tarball)
  [ -f "$tarball" ] || { log "missing $tarball (the third-party sources beside this checkout)"; return 1; }
  log "building inih $inih_version for Windows into $prefix"
  local work="$prefix.build"
  rm -rf "$cache_dir"/inih-*
  mkdir -p "$work" "$prefix/bin" "$prefix/lib/pkgconfig" "$prefix/include"
  tar xzf "$tarball" -C "$work" --strip-components=1
  $triple-gcc-posix -O2 -DINI_SHARED_LIB -DINI_SHARED_LIB_BUILDING -shared -o "$prefix/bin/libinih-0.dll" \
    "$work/ini.c" -Wl,--out-implib,"$prefix/lib/libinih.dll.a"
  cp "$work/ini.h" "$prefix/include/"
  cat >"$prefix/lib/pkgconfig/inih.pc" <<PC
prefix=$prefix
includedir=\${prefix}/include
libdir=\${prefix}/lib

Name: inih
Description: simple .INI file parser
Version: ${inih_version#r}
Libs: -L\${libdir} -linih
Cflags: -I\${includedir} -DINI_SHARED_LIB
PC
  rm -rf "$work"
  touch "$prefix/.complete"
}

# SQLite from Debian's source: its one C file made by its own tool (tclsh,
# natively), compiled for Windows into a static library that Qt's SQLite
# driver holds, so that no further DLL ships.
sqlite_options=(-O2 -DSQLITE_THREADSAFE=1 -DSQLITE_OMIT_LOAD_EXTENSION)
sqlite_prefix() { echo "$cache_dir/sqlite-$sqlite_version-$(hash_of "${sqlite_options[@]}" "$(cat "$toolchain_file")")"; }

build_sqlite() {
  local prefix
  prefix=$(sqlite_prefix)
  [ -f "$prefix/.complete" ] && return 0
  log "building SQLite $sqlite_version for Windows into $prefix"
  local work="$prefix.build"
  rm -rf "$cache_dir"/sqlite-*
  mkdir -p "$work/native" "$prefix/lib" "$prefix/include"
  unpack_source sqlite3 "$work/src"
  (cd "$work/native" && "$work/src/configure" --disable-tcl >"$work/build.log" 2>&1 &&
    make sqlite3.c >>"$work/build.log" 2>&1 &&
    $triple-gcc-posix "${sqlite_options[@]}" -c sqlite3.c -o sqlite3.o >>"$work/build.log" 2>&1 &&
    $triple-ar rcs "$prefix/lib/libsqlite3.a" sqlite3.o) ||
    { tail -30 "$work/build.log" >&2; return 1; }
  cp "$work/native/sqlite3.h" "$prefix/include/"
  rm -rf "$work"
  touch "$prefix/.complete"
}

build_deps() {
  fetch_sources
  build_inih
  build_sqlite
  cmake_dep gtest "$gtest_version" googletest "${gtest_options[@]}"
  cmake_dep benchmark "$benchmark_version" benchmark "${benchmark_options[@]}"
  build_qt
}
