# SPDX-FileCopyrightText: 2026 Video Ticker developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced: the wine environment for the Windows build's programs and tests.
# A prefix of their own, no dialogs offering add-ons, quiet logs, and the
# DLLs found in the cache (the package ships its own beside the programs).
_wine_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root_dir=${root_dir:-$(cd "$_wine_dir/../.." && pwd)}
source "$_wine_dir/deps.sh"
# The 64-bit loader itself: the "wine" script looks for a 32-bit wine first.
wine64=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver64
export WINESERVER=$wineserver
export WINEPREFIX="${TICKER_WINEPREFIX:-$cache_dir/wineprefix-$("$wine64" --version | tr -c 'a-zA-Z0-9.\n' _)}"
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEDEBUG="${WINEDEBUG:--all}"
_wine_dlls=("$(qt_prefix)/bin" "$(inih_prefix)/bin"
            "$(dirname "$($triple-g++-posix -print-file-name=libstdc++-6.dll)")"
            "$(dirname "$($triple-g++-posix -print-file-name=libwinpthread-1.dll)")")
WINEPATH=""
for _d in "${_wine_dlls[@]}"; do WINEPATH+="Z:${_d//\//\\};"; done
export WINEPATH
# wine_run needs no more than this.
export TICKER_WINE64=$wine64 TICKER_WINE_READY=1
# wine_prefix: makes the prefix once; "prefix.done" is written last.
wine_prefix() {
  [ -f "$WINEPREFIX/prefix.done" ] && return 0
  rm -rf "$WINEPREFIX"
  mkdir -p "$WINEPREFIX"
  "$wine64" wineboot --init >/dev/null 2>&1
  "$wineserver" -w
  touch "$WINEPREFIX/prefix.done"
}

# wine_start: one server for a whole run, and wine's own services started
# now, with no test's output attached: a service started by a test's first
# program would hold that test's pipes open for as long as the server runs.
wine_start() {
  wine_prefix
  "$wineserver" -p 2>/dev/null || true  # already running is fine
  "$wine64" wineboot >/dev/null 2>&1 </dev/null
}

wine_stop() { "$wineserver" -k 2>/dev/null || true; }
