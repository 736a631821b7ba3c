#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Video Ticker developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows build's library cache, on a cache of its own and a library of
# one C file: a library is built once even by two builds at once, a Linux
# library in the cache is built again, a failed or wrong build is never
# marked done, other folders are left alone; inih is built from the release
# kept in the source, and only as released; a long step says how far it is.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
scratch=$(mktemp -d)
pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$scratch"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
# The cross compiler comes with ./check windows, not with ./check.
command -v x86_64-w64-mingw32-gcc-posix >/dev/null || { echo "no MinGW-w64 compiler: skipped"; exit 77; }
export XDG_CACHE_HOME="$scratch/cache"
root_dir=$source_dir
source "$source_dir/scripts/windows/deps.sh"
set +e  # each step says itself what went wrong
set -u

# wait_for WHAT COMMAND...: until COMMAND succeeds, 60 s at most.
wait_for() {
  local what=$1 i
  shift
  for ((i = 0; i < 600; i++)); do
    "$@" && return 0
    sleep 0.1
  done
  fail "waited a minute for $what"
}

# A library of one C file, for Windows or, with LINUX=1, for this machine.
# It counts its builds in $scratch/built, and with HOLD set waits for that file
# to appear before it ends.
one_file_library() {
  local w=$1 dest=$3
  echo build >>"$scratch/built"
  if [ -n "${HOLD:-}" ]; then
    touch "$scratch/holding"
    while [ ! -e "$HOLD" ]; do sleep 0.1; done
  fi
  echo 'int one(void) { return 1; }' >"$w/one.c"
  mkdir -p "$dest/lib"
  if [ -n "${LINUX:-}" ]; then
    gcc -c "$w/one.c" -o "$w/one.o" && ar rcs "$dest/lib/libone.a" "$w/one.o"
  else
    $triple-gcc-posix -c "$w/one.c" -o "$w/one.o" && $triple-ar rcs "$dest/lib/libone.a" "$w/one.o"
  fi
}
failing_library() { mkdir -p "$3/lib" && echo half >"$3/lib/libone.a" && return 1; }
builds() { [ -f "$scratch/built" ] && wc -l <"$scratch/built" || echo 0; }
is_windows() { ! not_windows "$1" >/dev/null; }

prefix="$cache_dir/one-1-abc"

# 1. Left by a Linux build, marked done: built again, for Windows.
rm -f "$scratch/built"
LINUX=1 cached_build one "$prefix" one_file_library 2>/dev/null && fail "a Linux library was marked done"
[ -e "$prefix" ] && fail "a Linux library was put in place"
mkdir -p "$prefix/lib"
LINUX=1 one_file_library "$scratch" "$prefix" "$prefix"
touch "$prefix/.complete"
said=$(cached_build one "$prefix" one_file_library 2>&1) || fail "building over a Linux library: $said"
grep -q "not a Windows build (lib/libone.a is elf64-x86-64" <<<"$said" || fail "the rebuild did not say why: $said"
is_windows "$prefix" || fail "the Linux library is still there"
[ -f "$prefix/.complete" ] || fail "the rebuilt library is not marked done"
rm -f "$scratch/built"
cached_build one "$prefix" one_file_library 2>/dev/null || fail "a second run refused the cached library"
[ "$(builds)" = 0 ] || fail "a cached Windows library was built again"

# 2. A build that fails leaves nothing in place, and says where its log is.
rm -rf "$prefix"
said=$(cached_build one "$prefix" failing_library 2>&1) && fail "a failed build succeeded"
[ -e "$prefix" ] && fail "a failed build left $prefix"
left=$(ls -d "$prefix".work.* 2>/dev/null)
[ -n "$left" ] && grep -qF "$left" <<<"$said" || fail "a failed build does not say where its logs are: $said"

# 3. Two builds at once: the second waits for the first and takes its result.
# Another version's folder, an old shared work folder and the work folder of
# a stopped build are there too.
mkdir -p "$cache_dir/one-0-old/lib" "$cache_dir/one-1-abc.build"
touch "$cache_dir/one-0-old/.complete"
rm -f "$scratch/built" "$scratch/holding" "$scratch/release"
(HOLD="$scratch/release" cached_build one "$prefix" one_file_library 2>"$scratch/first.log") &
pids+=($!)
first=$!
wait_for "the first build to start" test -e "$scratch/holding"
(cached_build one "$prefix" one_file_library 2>"$scratch/second.log") &
pids+=($!)
second=$!
wait_for "the second build to wait" grep -q "waiting for another build of one" "$scratch/second.log"
[ -e "$prefix" ] && fail "the library was in place before its build ended"
touch "$scratch/release"
wait "$first" || fail "the first build: $(cat "$scratch/first.log")"
wait "$second" || fail "the second build: $(cat "$scratch/second.log")"
[ "$(builds)" = 1 ] || fail "two builds at once built the library $(builds) times"
is_windows "$prefix" && [ -f "$prefix/.complete" ] || fail "the library is not in place after two builds"
[ -f "$cache_dir/one-0-old/.complete" ] || fail "another version's folder was removed"
[ -d "$cache_dir/one-1-abc.build" ] || fail "another build's shared work folder was removed"
ls -d "$prefix".work.* >/dev/null 2>&1 && fail "a stopped build's work folder was left"

# 4. A check by name (Qt's: its DLLs) looks at those, and needs them there.
mixed="$scratch/mixed"
mkdir -p "$mixed/bin" "$mixed/lib"
$triple-gcc-posix -shared -o "$mixed/bin/Qt6Core.dll" -x c - <<<'int one(void) { return 1; }'
LINUX=1 one_file_library "$scratch" "$mixed" "$mixed"
not_windows "$mixed" 'bin/Qt6*.dll' >/dev/null && fail "a Windows DLL was taken for something else"
said=$(not_windows "$mixed") || fail "a Linux library among Windows ones was not seen"
grep -q "lib/libone.a is elf64-x86-64" <<<"$said" || fail "not said which library is wrong: $said"
said=$(not_windows "$mixed" 'bin/Qt6Gui*.dll') || fail "a missing DLL counted as a Windows one"
grep -q "no library named" <<<"$said" || fail "not said that the DLL is missing: $said"

# 5. inih from the release in the source, checked file by file.
said=$(build_inih 2>&1) || fail "building inih: $said"
dll="$(inih_prefix)/bin/libinih-0.dll"
[ "$($triple-objdump -f "$dll" | sed -nE 's/.*file format //p')" = pei-x86-64 ] || fail "$dll is no Windows DLL"
grep -qx "prefix=$(inih_prefix)" "$(inih_prefix)/lib/pkgconfig/inih.pc" || fail "inih.pc names another place"
mkdir -p "$scratch/changed"
cp -r "$source_dir/third_party" "$scratch/changed/"
echo '/* changed */' >>"$scratch/changed/third_party/inih-$inih_version/ini.c"
rm -rf "$(inih_prefix)"
said=$(root_dir="$scratch/changed" build_inih 2>&1) && fail "a changed inih was built"
grep -q "not inih $inih_version as released" <<<"$said" || fail "a changed inih was refused without a word: $said"

# 6. A long step says that it runs, and where its log is.
progress_seconds=1
(run_logged "building the thing" "$scratch/long.log" bash -c "until [ -e '$scratch/long.done' ]; do sleep 0.1; done" \
   2>"$scratch/long.said") &
pids+=($!)
long=$!
wait_for "the long step to say so" grep -q "building the thing: still running .*(log: $scratch/long.log)" "$scratch/long.said"
touch "$scratch/long.done"
wait "$long" || fail "the long step failed"
echo "the Windows library cache: ok"
