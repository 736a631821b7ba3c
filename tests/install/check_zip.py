#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Video Ticker developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""check_zip.py ZIP [ADDRESS]: the Windows ZIP holds its own Windows text,
with Windows line ends, saying where the programs' source is (at ADDRESS, the
project's address the build was given, or without one from whoever gave the
ZIP), and a licence notice for every library it ships: each DLL named
on the first line ("Files: ...") of exactly one notice in licences/, and
that notice carrying the library's own licence. Each .exe carries its own
program's icon."""
import fnmatch
import os
import re
import sys
import zipfile

ICONS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data", "icons")

# The words each library's notice must hold: its licence's own.
LICENCES = [
    (("Qt6*.dll", "platforms/q*.dll", "styles/q*.dll"), ["GNU LESSER GENERAL PUBLIC LICENSE", "qt6-base"]),
    (("sqldrivers/q*.dll",), ["GNU LESSER GENERAL PUBLIC LICENSE", "qt6-base", "SQLite", "public domain"]),
    (("libstdc++-6.dll", "libgcc_s_*.dll"), ["GCC RUNTIME LIBRARY EXCEPTION"]),
    (("libwinpthread-1.dll",), ["winpthreads"]),
    (("libinih-0.dll",), ["Redistributions in binary form must reproduce"]),
]


def windows_text(name, data):
    problems = []
    if b"\r\n" not in data or data.count(b"\n") != data.count(b"\r\n"):
        problems.append(f"{name}: not every line ends with CR LF")
    return problems


def source_said(text, address):
    """What is wrong with how README.txt says where the source is."""
    asked = "ask whoever gave you the ZIP for the source"
    if address:
        if f"\r\n  {address}\r\n" not in text:
            return [f"README.txt does not give the address {address!r} on a line of its own"]
        if asked in text:
            return ["README.txt has an address, yet sends the reader to the ZIP's giver"]
        return []
    problems = []
    if " ".join(text.split()).find(asked) < 0:
        problems.append("README.txt has no address and does not say who gives the source")
    # PiKaraoke's addresses are examples of the host's own network, by number.
    if re.search(r"://(?![0-9])", text):
        problems.append("README.txt gives an address the build was not given")
    return problems


def check(path, address=""):
    problems = []
    with zipfile.ZipFile(path) as archive:
        names = [n for n in archive.namelist() if not n.endswith("/")]
        top = names[0].split("/")[0] + "/"
        files = {n[len(top):]: archive.read(n) for n in names if n.startswith(top)}
    if len(files) != len(names):
        problems.append("the ZIP has more than one top folder")

    readme = files.get("README.txt", b"")
    problems += windows_text("README.txt", readme)
    text = readme.decode("utf-8", "replace")
    for word in ("lentavo.exe", "prestavo.exe", "Ticker.txt", "Ticker.ini", "Start in", "SmartScreen", "Choose..."):
        if word not in text:
            problems.append(f"README.txt does not say {word!r}")
    problems += source_said(text, address)
    for word in ("```", "./run", "sudo apt"):
        if word in text:
            problems.append(f"README.txt is not the Windows text: it has {word!r}")
    problems += windows_text("LICENSE.txt", files.get("LICENSE.txt", b""))
    # What reads OpenKJ's database, where Qt looks for it.
    for needed in ("Qt6Sql.dll", "sqldrivers/qsqlite.dll"):
        if needed not in files:
            problems.append(f"the ZIP lacks {needed}")

    covered = {}
    for name, data in files.items():
        if not name.startswith("licences/"):
            continue
        problems += windows_text(name, data)
        first = data.decode("utf-8", "replace").split("\r\n", 1)[0]
        if not first.startswith("Files: "):
            problems.append(f"{name} does not start with the files it covers")
            continue
        for dll in first[len("Files: "):].split():
            if dll not in files:
                problems.append(f"{name} covers {dll}, which the ZIP does not hold")
            covered.setdefault(dll, []).append(name)

    for dll in sorted(n for n in files if n.lower().endswith(".dll")):
        notices = covered.get(dll, [])
        if len(notices) != 1:
            problems.append(f"{dll} is covered by {len(notices)} notices: {notices}")
            continue
        needed = next((words for patterns, words in LICENCES
                       if any(fnmatch.fnmatchcase(dll, p) for p in patterns)), None)
        if needed is None:
            problems.append(f"{dll}: no licence known for it here")
            continue
        notice = files[notices[0]].decode("utf-8", "replace")
        for words in needed:
            if words not in notice:
                problems.append(f"{notices[0]}, for {dll}, does not hold {words!r}")

    # The icon's images sit in the .exe as the PNG files they were made of.
    for program, other in (("lentavo", "prestavo"), ("prestavo", "lentavo")):
        exe = files.get(f"{program}.exe", b"")
        for size in (16, 256):
            with open(os.path.join(ICONS, str(size), f"{program}.png"), "rb") as own:
                if own.read() not in exe:
                    problems.append(f"{program}.exe lacks its own {size} px icon")
            with open(os.path.join(ICONS, str(size), f"{other}.png"), "rb") as theirs:
                if theirs.read() in exe:
                    problems.append(f"{program}.exe carries {other}'s {size} px icon")
    return problems


def main():
    problems = check(sys.argv[1], sys.argv[2] if len(sys.argv) > 2 else "")
    for problem in problems:
        print(f"FAIL: {problem}", file=sys.stderr)
    if problems:
        sys.exit(1)
    print("the ZIP's text and licence notices: ok")


if __name__ == "__main__":
    main()
