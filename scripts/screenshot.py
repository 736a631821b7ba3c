#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Video Ticker developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Makes docs/screenshot.png: both windows of the real program on an Xvfb
server of its own with openbox: the host's welcome in "Ticker.txt", a karaoke
program's sample rotation in a file of its own, followed on the list line
and shown after the welcome on the ticker.

Usage: scripts/screenshot.py [BUILD_DIR]   (default: build, after ./check)
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(root, "tests", "desktop"))
import desktop_tests as desk  # noqa: E402

build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "build"))
os.environ["PRESTAVO"] = os.path.join(build, "prestavo")
output = os.path.join(root, "docs", "screenshot.png")

MESSAGE = ("Welcome to karaoke night at the Crown!\n"
           "Singers are as follows:").encode()
ROTATION = ("Ann - Dancing Queen\n"
            "Bob - Bohemian Rhapsody\n"
            "Carol - Jolene\n").encode()

folder = tempfile.mkdtemp(prefix="karaoke-")
desktop = desk.Desktop(width=960, height=520)
try:
    desktop.x("xsetroot", "-solid", "#3a4a5a")  # so the black strip stands out
    files = {"Ticker.ini": desk.ini(x=200, y=120, tx=20, ty=30, tw=920, th=50, tf="ON",
                                    list_file="rotation.txt"),
             "Ticker.txt": MESSAGE, "rotation.txt": ROTATION}
    run = desk.Run(desktop, program="PRESTAVO", files=files, folder=folder)
    # The fast ticker: the credit banner has passed after about ten seconds,
    # and the list is well in view some seconds later.
    time.sleep(17)
    desktop.screenshot(output)
    run.close()
finally:
    desktop.stop()
    shutil.rmtree(folder, ignore_errors=True)
subprocess.run(["file", output], check=True)
