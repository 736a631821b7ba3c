#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Video Ticker developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Nothing in a folder, a settings file or a double start locks the host out
or writes outside the folder: the programs on an X server of their own.

Usage: lockout_tests.py [unittest names...], as desktop_tests.py.
"""
import os
import re
import shutil
import signal
import stat
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop_tests import (CONFIG_TITLE, TICKER_TITLE, WELCOME, DesktopCase, Run, ini,  # noqa: E402
                           TwoScreensCase, instance_key, main, read_or_none, until, wait_for)

OTHER_USER = "ticker-other"


def other_user(case):
    """The uid and gid of a second user, made where missing; skips without root."""
    if os.getuid() != 0 or not (shutil.which("useradd") and shutil.which("setpriv")):
        case.skipTest("needs root, useradd and setpriv to act as a second user")
    subprocess.run(["useradd", "--no-create-home", "--shell", "/usr/sbin/nologin", OTHER_USER],
                   capture_output=True)
    case.addCleanup(subprocess.run, ["userdel", OTHER_USER], capture_output=True)
    ids = subprocess.run(["id", "-u", OTHER_USER], capture_output=True, text=True).stdout.strip()
    gid = subprocess.run(["id", "-g", OTHER_USER], capture_output=True, text=True).stdout.strip()
    return int(ids), int(gid)


def refuse_lock_folder(case):
    """The desktop's programs without XDG_RUNTIME_DIR, their lock's folder a
    link, as another user may leave it, for the rest of the test: the
    environment, and where the link leads."""
    scratch = tempfile.mkdtemp(prefix="ticker-refused-")
    case.addCleanup(shutil.rmtree, scratch, True)
    env = {k: v for k, v in case.desktop.env.items() if k != "XDG_RUNTIME_DIR"}
    env["TMPDIR"] = os.path.join(scratch, "tmp")
    env["XDG_STATE_HOME"] = os.path.join(scratch, "state")
    os.mkdir(env["TMPDIR"])
    elsewhere = os.path.join(scratch, "elsewhere")
    os.mkdir(elsewhere)
    os.makedirs(os.path.join(env["XDG_STATE_HOME"], "video-ticker"))
    os.symlink(elsewhere, os.path.join(env["XDG_STATE_HOME"], "video-ticker", "lock"))
    case.addCleanup(setattr, case.desktop, "env", case.desktop.env)
    case.desktop.env = env
    return env, elsewhere


class Strip(DesktopCase):
    """The desktop is 1600 x 1000: the ticker is never taller than 500 px."""

    def test_sizes_from_the_file_give_a_strip(self):
        for frame in ("OFF", "ON"):
            run = self.start(files={"Ticker.ini": ini(tw=40000, th=40000, tf=frame)})
            ticker = self.desktop.info(run.ticker)
            self.assertEqual((ticker["w"], ticker["h"]), (1600, 500), frame)
            self.assertEqual(run.close(), 0, "the configuration window can still be reached")
            self.assertEqual(run.read("Ticker.ini"), ini(tw=40000, th=40000, tf=frame),
                             "the file keeps what the host did not change")

    def test_maximised_or_full_screen_it_is_a_strip_again_at_once(self):
        run = self.start(files={"Ticker.ini": ini(tx=50, ty=300)})
        for state in ("maximized_vert,maximized_horz", "fullscreen"):
            self.desktop.x("wmctrl", "-i", "-r", run.ticker, "-b", "add," + state)
            until(lambda: not re.search("MAXIMIZED|FULLSCREEN", self.desktop.prop(run.ticker, "_NET_WM_STATE"))
                  and self.desktop.area(run.ticker)[2:] == (400, 40))
            # The file untouched, watched past the automatic save.
            self.assertFalse(until(lambda: run.read("Ticker.ini") != ini(tx=50, ty=300), 1.5), state)
            ticker = self.desktop.info(run.ticker)
            self.assertEqual((ticker["w"], ticker["h"]), (400, 40), state)
            props = self.desktop.prop(run.ticker, "_NET_WM_STATE")
            self.assertNotIn("MAXIMIZED", props, state)
            self.assertNotIn("FULLSCREEN", props, state)
            self.assertEqual(run.read("Ticker.ini"), ini(tx=50, ty=300), state)
        self.assertEqual(run.close(), 0)
        self.assertEqual(run.read("Ticker.ini"), ini(tx=50, ty=300))


class StripScreens(TwoScreensCase):
    """A short laptop screen and a tall projector."""

    LAPTOP = ["--setmonitor", "LAPTOP", "1280/340x600/160+0+0", "screen"]
    PROJECTOR = ["--setmonitor", "PROJ", "1024/270x1024/270+1280+0", "none"]
    TALL = ini(tx=1300, ty=10, tw=1000, th=500, tf="OFF")

    def size(self, run):
        ticker = self.desktop.info(run.ticker)
        return ticker["x"], ticker["y"], ticker["w"], ticker["h"]

    def test_half_of_the_screen_it_is_on_and_the_file_kept_for_the_projector(self):
        run = self.start(files={"Ticker.ini": self.TALL})
        self.assertEqual(self.size(run), (0, 0, 1000, 300), "half the laptop's height")
        self.assertEqual(run.close(), 0)
        self.assertEqual(run.read("Ticker.ini"), self.TALL)

        self.projector(True)
        run = self.start(files={"Ticker.ini": self.TALL})
        self.assertEqual(self.size(run), (1300, 10, 1000, 500))
        self.projector(False)
        wait_for(lambda: self.size(run) == (0, 0, 1000, 300), what="a strip on the laptop")
        self.assertEqual(run.close(), 0)
        self.assertEqual(run.read("Ticker.ini"), self.TALL)


class Links(DesktopCase):
    def test_another_users_links_in_their_folder_are_not_followed(self):
        uid, gid = other_user(self)
        home = tempfile.mkdtemp(prefix="ticker-host-")  # the host's own files
        self.addCleanup(shutil.rmtree, home, True)
        profile = os.path.join(home, "profile")
        with open(profile, "wb") as f:
            f.write(b"the host's profile\n")
        autostart = os.path.join(home, "autostart", "evil.desktop")
        os.mkdir(os.path.dirname(autostart))
        folder = tempfile.mkdtemp(prefix="ticker-shared-")
        self.addCleanup(shutil.rmtree, folder, True)
        os.chown(folder, uid, gid)
        os.chmod(folder, 0o755)
        for name, target in (("Ticker.ini", profile), ("Ticker.txt", autostart)):
            os.symlink(target, os.path.join(folder, name))
            os.lchown(os.path.join(folder, name), uid, gid)

        run = self.start(folder=folder)
        said = run.said()
        for name in ("Ticker.ini", "Ticker.txt"):
            self.assertIn(f'Not reading "{folder}/{name}": a link of another user\'s', said)
        # The defaults: the ticker's size and the welcome lines.
        ticker = self.desktop.info(run.ticker)
        self.assertEqual((ticker["w"], ticker["h"]), (400, 40))
        self.desktop.close(run.config)
        self.desktop.answer("Save failed", "Escape")  # the reason is in the box; keep running
        self.assertIsNone(run.process.poll())
        run.process.send_signal(signal.SIGTERM)
        self.assertEqual(run.process.wait(10), 1, "a file could not be written")
        with open(profile, "rb") as f:
            self.assertEqual(f.read(), b"the host's profile\n")
        self.assertFalse(os.path.lexists(autostart), "nothing made through a dangling link")
        for name in ("Ticker.ini", "Ticker.txt"):
            self.assertTrue(os.path.islink(os.path.join(folder, name)), "the links left alone")

        # The host's own links work in the same folder.
        mine = os.path.join(home, "mine.txt")
        with open(mine, "wb") as f:
            f.write(b"Ann")
        os.remove(os.path.join(folder, "Ticker.txt"))
        os.symlink(mine, os.path.join(folder, "Ticker.txt"))
        run = self.start(folder=folder)
        self.assertNotIn("Ticker.txt", run.said())
        self.desktop.key(run.config, "ctrl+End")
        self.desktop.type(run.config, " and Bob")
        run.process.send_signal(signal.SIGTERM)
        self.assertEqual(run.process.wait(10), 1, "the other user's Ticker.ini still refused")
        with open(mine, "rb") as f:
            self.assertEqual(f.read(), b"Ann and Bob")
        self.assertTrue(os.path.islink(os.path.join(folder, "Ticker.txt")))


class Folders(DesktopCase):
    def type_and_wait(self, run, text, path, saved):
        """Types `text` at the end, and waits until the file at `path` has
        `saved`; its bytes then."""
        self.desktop.key(run.config, "ctrl+End")
        self.desktop.type(run.config, text)
        return until(lambda: read_or_none(path) == saved) and read_or_none(path)

    def check_saves_and_follows(self, run, folder):
        message = os.path.join(folder, b"Ticker.txt")
        self.type_and_wait(run, " Ann", message, WELCOME + b"\n Ann")
        with open(message, "rb") as f:
            self.assertEqual(f.read(), WELCOME + b"\n Ann")
        before = run.window_shows()
        with open(message + b".new", "wb") as f:
            f.write(b"From the script")
        os.replace(message + b".new", message)
        self.assertTrue(run.window_changed(before), "the editor took the file's text")
        self.type_and_wait(run, " and Bob", message, b"From the script and Bob")
        with open(message, "rb") as f:
            self.assertEqual(f.read(), b"From the script and Bob", "the editor followed the file")

    def test_folder_names_that_are_not_utf8_work_and_run_side_by_side(self):
        top = tempfile.mkdtemp(prefix="ticker-names-").encode()
        self.addCleanup(shutil.rmtree, top, True)
        folders = [os.path.join(top, name) for name in (b"caf\xe9", b"caf\xe8")]  # Latin-1, not UTF-8
        runs = []
        for folder in folders:
            os.mkdir(folder)
            runs.append(self.start(folder=folder))
        self.assertIsNone(runs[0].process.poll(), "both run side by side")
        for run, folder in zip(runs, folders):
            self.check_saves_and_follows(run, folder)
            self.assertEqual(run.close(), 0)
            self.assertEqual(run.said(), "")

    def test_folders_longer_than_path_max_run_side_by_side(self):
        top = tempfile.mkdtemp(prefix="ticker-long-").encode()
        self.addCleanup(lambda: subprocess.run(["rm", "-rf", top]))
        runs, folders = [], []
        for branch in (b"a", b"b"):
            # Made a step at a time: no single name may be that long.
            parts = [branch] + [b"d" * 250] * 18
            fd = os.open(top, os.O_RDONLY)
            for part in parts:
                os.mkdir(part, dir_fd=fd)
                inner = os.open(part, os.O_RDONLY, dir_fd=fd)
                os.close(fd)
                fd = inner
            folders.append(fd)
            runs.append(self.start_in(fd))
        self.assertIsNone(runs[0].process.poll(), "both run side by side")
        for run, fd in zip(runs, folders):
            self.desktop.key(run.config, "ctrl+End")
            self.desktop.type(run.config, " Ann")

            def saved():
                try:
                    with open(os.open("Ticker.txt", os.O_RDONLY, dir_fd=fd), "rb") as f:
                        return f.read()
                except OSError:
                    return None
            self.assertEqual(until(lambda: saved() == WELCOME + b"\n Ann") and saved(), WELCOME + b"\n Ann")
            self.assertEqual(run.close(), 0)
            os.close(fd)

    def start_in(self, fd):
        """Started in the folder open at `fd`, whose path is too long to name."""
        run = Run.__new__(Run)
        run.desktop, run.own_folder, run.folder = self.desktop, False, f"/proc/self/fd/{fd}"
        run.log = tempfile.TemporaryFile()
        run.process = subprocess.Popen([os.environ["LENTAVO"]], preexec_fn=lambda: os.fchdir(fd),
                                       env=self.desktop.env, stdout=subprocess.DEVNULL, stderr=run.log,
                                       pass_fds=[fd])
        self.addCleanup(lambda: run.process.poll() is None and (run.process.kill(), run.process.wait()))
        pid = run.process.pid
        run.config = wait_for(lambda: self.desktop.find(CONFIG_TITLE, pid), what="the configuration window")
        run.ticker = wait_for(lambda: self.desktop.find(TICKER_TITLE, pid), what="the ticker")
        wait_for(lambda: self.desktop.info(run.config)["viewable"] and self.desktop.info(run.ticker)["viewable"],
                 what="both windows on screen")
        self.desktop.still([run.config, run.ticker])
        return run

    def test_a_deleted_folder_is_named_as_it_was(self):
        run = self.start()
        os.rmdir(run.folder)
        self.addCleanup(os.makedirs, run.folder, exist_ok=True)  # for the clean-up
        self.desktop.key(run.config, "ctrl+End")
        self.desktop.type(run.config, " Ann")
        said = f'Could not save "{run.folder}/Ticker.txt": No such file or directory'
        self.assertTrue(until(lambda: said in run.said()), run.said())


class DoubleStart(DesktopCase):
    def test_ten_starts_at_once_leave_exactly_one_copy(self):
        folder = tempfile.mkdtemp(prefix="ticker-")
        self.addCleanup(shutil.rmtree, folder, True)
        for round_ in range(20):
            starts = [subprocess.Popen([os.environ["LENTAVO"]], cwd=folder, env=self.desktop.env,
                                       stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
                      for _ in range(10)]
            for start in starts:
                self.addCleanup(lambda p=start: p.poll() is None and (p.kill(), p.wait()))
            wait_for(lambda: sum(start.poll() is None for start in starts) <= 1, timeout=60,
                     what=f"all but one to end, round {round_}")
            running = [start for start in starts if start.poll() is None]
            self.assertEqual(len(running), 1, f"round {round_}")
            for start in starts:
                if start is running[0]:
                    continue
                said = start.stderr.read()
                self.assertEqual(start.returncode, 0, f"round {round_}: {said}")
                # A start that waited long for the first to come up says so too.
                lines = [line for line in said.splitlines() if "Waiting for the ticker" not in line]
                self.assertEqual(len(lines), 1, said)
                self.assertIn("already runs", said)
            config = wait_for(lambda: self.desktop.find(CONFIG_TITLE, running[0].pid),
                              what="the configuration window")
            self.assertEqual(self.desktop.x("xdotool", "search", "--name", f"^{CONFIG_TITLE}$").split(),
                             [str(config)], f"round {round_}: one configuration window, no box")
            wait_for(lambda: self.desktop.info(config)["viewable"], what="the configuration window on screen")
            self.desktop.still([config])
            self.desktop.close(config)
            self.assertEqual(running[0].wait(10), 0)

    def test_an_empty_lock_left_by_a_power_cut_keeps_nobody_out(self):
        folder = tempfile.mkdtemp(prefix="ticker-")
        self.addCleanup(shutil.rmtree, folder, True)
        lock = os.path.join(self.desktop.runtime, instance_key(folder) + ".lock")
        open(lock, "wb").close()
        os.utime(lock, (time.time() - 60, time.time() - 60))
        run = self.start(folder=folder)
        self.assertEqual(run.said(), "")
        self.assertEqual(run.close(), 0)

    def test_a_copy_that_does_not_answer_is_waited_for_visibly_then_named(self):
        run = self.start()
        run.process.send_signal(signal.SIGSTOP)
        self.addCleanup(run.process.send_signal, signal.SIGCONT)
        begun = time.monotonic()
        second = subprocess.Popen([os.environ["LENTAVO"]], cwd=run.folder, env=self.desktop.env,
                                  stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        self.addCleanup(lambda: second.poll() is None and (second.kill(), second.wait()))
        wait_for(lambda: self.desktop.find("Video Ticker: waiting", second.pid), what="the waiting window")
        self.assertLess(time.monotonic() - begun, 12, "said well before the wait is over")
        # The box, once the wait is over; the stopped copy's ticker has its title too.
        box = wait_for(lambda: self.desktop.find(TICKER_TITLE, second.pid), timeout=30, what="the box")
        self.assertIsNone(self.desktop.find("Video Ticker: waiting", second.pid), "no longer waiting")
        self.desktop.key(box, "Return")
        self.assertEqual(second.wait(10), 1)
        said = second.stderr.read()
        self.assertIn("Waiting for the ticker that runs with the files in", said)
        self.assertIn(f"another copy (process {run.process.pid}) holds", said)
        self.assertIsNone(self.desktop.find(CONFIG_TITLE, second.pid), "no second copy")
        run.process.send_signal(signal.SIGCONT)
        self.assertEqual(run.close(), 0)

    def test_what_stands_where_the_lock_belongs_is_named_at_once(self):
        for what, make, said in (("a FIFO", os.mkfifo, "is not a regular file"),
                                 ("a folder", os.mkdir, "is a folder, not a regular file"),
                                 ("a dangling link", lambda p: os.symlink(p + ".gone", p), "is a link")):
            folder = tempfile.mkdtemp(prefix="ticker-")
            self.addCleanup(shutil.rmtree, folder, True)
            lock = os.path.join(self.desktop.runtime, instance_key(folder) + ".lock")
            make(lock)
            self.addCleanup(lambda p=lock: os.rmdir(p) if os.path.isdir(p) and not os.path.islink(p)
                            else os.remove(p))
            start = subprocess.Popen([os.environ["LENTAVO"]], cwd=folder, env=self.desktop.env,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
            self.addCleanup(lambda p=start: p.poll() is None and (p.kill(), p.wait()))
            box = wait_for(lambda: self.desktop.find(TICKER_TITLE, start.pid), what=f"the box, {what}")
            self.assertIsNone(self.desktop.find(CONFIG_TITLE, start.pid), what)
            self.desktop.key(box, "Return")
            self.assertEqual(start.wait(10), 1, what)
            self.assertIn(f'"{lock}" {said}', start.stderr.read(), what)

    def test_a_clean_end_leaves_nothing_and_a_start_clears_what_killed_copies_left(self):
        def left(run):
            key = instance_key(run.folder)
            return sorted(n for n in os.listdir(self.desktop.runtime) if n in (key, key + ".lock"))

        killed = self.start()
        killed_key = instance_key(killed.folder)
        killed.process.kill()
        killed.process.wait()
        self.assertEqual(left(killed), [killed_key, killed_key + ".lock"], "a kill leaves both")
        running = self.start()
        self.assertEqual(left(killed), [], "a start clears what the killed copy left")
        self.assertEqual(len(left(running)), 2, "the running copy's lock and socket")
        later = self.start()
        self.assertEqual(len(left(running)), 2, "a later start leaves a running copy's")
        second = subprocess.run([os.environ["LENTAVO"]], cwd=running.folder, env=self.desktop.env,
                                capture_output=True, text=True, timeout=30)
        self.assertIn("already runs", second.stderr)
        for run in (later, running):
            self.assertEqual(run.close(), 0)
            self.assertEqual(left(run), [], "a clean end removes its own")

    def test_a_refused_lock_folder_still_keeps_one_copy_and_says_so(self):
        env, elsewhere = refuse_lock_folder(self)
        folder = tempfile.mkdtemp(prefix="ticker-")
        self.addCleanup(shutil.rmtree, folder, True)
        run = self.start(folder=folder)
        said = run.said()
        self.assertIn("is not a folder of this user's own", said)
        self.assertIn("where a second start in this folder finds this copy", said)
        qt_runtime = [os.path.join(env["TMPDIR"], n) for n in os.listdir(env["TMPDIR"]) if n.startswith("runtime-")]
        self.assertEqual(len(qt_runtime), 1, os.listdir(env["TMPDIR"]))
        self.assertTrue(os.path.exists(os.path.join(qt_runtime[0], instance_key(folder) + ".lock")))
        self.assertEqual(os.listdir(elsewhere), [], "nothing through the link")
        second = subprocess.run([os.environ["LENTAVO"]], cwd=folder, env=env, capture_output=True,
                                text=True, timeout=30)
        self.assertEqual(second.returncode, 0, second.stderr)
        self.assertIn("already runs", second.stderr)
        self.assertEqual(len(self.desktop.x("xdotool", "search", "--name", f"^{CONFIG_TITLE}$").split()), 1)
        self.assertEqual(run.close(), 0)

    def test_without_a_runtime_folder_a_private_one_of_the_users_own(self):
        uid, gid = other_user(self)
        scratch = tempfile.mkdtemp(prefix="ticker-noruntime-")
        self.addCleanup(shutil.rmtree, scratch, True)
        env = {k: v for k, v in self.desktop.env.items() if k != "XDG_RUNTIME_DIR"}
        env["TMPDIR"] = os.path.join(scratch, "tmp")
        env["XDG_CACHE_HOME"] = os.path.join(scratch, "cache")
        env["XDG_STATE_HOME"] = os.path.join(scratch, "state")
        os.mkdir(env["TMPDIR"])
        os.chmod(env["TMPDIR"], 0o1777)
        # Another user made the shared fallback first.
        squatted = os.path.join(env["TMPDIR"], "runtime-" + subprocess.run(
            ["id", "-un"], capture_output=True, text=True).stdout.strip())
        os.mkdir(squatted, 0o700)
        os.chown(squatted, uid, gid)
        # The user's own, but left open by something else: made private again.
        private = os.path.join(env["XDG_STATE_HOME"], "video-ticker", "lock")
        os.makedirs(private)
        os.chmod(private, 0o755)
        folder = tempfile.mkdtemp(prefix="ticker-")
        self.addCleanup(shutil.rmtree, folder, True)
        desktop = self.desktop
        saved_env = desktop.env
        desktop.env = env
        self.addCleanup(setattr, desktop, "env", saved_env)
        run = self.start(folder=folder)
        self.assertEqual(stat.S_IMODE(os.stat(private).st_mode), 0o700)
        self.assertTrue(os.path.exists(os.path.join(private, instance_key(folder) + ".lock")))
        self.assertEqual(os.listdir(squatted), [])
        # A cache cleaner empties the cache folder: nothing of the lock was there.
        os.makedirs(env["XDG_CACHE_HOME"], exist_ok=True)
        shutil.rmtree(env["XDG_CACHE_HOME"])
        second = subprocess.run([os.environ["LENTAVO"]], cwd=folder, env=env, capture_output=True,
                                text=True, timeout=30)
        self.assertEqual(second.returncode, 0, second.stderr)
        self.assertIn("already runs", second.stderr)
        self.assertEqual(run.close(), 0)



if __name__ == "__main__":
    main()
