#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Video Ticker developers
# SPDX-License-Identifier: GPL-3.0-or-later
# ./check windows: the cross build, its ZIP, and every Windows test under
# wine. Ends with one "N passed, N failed" line.
source "$(dirname "$0")/setup.sh"

source "$win_dir/wine_env.sh"
wine_start
cd "$win_build_dir"
log=$(mktemp)
trap 'rm -f "$log"; wine_stop' EXIT
status=0
# Half the cores: each test is a wine process as well, and the tests of the
# following rules time their waits.
wine_jobs=$(( $(nproc) / 2 ))
# Now and then a wine process does not start at all on a full machine (gone
# in a hundredth of a second, without a word): such a test runs once more. A
# real fault fails both times.
ctest --output-on-failure --parallel "$(( wine_jobs > 1 ? wine_jobs : 1 ))" --repeat until-pass:2 2>&1 | tee "$log" || status=$?
# Test methods the desktop suites skipped under wine, and why.
grep -hE '^test_.* \.\.\. skipped ' Testing/Temporary/LastTest.log 2>/dev/null | sed -E 's/^/skipped under wine: /' || true
summary=$(grep -E '[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -1 || true)
if [ -n "$summary" ]; then
  failed=$(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1/' <<<"$summary")
  total=$(sed -E 's/.* failed out of ([0-9]+).*/\1/' <<<"$summary")
  skipped=$(grep -cE '^\s+[0-9]+ - .* \((Skipped|Disabled)\)$' "$log" || true)
  echo "$((total - failed - skipped)) passed, $failed failed, $skipped skipped"
else
  echo "0 passed, 1 failed"
  status=1
fi
exit "$status"
