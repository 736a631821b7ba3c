#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Video Ticker developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The set-up's package lists, and its wait for another apt's lock, tried on
# an apt of a scratch folder that has nothing to fetch and nothing installed.
set -euo pipefail
source "$(dirname "$0")/../../scripts/setup.sh" functions
work=$(mktemp -d)
holder=
cleanup() {
  [ -n "$holder" ] && kill "$holder" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
# No pipe into grep -q: under pipefail its early exit fails the printf.
listed() {
  local p
  for p in "${@:2}"; do [ "$p" = "$1" ] && return 0; done
  return 1
}

# 1. ./run installs what building and running needs and none of the tests'
#    tools; ./check installs those too.
for p in cmake g++ qt6-base-dev qt6-qpa-plugins libqt6sql6-sqlite libinih-dev fonts-liberation; do
  listed "$p" "${run_packages[@]}" || fail "./run does not install $p"
done
for p in libgtest-dev libbenchmark-dev python3 xvfb openbox icewm metacity xdotool mutter xwayland \
         dpkg-dev devscripts lintian appstream; do
  ! listed "$p" "${run_packages[@]}" || fail "./run installs the test tool $p"
  listed "$p" "${test_packages[@]}" || fail "./check does not install $p"
done
twice=$(printf '%s\n' "${run_packages[@]}" "${test_packages[@]}" | sort | uniq -d)
[ -z "$twice" ] || fail "listed twice: $twice"

# 2. The lock.
mkdir -p "$work"/{lists/partial,cache/archives/partial,dpkg/updates,dpkg/info,sources.list.d}
: >"$work/dpkg/status"
: >"$work/sources.list"
cat >"$work/apt.conf" <<EOF
Dir::State::lists "$work/lists/";
Dir::Cache "$work/cache/";
Dir::State::status "$work/dpkg/status";
Dir::Etc::sourcelist "$work/sources.list";
Dir::Etc::sourceparts "$work/sources.list.d/";
EOF
export APT_CONFIG="$work/apt.conf"
sudo=()

# Holds an apt lock (fcntl, as apt does) for some seconds, in the background.
hold() {
  rm -f "$work/held"
  python3 -c 'import fcntl, os, sys, time
fd = os.open(sys.argv[1], os.O_RDWR | os.O_CREAT, 0o640)
fcntl.lockf(fd, fcntl.LOCK_EX)
open(sys.argv[2], "w").close()
time.sleep(float(sys.argv[3]))' "$work/$1" "$work/held" "$2" &
  holder=$!
  while [ ! -e "$work/held" ]; do sleep 0.1; done
}

#        command  lock                held  wait  succeeds
while read -r command lock held wait succeeds; do
  hold "$lock" "$held"
  lock_wait=$wait
  start=$SECONDS
  status=0
  out=$(apt_get "$command" -q -y 2>&1) || status=$?
  took=$((SECONDS - start))
  kill "$holder" 2>/dev/null || true
  wait "$holder" 2>/dev/null || true
  holder=
  case=" ($command with $lock held for $held s, waiting $wait s)"
  if [ "$succeeds" = yes ]; then
    [ "$status" -eq 0 ] || fail "apt-get failed$case: $out"
    [ "$took" -ge $((held - 1)) ] || fail "no wait$case: $took s"
    grep -qi 'waiting' <<<"$out" || fail "no word of the wait$case: $out"
  else
    [ "$status" -ne 0 ] || fail "apt-get succeeded$case"
    [ "$took" -le $((wait + 5)) ] || fail "waited $took s$case"
    grep -qF "$work/$lock" <<<"$out" || fail "the error does not name the lock$case: $out"
  fi
done <<'EOF'
update lists/lock 4 60 yes
install dpkg/lock-frontend 4 60 yes
update lists/lock 30 3 no
EOF

# 3. Only what is missing is installed: an installed package, held or not,
#    is not upgraded, unless a new one needs its newer version, which is said.
#    On a file repository, simulated.
mkdir -p "$work/repo"
stanza() { printf 'Package: %s\nVersion: %s\nArchitecture: all\nMaintainer: T <t@example.org>\nDescription: t\n%s\n\n' "$@"; }
{
  for p in kept held base fresh; do stanza "$p" 2 "Filename: ./${p}_2_all.deb"$'\nSize: 1'; done
  stanza needy 1 "Depends: base (>= 2)"$'\nFilename: ./needy_1_all.deb\nSize: 1'
} >"$work/repo/Packages"
{
  stanza kept 1 'Status: install ok installed'
  stanza held 1 'Status: hold ok installed'
  stanza base 1 'Status: install ok installed'
} >"$work/dpkg/status"
echo "deb [trusted=yes] file:$work/repo ./" >"$work/sources.list"
echo 'APT::Get::Simulate "true";' >>"$work/apt.conf"
lock_wait=60
#  wanted           installs    upgrades  said
while read -r wanted installs upgrades said; do
  IFS=, read -r -a list <<<"$wanted"
  out=$(install_missing "${list[@]}" 2>&1) || fail "installing $wanted: $out"
  got=$(sed -nE 's/^Inst ([^ ]+) .*/\1/p' <<<"$out" | sort | paste -sd, -)
  [ "$got" = "$installs" ] || fail "for $wanted apt installs ${got:-nothing}, not $installs: $out"
  got=$(sed -nE 's/^Inst ([^ ]+) \[.*/\1/p' <<<"$out" | sort | paste -sd, -)
  [ "$got" = "${upgrades#-}" ] || fail "for $wanted apt upgrades ${got:-nothing}, not $upgrades: $out"
  if [ "$said" = - ]; then
    ! grep -q 'Upgrading' <<<"$out" || fail "for $wanted an upgrade is announced: $out"
  else
    grep -qx "Upgrading too, as the new packages need: $said" <<<"$out" \
      || fail "for $wanted the upgrade of $said is not said: $out"
  fi
done <<'EOF'
kept,held,fresh  fresh       -     -
needy,kept       base,needy  base  base
EOF
out=$(install_missing kept held 2>&1) || fail "installing nothing: $out"
[ -z "$out" ] || fail "with everything installed apt still runs: $out"
echo "set-up: ok"
