#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Video Ticker developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders data/lentavo.svg and data/prestavo.svg as the PNG sizes that
# data/icons/ holds: the menu's and the window's icons where no SVG renderer
# is at hand, and the Windows icons' images. Run after changing an SVG; needs
# rsvg-convert (librsvg2-bin).
set -euo pipefail
data="$(cd "$(dirname "$0")/../data" && pwd)"
for program in lentavo prestavo; do
  for size in 16 22 24 32 48 64 128 256; do
    mkdir -p "$data/icons/$size"
    rsvg-convert -w "$size" -h "$size" "$data/$program.svg" -o "$data/icons/$size/$program.png"
  done
done
