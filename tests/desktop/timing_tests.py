#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Video Ticker developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Another program's list and the host's typing against every timing and
every end: writes just before the automatic save or an end, a folder that
never keeps still, a display that goes away, saves that fail, and files the
program must be able to read and write back.

Usage: timing_tests.py [unittest names...], as desktop_tests.py.
"""
import os
import signal
import subprocess
import threading
import time

from desktop_tests import Desktop, DesktopCase, Run, ini, main, until, wait_for

# The program's own times: the automatic save about a second after the last
# key, and a changed "Ticker.txt" followed once it has been still this long.
AUTOSAVE = 1.0
STILL = 0.3
# The platform's line end, as the program writes text files.
EOL = b"\r\n" if os.name == "nt" else b"\n"


def replace(run, content):
    """As editors and scripts save: a new file renamed onto the old one."""
    temporary = os.path.join(run.folder, "Ticker.txt.new")
    with open(temporary, "wb") as f:
        f.write(content)
    os.replace(temporary, os.path.join(run.folder, "Ticker.txt"))


class Races(DesktopCase):
    def type_at_end(self, run, text):
        self.desktop.key(run.config, "ctrl+End")
        self.desktop.type(run.config, text)

    def test_a_list_written_around_the_automatic_save_is_never_written_over(self):
        # The list lands before, inside and after the moment the program
        # waits for the file to be still, around the save a second after the
        # key. Before the save the host has unsaved typing and is asked;
        # after it, the editor's text was on disk first and the list is
        # simply taken; right at the save it may be either, never a loss.
        for offset in (0.5, AUTOSAVE - STILL, AUTOSAVE - 0.15, AUTOSAVE - 0.05, AUTOSAVE, AUTOSAVE + 0.05,
                       AUTOSAVE + STILL, AUTOSAVE + 2 * STILL):
            with self.subTest(offset=offset):
                run = self.start(files={"Ticker.txt": b"Old list"})
                self.type_at_end(run, "x")
                typed = time.monotonic()
                time.sleep(max(0.0, typed + offset - time.monotonic()))
                replace(run, b"From the script")
                # Watched past the look and the save: never written over.
                self.assertFalse(until(lambda: run.read("Ticker.txt") != b"From the script",
                                       AUTOSAVE + STILL + 1.5), "not written over unseen")
                self.desktop.close(run.config)
                asked = wait_for(lambda: self.desktop.find("Ticker.txt changed") or run.process.poll() is not None,
                                 what="the question or the end")
                if offset < AUTOSAVE - 0.1:
                    self.assertNotEqual(asked, True, "the typing not saved yet is asked about")
                # Given the save time to reach the disk on a busy machine.
                if offset > AUTOSAVE + STILL + 0.1:
                    self.assertEqual(asked, True, "the list came after the save: taken, no question")
                if asked is True:
                    self.assertEqual(run.process.wait(), 0)
                    self.assertEqual(run.read("Ticker.txt"), b"From the script")
                else:
                    self.desktop.answer("Ticker.txt changed", "Escape")  # keep running
                run.kill()

    def test_an_end_right_after_another_programs_write_keeps_the_newest_text(self):
        # SIGTERM as the list lands, within the still time, and after it.
        for offset in (0.0, 0.1, 0.2, STILL, STILL + 0.2):
            for typing in (False, True):
                with self.subTest(offset=offset, typing=typing):
                    run = self.start(files={"Ticker.txt": b"Old list"})
                    if typing:
                        self.type_at_end(run, " and Ann")
                    replace(run, b"From the script")
                    time.sleep(offset)
                    run.process.send_signal(signal.SIGTERM)
                    self.assertEqual(run.process.wait(10), 0)
                    said = run.said()
                    if typing:
                        # Both changed: the host's typing exists nowhere else.
                        self.assertEqual(run.read("Ticker.txt"), b"Old list and Ann")
                        self.assertEqual(said.count("was replaced by the editor's text"), 1, said)
                    else:
                        self.assertEqual(run.read("Ticker.txt"), b"From the script")
                        self.assertNotIn("replaced", said)
                    self.assertEqual(run.read("Ticker.ini"), ini())

    def test_other_files_changing_in_the_folder_never_delay_the_follow(self):
        run = self.start(files={"Ticker.txt": b"Old list"})
        stop = threading.Event()

        def write_logs():
            # Every 50 ms, as a logging program saves and rotates its logs:
            # new files and renames, each one a change of the folder.
            n = 0
            while not stop.is_set():
                temporary = os.path.join(run.folder, "karaoke.log.new")
                with open(temporary, "wb") as log:
                    log.write(b"played song %d\n" % n)
                os.replace(temporary, os.path.join(run.folder, "karaoke.log"))
                n += 1
                time.sleep(0.05)

        writer = threading.Thread(target=write_logs)
        writer.start()
        self.addCleanup(writer.join)
        self.addCleanup(stop.set)
        before = run.window_shows()
        replace(run, b"From the script")
        # The editor takes it about as soon as it is still, logs or not.
        self.assertTrue(run.window_changed(before, 2), "followed")
        # Taken: typed at its end, it closes without a question.
        self.type_at_end(run, "!")
        self.assertEqual(run.close(), 0)
        self.assertIsNone(self.desktop.find("Ticker.txt changed"))
        self.assertEqual(run.read("Ticker.txt"), b"From the script!")

    def test_a_folder_named_ticker_txt_can_be_removed_while_it_runs(self):
        run = self.start(files={"Ticker.txt": None})
        os.rmdir(os.path.join(run.folder, "Ticker.txt"))
        before = run.window_shows()
        replace(run, b"From the script")
        self.assertTrue(run.window_changed(before), "followed")
        self.type_at_end(run, "!")
        self.assertEqual(run.close(), 0)
        self.assertEqual(run.read("Ticker.txt"), b"From the script!")


class NotSaved(DesktopCase):
    def colour(self, run, x, y):
        """The colour at (x, y) of the configuration window's inside."""
        inside = self.desktop.info(run.config)
        return subprocess.run(["import", "-window", "root", "-crop", f"1x1+{inside['x'] + x}+{inside['y'] + y}",
                               "-depth", "8", "rgb:-"], env=self.desktop.env, capture_output=True,
                              check=True).stdout

    def test_a_failed_automatic_save_shows_in_the_window_until_a_save_works(self):
        run = self.start(files={"Ticker.txt": b"Old list"})
        plain = self.colour(run, 20, 12)
        # Something in the file's way that the host can clear.
        os.remove(os.path.join(run.folder, "Ticker.txt"))
        os.mkdir(os.path.join(run.folder, "Ticker.txt"))
        self.desktop.key(run.config, "ctrl+End")
        self.desktop.type(run.config, " and Ann")
        # The notice above the editor, in the change bar's colours.
        wait_for(lambda: self.colour(run, 20, 12) != plain, timeout=AUTOSAVE + 3, what="the notice")
        self.assertIn(f'Could not save "{os.path.join(run.folder, "Ticker.txt")}": not a regular file', run.said())
        self.assertIsNone(self.desktop.find("Save failed"), "no box")
        # The typing goes on into the editor.
        self.desktop.x("xdotool", "type", "--delay", "15", "!")
        # Tried again without a new change; the notice goes when it works.
        os.rmdir(os.path.join(run.folder, "Ticker.txt"))
        wait_for(lambda: os.path.isfile(os.path.join(run.folder, "Ticker.txt")), timeout=6, what="the save")
        self.assertEqual(run.read("Ticker.txt"), b"Old list and Ann!")
        wait_for(lambda: self.colour(run, 20, 12) == plain, what="the notice to go")
        self.assertEqual(run.close(), 0)


class Encodings(DesktopCase):
    def test_utf16_files_are_read_as_such_and_written_back_as_utf8_once_typed_in(self):
        text = "Zo\u00eb sings\nAnn \U0001f3a4"
        for stored in (b"\xff\xfe" + text.replace("\n", "\r\n").encode("utf-16-le"),
                       b"\xfe\xff" + text.encode("utf-16-be"),
                       # An unpaired surrogate and a last odd byte.
                       b"\xff\xfe" + "Zo\u00eb".encode("utf-16-le") + b"\x00\xdc" + b"A"):
            with self.subTest(stored=stored[:8]):
                run = self.start(files={"Ticker.txt": stored})
                # Nothing typed: the file stays as the other program wrote it.
                self.assertEqual(run.close(), 0)
                self.assertEqual(run.read("Ticker.txt"), stored)
                run = self.start(folder=run.folder)
                self.desktop.key(run.config, "ctrl+End")
                self.desktop.type(run.config, "!")
                self.assertEqual(run.close(), 0)
                written = run.read("Ticker.txt")
                self.assertNotIn(b"\0", written)
                if stored.endswith(b"A"):
                    self.assertEqual(written, "Zo\u00eb\ufffd\ufffd!".encode())
                else:
                    self.assertEqual(written, (text + "!").encode().replace(b"\n", EOL))


    def test_the_largest_windows_1252_list_is_read_and_left_as_it_is(self):
        # 524,288 bytes that would grow by half in UTF-8, in lines of CR LF.
        stored = b"Zo\xeb \x93sings\x94 Al\r\n" * (524_288 // 16)
        self.assertEqual(len(stored), 524_288)
        run = self.start(files={"Ticker.txt": stored})
        self.assertNotIn("Not reading", run.said())
        # No edit: closed without a "Save failed" box, the file as it was.
        self.assertEqual(run.close(), 0)
        self.assertNotIn("Could not save", run.said())
        self.assertEqual(run.read("Ticker.txt"), stored)
        again = self.start(folder=run.folder)
        self.assertNotIn("Not reading", again.said())
        self.assertEqual(again.close(), 0)
        self.assertEqual(run.read("Ticker.txt"), stored)


class DisplayLost(DesktopCase):
    def test_the_display_going_away_writes_both_files_and_says_so(self):
        for how, blocked in (("windowkill", False), ("server", False), ("windowkill", True)):
            with self.subTest(how=how, blocked=blocked):
                desktop = Desktop()
                try:
                    run = Run(desktop, files={"Ticker.ini": None} if blocked else None)
                    self.addCleanup(run.kill)
                    desktop.key(run.config, "ctrl+a", "Delete")
                    desktop.type(run.config, "Dave")
                    moved = how == "windowkill" and not blocked
                    if moved:
                        desktop.x("wmctrl", "-i", "-r", run.config, "-e", "0,300,200,-1,-1")
                        # The move settled and noted, not saved yet.
                        desktop.still([run.config], quiet=0.3)
                    # Before any automatic save.
                    if how == "windowkill":
                        desktop.x("xdotool", "windowkill", run.config)
                    else:
                        desktop.xvfb.terminate()
                    self.assertEqual(run.process.wait(10), 1)
                finally:
                    desktop.stop()
                self.assertEqual(run.read("Ticker.txt"), b"Dave")
                said = run.said().splitlines()
                if blocked:
                    self.assertEqual(said[-1], "The display was lost; a file could not be written.")
                    self.assertTrue(any("Could not save" in line and "Ticker.ini" in line for line in said), said)
                else:
                    self.assertEqual(run.read("Ticker.ini"), ini(x=300, y=200) if moved else ini())
                    self.assertEqual(said, ["The display was lost; both files were written."])

    def test_the_display_going_away_right_after_setup_keeps_the_new_frame_choice(self):
        desktop = Desktop()
        try:
            run = Run(desktop)
            self.addCleanup(run.kill)
            desktop.key(run.config, "alt+s")
            wait_for(lambda: desktop.find("Setup"), what="Setup's box")
            # Well within the automatic save's second.
            desktop.xvfb.terminate()
            self.assertEqual(run.process.wait(10), 1)
        finally:
            desktop.stop()
        self.assertIn(b"ticker frame = OFF\n", run.read("Ticker.ini"))
        self.assertEqual(run.said().splitlines(), ["The display was lost; both files were written."])

if __name__ == "__main__":
    main()
