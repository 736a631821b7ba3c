#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Video Ticker developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the project as a host would get it: ./run's build alone, then
# `cmake --install` into a temporary prefix, then the .deb (with dpkg -i on a
# CI machine run as root, unpacked into a temporary root elsewhere), and
# starts the installed program.
# Usage: test_install.sh BUILD_DIR VERSION (BUILD_DIR gives the credit address)
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
version=$2
credit_url=$(sed -n 's/^TICKER_CREDIT_URL:STRING=//p' "$1/CMakeCache.txt")
work=$(mktemp -d)
pid=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# 0. What ./run builds (the programs' targets only, no tests) is enough to
#    install and package, as a packager builds it: with an AppStream id.
appstream_id=io.github.tester.VideoTicker
source "$source_dir/scripts/setup.sh" functions
build_dir="$work/build"
setup_for=run
cmake -S "$source_dir" -B "$build_dir" -G Ninja -DTICKER_BUILD_TESTS=OFF -DTICKER_BUILD_BENCHMARKS=OFF \
  -DTICKER_APPSTREAM_ID=$appstream_id -DTICKER_CREDIT_URL="$credit_url" >/dev/null
build >/dev/null

# 1. The install tree.
cmake --install "$build_dir" --prefix "$work/prefix" >/dev/null || fail "cmake --install after ./run's build"
expected="bin/lentavo
bin/prestavo
bin/video-ticker
share/applications/lentavo.desktop
share/applications/prestavo.desktop
share/doc/video-ticker/changelog.gz
share/doc/video-ticker/copyright
share/icons/hicolor/128x128/apps/lentavo.png
share/icons/hicolor/128x128/apps/prestavo.png
share/icons/hicolor/16x16/apps/lentavo.png
share/icons/hicolor/16x16/apps/prestavo.png
share/icons/hicolor/22x22/apps/lentavo.png
share/icons/hicolor/22x22/apps/prestavo.png
share/icons/hicolor/24x24/apps/lentavo.png
share/icons/hicolor/24x24/apps/prestavo.png
share/icons/hicolor/256x256/apps/lentavo.png
share/icons/hicolor/256x256/apps/prestavo.png
share/icons/hicolor/32x32/apps/lentavo.png
share/icons/hicolor/32x32/apps/prestavo.png
share/icons/hicolor/48x48/apps/lentavo.png
share/icons/hicolor/48x48/apps/prestavo.png
share/icons/hicolor/64x64/apps/lentavo.png
share/icons/hicolor/64x64/apps/prestavo.png
share/icons/hicolor/scalable/apps/lentavo.svg
share/icons/hicolor/scalable/apps/prestavo.svg
share/man/man1/lentavo.1.gz
share/man/man1/prestavo.1.gz
share/man/man1/video-ticker.1.gz
share/metainfo/$appstream_id.metainfo.xml"
actual=$(cd "$work/prefix" && find . -type f -printf '%P\n' | sort)
[ "$actual" = "$expected" ] || fail "installed files differ:"$'\n'"$actual"
desktop-file-validate "$work/prefix"/share/applications/*.desktop || fail "desktop entries"
metainfo="$work/prefix/share/metainfo/$appstream_id.metainfo.xml"
validation=$(appstreamcli validate --no-net "$metainfo" 2>&1) || fail "AppStream: $validation"
! grep -qE '^[EW]:' <<<"$validation" || fail "AppStream: $validation"
for page in "$work"/prefix/share/man/man1/*.1.gz; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "$(basename "$page"): $warnings"
  grep -q '^\.TH .*"[a-z\\-]* '"$version"'"' <(zcat "$page") || fail "$(basename "$page") does not say $version"
done

# No address unless the build gives one: none made up in the programs (the
# credit banner), the manual pages or AppStream.
if ! grep -q '^TICKER_CREDIT_URL:STRING=.' "$build_dir/CMakeCache.txt"; then
  for file in bin/lentavo bin/prestavo share/man/man1/lentavo.1.gz share/metainfo/$appstream_id.metainfo.xml; do
    ! zgrep -aqiE 'https?://|downloaded from|REPORTING BUGS' "$work/prefix/$file" || fail "$file names an address"
  done
fi

# One version everywhere: the changelog's top entry, AppStream's release.
head -1 <(zcat "$work/prefix/share/doc/video-ticker/changelog.gz") | grep -qF "video-ticker ($version)" \
  || fail "the changelog's top entry is not $version"
grep -qF "<release version=\"$version\"" "$metainfo" || fail "AppStream's release is not $version"
grep -qF "<id>$appstream_id</id>" "$metainfo" || fail "AppStream's id is not the build's $appstream_id"
# No stand-in names: the changelog is signed by whoever builds it.
! zgrep -rqiE 'example\.(org|com)|org\.example' "$work/prefix/share" || fail "a stand-in name is installed"
grep -qx 'Name=Lentavo' "$work/prefix/share/applications/lentavo.desktop" || fail "Lentavo's name"
for entry in "$work"/prefix/share/applications/*.desktop; do
  for key in GenericName Keywords; do
    grep -q "^$key=." "$entry" || fail "$(basename "$entry") has no $key"
  done
done
# Each program its own icon, told apart from the other's.
for program in lentavo prestavo; do
  grep -qx "Icon=$program" "$work/prefix/share/applications/$program.desktop" || fail "$program's menu icon"
  for size in 16 22 24 32 48 64 128 256; do
    file "$work/prefix/share/icons/hicolor/${size}x$size/apps/$program.png" | grep -q "PNG image data, $size x $size," \
      || fail "the ${size}x$size icon of $program is not that size"
  done
done
for size in 16 22 24 32 48 64 128 256; do
  ! cmp -s "$work/prefix/share/icons/hicolor/${size}x$size/apps/"{lentavo,prestavo}.png \
    || fail "at ${size}x$size both programs have the same icon"
done
grep -qx 'Exec=video-ticker fast' "$work/prefix/share/applications/prestavo.desktop" || fail "Prestavo's command"
# Installed programs find their libraries where the system keeps them.
for program in lentavo prestavo; do
  ! readelf -d "$work/prefix/bin/$program" | grep -E 'R(UN)?PATH' || fail "$program carries a library path"
done

# A packager's fortify level reaches the compiler unchanged.
CXXFLAGS=-D_FORTIFY_SOURCE=3 cmake -S "$source_dir" -B "$work/fortify" -G Ninja -DCMAKE_EXPORT_COMPILE_COMMANDS=ON \
  -DTICKER_BUILD_TESTS=OFF -DTICKER_BUILD_BENCHMARKS=OFF >/dev/null
levels=$(grep '"command":.*lentavo\.dir/programs/ticker_program\.cpp' "$work/fortify/compile_commands.json" \
         | grep -oE -- '-[DU]_FORTIFY_SOURCE(=[0-9]+)?' || true)
[ "$levels" = "-D_FORTIFY_SOURCE=3" ] || fail "with the packager's level 3 the compiler gets: $levels"

# 2. The package.
# As a packager builds it: with the packager's contact, which the project
# does not make up.
(cd "$work" && cpack --config "$build_dir/CPackConfig.cmake" -B "$work/package" \
   -D CPACK_PACKAGE_CONTACT="Ticker Tester <tester@example.org>" >/dev/null)
deb=$(ls "$work"/package/*.deb) || fail "cpack after ./run's build"
# The packager's contact, given to cpack alone, signs the changelog's entries.
trailers=$(dpkg-deb --fsys-tarfile "$deb" | tar -xOf - ./usr/share/doc/video-ticker/changelog.gz | zcat | grep '^ -- ')
[ "$(grep -c '^ -- Ticker Tester <tester@example.org>  ' <<<"$trailers")" = "$(wc -l <<<"$trailers")" ] \
  || fail "the packaged changelog is signed: $trailers"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package's version is not $version"
# Debian's conventions: no error and no warning.
lintian --fail-on error,warning "$deb" 2>&1 | grep -v 'running with root privileges' >&2 || true
lintian --fail-on error,warning "$deb" >/dev/null 2>&1 || fail "lintian"
# Nor the hints a reviewer reads first.
hints=$(lintian -I --pedantic "$deb" 2>/dev/null \
        | grep -E 'hardening-no-|desktop-entry-lacks-keywords-entry|binary-has-unneeded-section' || true)
[ -z "$hints" ] || fail "lintian -I --pedantic: $hints"
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6widgets6 qt6-qpa-plugins libqt6sql6-sqlite fonts-liberation; do
  grep -q "$needed" <<<"$depends" || fail "the package does not depend on $needed: $depends"
done

installed_with_dpkg=false
if [ "${CI:-}" = true ] && [ "$(id -u)" -eq 0 ]; then
  dpkg -i "$deb" >/dev/null
  installed_with_dpkg=true
  launcher=/usr/bin/video-ticker
else
  dpkg-deb -x "$deb" "$work/root"
  launcher="$work/root/usr/bin/video-ticker"
fi

# 3. The command line, on the installed programs: without a display, so that a
#    window opened by mistake would end them with Qt's failure instead.
bin=$(dirname "$launcher")
for program in lentavo prestavo; do
  # What the distribution's flags give; control flow protection also needs
  # every system object built for it, which Debian 12's are not.
  checks=$(hardening-check "$bin/$program" || true)
  for check in "Position Independent Executable" "Stack protected" "Fortify Source functions" \
               "Read-only relocations" "Immediate binding"; do
    grep -q "^ $check: yes" <<<"$checks" || fail "$program: $(grep "$check" <<<"$checks")"
  done
  ! readelf -d "$bin/$program" | grep -E 'R(UN)?PATH' || fail "the package's $program carries a library path"
  ! readelf -S "$bin/$program" | grep -F .comment || fail "the package's $program keeps its .comment section"
  out=$(env -u DISPLAY -u QT_QPA_PLATFORM "$bin/$program" --version) || fail "$program --version"
  [ "$out" = "$program $version" ] || fail "$program --version says: $out"
  env -u DISPLAY -u QT_QPA_PLATFORM "$bin/$program" --help | grep -q "^Usage: $program" || fail "$program --help"
  # The speed the program gives is the one its manual page gives.
  speed=$(env -u DISPLAY -u QT_QPA_PLATFORM "$bin/$program" --help | grep -oE '[0-9]+ pixels per second' || true)
  [ -n "$speed" ] || fail "$program --help gives no speed"
  zcat "$bin/../share/man/man1/$program.1.gz" | grep -qx "$speed\." || fail "$program's manual page does not say $speed"
  status=0
  err=$(env -u DISPLAY -u QT_QPA_PLATFORM "$bin/$program" --no-such-option 2>&1 >/dev/null) || status=$?
  [ "$status" -eq 2 ] || fail "$program with an unknown option exits $status"
  [ "$(head -1 <<<"$err")" = "$program: Unknown option 'no-such-option'." ] || fail "$program's error: $err"
  grep -q "^Usage: $program" <<<"$err" || fail "$program gives no usage with the error"
done

# The launcher answers on standard output, and hands on what follows the word.
out=$("$launcher" --help) || fail "video-ticker --help exits $?"
grep -q '^usage: video-ticker' <<<"$out" || fail "video-ticker --help says: $out"
out=$("$launcher" --version) || fail "video-ticker --version exits $?"
[ "$out" = "video-ticker $version" ] || fail "video-ticker --version says: $out"
out=$(env -u DISPLAY -u QT_QPA_PLATFORM HOME="$work/home" XDG_DATA_HOME= "$launcher" fast --version) \
  || fail "video-ticker fast --version"
[ "$out" = "prestavo $version" ] || fail "video-ticker fast --version says: $out"

# 4. Started as the menu starts it, it runs in the host's ticker folder.
export HOME="$work/home" XDG_DATA_HOME= QT_QPA_PLATFORM=offscreen
mkdir -p "$HOME"
"$launcher" fast >/dev/null 2>&1 &
pid=$!
sleep 2
kill -0 "$pid" 2>/dev/null || fail "the installed program did not keep running"
[ "$(readlink "/proc/$pid/cwd")" = "$HOME/.local/share/video-ticker" ] \
  || fail "started in $(readlink "/proc/$pid/cwd")"
[ "$(basename "$(readlink "/proc/$pid/exe")")" = prestavo ] || fail "the fast word starts prestavo"
kill "$pid"
wait "$pid" 2>/dev/null || true
pid=

if $installed_with_dpkg; then
  dpkg -r video-ticker >/dev/null
  [ ! -e /usr/bin/video-ticker ] || fail "removing the package left the launcher"
fi
echo "install, package and start: ok"
