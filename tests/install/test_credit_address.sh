#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Video Ticker developers
# SPDX-License-Identifier: GPL-3.0-or-later
# An address given to the build with characters that C strings, manual pages
# (roff) and XML each take for their own reaches the credit banner, the
# manual pages and the AppStream metadata as the same text.
# Usage: test_credit_address.sh CXX
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
cxx=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# A leading dot would start a roff request; quotes, backslashes, hyphens,
# brackets, ampersands, apostrophes and semicolons each mean something in one
# of the three; and to CMake "off" is false, not text.
for address in '.ex-ample/?a="b"\c<d>&e'"'"'f;g' '-x\\y' 'off' 'https://example.org/video-ticker'; do
  rm -rf "$work/build"
  cmake -S "$source_dir" -B "$work/build" -G Ninja -DTICKER_BUILD_TESTS=OFF -DTICKER_BUILD_BENCHMARKS=OFF \
    "-DTICKER_CREDIT_URL=$address" -DTICKER_APPSTREAM_ID=org.videoticker.Test >/dev/null || fail "configuring with $address"

  # The banner's C string.
  printf '#include <cstdio>\n#include "ticker_build_config.h"\nint main() { std::fputs(TICKER_CREDIT_URL, stdout); }\n' \
    >"$work/url.cpp"
  "$cxx" -std=c++20 -Wall -Werror -I "$work/build" "$work/url.cpp" -o "$work/url" || fail "C string of $address"
  [ "$("$work/url")" = "$address" ] || fail "the banner's address is $("$work/url"), not $address"

  # The manual pages: shown without a warning, the address as given.
  for page in lentavo prestavo video-ticker; do
    file="$work/build/man/$page.1"
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=200 man --warnings -l "$file" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "$page.1 with $address: $warnings"
    shown=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$file" 2>/dev/null)
    grep -qF "⟨$address⟩" <<<"$shown" || fail "$page.1 does not show ⟨$address⟩: $(grep -A2 'REPORTING BUGS' <<<"$shown")"
  done

  # AppStream: well-formed, the homepage as given.
  homepage=$(python3 -c 'import sys, xml.etree.ElementTree as t
print(t.parse(sys.argv[1]).getroot().find("url[@type=\"homepage\"]").text, end="")' \
               "$work/build/org.videoticker.Test.metainfo.xml") || fail "AppStream with $address"
  [ "$homepage" = "$address" ] || fail "AppStream's homepage is $homepage, not $address"
done

# An address is one line.
! cmake -S "$source_dir" -B "$work/newline" -G Ninja -DTICKER_BUILD_TESTS=OFF -DTICKER_BUILD_BENCHMARKS=OFF \
    "-DTICKER_CREDIT_URL=a"$'\n'".TH x" >/dev/null 2>&1 || fail "an address of two lines was taken"
echo "credit address: ok"
