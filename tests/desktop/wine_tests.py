#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Video Ticker developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The Windows programs under wine, as a host sees them: on an Xvfb server of
their own with openbox, driven from outside with the X tools.

Usage: wine_tests.py [unittest names...]. LENTAVO and PRESTAVO name the .exe
files, TICKER_RUNNER the command that runs one (scripts/windows/wine_run),
WINEPREFIX a prepared prefix to copy. Each run gets a prefix and a wine server
of its own, so that no other program's desktop or display is shared. Exits 77
(skipped) where the tools are missing, unless CI=true, and where every test
was skipped.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import desktop_tests as dt  # noqa: E402  (the module, so that its cases are not run here)
import rotation_tests as rt  # noqa: E402

TOOLS = ["Xvfb", "openbox", "xdotool", "wmctrl", "xprop", "xwininfo", "import"]
WINESERVER = os.environ.get("WINESERVER", "/usr/lib/wine/wineserver64")


def crlf(text):
    """The program's files on Windows: every line ends in CR LF."""
    return text.replace(b"\n", b"\r\n")


class WineDesktop(dt.Desktop):
    """openbox on Xvfb, and a wine prefix and server for this desktop only."""

    def __init__(self, **kwargs):
        super().__init__(**kwargs)
        self.prefix = tempfile.mkdtemp(prefix="ticker-wine-")
        base = os.environ.get("WINEPREFIX")
        if base and os.path.isfile(os.path.join(base, "system.reg")):
            try:
                shutil.copytree(base, self.prefix, symlinks=True, dirs_exist_ok=True)
            except shutil.Error as error:
                # The unit tests run in the same prefix meanwhile and make and
                # remove their own files there: what went is not wanted.
                gone = [e for e in error.args[0] if not os.path.lexists(e[0])]
                if len(gone) != len(error.args[0]):
                    raise
        self.env.update(TICKER_WINEPREFIX=self.prefix, WINEPREFIX=self.prefix)
        # A server that stays for the whole run, and wine's services started
        # now, holding none of a test's pipes.
        subprocess.run([WINESERVER, "-p"], env=self.env, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        subprocess.run([os.environ["TICKER_RUNNER"], "wineboot"], env=self.env, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120)

    def wine(self, *command, **kwargs):
        return subprocess.run([os.environ["TICKER_RUNNER"], *command], env=self.env, stdin=subprocess.DEVNULL,
                              capture_output=True, text=True, **kwargs)

    def stop(self):
        subprocess.run([WINESERVER, "-k"], env=self.env, stderr=subprocess.DEVNULL)
        super().stop()
        shutil.rmtree(self.prefix, ignore_errors=True)


class WineCase(dt.DesktopCase):
    @classmethod
    def setUpClass(cls):
        cls.desktop = WineDesktop()

    def second_start(self, run, program="LENTAVO"):
        """The program started again in `run`'s folder, as from Explorer: no
        console to read."""
        return subprocess.run(dt.program_command(program), cwd=run.folder, env=self.desktop.env,
                              stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                              timeout=30).returncode

    def viewable(self, window):
        return self.desktop.info(window)["viewable"]

    def taskkill(self, image):
        """taskkill without /F: the system asks the program's windows to close."""
        return self.desktop.wine("taskkill", "/IM", image, timeout=30)


class Windows(WineCase):
    def test_both_windows_come_up_where_the_file_says(self):
        # Apart: a ticker over the configuration window would move it.
        run = self.start(files={"Ticker.ini": crlf(dt.ini(x=300, y=250, tx=40, ty=700, tw=500, th=40))})
        d = self.desktop
        config, ticker = d.info(run.config), d.info(run.ticker)
        self.assertEqual((config["w"], config["h"]), (550, 350))
        self.assertEqual((ticker["w"], ticker["h"]), (500, 40))
        # The file holds the frame's top-left corner: the inside is right of
        # and below it, by the frame's border and title bar.
        for inside, (x, y) in ((config, (300, 250)), (ticker, (40, 700))):
            self.assertTrue(x <= inside["x"] <= x + 10 and y <= inside["y"] <= y + 40, (inside, x, y))
        self.assertEqual(run.close(), 0)

    def test_minimising_the_configuration_window_leaves_the_ticker(self):
        run = self.start()
        self.desktop.x("xdotool", "windowminimize", "--sync", run.config)
        dt.wait_for(lambda: not self.viewable(run.config), what="the configuration window minimised")
        self.assertFalse(dt.until(lambda: not self.viewable(run.ticker), 1), "the ticker stays up")
        self.assertEqual(run.close(), 0)

    def test_a_ticker_minimised_by_another_program_comes_straight_back(self):
        run = self.start()
        result = self.desktop.wine(os.environ["MINIMISE_WINDOW"], dt.TICKER_TITLE, timeout=30)
        self.assertEqual(result.returncode, 0, "the ticker found")
        dt.until(lambda: not self.viewable(run.ticker), 0.5)  # gone, if only for a moment
        dt.wait_for(lambda: self.viewable(run.ticker), timeout=5, what="the ticker back")
        self.assertEqual(run.close(), 0)

    def test_a_ticker_minimised_by_the_window_manager_comes_straight_back(self):
        self.skipTest("wine 8 hands a window manager's minimise only to windows with a minimise button, "
                      "which the ticker has not: the ticker is minimised on the X side alone, unseen by "
                      "the program (Windows itself has no such path)")

    def test_a_ticker_on_a_missing_screen_opens_on_the_primary_one(self):
        # Stored on a projector right of this 1600 px screen.
        run = self.start(files={"Ticker.ini": crlf(dt.ini(tx=2000, ty=100))})
        ticker = self.desktop.info(run.ticker)
        self.assertLess(ticker["x"], 100, ticker)
        self.assertLess(ticker["y"], 100, ticker)
        self.assertEqual(run.close(), 0)


class Scrolling(WineCase, dt.Scrolling):
    """The scroll's speed and the banner, as on Linux."""


class Files(WineCase):
    def edit(self, run, text):
        self.desktop.key(run.config, "ctrl+a", "Delete")
        self.desktop.type(run.config, text)

    def test_the_close_writes_both_files_with_crlf(self):
        run = self.start()
        self.edit(run, "Ann")
        self.desktop.key(run.config, "Return")
        self.desktop.type(run.config, "Bob")
        self.assertEqual(run.close(), 0)
        self.assertEqual(run.read("Ticker.txt"), b"Ann\r\nBob")
        self.assertEqual(run.read("Ticker.ini"), crlf(dt.ini()))

    def test_typing_and_apply_put_the_text_on_the_ticker(self):
        # A small fast ticker: the banner passes in a few seconds, then an
        # empty strip until Apply gives it text.
        files = {"Ticker.ini": crlf(dt.ini(tw=400, th=20)), "Ticker.txt": b""}
        run = self.start(program="PRESTAVO", files=files)
        t = self.desktop.info(run.ticker)
        area = (t["x"], t["y"], t["w"], t["h"])
        dt.wait_for(lambda: self.lit(area) == 0, timeout=30, what="the banner to pass")
        self.desktop.type(run.config, "HELLO HELLO HELLO HELLO HELLO")
        # Typed, as the automatic save shows, before Apply takes it.
        dt.wait_for(lambda: run.read("Ticker.txt") == b"HELLO HELLO HELLO HELLO HELLO", timeout=15,
                    what="the typing to be saved")
        self.assertEqual(self.lit(area), 0, "nothing on the strip before Apply")
        self.desktop.key(run.config, "ctrl+Return")  # Apply
        dt.wait_for(lambda: self.lit(area) > 0, timeout=15, what="the applied text on the strip")
        self.assertEqual(run.close(), 0)
        self.assertEqual(run.read("Ticker.txt"), b"HELLO HELLO HELLO HELLO HELLO")

    def test_taskkill_without_force_saves_both_files(self):
        run = self.start()
        self.edit(run, "Carol")
        result = self.taskkill("lentavo.exe")
        self.assertEqual(run.process.wait(15), 0, result.stdout + result.stderr)
        self.assertEqual(run.read("Ticker.txt"), b"Carol")
        self.assertEqual(run.read("Ticker.ini"), crlf(dt.ini()))


class SecondStart(WineCase):
    def test_a_second_start_brings_the_first_forward_with_its_ticker(self):
        run = self.start()
        self.desktop.x("xdotool", "windowminimize", "--sync", run.config)
        dt.wait_for(lambda: not self.viewable(run.config), what="the configuration window minimised")
        self.assertEqual(self.second_start(run), 0)
        dt.wait_for(lambda: self.viewable(run.config), what="the configuration window back")
        dt.wait_for(lambda: self.viewable(run.ticker), timeout=5, what="the ticker back")
        self.assertEqual(len(self.desktop.x("xdotool", "search", "--name", f"^{dt.CONFIG_TITLE}$").split()), 1,
                         "one configuration window")
        self.assertEqual(run.close(), 0)

    def test_a_covered_configuration_window_comes_to_the_front(self):
        # The running copy is let take the foreground (AllowSetForegroundWindow,
        # with the process id the pipe gives: a widget test), or flashes.
        self.skipTest("wine 8 asks the X window manager to activate no window (it has no "
                      "_NET_ACTIVE_WINDOW request): whether Windows hands the foreground over "
                      "shows only on a real Windows desktop")

    def test_the_other_speed_shows_which_ticker_runs(self):
        run = self.start()
        self.assertEqual(self.second_start(run, "PRESTAVO"), 0)
        box = dt.wait_for(lambda: self.desktop.find("Ticker already running"), what="the box")
        self.assertTrue(self.viewable(run.config))
        self.assertEqual(len(self.desktop.x("xdotool", "search", "--name", f"^{dt.TICKER_TITLE}$").split()), 1,
                         "one ticker")
        self.desktop.key(box, "Return")
        dt.wait_for(lambda: not self.desktop.find("Ticker already running"), what="the box to close")
        self.assertEqual(run.close(), 0)


class Package(WineCase):
    """The ZIP, unpacked into a fresh folder: it runs on what it holds."""

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        # Nothing from the build's cache: only the DLLs beside the programs.
        cls.desktop.env["WINEPATH"] = ""

    def unpack(self, program):
        """The ZIP unpacked into a fresh folder; PACKAGED names `program` in it."""
        unpacked = tempfile.mkdtemp(prefix="ticker-zip-")
        self.addCleanup(shutil.rmtree, unpacked, True)
        with zipfile.ZipFile(os.environ["TICKER_ZIP"]) as archive:
            archive.extractall(unpacked)
        (folder,) = os.listdir(unpacked)
        os.environ["PACKAGED"] = os.path.join(unpacked, folder, program)
        return os.path.join(unpacked, folder)

    def test_the_unpacked_zip_runs_scrolls_and_keeps_both_files(self):
        folder = self.unpack("lentavo.exe")
        for name in ("lentavo.exe", "prestavo.exe", "README.txt", "LICENSE.txt", "platforms/qwindows.dll"):
            self.assertTrue(os.path.isfile(os.path.join(folder, name)), name)
        run = self.start(program="PACKAGED", files={"Ticker.ini": crlf(dt.ini(tw=600))})
        area = self.desktop.area(run.ticker)
        shown = []

        def lit():
            shown[:] = [self.desktop.grey(*area)[0]]
            return any(b > 128 for b in shown[0])
        self.assertTrue(dt.until(lit), "text on the strip")
        first = shown[0]
        self.assertTrue(dt.until(lambda: self.desktop.grey(*area)[0] != first, 5), "the text moves")
        self.assertEqual(run.close(), 0)
        self.assertTrue(run.read("Ticker.txt").endswith(b"\r\nSingers are as follows:"))
        self.assertEqual(run.read("Ticker.ini"), crlf(dt.ini(tw=600)))

    def test_the_unpacked_zip_follows_a_windows_1252_list_with_crlf(self):
        self.unpack("prestavo.exe")
        settings = crlf(dt.ini(tw=400, th=20, list_file="rotation.txt"))
        # The karaoke program's start placeholder in its locale's code page:
        # no list yet, and an empty message leaves the strip dark after the banner.
        placeholder = "No ticker data \u2022 No ticker data \u2022 ".encode("cp1252")
        run = self.start(program="PACKAGED", files={"Ticker.ini": settings, "Ticker.txt": b"",
                                                    "rotation.txt": placeholder})
        t = self.desktop.info(run.ticker)
        area = (t["x"], t["y"], t["w"], t["h"])
        dt.wait_for(lambda: self.lit(area) == 0, timeout=30, what="the banner to pass")
        rotation = "Now: Zo\u00eb \u2022 Next: Ren\u00e9e\r\nThen: Bj\u00f6rn\r\n".encode("cp1252")
        with open(os.path.join(run.folder, "rotation.txt"), "r+b") as f:
            f.truncate()
            f.write(rotation)
        dt.wait_for(lambda: self.lit(area) > 0, timeout=15, what="the list on the strip")
        self.assertEqual(run.close(), 0)
        self.assertEqual(run.read("rotation.txt"), rotation, "the list file as it was written")
        self.assertNotIn(b"Now", run.read("Ticker.txt"), "the list never reaches the host's file")
        self.assertEqual(run.read("Ticker.ini"), settings)

    def test_the_unpacked_zip_reads_openkjs_database(self):
        # Its SQLite driver, from the ZIP alone: the database named relative
        # to the folder, OpenKJ's settings file beside it, as on Windows.
        self.unpack("prestavo.exe")
        settings = crlf(rt.with_list(dt.ini(tw=400, th=20), "list openkj = openkj.sqlite", "list singers = 3"))
        run = self.start(program="PACKAGED", files={"Ticker.ini": settings, "Ticker.txt": b""})
        t = self.desktop.info(run.ticker)
        area = (t["x"], t["y"], t["w"], t["h"])
        # No database yet: nothing after the banner.
        dt.wait_for(lambda: self.lit(area) == 0, timeout=30, what="the banner to pass")
        openkj = rt.OpenKj(os.path.join(run.folder, "openkj.sqlite"), os.path.join(run.folder, "openkj.ini"))
        self.addCleanup(openkj.close)
        openkj.rotate([(1, "Ana", 0, 1), (2, "Bob", 1, 0)], 1)
        written = open(os.path.join(run.folder, "openkj.sqlite"), "rb").read()
        dt.wait_for(lambda: self.lit(area) > 0, timeout=15, what="the singers on the strip")
        self.assertEqual(run.close(), 0)
        self.assertEqual(run.read("openkj.sqlite"), written, "OpenKJ's database as it was written")
        self.assertNotIn(b"singing", run.read("Ticker.txt"), "the singers never reach the host's file")
        self.assertEqual(run.read("Ticker.ini"), settings)


def main():
    missing = [tool for tool in TOOLS if not shutil.which(tool)]
    for name in ("LENTAVO", "PRESTAVO", "TICKER_RUNNER", "MINIMISE_WINDOW", "TICKER_ZIP"):
        if not os.environ.get(name):
            missing.append(name)
    if missing:
        print(f"wine desktop tests skipped: {', '.join(missing)} missing", file=sys.stderr)
        sys.exit(1 if os.environ.get("CI") == "true" else 77)
    result = unittest.main(module=__name__, argv=[sys.argv[0], "-v"] + sys.argv[1:], exit=False).result
    if not result.wasSuccessful():
        sys.exit(1)
    # A suite of which nothing ran says so, rather than passing.
    sys.exit(77 if result.testsRun and len(result.skipped) == result.testsRun else 0)


if __name__ == "__main__":
    main()
