#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Video Ticker developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The two programs as a host sees them: on an X server with a real window
manager, driven from outside with the standard X tools.

Usage: desktop_tests.py [unittest names...]. LENTAVO and PRESTAVO name the
programs, SHOTS_DIR where screenshots go. Exits 77 (skipped) where no X server
can be started, unless CI=true.
"""
import glob
import hashlib
import os
import re
import shutil
import signal
import socket
import stat
import subprocess
import sys
import tempfile
import time
import unittest

TOOLS = ["Xvfb", "openbox", "icewm", "metacity", "xdotool", "wmctrl", "xprop", "xwininfo", "xrandr", "import",
         "display", "mutter", "Xwayland", "dbus-run-session"]
# The window manager of this run: TICKER_WM, openbox unless set.
WINDOW_MANAGERS = {
    "openbox": ["openbox", "--sm-disable"],
    "icewm": ["icewm"],
    "metacity": ["metacity", "--replace"],
}
CONFIG_TITLE = "Video Ticker Configuration"
TICKER_TITLE = "Video Ticker"
WELCOME = (b"Welcome To The Karaoke Held Here Every Day At This Time.\n"
           b"If you fancy singing please fill in a karaoke slip and give it to me at the DJ box.\n"
           b"One song request per person at a time please.\n"
           b"Singers are as follows:")


def ini(x=100, y=100, tx=10, ty=10, tw=400, th=40, tf="ON", list_file=None):
    followed = f"list file = {list_file}\n" if list_file else ""
    return (f"[Settings]\nwindowpos x = {x}\nwindowpos y = {y}\ntickerpos x = {tx}\n"
            f"tickerpos y = {ty}\nticker width = {tw}\nticker height = {th}\n"
            f"ticker frame = {tf}\n{followed}\n").encode()


def instance_key(folder):
    """The name of a folder's lock and socket in the user's runtime folder:
    after the folder's device and inode, whatever its name."""
    status = os.stat(folder)
    return "video-ticker-" + hashlib.sha256(f"{status.st_dev}:{status.st_ino}".encode()).hexdigest()[:24]


def program_command(program):
    """How to start LENTAVO or PRESTAVO: the program, after TICKER_RUNNER
    where that is set (wine, for the Windows build)."""
    runner = os.environ.get("TICKER_RUNNER")
    return ([runner] if runner else []) + [os.environ[program]]


def wait_for(predicate, timeout=10.0, what="condition"):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = predicate()
        if value:
            return value
        time.sleep(0.05)
    raise AssertionError(f"timed out waiting for {what}")


def until(predicate, timeout=10.0):
    """As wait_for, but the last value, true or not, for an assertion to judge."""
    try:
        return wait_for(predicate, timeout)
    except AssertionError:
        return predicate()


def read_or_none(path):
    try:
        with open(path, "rb") as f:
            return f.read()
    except OSError:
        return None


def differing(first, second):
    """How many pixels of two captures of one area differ."""
    return sum(1 for a, b in zip(first, second) if abs(a - b) > 64) + abs(len(first) - len(second))


class Desktop:
    """An Xvfb server of its own with a window manager (openbox unless told)."""

    def __init__(self, width=1600, height=1000, wm=None, noreset=False):
        # The user's runtime folder, where the programs keep their lock.
        self.runtime = tempfile.mkdtemp(prefix="ticker-xdg-")
        self.wm_name = wm or os.environ.get("TICKER_WM", "openbox")
        # An X server that another one, ending just then on the same number,
        # left without its socket cannot be reached: start another. Start-up
        # of the test's own desktop, not a behaviour, so a busy machine is
        # given time too.
        for _ in range(3):
            self._start_server(width, height, noreset)
            self.wm = subprocess.Popen(WINDOW_MANAGERS[self.wm_name], env=self.env,
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            try:
                wait_for(lambda: "window id" in self.x("xprop", "-root", "_NET_SUPPORTING_WM_CHECK")
                         or self.wm.poll() is not None, timeout=60, what="the window manager")
            except AssertionError:
                self._stop_server()
                raise
            if self.wm.poll() is None:
                return
            self._stop_server()
        raise AssertionError("no X server that a window manager could reach")

    def _start_server(self, width, height, noreset):
        read_end, write_end = os.pipe()
        # -noreset keeps RandR monitors when the last client goes.
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{width}x{height}x24",
             "-nolisten", "tcp"] + (["-noreset"] if noreset else []), pass_fds=[write_end],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        number = b""
        while not number.endswith(b"\n"):
            chunk = os.read(read_end, 16)
            if not chunk:
                raise RuntimeError("Xvfb did not start")
            number += chunk
        os.close(read_end)
        # Typing kept while a question is open goes to a state folder of the
        # desktop's own, never the user's.
        self.env = dict(os.environ, DISPLAY=":" + number.decode().strip(), QT_QPA_PLATFORM="xcb",
                        XDG_RUNTIME_DIR=self.runtime, XDG_STATE_HOME=os.path.join(self.runtime, "state"))
        self.env.pop("QT_SCALE_FACTOR", None)

    def x(self, *command):
        command = [str(part) for part in command]  # window ids are ints
        result = subprocess.run(command, env=self.env, capture_output=True, text=True)
        return result.stdout

    def stop(self):
        self._stop_server()
        shutil.rmtree(self.runtime, ignore_errors=True)

    def _stop_server(self):
        for process in (self.wm, self.xvfb):
            process.terminate()
            try:
                process.wait(5)
            except subprocess.TimeoutExpired:
                process.kill()

    # Windows ------------------------------------------------------------

    def find(self, title, pid=None):
        by_pid = ["--all", "--pid", pid] if pid else []
        ids = self.x("xdotool", "search", *by_pid, "--name", f"^{re.escape(title)}$").split()
        return int(ids[0]) if ids else None

    def info(self, window):
        text = self.x("xwininfo", "-id", window)
        fields = dict(re.findall(r"^\s*([A-Za-z -]+):\s*(.+)$", text, re.M))
        return {
            "x": int(fields["Absolute upper-left X"]), "y": int(fields["Absolute upper-left Y"]),
            "w": int(fields["Width"]), "h": int(fields["Height"]),
            "viewable": fields["Map State"] == "IsViewable",
            "override": fields["Override Redirect State"] == "yes",
        }

    def parent(self, window):
        text = self.x("xwininfo", "-children", "-id", window)
        match = re.search(r"Parent window id: (0x[0-9a-f]+)( \(the root window\))?", text)
        return int(match.group(1), 16), bool(match.group(2))

    def frame(self, window):
        """The top-level window that holds `window`: its frame, or itself."""
        while True:
            parent, is_root = self.parent(window)
            if is_root:
                return window
            window = parent

    def prop(self, window, name):
        return self.x("xprop", "-id", window, name)

    def close(self, window):
        self.x("wmctrl", "-i", "-c", window)

    def key(self, window, *keys):
        self.x("xdotool", "windowactivate", "--sync", window)
        self.x("xdotool", "key", "--clearmodifiers", *keys)

    def type(self, window, text):
        self.x("xdotool", "windowactivate", "--sync", window)
        self.x("xdotool", "type", "--delay", "15", text)

    def answer(self, title, *keys):
        """Waits for the box titled `title`, answers it with `keys`, waits for it to go."""
        box = wait_for(lambda: self.find(title), what=f"the box {title!r}")
        self.key(box, *keys)
        wait_for(lambda: not self.find(title), what=f"the box {title!r} to close")

    def click(self, window, x, y):
        self.x("xdotool", "mousemove", "--window", window, str(x), str(y), "click", "1")

    def grey(self, x, y, w, h):
        """The screen area as grey bytes, with the time it was taken."""
        before = time.monotonic()
        data = subprocess.run(["import", "-window", "root", "-crop", f"{w}x{h}+{x}+{y}",
                               "-depth", "8", "gray:-"], env=self.env, capture_output=True,
                              check=True).stdout
        return data, (before + time.monotonic()) / 2

    def screenshot(self, path):
        self.x("import", "-window", "root", path)

    def area(self, window):
        i = self.info(window)
        return i["x"], i["y"], i["w"], i["h"]

    def still(self, windows, quiet=0.5, timeout=30):
        """Until the frames of `windows` have kept their places and sizes for
        `quiet` seconds, looked at again and again: the window manager has
        framed and placed them, and the program's own wait for their
        stillness (a quarter of a second) is over."""
        seen, since = None, time.monotonic()

        def quiet_long_enough():
            nonlocal seen, since
            now = [self.area(self.frame(window)) for window in windows]
            if now != seen:
                seen, since = now, time.monotonic()
            return time.monotonic() - since >= quiet
        wait_for(quiet_long_enough, timeout, what="the windows still")


class WaylandDesktop(Desktop):
    """mutter as a headless Wayland compositor, with Xwayland for X clients:
    a Wayland session as GNOME starts it, seen through its X display."""

    NAME = "ticker-wayland"

    def __init__(self):
        self.runtime = tempfile.mkdtemp(prefix="ticker-xdg-")  # private: 0700
        session = {k: v for k, v in os.environ.items()
                   if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XAUTHORITY")}
        session["XDG_RUNTIME_DIR"] = self.runtime
        session["XDG_STATE_HOME"] = os.path.join(self.runtime, "state")
        self.log_path = os.path.join(self.runtime, "mutter.log")
        with open(self.log_path, "wb") as log:
            self.compositor = subprocess.Popen(
                ["dbus-run-session", "--", "mutter", "--wayland", "--headless", "--virtual-monitor",
                 "1280x1024", "--wayland-display", self.NAME],
                env=session, stdout=log, stderr=subprocess.STDOUT, start_new_session=True)
        display = wait_for(self.x_display, timeout=60, what="mutter's X display")
        auth = wait_for(lambda: glob.glob(os.path.join(self.runtime, ".mutter-Xwaylandauth.*")),
                        timeout=60, what="the Xauthority file")[0]
        self.env = dict(session, DISPLAY=display, XAUTHORITY=auth, WAYLAND_DISPLAY=self.NAME,
                        XDG_SESSION_TYPE="wayland")
        self.wm_name = "mutter"
        wait_for(lambda: "window id" in self.x("xprop", "-root", "_NET_SUPPORTING_WM_CHECK"),
                 timeout=60, what="mutter managing X windows")

    def x_display(self):
        with open(self.log_path, errors="replace") as log:
            match = re.search(r"Using public X11 display (:\d+)", log.read())
        return match and match.group(1)

    def stop(self):
        # mutter itself, which ends its Xwayland and removes its X lock files;
        # the session bus goes with it. Whatever is left of the group, after.
        for pid in self.children(self.compositor.pid):
            os.kill(pid, signal.SIGTERM)
        try:
            self.compositor.wait(10)
        except subprocess.TimeoutExpired:
            pass
        try:
            os.killpg(self.compositor.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        self.compositor.wait()
        shutil.rmtree(self.runtime, ignore_errors=True)

    @staticmethod
    def children(parent):
        pids = []
        for entry in os.listdir("/proc"):
            try:
                with open(f"/proc/{entry}/stat") as f:
                    fields = f.read().rsplit(")", 1)[1].split()
            except (OSError, IndexError):
                continue
            if int(fields[1]) == parent:
                pids.append(int(entry))
        return pids


class Run:
    """One program started in a working directory of its own."""

    def __init__(self, desktop, program="LENTAVO", files=None, folder=None):
        self.desktop = desktop
        self.own_folder = folder is None
        self.folder = folder or tempfile.mkdtemp(prefix="ticker-")
        for name, content in (files or {}).items():
            path = os.path.join(self.folder, name)
            if content is None:
                os.mkdir(path)
            elif callable(content):
                content(path)
            else:
                with open(path, "wb") as f:
                    f.write(content)
        # What the program says on standard error, for the tests that ask.
        self.log = tempfile.TemporaryFile()
        self.process = subprocess.Popen(program_command(program), cwd=self.folder, env=desktop.env,
                                        stdout=subprocess.DEVNULL, stderr=self.log)
        pid = self.process.pid
        # A start takes a fraction of a second, but with the whole suite
        # running beside it on a small machine it can take many.
        start = 30
        self.config = wait_for(lambda: desktop.find(CONFIG_TITLE, pid), timeout=start,
                               what="the configuration window")
        self.ticker = wait_for(lambda: desktop.find(TICKER_TITLE, pid), timeout=start, what="the ticker")
        wait_for(lambda: desktop.info(self.config)["viewable"] and desktop.info(self.ticker)["viewable"],
                 timeout=start, what="both windows on screen")
        # The window manager frames and places the windows, and the program
        # takes a quarter of a second of stillness as the end of that.
        desktop.still([self.config, self.ticker], timeout=start)

    def said(self):
        self.log.seek(0)
        return self.log.read().decode(errors="replace")

    def read(self, name):
        with open(os.path.join(self.folder, name), "rb") as f:
            return f.read()

    def saved(self, name, check, timeout=10):
        """Until the file `name` passes `check` (its bytes, None while it
        cannot be read); its bytes then, or at the time-out."""
        path = os.path.join(self.folder, name)
        until(lambda: check(read_or_none(path)), timeout)
        return read_or_none(path)

    def folder_now(self):
        return {name: read_or_none(os.path.join(self.folder, name)) for name in sorted(os.listdir(self.folder))}

    def folder_stays(self, seconds):
        """Watches the folder for `seconds`: what it held first, and the first
        other state seen, if any (at once, not only at the end)."""
        first = self.folder_now()
        changed = until(lambda: self.folder_now() != first, seconds)
        return first, self.folder_now() if changed else first

    def window_shows(self):
        """The configuration window's inside as it looks now."""
        return self.desktop.grey(*self.desktop.area(self.config))[0]

    def window_changed(self, before, timeout=10):
        """Until the configuration window shows something else than `before`
        (the editor another text, a bar, a note): more than a blinking
        cursor changes."""
        return until(lambda: differing(self.window_shows(), before) > 150, timeout)

    def close(self, timeout=10):
        """Closes the configuration window as its close button does; the exit status."""
        self.desktop.close(self.config)
        return self.process.wait(timeout)

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        self.forget_instance()

    def forget_instance(self):
        """A killed program leaves its lock and socket behind (the next start in
        the folder takes them over); a test run leaves nothing."""
        key = instance_key(self.folder)
        if self.process.poll() is not None:
            for leftover in (key, key + ".lock"):
                try:
                    os.remove(os.path.join(self.desktop.runtime, leftover))
                except FileNotFoundError:
                    pass


class DesktopCase(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.desktop = Desktop()

    @classmethod
    def tearDownClass(cls):
        cls.desktop.stop()

    def start(self, **kwargs):
        run = Run(self.desktop, **kwargs)
        if run.own_folder:
            self.addCleanup(shutil.rmtree, run.folder, True)
        self.addCleanup(run.kill)
        return run

    def frame_of(self, window):
        return self.desktop.info(self.desktop.frame(window))

    def lit(self, area):
        data, _ = self.desktop.grey(*area)
        return sum(1 for b in data if b > 128)

    def width_inside(self, area, margin=40):
        """How wide the text is that is wholly on the strip now, `margin`
        pixels of dark at either end, more than any gap between two words;
        0 when none is."""
        data, _ = self.desktop.grey(*area)
        w, h = area[2], area[3]
        lit = [x for x in range(w) if any(data[y * w + x] > 128 for y in range(h))]
        return lit[-1] - lit[0] + 1 if lit and lit[0] >= margin and lit[-1] < w - margin else 0


class Windows(DesktopCase):
    def test_defaults_place_both_windows(self):
        run = self.start()
        d = self.desktop
        config = d.info(run.config)
        self.assertEqual((config["w"], config["h"]), (550, 350))
        self.assertEqual((self.frame_of(run.config)["x"], self.frame_of(run.config)["y"]), (100, 100))
        hints = d.prop(run.config, "WM_NORMAL_HINTS")
        self.assertIn("program specified minimum size: 550 by 350", hints)
        self.assertIn("program specified maximum size: 550 by 350", hints)

        ticker = d.info(run.ticker)
        self.assertEqual((ticker["w"], ticker["h"]), (400, 40))
        self.assertFalse(ticker["override"])
        self.assertNotEqual(d.frame(run.ticker), run.ticker, "the ticker has a frame")
        self.assertEqual((self.frame_of(run.ticker)["x"], self.frame_of(run.ticker)["y"]), (10, 10))
        self.assertIn("_NET_WM_STATE_ABOVE", d.prop(run.ticker, "_NET_WM_STATE"))
        self.assertNotIn("window id", d.prop(run.ticker, "WM_TRANSIENT_FOR"))
        # The audience's strip comes up first: the list is in the order the
        # windows were first mapped.
        mapped = [int(w, 16) for w in re.findall(r"0x[0-9a-f]+", d.x("xprop", "-root", "_NET_CLIENT_LIST"))]
        self.assertLess(mapped.index(run.ticker), mapped.index(run.config), "the ticker mapped first")
        # The configuration window has the keyboard, not the ticker.
        self.assertEqual(int(d.x("xdotool", "getactivewindow")), run.config)
        self.assertEqual(run.close(), 0)

    def test_flag_OFF_gives_a_bare_ticker_and_off_does_not(self):
        run = self.start(files={"Ticker.ini": ini(tx=30, ty=200, tw=500, th=60, tf="OFF")})
        ticker = self.desktop.info(run.ticker)
        self.assertTrue(ticker["override"])
        self.assertEqual((ticker["x"], ticker["y"], ticker["w"], ticker["h"]), (30, 200, 500, 60))
        self.assertEqual(run.close(), 0)
        self.assertEqual(run.read("Ticker.ini"), ini(tx=30, ty=200, tw=500, th=60, tf="OFF"))

        run = self.start(files={"Ticker.ini": ini(tf="off")})
        self.assertFalse(self.desktop.info(run.ticker)["override"])
        self.assertNotEqual(self.desktop.frame(run.ticker), run.ticker)
        self.assertEqual(run.close(), 0)

    def test_minimising_the_configuration_window_leaves_the_ticker(self):
        run = self.start()
        self.desktop.x("xdotool", "windowminimize", "--sync", run.config)
        wait_for(lambda: not self.desktop.info(run.config)["viewable"], what="the configuration window minimised")
        # The ticker does not follow it, however long it is watched.
        self.assertFalse(until(lambda: not self.desktop.info(run.ticker)["viewable"], 0.5))


    def test_the_ticker_cannot_be_lost_by_minimising(self):
        run = self.start()
        # The Motif hints that window managers draw the buttons from: moved
        # and resized, but neither minimised nor maximised.
        _, functions, decorations = (int(v, 16) for v in re.findall(
            r"0x[0-9a-f]+", self.desktop.prop(run.ticker, "_MOTIF_WM_HINTS"))[:3])
        self.assertEqual(functions & 0x06, 0x06, "move and resize")
        self.assertEqual(functions & 0x18, 0, "no minimise or maximise")
        self.assertEqual(decorations & 0x60, 0, "no minimise or maximise button")
        # Another program minimises it anyway: it comes straight back.
        # (The same request leaves the configuration window minimised: see
        # the test before.)
        self.desktop.x("xdotool", "windowminimize", run.ticker)
        self.assertTrue(until(lambda: self.desktop.info(run.ticker)["viewable"]
                              and "_NET_WM_STATE_HIDDEN" not in self.desktop.prop(run.ticker, "_NET_WM_STATE"),
                              5), "the ticker back")
        self.assertIn("_NET_WM_STATE_ABOVE", self.desktop.prop(run.ticker, "_NET_WM_STATE"))
        self.assertEqual(run.close(), 0)

    def test_both_windows_carry_the_programs_icon(self):
        # Each program its own, so that the taskbar tells slow from fast.
        icons = {}
        for program in ("LENTAVO", "PRESTAVO"):
            run = self.start(program=program)
            config_icon, ticker_icon = (self.desktop.prop(window, "_NET_WM_ICON")
                                        for window in (run.config, run.ticker))
            sizes = re.findall(r"Icon \((\d+) x \d+\)", config_icon)
            self.assertIn("16", sizes)
            self.assertIn("48", sizes)
            # Only the sizes a desktop draws: each size is sent with each window.
            self.assertNotIn("256", sizes)
            self.assertEqual(ticker_icon, config_icon)
            icons[program] = config_icon
            self.assertEqual(run.close(), 0)
        self.assertNotEqual(icons["LENTAVO"], icons["PRESTAVO"])

    def test_the_keyboard_moves_between_editor_and_buttons_and_applies(self):
        files = {"Ticker.ini": ini(tw=400, th=20), "Ticker.txt": b""}
        run = self.start(program="PRESTAVO", files=files)
        d = self.desktop
        d.type(run.config, "Tab:")
        d.key(run.config, "Tab", "shift+Tab")  # out to the list line and back
        d.type(run.config, "after")
        # Past the list line's Choose (Stop is off while no list is followed):
        # Return presses the focused Setup.
        d.key(run.config, "Tab", "Tab", "Return")
        d.answer("Setup", "Return")
        wait_for(lambda: run.read("Ticker.txt") == b"Tab:after", what="the text without a tab saved")
        d.key(run.config, "shift+Tab", "shift+Tab")
        # Two strips, each applied by one of the keys: after the banner (six
        # seconds on this small fast ticker) each shows its text.
        other = self.start(program="PRESTAVO", files=dict(files, **{"Ticker.ini": ini(ty=200, tw=400, th=20)}))
        d.type(other.config, "HELLO HELLO HELLO HELLO HELLO")
        d.key(other.config, "ctrl+Return")
        d.key(run.config, "ctrl+a")
        d.type(run.config, "HELLO HELLO HELLO HELLO HELLO")
        d.key(run.config, "alt+a")
        # The five words (some 280 px) wholly on the strip, wider than the
        # banner (some 220 px) ever is.
        for applied in (run, other):
            self.assertTrue(until(lambda: self.width_inside(d.area(applied.ticker)) > 250, 20),
                            "applied by the keyboard")
        self.assertEqual(other.close(), 0)
        self.assertEqual(run.close(), 0)


class Closing(DesktopCase):
    def test_ticker_ignores_close_and_configuration_window_ends_the_program(self):
        run = self.start()
        self.desktop.close(run.ticker)
        # Watched a while: neither the program nor the ticker goes.
        self.assertFalse(until(lambda: run.process.poll() is not None or not self.desktop.info(run.ticker)["viewable"],
                               0.5))
        self.assertEqual(run.close(), 0)
        self.assertEqual(run.read("Ticker.txt"), WELCOME)
        self.assertEqual(run.read("Ticker.ini"), ini())

    def test_closed_by_another_program_it_ends_as_the_system_ends_it(self):
        for files, status in (({}, 0), ({"Ticker.ini": None}, 1)):
            run = self.start(files=files)
            self.desktop.key(run.config, "ctrl+a", "Delete")
            self.desktop.type(run.config, "Eve")
            self.desktop.x("xdotool", "windowclose", run.config)
            self.assertEqual(run.process.wait(10), status)
            self.assertEqual(run.read("Ticker.txt"), b"Eve")
            if status == 0:
                self.assertEqual(run.read("Ticker.ini"), ini())

    def test_typed_text_and_setup_are_stored_and_the_flag_applies_next_start(self):
        run = self.start()
        self.desktop.key(run.config, "ctrl+a", "Delete")
        self.desktop.type(run.config, "Next up: Ann")
        self.desktop.key(run.config, "Return")
        self.desktop.type(run.config, "Then Bob")
        self.desktop.click(run.config, 500, 327)  # Apply
        for _ in range(3):  # OFF, ON, OFF
            self.desktop.click(run.config, 50, 327)  # Setup
            self.desktop.answer("Setup", "Return")
        self.assertEqual(run.close(), 0)
        self.assertEqual(run.read("Ticker.txt"), b"Next up: Ann\nThen Bob")
        self.assertIn(b"ticker frame = OFF\n", run.read("Ticker.ini"))

        again = self.start(folder=run.folder)
        self.assertTrue(self.desktop.info(again.ticker)["override"])
        self.assertEqual(again.close(), 0)

    def test_positions_and_sizes_come_back_identical(self):
        start_ini = ini(x=-20, y=-10, tx=-5, ty=300, tw=400, th=40, tf="ON")
        run = self.start(files={"Ticker.ini": start_ini})
        self.assertEqual(run.close(), 0)
        self.assertEqual(run.read("Ticker.ini"), start_ini, "a negative position comes back")

        run = self.start(folder=run.folder)
        self.desktop.x("wmctrl", "-i", "-r", run.config, "-e", "0,300,200,-1,-1")
        self.desktop.x("wmctrl", "-i", "-r", run.ticker, "-e", "0,40,500,600,60")
        # Both moves taken as the host's: the automatic save has them.
        run.saved("Ticker.ini", lambda ini_now: ini_now and b"windowpos x = 300\n" in ini_now
                  and b"ticker width = 600\n" in ini_now)
        self.assertEqual(run.close(), 0)
        moved = run.read("Ticker.ini")
        self.assertIn(b"windowpos x = 300\nwindowpos y = 200\n", moved)
        self.assertIn(b"ticker width = 600\nticker height = 60\n", moved)

        run = self.start(folder=run.folder)
        self.assertEqual((self.desktop.info(run.ticker)["w"], self.desktop.info(run.ticker)["h"]), (600, 60))
        self.assertEqual(run.close(), 0)
        self.assertEqual(run.read("Ticker.ini"), moved, "no creep by the frame's size")

        run = self.start(program="PRESTAVO", folder=run.folder)
        self.assertEqual(run.close(), 0)
        self.assertEqual(run.read("Ticker.ini"), moved, "the fast program reads what the slow wrote")


class BadFiles(DesktopCase):
    def test_damaged_settings_start_on_defaults(self):
        run = self.start(files={"Ticker.ini": b"[Settings]\nwindowpos x = left\nticker width = 640\n"})
        self.assertEqual(self.desktop.info(run.ticker)["w"], 640)
        self.assertEqual(self.frame_of(run.config)["x"], 100)
        self.assertEqual(run.close(), 0)

    def test_windows_1252_message_is_kept(self):
        run = self.start(files={"Ticker.txt": b"Zo\xeb \x93sings\x94"})
        self.desktop.key(run.config, "ctrl+End")
        self.desktop.type(run.config, "!")
        self.assertEqual(run.close(), 0)
        self.assertEqual(run.read("Ticker.txt"), "Zoë “sings”!".encode())

    def test_directories_in_the_way_lose_nothing(self):
        for name in ("Ticker.txt", "Ticker.ini"):
            run = self.start(files={name: None})
            self.desktop.close(run.config)
            self.desktop.answer("Save failed", "Escape")  # keep running
            self.assertIsNone(run.process.poll())
            os.rmdir(os.path.join(run.folder, name))
            self.assertEqual(run.close(), 0)
            self.assertEqual(run.read("Ticker.txt"), WELCOME)
            self.assertEqual(run.read("Ticker.ini"), ini())


    def test_what_is_no_message_is_neither_read_nor_written_over(self):
        def sparse(path):
            with open(path, "wb") as f:
                f.truncate(1 << 30)
        cases = [("a FIFO", os.mkfifo, "not a regular file"),
                 ("a device", lambda path: os.symlink("/dev/zero", path), "not a regular file"),
                 ("a sparse 1 GiB file", sparse, "larger than 1.5 MB")]
        for what, make, reason in cases:
            for name in ("Ticker.txt", "Ticker.ini"):
                run = self.start(files={name: make})
                path = os.path.join(run.folder, name)
                before = os.lstat(path)
                with open(f"/proc/{run.process.pid}/status") as status:
                    memory = int(re.search(r"VmRSS:\s+(\d+) kB", status.read()).group(1))
                self.assertLess(memory, 300_000, f"{what} as {name}: {memory} kB")
                # A file too large to read, with nothing typed: nothing to
                # ask about, nothing that fails.
                left_alone = name == "Ticker.txt" and make is sparse
                if not left_alone:
                    self.desktop.close(run.config)
                    self.desktop.answer("Save failed", "Escape")  # keep running
                run.process.send_signal(signal.SIGTERM)
                self.assertEqual(run.process.wait(10), 0 if left_alone else 1, f"{what} as {name}")
                after = os.lstat(path)
                self.assertEqual((after.st_mode, after.st_size, after.st_ino), (before.st_mode, before.st_size,
                                 before.st_ino), f"{what} as {name}: untouched")
                said = run.said()
                self.assertIn(f'Not reading "{path}": {reason}', said)
                self.assertEqual(f'Could not save "{path}"' in said, not left_alone, said)

    def test_a_fifo_renamed_in_holds_nothing_up(self):
        run = self.start(files={"Ticker.txt": b"Ann"})
        fifo = os.path.join(run.folder, "incoming")
        os.mkfifo(fifo)
        os.rename(fifo, os.path.join(run.folder, "Ticker.txt"))
        # Time for the watch and the look, which leaves no sign of its own:
        # a look held up by the FIFO would stop the strip.
        time.sleep(1.5)
        area = self.desktop.area(run.ticker)
        first, _ = self.desktop.grey(*area)
        self.assertTrue(until(lambda: self.desktop.grey(*area)[0] != first, 5), "the ticker keeps moving")
        run.process.send_signal(signal.SIGTERM)
        self.assertEqual(run.process.wait(10), 1, "ends in time, the FIFO left alone")
        self.assertTrue(stat.S_ISFIFO(os.lstat(os.path.join(run.folder, "Ticker.txt")).st_mode))

    def test_mixed_encodings_and_a_line_without_blanks_come_back_whole(self):
        for stored, saved in ((b"Zo\xc3\xab and Zo\xeb", "Zoë and Zoë".encode()),
                              (b"A" * 500_000, b"A" * 500_000)):
            run = self.start(files={"Ticker.txt": stored})
            self.desktop.key(run.config, "ctrl+End")
            self.desktop.type(run.config, "!")
            self.assertEqual(run.close(), 0)
            self.assertEqual(run.read("Ticker.txt"), saved + b"!")


class Scrolling(DesktopCase):
    def shift(self, first, second, width, height, max_shift):
        """How far the picture moved left between two grey captures."""
        def columns(data):
            return [sum(data[y * width + x] for y in range(height)) for x in range(width)]
        a, b = columns(first), columns(second)
        best, best_error = None, None
        for s in range(max_shift):
            overlap = width - s
            error = sum(abs(a[x + s] - b[x]) for x in range(overlap)) / overlap
            if best_error is None or error < best_error:
                best, best_error = s, error
        return best

    def measure_speed(self, program, pause=False):
        run = self.start(program=program, files={"Ticker.ini": ini(tw=1200, th=40)})
        t = self.desktop.info(run.ticker)
        area = (t["x"], t["y"], t["w"], t["h"])
        time.sleep(3)
        if pause:
            self.pause_and_resume(run, area, t["w"], t["h"])
        # Several captures a second apart, the shifts between them added up:
        # a capture's own time is known only to within how long it took,
        # which on a loaded machine is a fair part of a second.
        captures = []
        for _ in range(4):
            if captures:
                time.sleep(1)
            captures.append(self.desktop.grey(*area))
        first = captures[0][0]
        pixels = [b for b in first if 0 < b < 255]
        self.assertTrue(any(b > 128 for b in first), "text on the strip")
        self.assertLess(len(pixels), len(first) // 4, "black with white text")
        # For a reviewer to look at.
        shots = os.environ.get("SHOTS_DIR", ".")
        os.makedirs(shots, exist_ok=True)
        self.desktop.screenshot(os.path.join(shots, program.lower() + ".png"))
        moved = sum(self.shift(a, b, t["w"], t["h"], 500) for (a, _), (b, _) in zip(captures, captures[1:]))
        speed = moved / (captures[-1][1] - captures[0][1])
        print(f"{program.lower()}: {speed:.1f} px/s", file=sys.stderr)
        run.close()
        return speed

    def pause_and_resume(self, run, area, width, height):
        """Paused for a good second and a half, the strip stands still;
        resumed, it goes on from where it stood, not from where the time
        would have taken it."""
        self.desktop.key(run.config, "ctrl+p")
        held, since = wait_for(lambda: (lambda a, b: a[0] == b[0] and b)(self.desktop.grey(*area),
                                                                          self.desktop.grey(*area)),
                               what="the strip standing still")
        wait_for(lambda: self.desktop.grey(*area)[0] == held and time.monotonic() - since > 1.5,
                 what="a pause of a second and a half, still throughout")
        resumed = time.monotonic()
        self.desktop.key(run.config, "ctrl+p")
        after, when = wait_for(lambda: (lambda c: c[0] != held and c)(self.desktop.grey(*area)),
                               what="the strip running again")
        jump = self.shift(held, after, width, height, 500)
        # At most what the time since Resume allows, at 200 px/s.
        self.assertLess(jump, 200 * (when - resumed) + 40, "no jump on resuming")

    def test_slow_moves_100_px_per_second(self):
        self.assertAlmostEqual(self.measure_speed("LENTAVO"), 100, delta=20)

    def test_fast_moves_200_px_per_second(self):
        self.assertAlmostEqual(self.measure_speed("PRESTAVO"), 200, delta=40)

    def test_after_a_pause_it_goes_on_from_where_it_stood_at_its_speed(self):
        self.assertAlmostEqual(self.measure_speed("PRESTAVO", pause=True), 200, delta=40)

    def test_banner_first_then_the_applied_text(self):
        # A small fast ticker: the banner passes in about six seconds.
        files = {"Ticker.ini": ini(tw=400, th=20), "Ticker.txt": b""}
        quiet = self.start(program="PRESTAVO", files=files)
        area = self.desktop.area(quiet.ticker)
        self.assertTrue(until(lambda: self.lit(area) > 0), "the banner is on the strip")
        # Gone after its one pass, and nothing after it, however long watched.
        self.assertTrue(until(lambda: self.lit(area) == 0, 15), "the banner passes")
        self.assertFalse(until(lambda: self.lit(area) > 0, 2), "an empty editor scrolls nothing after the banner")
        quiet.close()

        run = self.start(program="PRESTAVO", files=files)
        self.desktop.type(run.config, "HELLO HELLO HELLO HELLO HELLO")
        self.desktop.click(run.config, 500, 327)  # Apply
        # The five words (some 280 px) wholly on the strip, wider than the
        # banner (some 220 px) ever is.
        self.assertTrue(until(lambda: self.width_inside(area) > 250, 20), "the applied text follows the banner")
        run.close()


class Saving(DesktopCase):
    def edit(self, run, text):
        self.desktop.key(run.config, "ctrl+a", "Delete")
        self.desktop.type(run.config, text)

    def test_ending_by_signal_saves_both_files(self):
        for sig in (signal.SIGTERM, signal.SIGHUP):
            run = self.start()
            self.edit(run, "Ann then Bob")
            run.process.send_signal(sig)
            self.assertEqual(run.process.wait(10), 0, sig)
            self.assertEqual(run.read("Ticker.txt"), b"Ann then Bob")
            self.assertEqual(run.read("Ticker.ini"), ini())

    def test_changes_are_on_disk_before_a_kill(self):
        run = self.start()
        self.edit(run, "Carol")
        self.desktop.x("wmctrl", "-i", "-r", run.config, "-e", "0,300,200,-1,-1")
        # Within three seconds both are on disk.
        run.saved("Ticker.txt", lambda text: text == b"Carol", timeout=3)
        run.saved("Ticker.ini", lambda ini_now: ini_now and b"windowpos x = 300\n" in ini_now, timeout=3)
        run.process.kill()
        run.process.wait()
        self.assertEqual(run.read("Ticker.txt"), b"Carol")
        self.assertIn(b"windowpos x = 300\nwindowpos y = 200\n", run.read("Ticker.ini"))

    def test_a_start_that_is_killed_changes_no_file(self):
        run = self.start()
        first, then = run.folder_stays(3)
        run.kill()
        self.assertEqual(first, {}, "a start writes nothing")
        self.assertEqual(then, {}, "a folder without the files stays so")

        stored = {"Ticker.txt": b"A\r\nB\r\n\r\n", "Ticker.ini": b"[Settings]\r\nwindowpos x = 120\r\n"}
        run = self.start(files=stored)
        first, then = run.folder_stays(3)
        run.kill()
        self.assertEqual(then, first)
        for name, content in stored.items():
            self.assertEqual(run.read(name), content, name)

        # A copy that died does not block the next start.
        again = self.start(folder=run.folder)
        self.assertEqual(again.close(), 0)

    def test_a_second_start_in_the_same_folder_brings_the_first_forward(self):
        run = self.start()
        self.desktop.x("xdotool", "windowminimize", "--sync", run.config)
        wait_for(lambda: not self.desktop.info(run.config)["viewable"], what="the configuration window minimised")
        second = subprocess.run([os.environ["LENTAVO"]], cwd=run.folder, env=self.desktop.env,
                                capture_output=True, timeout=10)
        self.assertEqual(second.returncode, 0)
        wait_for(lambda: self.desktop.info(run.config)["viewable"], what="the configuration window back")
        wait_for(lambda: self.desktop.x("xdotool", "getactivewindow").strip() == str(run.config),
                 what="the configuration window active")
        self.assertEqual(self.desktop.x("xdotool", "search", "--name", f"^{CONFIG_TITLE}$").split(),
                         [str(run.config)], "one configuration window")

        # Another folder runs side by side.
        other = self.start()
        self.assertIsNone(other.process.poll())
        self.assertEqual(other.close(), 0)
        self.assertEqual(run.close(), 0)

    def test_the_other_speed_in_the_same_folder_says_which_ticker_runs(self):
        run = self.start()
        self.desktop.x("xdotool", "windowminimize", "--sync", run.config)
        second = subprocess.run([os.environ["PRESTAVO"]], cwd=run.folder, env=self.desktop.env,
                                capture_output=True, text=True, timeout=10)
        self.assertEqual(second.returncode, 0)
        self.assertIn("already runs", second.stderr)
        box = wait_for(lambda: self.desktop.find("Ticker already running"), what="the box")
        self.assertTrue(self.desktop.info(run.config)["viewable"], "the running copy came forward")
        self.assertEqual(len(self.desktop.x("xdotool", "search", "--name", f"^{TICKER_TITLE}$").split()), 1,
                         "one ticker")
        self.desktop.key(box, "Return")
        wait_for(lambda: not self.desktop.find("Ticker already running"), what="the box to close")
        self.assertEqual(run.close(), 0)

    SQUATTER = """
import os, socket, sys
lock, name = sys.argv[1:]
with open(lock, "w") as f:
    f.write(f"{os.getpid()}\\nlentavo\\n{socket.gethostname()}\\n")
server = socket.socket(socket.AF_UNIX)
server.bind(name)
server.listen()
print("listening", flush=True)
while True:
    peer, _ = server.accept()
    print(peer.recv(100).decode(), flush=True)
"""

    def test_another_users_lock_and_socket_change_nothing(self):
        if os.getuid() != 0 or not (shutil.which("useradd") and shutil.which("setpriv")):
            self.skipTest("needs root, useradd and setpriv to act as a second user")
        user = "ticker-other"
        subprocess.run(["useradd", "--no-create-home", "--shell", "/usr/sbin/nologin", user], capture_output=True)
        self.addCleanup(subprocess.run, ["userdel", user], capture_output=True)
        folder = tempfile.mkdtemp(prefix="ticker-")
        self.addCleanup(shutil.rmtree, folder, True)
        # What another user can put where any user may write, under the names
        # a program keyed by the folder's path would look for.
        key = os.path.join(tempfile.gettempdir(), instance_key(folder))
        for leftover in (key, key + ".lock"):
            self.addCleanup(lambda p=leftover: os.path.exists(p) and os.remove(p))
        squatter = subprocess.Popen(["setpriv", "--reuid", user, "--regid", user, "--clear-groups",
                                     sys.executable, "-c", self.SQUATTER, key + ".lock", key],
                                    stdout=subprocess.PIPE, text=True)
        self.addCleanup(squatter.wait)
        self.addCleanup(squatter.kill)
        self.assertEqual(squatter.stdout.readline().strip(), "listening")
        run = self.start(folder=folder)  # its windows appear
        self.assertEqual(run.close(), 0)
        squatter.kill()
        self.assertNotIn("show", squatter.communicate()[0], "nothing sent to the other user")

    def test_losing_the_display_loses_no_text(self):
        desktop = Desktop()
        try:
            run = Run(desktop)
            self.addCleanup(shutil.rmtree, run.folder, True)
            self.addCleanup(run.kill)
            desktop.key(run.config, "ctrl+a", "Delete")
            desktop.type(run.config, "Dave")
            lock = os.path.join(desktop.runtime, instance_key(run.folder) + ".lock")
            self.assertTrue(os.path.exists(lock), "the tests clean up the lock the program really uses")
            run.saved("Ticker.txt", lambda text: text == b"Dave")
        finally:
            desktop.stop()
        run.process.wait(10)
        self.assertEqual(run.read("Ticker.txt"), b"Dave")


class Following(DesktopCase):
    def replace(self, run, content):
        """As editors and scripts save: a new file renamed onto the old one."""
        temporary = os.path.join(run.folder, "Ticker.txt.new")
        with open(temporary, "wb") as f:
            f.write(content)
        os.replace(temporary, os.path.join(run.folder, "Ticker.txt"))

    def write_in_place(self, run, content):
        with open(os.path.join(run.folder, "Ticker.txt"), "r+b") as f:
            f.truncate()
            f.write(content)

    def test_the_followed_list_changes_at_its_next_view_while_the_host_types(self):
        # The karaoke program's doubled form, and its rotation change written
        # as it writes: truncate, one write, close.
        short = "Ann \u2022 Ann \u2022 ".encode()
        wide = ("W" * 20 + " \u2022 ") * 2
        files = {"Ticker.ini": ini(tw=400, th=40, list_file="rotation.txt"), "Ticker.txt": b"Hi",
                 "rotation.txt": short}
        run = self.start(program="PRESTAVO", files=files)
        t = self.desktop.info(run.ticker)
        area = (t["x"], t["y"], t["w"], t["h"])

        def widest(seconds):
            """The most columns lit at once over some seconds of the strip."""
            most, deadline = 0, time.monotonic() + seconds
            while time.monotonic() < deadline:
                data, _ = self.desktop.grey(*area)
                most = max(most, sum(1 for x in range(t["w"])
                                     if any(data[y * t["w"] + x] > 128 for y in range(t["h"]))))
            return most

        # After the banner (some 290 px), "Hi     Ann" (some 150 px) passes
        # every few seconds.
        wait_for(lambda: 0 < self.width_inside(area) < 200, 20, what="the banner gone")
        narrow = widest(4)
        self.assertGreater(narrow, 0, "the host's text and the list on the strip")
        self.assertLess(narrow, 160, "the doubled list shown once")
        typed = b""
        self.desktop.key(run.config, "ctrl+End")
        with open(os.path.join(run.folder, "rotation.txt"), "r+b") as f:
            f.truncate()
            f.write(wide.encode())
        # The host types on; twenty Ws (some 290 px) come in at the list's next view.
        deadline, seen = time.monotonic() + 20, 0
        while time.monotonic() < deadline and seen < 250:
            self.desktop.type(run.config, " more")
            typed += b" more"
            seen = max(seen, widest(0.3))
            on_disk = run.read("Ticker.txt")
            self.assertTrue(b"Hi".startswith(on_disk) or on_disk.startswith(b"Hi"), on_disk)
            self.assertNotIn(b"W", on_disk, "the list never reaches the host's file")
        self.assertGreaterEqual(seen, 250, "the new list on the ticker")
        self.assertIsNone(self.desktop.find("Ticker.txt changed"))
        wait_for(lambda: run.read("Ticker.txt") == b"Hi" + typed, what="the host's typing saved")
        self.assertEqual(run.close(), 0)
        self.assertEqual(run.read("Ticker.txt"), b"Hi" + typed)
        self.assertEqual(run.read("rotation.txt"), wide.encode(), "the list file as the other program wrote it")
        self.assertIn(b"\nlist file = rotation.txt\n", run.read("Ticker.ini"))

    def test_another_programs_list_is_taken_and_kept(self):
        for change in (self.replace, self.write_in_place):
            run = self.start(files={"Ticker.txt": b"Old list"})
            before = run.window_shows()
            change(run, b"Next: Ann\nThen: Bob")
            self.assertTrue(run.window_changed(before), "the editor took the list")
            self.assertIsNone(self.desktop.find("Ticker.txt changed"))
            self.assertEqual(run.close(), 0)
            self.assertEqual(run.read("Ticker.txt"), b"Next: Ann\nThen: Bob", change.__name__)

    # The bar's buttons in the configuration window, as the screenshot shows them.
    TAKE, KEEP = (330, 59), (465, 59)

    def test_typing_goes_on_while_the_bar_asks(self):
        for answer in ("keep", "take", "signal"):
            run = self.start(files={"Ticker.txt": b"Old list"})
            self.desktop.key(run.config, "ctrl+End")
            self.desktop.type(run.config, "Host typing")
            self.replace(run, b"From the script")
            # The host types on with blanks and Returns, as names are added.
            typed, deadline = "Old listHost typing", time.monotonic() + 2
            while time.monotonic() < deadline:
                self.desktop.type(run.config, " more")
                self.desktop.key(run.config, "Return")
                typed += " more\n"
            self.assertIsNone(self.desktop.find("Ticker.txt changed"), "no box takes the keys")
            # The automatic save has kept the typing where the file may not take it.
            self.assertTrue(until(lambda: self.kept_typing(typed.rstrip("\n"))), "the typing kept")
            self.assertEqual(run.read("Ticker.txt"), b"From the script", "not written over unanswered")
            if answer == "signal":
                run.process.send_signal(signal.SIGTERM)
                self.assertEqual(run.process.wait(10), 0)
                self.assertEqual(run.read("Ticker.txt"), typed.rstrip("\n").encode())
                continue
            self.desktop.click(run.config, *(self.TAKE if answer == "take" else self.KEEP))
            kept = b"From the script" if answer == "take" else typed.rstrip("\n").encode()
            wait_for(lambda: run.read("Ticker.txt") == kept, what=f"the file after {answer}")
            self.assertEqual(run.close(), 0)
            self.assertEqual(run.read("Ticker.txt"), kept, "every typed character reached the editor")

    def recovery_copies(self):
        folder = os.path.join(self.desktop.env["XDG_STATE_HOME"], "video-ticker", "recovery")
        return [os.path.join(folder, name) for name in os.listdir(folder)] if os.path.isdir(folder) else []

    def kept_typing(self, typed):
        """A recovery copy ends with `typed`."""
        return any((read_or_none(path) or b"").endswith(typed.encode()) for path in self.recovery_copies())

    def test_typing_while_the_bar_asks_survives_a_kill(self):
        run = self.start(files={"Ticker.txt": b"Old list"})
        self.addCleanup(lambda: [os.remove(path) for path in self.recovery_copies()])
        self.desktop.key(run.config, "ctrl+End")
        self.desktop.type(run.config, " and Ann")
        self.replace(run, b"From the script")
        # Walk-ins typed while the bar waits, the last of them a second
        # before the crash.
        wait_for(lambda: self.recovery_copies(), what="the typing kept")
        for name in ("Bob", "Carol", "Dave"):
            self.desktop.key(run.config, "Return")
            self.desktop.type(run.config, name)
        typed = "Old list and Ann\nBob\nCarol\nDave"

        def kept():
            copies = self.recovery_copies()
            return len(copies) == 1 and open(copies[0], "rb").read().endswith(typed.encode())
        wait_for(kept, timeout=5, what="every line kept")
        run.process.kill()
        run.process.wait()
        run.forget_instance()
        self.assertEqual(run.read("Ticker.txt"), b"From the script", "never touched while the bar asks")
        # Offered at the next start, and kept until the host answers.
        again = self.start(folder=run.folder)
        self.assertEqual(again.close(), 0)
        self.assertEqual(run.read("Ticker.txt"), b"From the script")
        self.assertTrue(kept(), "still kept, not answered yet")

    def test_its_own_saves_bring_no_box(self):
        run = self.start()
        self.desktop.key(run.config, "ctrl+a", "Delete")
        self.desktop.type(run.config, "Ann")
        for typed in (b"Ann", b"Ann and Bob"):
            if typed != b"Ann":
                self.desktop.type(run.config, " and Bob")
            self.assertEqual(run.saved("Ticker.txt", lambda text: text == typed), typed)
            # The save seen on disk brings no bar, watched for as long as the
            # look at it takes.
            before = run.window_shows()
            self.assertFalse(run.window_changed(before, 1.5), "a bar for its own save")
        self.assertIsNone(self.desktop.find("Ticker.txt changed"))
        self.assertEqual(run.close(), 0)


class Places(DesktopCase):
    """Places and sizes under the window manager of TICKER_WM: what the host
    did not touch is stored exactly as read, what the host moved comes back."""

    def inside(self, window):
        i = self.desktop.info(window)
        return i["x"], i["y"], i["w"], i["h"]

    def test_three_round_trips_give_identical_files(self):
        layouts = [ini(x=300, y=200, tx=30, ty=640, tw=600, th=50),
                   ini(x=-40, y=-10, tx=-25, ty=300, tw=500, th=40),
                   ini(x=120, y=90, tx=30, ty=640, tw=600, th=50, tf="OFF"),
                   ini(x=-30, y=500, tx=-60, ty=-5, tw=400, th=40, tf="OFF")]
        for layout in layouts:
            folder = None
            for _ in range(3):
                run = self.start(files=None if folder else {"Ticker.ini": layout}, folder=folder)
                folder = run.folder
                self.assertEqual(run.close(), 0)
                self.assertEqual(run.read("Ticker.ini"), layout, self.desktop.wm_name)
        # The flag OFF really leaves the window manager out.
        run = self.start(files={"Ticker.ini": layouts[2]})
        self.assertEqual(self.inside(run.ticker), (30, 640, 600, 50))

    def test_a_tall_strip_does_not_cover_the_configuration_window(self):
        layout = ini(x=100, y=100, tx=10, ty=10, tw=1280, th=512, tf="OFF")
        run = self.start(files={"Ticker.ini": layout})
        # The window's inside: some window managers' frames reach out with
        # borders nobody sees.
        ticker, config = self.desktop.info(run.ticker), self.desktop.info(run.config)
        apart = (config["y"] >= ticker["y"] + ticker["h"] or config["x"] >= ticker["x"] + ticker["w"]
                 or config["y"] + config["h"] <= ticker["y"] or config["x"] + config["w"] <= ticker["x"])
        self.assertTrue(apart, (ticker, config, self.desktop.wm_name))
        self.desktop.click(run.config, 50, 327)  # Setup
        self.desktop.answer("Setup", "Return")
        self.assertEqual(run.close(), 0)
        stored = run.read("Ticker.ini")
        self.assertIn(b"windowpos x = 100\nwindowpos y = 100\n", stored, "the host's place, not the one given")
        self.assertIn(b"ticker frame = ON\n", stored)

    def test_the_configuration_window_moves_only_when_the_ticker_hides_its_title_bar(self):
        """The framed ticker's frame ends above the window's title bar: the
        window stays where the host put it, half off the screen; a little
        higher, the frame would hide the title bar and the window moves."""
        if self.desktop.wm_name == "metacity":
            self.skipTest("metacity pulls a window half off the screen onto it")
        for y, stays in ((60, True), (30, False)):
            layout = ini(x=-40, y=y, tx=-20, ty=-15, tw=400, th=40, tf="ON")
            run = self.start(files={"Ticker.ini": layout})
            ticker = self.frame_of(run.ticker)
            wait_for(lambda: self.frame_of(run.config)["y"] in ((y,) if stays else range(ticker["y"] + ticker["h"], 1000)),
                     timeout=3, what=f"the window's place with y = {y}")
            self.desktop.still([run.config, run.ticker])
            config = self.frame_of(run.config)
            if stays:
                self.assertEqual((config["x"], config["y"]), (-40, y), (ticker, config, self.desktop.wm_name))
            else:
                self.assertGreaterEqual(config["y"], ticker["y"] + ticker["h"], (ticker, config))
            self.assertEqual(run.close(), 0)
            self.assertEqual(run.read("Ticker.ini"), layout, "the host's place kept either way")

    def test_a_moved_window_comes_back_where_the_host_left_it(self):
        run = self.start(files={"Ticker.ini": ini(x=300, y=200, tx=30, ty=640, tw=600, th=50)})
        # Clear of the ticker's new place: under it, it would start elsewhere.
        self.desktop.x("wmctrl", "-i", "-r", run.config, "-e", "0,420,60,-1,-1")
        self.desktop.x("wmctrl", "-i", "-r", run.ticker, "-e", "0,60,500,700,60")
        # Both moves taken as the host's: the automatic save has them.
        run.saved("Ticker.ini", lambda ini_now: ini_now and b"windowpos x = 300\n" not in ini_now
                  and b"ticker width = 700\n" in ini_now)
        config, ticker = self.inside(run.config), self.inside(run.ticker)
        self.assertNotEqual(config[:2], self.inside(self.start().config)[:2], "it moved")
        self.assertEqual(ticker[2:], (700, 60))
        self.assertEqual(run.close(), 0)
        moved = run.read("Ticker.ini")
        self.assertIn(b"ticker width = 700\nticker height = 60\n", moved)

        for _ in range(2):
            again = self.start(folder=run.folder)
            self.assertEqual(self.inside(again.config), config, "the configuration window is back")
            self.assertEqual(self.inside(again.ticker), ticker, "the ticker is back")
            self.assertEqual(again.close(), 0)
            self.assertEqual(again.read("Ticker.ini"), moved, "no drift")

    def test_moved_away_and_back_it_is_stored_where_it_began(self):
        layout = ini(x=300, y=200, tx=30, ty=640, tw=600, th=50)
        run = self.start(files={"Ticker.ini": layout})
        for window in (run.ticker, run.config):
            start = self.inside(window)
            self.desktop.x("wmctrl", "-i", "-r", window, "-e", "0,130,640,-1,-1")
            wait_for(lambda: self.inside(window) != start, what="the window moved away")
            # Taken as the host's move: saved so.
            run.saved("Ticker.ini", lambda ini_now: ini_now != layout)
            x, y = (30, 640) if window == run.ticker else (300, 200)
            self.desktop.x("wmctrl", "-i", "-r", window, "-e", f"0,{x},{y},-1,-1")
            wait_for(lambda: self.inside(window) == start, what="the window back")
            run.saved("Ticker.ini", lambda ini_now: ini_now == layout)
        self.assertEqual(run.close(), 0)
        self.assertEqual(run.read("Ticker.ini"), layout, self.desktop.wm_name)

    def test_paused_it_stands_still_and_hidden_it_comes_back_where_it_was(self):
        layout = ini(x=300, y=200, tx=30, ty=640, tw=600, th=50)
        run = self.start(files={"Ticker.ini": layout})
        inside, frame = self.inside(run.ticker), self.frame_of(run.ticker)
        area = inside

        def shot():
            return self.desktop.grey(*area)[0]

        # The banner on its way across: two looks differ while it runs.
        wait_for(lambda: self.lit(area) > 0, what="the banner on the strip")
        self.assertNotEqual(shot(), shot(), "it runs")
        self.desktop.key(run.config, "ctrl+p")
        held = wait_for(lambda: (lambda a, b: a == b and a)(shot(), shot()), what="the strip standing still")
        self.assertEqual(shot(), held, "still, look after look")
        self.desktop.key(run.config, "ctrl+p")
        wait_for(lambda: shot() != held, what="the strip running again")

        for _ in range(2):
            self.desktop.key(run.config, "ctrl+h")
            wait_for(lambda: not self.desktop.info(run.ticker)["viewable"], what="the ticker gone")
            self.desktop.key(run.config, "ctrl+h")
            wait_for(lambda: self.desktop.info(run.ticker)["viewable"], what="the ticker back")
            wait_for(lambda: self.inside(run.ticker) == inside, timeout=3, what="the ticker where it was")
            self.assertEqual(self.frame_of(run.ticker), frame, self.desktop.wm_name)
        self.desktop.still([run.ticker])
        self.assertEqual(self.inside(run.ticker), inside)
        self.assertEqual(run.close(), 0)
        self.assertEqual(run.read("Ticker.ini"), layout, "neither state nor a place of the window manager's kept")

    def test_setup_while_hidden_stores_the_place_as_setup_while_shown(self):
        """Off the screen the ticker has no frame to measure; the next start's
        bare strip must still come where its inside was."""
        layout = ini(x=300, y=200, tx=30, ty=640, tw=600, th=50)
        stored = []
        for hidden in (False, True):
            run = self.start(files={"Ticker.ini": layout})
            if hidden:
                self.desktop.key(run.config, "ctrl+h")
                wait_for(lambda: not self.desktop.info(run.ticker)["viewable"], what="the ticker gone")
            self.desktop.key(run.config, "alt+s")
            self.desktop.answer("Setup", "Return")
            self.assertEqual(run.close(), 0)
            stored.append(run.read("Ticker.ini"))
        self.assertIn(b"ticker frame = OFF\n", stored[1])
        self.assertEqual(stored[1], stored[0], self.desktop.wm_name)

    def test_the_configuration_window_keeps_its_size(self):
        run = self.start()
        self.desktop.x("wmctrl", "-i", "-r", run.config, "-e", "0,-1,-1,700,500")
        wait_for(lambda: self.inside(run.config)[2:] == (550, 350), what="the fixed size back")
        self.assertFalse(until(lambda: self.inside(run.config)[2:] != (550, 350), 0.5), "and kept")
        self.assertEqual(run.close(), 0)


    def red_share(self, x, y, w, h):
        data = subprocess.run(["import", "-window", "root", "-crop", f"{w}x{h}+{x}+{y}", "-depth", "8",
                               "rgb:-"], env=self.desktop.env, capture_output=True, check=True).stdout
        pixels = [data[i:i + 3] for i in range(0, len(data), 3)]
        return sum(1 for p in pixels if p[0] > 200 and p[1] < 60 and p[2] < 60) / len(pixels)

    def test_a_bare_ticker_stays_over_a_focused_full_screen_player(self):
        run = self.start(files={"Ticker.ini": ini(tx=200, ty=300, tw=600, th=50, tf="OFF")})
        player = subprocess.Popen(["display", "-title", "Player", "-size", "1600x1000", "xc:red"],
                                  env=self.desktop.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(player.wait)
        self.addCleanup(player.kill)
        window = wait_for(lambda: self.desktop.find("Player"), what="the player")
        self.desktop.x("wmctrl", "-i", "-r", window, "-b", "add,fullscreen")
        self.desktop.x("xdotool", "windowactivate", "--sync", window)
        wait_for(lambda: self.red_share(900, 700, 50, 50) == 1, what="the player full screen and on top")
        # Watched a while: the player never covers it.
        self.assertFalse(until(lambda: self.red_share(200, 300, 600, 50) > 0, 0.5), self.desktop.wm_name)


class TwoScreensCase(DesktopCase):
    """A laptop and a projector as two RandR monitors on one Xvfb, the
    projector unplugged at the start of each test. LAPTOP and PROJECTOR are
    the monitors' xrandr --setmonitor arguments."""

    @classmethod
    def setUpClass(cls):
        cls.desktop = Desktop(width=2304, height=1024, noreset=True)
        cls.desktop.x("xrandr", *cls.LAPTOP)

    def projector(self, plugged):
        self.desktop.x("xrandr", *(self.PROJECTOR if plugged else ["--delmonitor", "PROJ"]))
        wait_for(lambda: ("PROJ" in self.desktop.x("xrandr", "--listmonitors")) == plugged,
                 what=f"the projector {'plugged' if plugged else 'gone'}")

    def setUp(self):
        self.projector(False)


class Screens(TwoScreensCase):
    LAPTOP = ["--setmonitor", "LAPTOP", "1280/340x1024/270+0+0", "screen"]
    PROJECTOR = ["--setmonitor", "PROJ", "1024/270x768/200+1280+0", "none"]
    AWAY = ini(x=2000, y=100, tx=1930, ty=10, tw=1280, th=60, tf="OFF")

    def place(self, window):
        frame = self.desktop.info(self.desktop.frame(window))
        return frame["x"], frame["y"]

    def test_missing_projector_at_start_brings_both_windows_to_the_laptop(self):
        run = self.start(files={"Ticker.ini": self.AWAY})
        x, y = self.place(run.config)
        self.assertTrue(0 <= x and x + 550 <= 1280 and 0 <= y < 1024, (x, y))
        self.assertEqual(self.place(run.ticker), (0, 0))
        self.assertEqual(run.close(), 0)
        self.assertEqual(run.read("Ticker.ini"), self.AWAY, "the layout is kept for the projector")

    def test_unplugging_and_replugging_moves_the_ticker_off_and_back(self):
        self.projector(True)
        run = self.start(files={"Ticker.ini": self.AWAY})
        self.assertEqual(self.place(run.ticker), (1930, 10))
        self.projector(False)
        wait_for(lambda: self.place(run.ticker) == (0, 0), what="the ticker on the laptop")
        self.projector(True)
        wait_for(lambda: self.place(run.ticker) == (1930, 10), what="the ticker back on the projector")
        self.assertEqual(run.close(), 0)
        self.assertEqual(run.read("Ticker.ini"), self.AWAY)

    def test_a_move_after_a_rescue_is_stored(self):
        run = self.start(files={"Ticker.ini": self.AWAY})
        self.desktop.x("wmctrl", "-i", "-r", run.config, "-e", "0,200,150,-1,-1")
        # Taken as the host's move: saved so.
        run.saved("Ticker.ini", lambda ini_now: ini_now and b"windowpos x = 2000\n" not in ini_now)
        moved = self.place(run.config)
        self.assertEqual(run.close(), 0)
        stored = run.read("Ticker.ini")
        self.assertNotIn(b"windowpos x = 2000\n", stored)
        self.assertIn(b"tickerpos x = 1930\n", stored, "the untouched ticker keeps its layout")
        again = self.start(folder=run.folder)
        self.assertEqual(self.place(again.config), moved)
        self.assertEqual(again.close(), 0)
        self.assertEqual(again.read("Ticker.ini"), stored)


class Wayland(DesktopCase):
    """A Wayland session: the programs run on its XWayland, where they can
    place their windows and keep the ticker on top."""

    @classmethod
    def setUpClass(cls):
        cls.desktop = WaylandDesktop()

    def visible_frame(self, window):
        """Where the frame the host sees begins: mutter's frame window is
        larger, by a border for the pointer to grab."""
        inside = self.desktop.info(window)
        left, _, top, _ = map(int, re.findall(r"\d+", self.desktop.prop(window, "_NET_FRAME_EXTENTS")))
        return inside["x"] - left, inside["y"] - top

    def test_on_xwayland_the_windows_are_placed_and_the_ticker_on_top(self):
        run = self.start(files={"Ticker.ini": ini(x=300, y=200, tx=50, ty=30)})
        self.assertEqual(self.visible_frame(run.config), (300, 200))
        self.assertEqual(self.visible_frame(run.ticker), (50, 30))
        self.assertIn("_NET_WM_STATE_ABOVE", self.desktop.prop(run.ticker, "_NET_WM_STATE"))
        self.assertEqual(run.close(), 0)

        run = self.start(files={"Ticker.ini": ini(tx=50, ty=30, tw=500, th=40, tf="OFF")})
        ticker = self.desktop.info(run.ticker)
        self.assertTrue(ticker["override"])
        self.assertEqual((ticker["x"], ticker["y"], ticker["w"], ticker["h"]), (50, 30, 500, 40))
        self.assertEqual(run.close(), 0)

    def test_native_wayland_when_chosen_warns_and_runs(self):
        folder = tempfile.mkdtemp(prefix="ticker-")
        self.addCleanup(shutil.rmtree, folder, True)
        log = tempfile.TemporaryFile()
        program = subprocess.Popen([os.environ["LENTAVO"]], cwd=folder, stdout=subprocess.DEVNULL, stderr=log,
                                   env=dict(self.desktop.env, QT_QPA_PLATFORM="wayland"))

        def said():
            log.seek(0)
            return log.read().decode(errors="replace")
        # Up on Wayland once it warns; then watched a while as it shows its windows.
        self.assertTrue(until(lambda: "Wayland" in said() or program.poll() is not None, 30), said())
        self.assertFalse(until(lambda: program.poll() is not None, 2), "it keeps running: " + said())
        self.assertIsNone(self.desktop.find(CONFIG_TITLE), "a Wayland client, not an X one")
        program.send_signal(signal.SIGTERM)
        self.assertEqual(program.wait(10), 0)
        said = said()
        lines = [line for line in said.splitlines() if "Wayland" in line]
        self.assertEqual(len(lines), 1, said)
        self.assertIn("neither placed nor kept on top", lines[0])

    def test_without_any_display_it_says_so_and_exits_1(self):
        bare = {k: v for k, v in os.environ.items()
                if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE")}
        folder = tempfile.mkdtemp(prefix="ticker-")
        self.addCleanup(shutil.rmtree, folder, True)
        for program in ("LENTAVO", "PRESTAVO"):
            result = subprocess.run([os.environ[program]], cwd=folder, env=bare, capture_output=True,
                                    text=True, timeout=10)
            self.assertEqual(result.returncode, 1, result.stderr)
            self.assertEqual(len(result.stderr.strip().splitlines()), 1, result.stderr)
            self.assertIn("no display", result.stderr)
            for option in ("--help", "--version"):
                self.assertEqual(subprocess.run([os.environ[program], option], env=bare,
                                                capture_output=True, timeout=10).returncode, 0)
        self.assertEqual(os.listdir(folder), [], "nothing written")
        # A Wayland display left behind by a compositor that is gone: its
        # socket, where nothing listens.
        runtime = tempfile.mkdtemp(prefix="ticker-xdg-")
        self.addCleanup(shutil.rmtree, runtime, True)
        with socket.socket(socket.AF_UNIX) as gone:
            gone.bind(os.path.join(runtime, "wayland-gone"))
        stale = dict(bare, XDG_RUNTIME_DIR=runtime)
        for name in ("wayland-gone", runtime + "/wayland-gone"):
            result = subprocess.run([os.environ["LENTAVO"]], cwd=folder, capture_output=True, text=True,
                                    timeout=10, env=dict(stale, WAYLAND_DISPLAY=name))
            self.assertEqual(result.returncode, 1, result.stderr)
            self.assertEqual(len(result.stderr.strip().splitlines()), 1, result.stderr)
            self.assertIn("no Wayland compositor listens", result.stderr)
        self.assertEqual(os.listdir(folder), [], "nothing written")
        # Qt's options in the = form reach Qt: a platform chosen is a platform used.
        for form in ("-platform=offscreen", "--platform=offscreen"):
            program = subprocess.Popen([os.environ["LENTAVO"], form], cwd=folder, env=bare,
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            # Without the platform it would end at once: no display.
            self.assertFalse(until(lambda: program.poll() is not None, 2), form)
            program.send_signal(signal.SIGTERM)
            self.assertEqual(program.wait(10), 0, form)


def main(missing=()):
    """Runs the suites named on the command line, of this script or of one
    importing it; `missing` names what such a script lacks besides the tools."""
    missing = [tool for tool in TOOLS if not shutil.which(tool)] + list(missing)
    if missing:
        print(f"desktop tests skipped: {', '.join(missing)} not installed", file=sys.stderr)
        sys.exit(1 if os.environ.get("CI") == "true" else 77)
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    unittest.main(module="__main__", argv=[sys.argv[0], "-v"] + sys.argv[1:])


if __name__ == "__main__":
    main()
