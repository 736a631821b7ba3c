#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Video Ticker developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""What a host and a screen-reader user notice on a second look: the frame
switched by Setup, and the program as AT-SPI shows it.

Usage: second_look_tests.py [unittest names...], with LENTAVO and PRESTAVO as
for desktop_tests.py. Exits 77 (skipped) where the tools are missing, unless
CI=true.
"""
import json
import os
import shutil
import signal
import subprocess
import sys
import threading
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop_tests import DesktopCase, WaylandDesktop, ini, until, wait_for  # noqa: E402
from desktop_tests import main as dt_main  # noqa: E402

BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
# The interpreter that has Debian's pyatspi: the one running these tests, or
# the system's own.
PYATSPI_PYTHONS = [sys.executable, "/usr/bin/python3"]

# Prints, as JSON, the accessible tree of the application with the given
# process id: role, name, description, and whether shown and focused, of
# every object.
TREE = r"""
import json, sys
import pyatspi

def walk(o, depth=0):
    node = {"role": o.getRoleName(), "name": o.name or "", "description": o.description or "",
            "showing": o.getState().contains(pyatspi.STATE_SHOWING),
            "focused": o.getState().contains(pyatspi.STATE_FOCUSED), "children": []}
    if depth < 12:
        for i in range(o.childCount):
            child = o.getChildAtIndex(i)
            if child is not None:
                node["children"].append(walk(child, depth + 1))
    return node

desktop = pyatspi.Registry.getDesktop(0)
for i in range(desktop.childCount):
    app = desktop.getChildAtIndex(i)
    if app is not None and app.get_process_id() == int(sys.argv[1]):
        print(json.dumps(walk(app)))
        break
else:
    print("null")
"""


# Prints, as JSON lines, every object of the application with the given
# process id that starts to show with the alert role, as a screen reader
# hears of it; "ready" once it listens.
ALERTS = r"""
import json, sys
import pyatspi

def showing(event):
    try:
        if event.detail1 and event.source.get_process_id() == int(sys.argv[1]) \
                and event.source.getRole() == pyatspi.ROLE_ALERT:
            print(json.dumps(event.source.name or ""), flush=True)
    except Exception:
        pass

pyatspi.Registry.registerEventListener(showing, "object:state-changed:showing")
print("ready", flush=True)
pyatspi.Registry.start()
"""


class AlertListener:
    """The alerts an AT-SPI client hears from a run, as they come."""

    def __init__(self, python, run, env):
        self.process = subprocess.Popen([python, "-c", ALERTS, str(run.process.pid)], env=env,
                                        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True,
                                        start_new_session=True)
        self.lines = []
        self.reader = threading.Thread(target=lambda: self.lines.extend(iter(self.process.stdout.readline, "")),
                                       daemon=True)
        self.reader.start()
        wait_for(lambda: "ready\n" in self.lines, timeout=20, what="the AT-SPI listener")

    def heard(self):
        return [json.loads(line) for line in list(self.lines) if line != "ready\n"]

    def stop(self):
        os.killpg(self.process.pid, signal.SIGTERM)
        self.process.wait(10)
        self.reader.join(10)
        self.process.stdout.close()


# Puts the text argv[2] into the editor of the application with the process
# id argv[1], as an assistive tool enters text; prints whether it could.
ENTER = r"""
import sys
import pyatspi

def editors(o, depth=0):
    if o.getRoleName() == "text" and o.name == "Message for the ticker":
        yield o
    if depth < 12:
        for i in range(o.childCount):
            child = o.getChildAtIndex(i)
            if child is not None:
                yield from editors(child, depth + 1)

desktop = pyatspi.Registry.getDesktop(0)
for i in range(desktop.childCount):
    app = desktop.getChildAtIndex(i)
    if app is not None and app.get_process_id() == int(sys.argv[1]):
        for editor in editors(app):
            print(editor.queryEditableText().setTextContents(sys.argv[2]))
            break
        break
"""


def pyatspi_python():
    for python in PYATSPI_PYTHONS:
        if python and shutil.which(python) and subprocess.run(
                [python, "-c", "import pyatspi"], capture_output=True).returncode == 0:
            return python
    return None


def start_accessibility(env):
    """A D-Bus session and an accessibility bus of their own, named in
    `env`; the processes, for stop_groups."""
    bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"], env=env,
                           stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, start_new_session=True)
    env["DBUS_SESSION_BUS_ADDRESS"] = bus.stdout.readline().strip()
    launcher = subprocess.Popen([BUS_LAUNCHER, "--launch-immediately"], env=env, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL, start_new_session=True)
    # Qt talks to AT-SPI once a screen reader is about; here at once.
    env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
    return [launcher, bus]


def stop_groups(processes):
    for process in processes:
        try:
            os.killpg(process.pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
        process.wait(10)


def nodes(tree):
    yield tree
    for child in tree["children"]:
        yield from nodes(child)


class Frames(DesktopCase):
    """Setup switching the frame under the window manager of TICKER_WM: the
    strip's inside comes back where the host saw it."""

    def inside(self, window):
        i = self.desktop.info(window)
        return i["x"], i["y"], i["w"], i["h"]

    def switch_and_restart(self, run):
        self.desktop.key(run.config, "alt+s")
        self.desktop.answer("Setup", "Return")
        self.assertEqual(run.close(), 0)
        return self.start(folder=run.folder)

    def test_turning_the_frame_off_and_on_keeps_the_strip_where_the_host_sees_it(self):
        d = self.desktop
        run = self.start(files={"Ticker.ini": ini(tx=200, ty=300, tw=500, th=40)})
        seen = self.inside(run.ticker)
        self.assertNotEqual(d.frame(run.ticker), run.ticker, "framed")

        bare = self.switch_and_restart(run)
        self.assertTrue(d.info(bare.ticker)["override"])
        self.assertEqual(self.inside(bare.ticker), seen, f"frame off, {d.wm_name}")

        framed = self.switch_and_restart(bare)
        self.assertFalse(d.info(framed.ticker)["override"])
        self.assertEqual(self.inside(framed.ticker), seen, f"frame on again, {d.wm_name}")
        self.assertEqual(framed.close(), 0)
        # The file still holds the window's corner as placed: untouched, it
        # comes back as it was.
        self.assertEqual(framed.read("Ticker.ini"), ini(tx=200, ty=300, tw=500, th=40))

    def test_pressing_setup_twice_moves_nothing(self):
        layout = ini(tx=200, ty=300, tw=500, th=40)
        run = self.start(files={"Ticker.ini": layout})
        for _ in range(2):
            self.desktop.key(run.config, "alt+s")
            self.desktop.answer("Setup", "Return")
        self.assertEqual(run.close(), 0)
        self.assertEqual(run.read("Ticker.ini"), layout)


class FramesOnWayland(Frames):
    """The same in a Wayland session, on its XWayland."""

    @classmethod
    def setUpClass(cls):
        cls.desktop = WaylandDesktop()


class Access(DesktopCase):
    """The program through AT-SPI, as a screen reader sees it, on a D-Bus
    session and accessibility bus of the test's own."""

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.python = pyatspi_python()
        cls.buses = start_accessibility(cls.desktop.env)

    @classmethod
    def tearDownClass(cls):
        stop_groups(cls.buses)
        super().tearDownClass()

    def tree(self, run):
        out = subprocess.run([self.python, "-c", TREE, str(run.process.pid)], env=self.desktop.env,
                             capture_output=True, text=True, timeout=30)
        return json.loads(out.stdout or "null")

    def wait_tree(self, run, predicate, what, timeout=20.0):
        return wait_for(lambda: (lambda t: t if t and predicate(t) else None)(self.tree(run)),
                        timeout=timeout, what=what)

    @staticmethod
    def window(tree, title):
        return next(n for n in tree["children"] if n["name"] == title)

    @staticmethod
    def ticker_text(tree):
        return Access.window(tree, "Video Ticker")["description"]

    def test_windows_editor_and_ticker_are_named_and_have_their_roles(self):
        run = self.start(program="PRESTAVO", files={"Ticker.ini": ini(tw=200, th=40), "Ticker.txt": b"Ann\nBob"})
        tree = self.wait_tree(run, lambda t: len(t["children"]) >= 2, "both windows on AT-SPI")
        config = self.window(tree, "Video Ticker Configuration")
        ticker = self.window(tree, "Video Ticker")
        self.assertEqual(config["role"], "frame")
        self.assertEqual(ticker["role"], "frame")
        editors = [n for n in nodes(config) if n["role"] == "text"]
        self.assertEqual([e["name"] for e in editors], ["Message for the ticker"])
        # Said once: what it is for is not its name again.
        self.assertNotIn("Message for the ticker", editors[0]["description"])
        self.assertNotEqual(editors[0]["description"], "")
        named = [(n["role"], n["name"]) for n in nodes(config) if n["role"] in ("push button", "scroll bar")]
        self.assertTrue(all(name for _, name in named), named)
        self.assertTrue(all(n["description"] for n in nodes(config) if n["role"] == "push button"))
        # The banner's whole text first, then the applied message.
        self.assertTrue(ticker["description"].startswith(" Vesmar's Karaoke Ticker"), ticker["description"])
        tree = self.wait_tree(run, lambda t: self.ticker_text(t) == "Ann     Bob", "the message on the ticker")
        # The whole text, not each step of the scroll, however long watched.
        self.assertFalse(until(lambda: self.ticker_text(self.tree(run)) != "Ann     Bob", 1))
        self.assertEqual(run.close(), 0)

    def test_a_refused_lock_folder_is_said_in_the_window(self):
        from lockout_tests import refuse_lock_folder
        refuse_lock_folder(self)
        run = self.start()
        tree = self.wait_tree(run, lambda t: any("kept in" in n["name"] for n in nodes(t)),
                              "the notice in the configuration window")
        notice = next(n for n in nodes(self.window(tree, "Video Ticker Configuration")) if "kept in" in n["name"])
        self.assertIn("is not a folder of this user's own", notice["name"])
        self.assertTrue(notice["showing"], notice)
        self.assertEqual(run.close(), 0)

    def test_apply_says_when_the_text_shows_and_the_note_goes_once_it_does(self):
        run = self.start(program="PRESTAVO", files={"Ticker.ini": ini(tw=200, th=40), "Ticker.txt": b"Ann"})
        self.wait_tree(run, lambda t: self.ticker_text(t) == "Ann", "the first message on the ticker")
        self.desktop.key(run.config, "ctrl+a")
        self.desktop.type(run.config, "Bob")
        self.desktop.key(run.config, "ctrl+Return")

        def note(tree):
            return next((n for n in nodes(tree) if n["name"].startswith("Applied:") and n["showing"]), None)

        said = note(self.wait_tree(run, note, "the note"))
        self.assertEqual(said["role"], "alert")
        self.assertRegex(said["name"], r"^Applied: on the ticker in about \d+ s$")
        # The keyboard stays in the editor.
        self.assertEqual(int(self.desktop.x("xdotool", "getactivewindow")), run.config)
        focused = [(n["role"], n["name"]) for n in nodes(self.tree(run)) if n["focused"] and n["role"] != "filler"]
        self.assertEqual(focused, [("text", "Message for the ticker")])
        tree = self.wait_tree(run, lambda t: self.ticker_text(t) == "Bob", "the new text on the ticker")
        wait_for(lambda: note(self.tree(run)) is None, what="the note to go")
        self.assertEqual(run.close(), 0)

    def test_pause_and_hide_say_their_keys_and_the_note_says_how_the_strip_stands(self):
        run = self.start(program="PRESTAVO", files={"Ticker.ini": ini(tw=200, th=40), "Ticker.txt": b"Ann"})
        tree = self.wait_tree(run, lambda t: len(t["children"]) >= 2, "both windows on AT-SPI")

        def button(tree, name):
            config = self.window(tree, "Video Ticker Configuration")
            return next((n for n in nodes(config) if n["role"] == "push button" and n["name"] == name), None)

        def note(tree, said):
            return next((n for n in nodes(tree) if n["name"] == said and n["showing"]), None)

        for name, keys, then, said in (("Pause", "ctrl+p", "Resume", "Paused"), ("Hide", "ctrl+h", "Show", "Hidden")):
            self.assertIn("Ctrl+" + keys[-1].upper(), button(tree, name)["description"])
            self.desktop.key(run.config, keys)
            tree = self.wait_tree(run, lambda t: button(t, then) and note(t, said), f"{then} and {said!r} said")
            self.assertEqual(note(tree, said)["role"], "alert")
            self.assertIn("Ctrl+" + keys[-1].upper(), button(tree, then)["description"])
            self.desktop.key(run.config, keys)
            tree = self.wait_tree(run, lambda t: button(t, name) and not note(t, said), f"{name} again")
        self.assertEqual(run.close(), 0)

    def test_each_note_and_bar_is_spoken_once_as_it_appears_and_the_keyboard_stays(self):
        run = self.start(program="PRESTAVO", files={"Ticker.ini": ini(tw=200, th=40), "Ticker.txt": b"Ann"})
        self.wait_tree(run, lambda t: self.ticker_text(t) == "Ann", "the first message on the ticker")
        listener = AlertListener(self.python, run, self.desktop.env)
        self.addCleanup(listener.stop)
        d = self.desktop

        def spoken(prefix):
            return [name for name in listener.heard() if name.startswith(prefix)]

        d.key(run.config, "ctrl+a")
        d.type(run.config, "Bob")
        d.key(run.config, "ctrl+Return")
        wait_for(lambda: spoken("Applied: on the ticker in"), what="the Apply note spoken")
        # Something in the file's way: the save fails and says so.
        os.remove(os.path.join(run.folder, "Ticker.txt"))
        os.mkdir(os.path.join(run.folder, "Ticker.txt"))
        d.type(run.config, " and Carol")
        wait_for(lambda: spoken("Not saved: not a regular file"), timeout=15, what="the failed save spoken")
        # Another program's text in its place, over the typing not saved.
        temporary = os.path.join(run.folder, "Ticker.txt.new")
        with open(temporary, "wb") as f:
            f.write(b"From the script")
        os.rmdir(os.path.join(run.folder, "Ticker.txt"))
        os.replace(temporary, os.path.join(run.folder, "Ticker.txt"))
        wait_for(lambda: spoken("Ticker.txt changed: another program"), what="the change bar spoken")
        # The countdown and the save's retries go on meanwhile: watched a
        # while, nothing is said twice.
        until(lambda: len(spoken("Applied:")) > 1 or len(spoken("Ticker.txt changed:")) > 1, 2)
        # Each once; a failed save's reason may change once just after the
        # folder came, and a new reason is news.
        self.assertEqual([len(spoken(p)) for p in ("Applied:", "Ticker.txt changed:")], [1, 1], listener.heard())
        self.assertEqual(len(spoken("Not saved:")), len(set(spoken("Not saved:"))), listener.heard())
        focused = [(n["role"], n["name"]) for n in nodes(self.tree(run)) if n["focused"] and n["role"] != "filler"]
        self.assertEqual(focused, [("text", "Message for the ticker")])
        # Choose..., Setup, Pause, Hide, Apply, then the bar's "Take".
        self.desktop.key(run.config, "Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "Return")
        wait_for(lambda: self.ticker_text(self.tree(run)) == "From the script" or None, timeout=60,
                 what="the file's text taken by Return")
        self.assertEqual(run.close(), 0)
        self.assertEqual(run.read("Ticker.txt"), b"From the script")

    def test_the_other_speed_is_told_what_is_true(self):
        run = self.start()
        second = subprocess.run([os.environ["PRESTAVO"]], cwd=run.folder, env=self.desktop.env,
                                capture_output=True, text=True, timeout=10)
        self.assertEqual(second.returncode, 0)

        def box_text(tree):
            return next((n["name"] for n in nodes(tree) if "did not start" in n["name"]), None)

        text = box_text(self.wait_tree(run, box_text, "the box on AT-SPI"))
        self.assertEqual(text, "The slow ticker, Lentavo, runs with the files in this folder:\n"
                               f"{run.folder}\n\n"
                               "The fast ticker, Prestavo, did not start. To start it, first close the "
                               "\"Video Ticker Configuration\" window of the slow ticker, Lentavo.")
        self.desktop.answer("Ticker already running", "Return")
        self.assertEqual(run.close(), 0)


class CompositorLost(unittest.TestCase):
    """A native Wayland client whose compositor dies: what the host typed is
    written, as when an X display goes."""

    def test_typing_and_settings_are_written_when_the_compositor_dies(self):
        desktop = WaylandDesktop()
        buses = start_accessibility(desktop.env)
        self.addCleanup(stop_groups, buses)
        try:
            folder = tempfile.mkdtemp(prefix="ticker-")
            self.addCleanup(shutil.rmtree, folder, True)
            log = tempfile.TemporaryFile()
            self.addCleanup(log.close)
            program = subprocess.Popen([os.environ["LENTAVO"], "-platform", "wayland"], cwd=folder,
                                       env=desktop.env, stdout=subprocess.DEVNULL, stderr=log)
            self.addCleanup(lambda: program.poll() is None and (program.kill(), program.wait()))
            entered = [pyatspi_python(), "-c", ENTER, str(program.pid), "Dave"]
            wait_for(lambda: "True" in subprocess.run(entered, env=desktop.env, capture_output=True, text=True,
                                                      timeout=30).stdout,
                     timeout=30, what="the editor through AT-SPI")
            # Before the automatic save.
            for pid in desktop.children(desktop.compositor.pid):
                os.kill(pid, signal.SIGKILL)
            self.assertEqual(program.wait(10), 1)
        finally:
            desktop.stop()
        with open(os.path.join(folder, "Ticker.txt"), "rb") as f:
            self.assertEqual(f.read(), b"Dave")
        with open(os.path.join(folder, "Ticker.ini"), "rb") as f:
            self.assertEqual(f.read(), ini(), "the settings as they were")
        log.seek(0)
        said = log.read().decode(errors="replace").splitlines()
        self.assertEqual(said[-1], "The display was lost; both files were written.", said)
        self.assertEqual(len([line for line in said if "connection" in line]), 0, said)



def main():
    missing = [tool for tool in ["dbus-daemon"] if not shutil.which(tool)]
    if any(suite in " ".join(sys.argv[1:]) for suite in ("Access", "CompositorLost")) or len(sys.argv) == 1:
        if not os.access(BUS_LAUNCHER, os.X_OK):
            missing.append(BUS_LAUNCHER)
        if not pyatspi_python():
            missing.append("pyatspi")
    dt_main(missing)


if __name__ == "__main__":
    main()
