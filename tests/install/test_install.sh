#!/usr/bin/env bash
# Installs the project as a host would get it: `cmake --install` into a
# temporary prefix, then the .deb (with dpkg -i on a CI machine run as root,
# unpacked into a temporary root elsewhere), and starts the installed program.
# Usage: test_install.sh BUILD_DIR
set -euo pipefail
build_dir=$1
work=$(mktemp -d)
pid=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# 1. The install tree.
cmake --install "$build_dir" --prefix "$work/prefix" >/dev/null
expected="bin/lentavo
bin/prestavo
bin/video-ticker
share/applications/lentavo.desktop
share/applications/prestavo.desktop
share/icons/hicolor/scalable/apps/video-ticker.svg"
actual=$(cd "$work/prefix" && find . -type f -printf '%P\n' | sort)
[ "$actual" = "$expected" ] || fail "installed files differ:"$'\n'"$actual"
desktop-file-validate "$work/prefix"/share/applications/*.desktop || fail "desktop entries"
grep -qx 'Name=Lentavo' "$work/prefix/share/applications/lentavo.desktop" || fail "Lentavo's name"
grep -qx 'Exec=video-ticker fast' "$work/prefix/share/applications/prestavo.desktop" || fail "Prestavo's command"

# 2. The package.
(cd "$work" && cpack --config "$build_dir/CPackConfig.cmake" -B "$work/package" >/dev/null)
deb=$(ls "$work"/package/*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6widgets6 qt6-qpa-plugins fonts-liberation; do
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

# 3. Started as the menu starts it, it runs in the host's ticker folder.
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
