#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Video Ticker developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The rotation straight from the karaoke program, as the audience sees it:
OpenKJ's database and settings made here as OpenKJ writes them, and a
PiKaraoke server of the test's own. The strip's text is read through AT-SPI,
as a screen reader reads it.

Usage: rotation_tests.py [unittest names...], with LENTAVO and PRESTAVO as
for desktop_tests.py. Exits 77 (skipped) where the tools are missing, unless
CI=true.
"""
import http.server
import json
import os
import shutil
import sqlite3
import sys
import tempfile
import threading
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import second_look_tests as sl  # noqa: E402
from desktop_tests import DesktopCase, ini, wait_for  # noqa: E402
from desktop_tests import main as dt_main  # noqa: E402

OPENKJ_TABLES = [
    "CREATE TABLE rotationSingers(singerid INTEGER PRIMARY KEY AUTOINCREMENT, name COLLATE NOCASE UNIQUE, "
    "position INTEGER NOT NULL, regular LOGICAL DEFAULT(0), regularid INTEGER, addts TIMESTAMP)",
    "CREATE TABLE queueSongs(qsongid INTEGER PRIMARY KEY AUTOINCREMENT, singer INT, song INTEGER NOT NULL, "
    "artist INT, title INT, discid INT, path INT, keychg INT, played LOGICAL DEFAULT(0), position INT)",
    "CREATE TABLE dbSongs(songid INTEGER PRIMARY KEY AUTOINCREMENT, Artist COLLATE NOCASE, Title COLLATE NOCASE, "
    "DiscId COLLATE NOCASE, Duration INTEGER, path VARCHAR(700) NOT NULL UNIQUE, filename COLLATE NOCASE, "
    "searchstring TEXT, plays INT DEFAULT(0), lastplay TIMESTAMP)",
]


def with_list(settings, *lines):
    """"Ticker.ini" with the list's lines before its closing empty line."""
    return settings[:-1] + "".join(line + "\n" for line in lines).encode() + b"\n"


def stamp(path):
    status = os.stat(path)
    return (status.st_ino, status.st_size, status.st_mtime_ns)


class OpenKj:
    """OpenKJ's writes: a rollback journal, synchronous=OFF, every reorder
    one transaction that deletes every singer and inserts each; then its
    settings file, written new and renamed over the old one."""

    def __init__(self, database, settings):
        self.settings = settings
        self.db = sqlite3.connect(database, isolation_level=None, timeout=5)
        self.db.execute("PRAGMA synchronous = OFF")
        for table in OPENKJ_TABLES:
            self.db.execute(table)
        self.db.execute("PRAGMA user_version = 106")

    def rotate(self, rotation, current):
        """`rotation`: (id, name, songs waiting, songs sung), in order."""
        self.db.execute("BEGIN")
        self.db.execute("DELETE FROM rotationSingers")
        self.db.execute("DELETE FROM queueSongs")
        for position, (singer, name, waiting, sung) in enumerate(rotation):
            self.db.execute("INSERT INTO rotationSingers (singerid, name, position, regular, addts) "
                            "VALUES (?, ?, ?, 0, CURRENT_TIMESTAMP)", (singer, name, position))
            for song in range(waiting + sung):
                self.db.execute("INSERT INTO queueSongs (singer, song, played, position) VALUES (?, 1, ?, ?)",
                                (singer, int(song >= waiting), song))
        self.db.execute("COMMIT")
        os.makedirs(os.path.dirname(self.settings), exist_ok=True)
        with open(self.settings + ".new", "wb") as f:
            f.write(f"[General]\ncurrentRotationPosition={current}\nrotationShowNextSong=false\n".encode())
        os.replace(self.settings + ".new", self.settings)

    def close(self):
        self.db.close()


class PiKaraoke(http.server.ThreadingHTTPServer):
    """PiKaraoke's two answers, with its headers: its JSON called HTML."""

    def __init__(self):
        self.answers = {}

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(handler):  # noqa: N805
                body = json.dumps(self.answers.get(handler.path)).encode()
                handler.send_response(200 if handler.path in self.answers else 404)
                handler.send_header("Content-Type", "text/html; charset=utf-8")
                handler.send_header("Content-Length", str(len(body)))
                handler.end_headers()
                handler.wfile.write(body)

            def log_message(handler, *args):  # noqa: N805
                pass

        super().__init__(("127.0.0.1", 0), Handler)
        threading.Thread(target=self.serve_forever, daemon=True).start()

    def address(self):
        return f"http://127.0.0.1:{self.server_address[1]}"


class Rotations(DesktopCase):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.python = sl.pyatspi_python()
        cls.buses = sl.start_accessibility(cls.desktop.env)
        # Where OpenKJ keeps its settings on Linux: the user's settings folder.
        cls.config_home = tempfile.mkdtemp(prefix="ticker-config-")
        cls.desktop.env["XDG_CONFIG_HOME"] = cls.config_home

    @classmethod
    def tearDownClass(cls):
        sl.stop_groups(cls.buses)
        shutil.rmtree(cls.config_home, ignore_errors=True)
        super().tearDownClass()

    def tree(self, run):
        return sl.Access.tree(self, run)

    def shows(self, run, text, timeout=40):
        """Waits until the strip's whole text is the host's and `text`."""
        wanted = "Hi     " + text
        return wait_for(lambda: (lambda t: t and sl.Access.ticker_text(t) == wanted)(self.tree(run)),
                        timeout=timeout, what=f"{wanted!r} on the strip")

    def line(self, run):
        tree = self.tree(run) or {"children": []}
        return next((n["name"] for n in sl.nodes(tree) if n["name"].startswith(("Singers (", "List (", "List: none"))), None)

    def test_openkjs_rotation_shows_the_next_singers_and_nothing_is_written(self):
        data = tempfile.mkdtemp(prefix="ticker-openkj-")
        self.addCleanup(shutil.rmtree, data, True)
        database = os.path.join(data, "openkj.sqlite")
        settings = os.path.join(self.config_home, "OpenKJ", "OpenKJ.conf")
        openkj = OpenKj(database, settings)
        self.addCleanup(openkj.close)
        # Cy has no song at all, Dee none left: neither is next.
        openkj.rotate([(2, "Bob", 0, 1), (3, "Sally", 1, 0), (5, "Cy", 0, 0), (4, "Tom", 2, 0), (6, "Dee", 0, 2),
                       (1, "Ana", 1, 1)], 2)
        files = {"Ticker.ini": with_list(ini(tw=400, th=40), f"list openkj = {database}", "list singers = 3"),
                 "Ticker.txt": b"Hi"}
        run = self.start(program="PRESTAVO", files=files)
        message = stamp(os.path.join(run.folder, "Ticker.txt"))
        self.shows(run, "Now singing: Bob \u2022 Up next: 1) Sally 2) Tom 3) Ana")
        self.assertEqual(self.line(run), f"Singers (followed): OpenKJ database {database}")
        # Sally starts her song: marked sung, at the top, named in the settings.
        openkj.rotate([(3, "Sally", 0, 1), (5, "Cy", 0, 0), (4, "Tom", 2, 0), (6, "Dee", 0, 2), (1, "Ana", 1, 1),
                       (2, "Bob", 0, 1)], 3)
        written = {path: (stamp(path), open(path, "rb").read()) for path in (database, settings)}
        self.shows(run, "Now singing: Sally \u2022 Up next: 1) Tom 2) Ana")
        self.assertEqual(run.close(), 0)
        for path, (was, content) in written.items():
            self.assertEqual(stamp(path), was, path)
            self.assertEqual(open(path, "rb").read(), content, path)
        self.assertEqual(sorted(os.listdir(data)), ["openkj.sqlite"], "no journal of the reader's")
        self.assertEqual(run.read("Ticker.txt"), b"Hi")
        self.assertEqual(stamp(os.path.join(run.folder, "Ticker.txt")), message)
        self.assertEqual(run.read("Ticker.ini"), files["Ticker.ini"])

    def test_pikaraokes_queue_shows_each_singer_once_and_a_server_gone_keeps_it(self):
        pi = PiKaraoke()
        self.addCleanup(pi.server_close)
        song = {"file": "/home/pi/pikaraoke-songs/a.mp4", "title": "A", "semitones": 0}
        pi.answers["/get_queue"] = [dict(song, user=u) for u in ("Sally", "Sally", "Tom", "Ana", "Cy")]
        pi.answers["/now_playing"] = {"now_playing": "Song", "now_playing_user": "Bob", "is_paused": False}
        files = {"Ticker.ini": with_list(ini(tw=400, th=40), f"list pikaraoke = {pi.address()}", "list singers = 2"),
                 "Ticker.txt": b"Hi"}
        run = self.start(program="PRESTAVO", files=files)
        message = stamp(os.path.join(run.folder, "Ticker.txt"))
        self.shows(run, "Now singing: Bob \u2022 Up next: 1) Sally 2) Tom")
        # Between songs nobody sings.
        pi.answers["/now_playing"] = {"now_playing": None, "now_playing_user": None, "is_paused": False}
        pi.answers["/get_queue"] = [dict(song, user="Tom")]
        self.shows(run, "Up next: 1) Tom")
        pi.shutdown()
        pi.server_close()
        wait_for(lambda: (self.line(run) or "").startswith(f"Singers (not reachable"),
                 what="the line saying PiKaraoke is not reachable")
        self.shows(run, "Up next: 1) Tom", timeout=5)
        self.assertEqual(run.close(), 0)
        self.assertEqual(run.read("Ticker.txt"), b"Hi")
        self.assertEqual(stamp(os.path.join(run.folder, "Ticker.txt")), message)
        self.assertEqual(run.read("Ticker.ini"), files["Ticker.ini"])


def main():
    missing = [tool for tool in ["dbus-daemon"] if not shutil.which(tool)]
    if not os.access(sl.BUS_LAUNCHER, os.X_OK):
        missing.append(sl.BUS_LAUNCHER)
    if not sl.pyatspi_python():
        missing.append("pyatspi")
    dt_main(missing)


if __name__ == "__main__":
    main()
