# SPDX-FileCopyrightText: 2026 Video Ticker developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by scripts/windows/setup.sh: the Windows libraries the build links
# against, each cross-built once into the cache. A library's folder is named by
# its version and a hash of how it is built, so other versions and other
# checkouts' options have folders of their own, which are left alone. Each is
# built under a lock of its own in a private folder beside it, checked to hold
# Windows objects, stamped ".complete" and only then renamed into place: a
# folder by that name is whole, or it is built again.
set -euo pipefail

win_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root_dir=${root_dir:-$(cd "$win_dir/../.." && pwd)}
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

# A long step says how far it is at least this often.
progress_seconds=${TICKER_PROGRESS_SECONDS:-50}

# run_logged STEP LOG COMMAND...: COMMAND with its output in LOG, saying
# every little while that STEP still runs, where its log is and, for Ninja,
# how many of its jobs are done.
run_logged() {
  local step=$1 logfile=$2
  shift 2
  "$@" >"$logfile" 2>&1 &
  local pid=$! started=$SECONDS said=$SECONDS done
  while kill -0 "$pid" 2>/dev/null; do
    sleep 1
    if (( SECONDS - said >= progress_seconds )); then
      said=$SECONDS
      done=$(tail -n 20 "$logfile" | grep -oE '^\[[0-9]+/[0-9]+\]' | tail -1 || true)
      log "$step: still running after $(( (SECONDS - started) / 60 )) min ${done:+$done }(log: $logfile)"
    fi
  done
  wait "$pid"
}

# not_windows FOLDER [PATTERN...]: says which of FOLDER's libraries (those
# PATTERNS match, or every .a and .dll) is not built for 64-bit Windows, by
# its object format, or that it holds none; fails (true) then, succeeds
# silently when all of them are.
not_windows() {
  local folder=$1 f formats found=
  shift
  local files=()
  if [ $# -gt 0 ]; then
    local pattern
    for pattern in "$@"; do
      for f in "$folder"/$pattern; do
        [ -f "$f" ] && files+=("$f")
      done
    done
  else
    while IFS= read -r -d '' f; do files+=("$f"); done < <(find "$folder" \( -name '*.a' -o -name '*.dll' \) -print0)
  fi
  for f in "${files[@]}"; do
    found=1
    if ! formats=$($triple-objdump -f "$f" 2>/dev/null); then
      echo "${f#"$folder"/} is not an object file"
      return 0
    fi
    formats=$(sed -nE 's/.*file format (.*)$/\1/p' <<<"$formats" | sort -u | grep -vxE 'pei?-x86-64' | paste -sd, - || true)
    if [ -n "$formats" ]; then
      echo "${f#"$folder"/} is $formats"
      return 0
    fi
  done
  [ -n "$found" ] && return 1
  echo "it holds no library${1:+ named $*}"
}

# with_lock NAME LOCKFILE COMMAND...: COMMAND while holding LOCKFILE, after
# waiting for whoever else holds it (another build on this machine).
with_lock() {
  local name=$1 lockfile=$2 fd status=0
  shift 2
  mkdir -p "$(dirname "$lockfile")"
  exec {fd}>>"$lockfile"
  if ! flock -n "$fd"; then
    log "waiting for another build of $name (the lock $lockfile)"
    flock "$fd"
  fi
  "$@" || status=$?
  exec {fd}>&-
  return "$status"
}

# cached_build NAME PREFIX BUILDER [PATTERN...]: PREFIX made by BUILDER
# unless a Windows build is already there (its libraries that PATTERNS match,
# or all of them: see not_windows). BUILDER WORK PREFIX DEST builds in the
# private folder WORK, for PREFIX, and installs into DEST (PREFIX under
# WORK, as DESTDIR puts it).
cached_build() {
  with_lock "$1" "$2.lock" _cached_build "$@"
}

_cached_build() {
  local name=$1 prefix=$2 builder=$3 why
  shift 3
  local checked=("$@")
  if [ -f "$prefix/.complete" ]; then
    why=$(not_windows "$prefix" "${checked[@]}") || return 0
    log "the cached $name is not a Windows build ($why): building it again"
  fi
  # The lock is ours, so these are the work folders of builds that were
  # stopped; their logs are of no use now.
  rm -rf "$prefix".work.*
  local work
  work=$(mktemp -d "$prefix.work.XXXXXX")
  local dest="$work/stage$prefix"
  mkdir -p "$dest"
  if ! "$builder" "$work" "$prefix" "$dest"; then
    log "building $name failed; its logs are in $work"
    return 1
  fi
  if why=$(not_windows "$dest" "${checked[@]}"); then
    log "the $name just built is not a Windows build ($why); its logs are in $work"
    return 1
  fi
  touch "$dest/.complete"
  rm -rf "$prefix"
  mv -T "$dest" "$prefix"
  rm -rf "$work"
}

# Debian's source packages, through apt with a source list of our own, so
# the system's lists are left as they are.
fetch_sources() {
  with_lock "the Debian sources" "$cache_dir/src.lock" _fetch_sources
}

_fetch_sources() {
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

# Qt's own DLLs and plugins tell; its folder holds more than libraries.
build_qt() {
  cached_build "Qt $qt_version" "$(qt_prefix)" _build_qt 'bin/Qt6*.dll' 'plugins/*/*.dll'
}

_build_qt() {
  local work=$1 prefix=$2 dest=$3
  log "building Qt $qt_version for Windows into $prefix (some minutes; a line at least every minute)"
  run_logged "unpacking Qt's source" "$work/unpack.log" unpack_source qt6-base "$work/src" ||
    { tail -20 "$work/unpack.log" >&2; return 1; }
  mkdir -p "$work/build"
  (cd "$work/build" &&
    run_logged "configuring Qt" "$work/configure.log" \
      "$work/src/configure" -prefix "$prefix" "${qt_options[@]}" -qt-host-path /usr \
        -- -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain_file" \
           -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
           -DSQLite3_INCLUDE_DIR="$(sqlite_prefix)/include" -DSQLite3_LIBRARY="$(sqlite_prefix)/lib/libsqlite3.a" ||
      { tail -40 "$work/configure.log" >&2; return 1; }
    run_logged "building Qt" "$work/build.log" cmake --build . --parallel "$jobs" ||
      { grep -m5 -B2 -A10 'error' "$work/build.log" >&2; tail -20 "$work/build.log" >&2; return 1; }
    DESTDIR="$work/stage" run_logged "installing Qt" "$work/install.log" cmake --install .)
}

# cmake_dep NAME VERSION SOURCE_PACKAGE CMAKE_OPTIONS...: a CMake project
# from Debian's source, cross-built and installed into the cache.
cmake_dep_prefix() {
  local name=$1 version=$2
  shift 3
  echo "$cache_dir/$name-$version-$(hash_of "$@" "$(cat "$toolchain_file")")"
}

cmake_dep() {
  local name=$1 version=$2 prefix
  prefix=$(cmake_dep_prefix "$@")
  # Seen by the builder below.
  local cmake_dep_args=("$@")
  cached_build "$name $version" "$prefix" _build_cmake_dep
}

_build_cmake_dep() {
  local work=$1 prefix=$2 dest=$3
  local name=${cmake_dep_args[0]} version=${cmake_dep_args[1]} package=${cmake_dep_args[2]}
  local options=("${cmake_dep_args[@]:3}")
  log "building $name $version for Windows into $prefix"
  unpack_source "$package" "$work/src"
  cmake -S "$work/src" -B "$work/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain_file" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" "${options[@]}" >"$work/build.log" 2>&1 &&
    cmake --build "$work/build" --parallel "$jobs" >>"$work/build.log" 2>&1 &&
    DESTDIR="$work/stage" cmake --install "$work/build" >>"$work/build.log" 2>&1 ||
    { tail -30 "$work/build.log" >&2; return 1; }
}

gtest_options=(-DBUILD_GMOCK=OFF -DBUILD_SHARED_LIBS=OFF -Dgtest_disable_pthreads=OFF)
benchmark_options=(-DGIT_VERSION=$benchmark_version -DBENCHMARK_ENABLE_TESTING=OFF -DBENCHMARK_ENABLE_GTEST_TESTS=OFF
                   -DBENCHMARK_ENABLE_WERROR=OFF -DBUILD_SHARED_LIBS=OFF)
gtest_prefix() { cmake_dep_prefix gtest "$gtest_version" googletest "${gtest_options[@]}"; }
benchmark_prefix() { cmake_dep_prefix benchmark "$benchmark_version" benchmark "${benchmark_options[@]}"; }

# inih is one C file, kept in the source as released (third_party/); built
# as Debian builds it (the library's defaults), as the DLL the Windows build
# of its own Meson file would make.
inih_source() { echo "$root_dir/third_party/inih-$inih_version"; }
inih_prefix() { echo "$cache_dir/inih-$inih_version-$(hash_of "$(cat "$toolchain_file")" shared-v1)"; }

build_inih() {
  cached_build "inih $inih_version" "$(inih_prefix)" _build_inih
}

_build_inih() {
  local work=$1 prefix=$2 dest=$3 source
  source=$(inih_source)
  # The release as it came, file by file.
  (cd "$source" && sha256sum --quiet --strict -c "../inih-$inih_version.sha256" >&2) ||
    { log "$source is not inih $inih_version as released (third_party/inih-$inih_version.sha256)"; return 1; }
  log "building inih $inih_version for Windows into $prefix"
  mkdir -p "$dest/bin" "$dest/lib/pkgconfig" "$dest/include"
  $triple-gcc-posix -O2 -DINI_SHARED_LIB -DINI_SHARED_LIB_BUILDING -shared -o "$dest/bin/libinih-0.dll" \
    "$source/ini.c" -Wl,--out-implib,"$dest/lib/libinih.dll.a" >"$work/build.log" 2>&1 &&
    cp "$source/ini.h" "$dest/include/" || { cat "$work/build.log" >&2; return 1; }
  cat >"$dest/lib/pkgconfig/inih.pc" <<PC
prefix=$prefix
includedir=\${prefix}/include
libdir=\${prefix}/lib

Name: inih
Description: simple .INI file parser
Version: ${inih_version#r}
Libs: -L\${libdir} -linih
Cflags: -I\${includedir} -DINI_SHARED_LIB
PC
}

# SQLite from Debian's source: its one C file made by its own tool (tclsh,
# natively), compiled for Windows into a static library that Qt's SQLite
# driver holds, so that no further DLL ships.
# Qt's driver asks each column for its table (column metadata).
sqlite_options=(-O2 -DSQLITE_THREADSAFE=1 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_ENABLE_COLUMN_METADATA)
sqlite_prefix() { echo "$cache_dir/sqlite-$sqlite_version-$(hash_of "${sqlite_options[@]}" "$(cat "$toolchain_file")")"; }

build_sqlite() {
  cached_build "SQLite $sqlite_version" "$(sqlite_prefix)" _build_sqlite
}

_build_sqlite() {
  local work=$1 prefix=$2 dest=$3
  log "building SQLite $sqlite_version for Windows into $prefix"
  mkdir -p "$work/native" "$dest/lib" "$dest/include"
  unpack_source sqlite3 "$work/src"
  (cd "$work/native" && "$work/src/configure" --disable-tcl >"$work/build.log" 2>&1 &&
    make sqlite3.c >>"$work/build.log" 2>&1 &&
    $triple-gcc-posix "${sqlite_options[@]}" -c sqlite3.c -o sqlite3.o >>"$work/build.log" 2>&1 &&
    $triple-ar rcs "$dest/lib/libsqlite3.a" sqlite3.o) ||
    { tail -30 "$work/build.log" >&2; return 1; }
  cp "$work/native/sqlite3.h" "$dest/include/"
}

build_deps() {
  fetch_sources
  build_inih
  build_sqlite
  cmake_dep gtest "$gtest_version" googletest "${gtest_options[@]}"
  cmake_dep benchmark "$benchmark_version" benchmark "${benchmark_options[@]}"
  build_qt
}
