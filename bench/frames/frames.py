#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Video Ticker developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""How evenly the ticker's text moves, frame by frame, as a compositor shows it.

usage: frames.py BUILD_DIR [--seconds 15] [--programs lentavo prestavo]
                 [--platforms xcb wayland] [--json OUT]

For each program and platform: starts a headless sway (one 1280x720 output,
pixman) with XWayland, starts the program in a fresh folder with a frameless
1280x40 ticker at 0,40, waits 3 s, records every frame the output shows for
--seconds with BUILD_DIR/bench/frame_recorder (wlr-screencopy), and prints the
px the text moved per shown frame (mean, sd), the % of frames off the steady
cadence, the judder (the place less its half-second average), the missed
(recorder) and repeated (program) frames, and the program's CPU.

Run as root: sway runs as "nobody", the program and the recorder at nice -10
so that the machine's other work disturbs them less. Needs sway, xwayland,
x11-xserver-utils and python3-numpy (and libwayland-dev, libwayland-bin for
the recorder's build).
"""
import argparse
import glob
import json
import os
import re
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time

import numpy as np

OUTPUT_W, STRIP_TOP, STRIP_ROWS = 1280, 40, 40
PRIORITY = -10
NOBODY = 65534
SWAY_CONF = """\
output HEADLESS-1 mode 1280x720@60Hz position 0 0 bg #000000 solid_color
xwayland enable
default_border none
default_floating_border none
focus_follows_mouse no
for_window [app_id=".*"] floating enable
for_window [class=".*"] floating enable
for_window [title="^Video Ticker$"] move absolute position 0 40
for_window [title="^Video Ticker Configuration$"] move absolute position 0 300
exec sh -c 'echo "$DISPLAY" > {display_file}'
"""
TICKER_INI = (b"[Settings]\nwindowpos x = 0\nwindowpos y = 300\ntickerpos x = 0\ntickerpos y = 40\n"
              b"ticker width = 1280\nticker height = 40\nticker frame = OFF\n")
TICKER_TXT = ("Welcome to karaoke night!\nNext singers: Alice, Bob, Carol, Dave, Erin, Frank, Grace, Heidi, "
              "Ivan, Judy, Mallory, Niaj, Olivia, Peggy, Rupert, Sybil, Trent, Victor, Walter, Zoe.\n"
              "Ask the host for the song book.\n").encode() * 3


def wait(probe, seconds, what):
    end = time.time() + seconds
    while time.time() < end:
        r = probe()
        if r:
            return r
        time.sleep(0.05)
    raise SystemExit(f'frames: {what}')


def cpu_ticks(pid):
    """utime + stime of pid and its children still running, in clock ticks."""
    total = 0
    for stat in glob.glob('/proc/[0-9]*/stat'):
        try:
            with open(stat) as f:
                fields = f.read().rsplit(')', 1)[1].split()
        except OSError:
            continue
        p, ppid = int(stat.split('/')[2]), int(fields[1])
        if p == pid or ppid == pid:
            total += int(fields[11]) + int(fields[12])
    return total


class Session:
    """A headless sway with XWayland, as user nobody."""

    def __init__(self):
        self.tmp = tempfile.mkdtemp(prefix='ticker-bench-frames-')
        os.chmod(self.tmp, 0o755)
        self.xdg = os.path.join(self.tmp, 'xdg')
        os.mkdir(self.xdg, 0o700)
        os.chown(self.xdg, NOBODY, NOBODY)
        display_file = os.path.join(self.tmp, 'display')
        conf = os.path.join(self.tmp, 'sway.conf')
        with open(conf, 'w') as f:
            f.write(SWAY_CONF.format(display_file=display_file))
        env = {'PATH': os.environ['PATH'], 'HOME': self.tmp, 'XDG_RUNTIME_DIR': self.xdg,
               'WLR_BACKENDS': 'headless', 'WLR_RENDERER': 'pixman', 'WLR_LIBINPUT_NO_DEVICES': '1'}
        os.chmod(self.tmp, 0o777)
        self.procs = []
        self.sway = self.spawn(self.as_nobody() + ['sway', '-c', conf], env, priority=PRIORITY)
        socket = wait(lambda: [p for p in glob.glob(os.path.join(self.xdg, 'wayland-*'))
                               if not p.endswith('.lock')], 10, 'sway did not start')[0]
        display = wait(lambda: os.path.exists(display_file) and open(display_file).read().strip(), 10,
                       'no XWayland display')
        self.env = dict(os.environ, XDG_RUNTIME_DIR=self.xdg, WAYLAND_DISPLAY=os.path.basename(socket),
                        DISPLAY=display)
        self.env.pop('QT_QPA_PLATFORM', None)
        xenv = {'PATH': env['PATH'], 'HOME': self.tmp, 'DISPLAY': display}
        # XWayland ends with its last client: one idle client keeps it up.
        self.spawn(self.as_nobody() + ['xprop', '-root', '-spy'], xenv)
        time.sleep(1.0)
        subprocess.run(self.as_nobody() + ['xhost', '+si:localuser:root'], env=xenv, check=True,
                       stdout=subprocess.DEVNULL)
        xwayland = subprocess.run(['pgrep', '-u', str(NOBODY), '-x', 'Xwayland'], capture_output=True,
                                  text=True).stdout.split()
        for pid in xwayland:
            os.setpriority(os.PRIO_PROCESS, int(pid), PRIORITY)

    @staticmethod
    def as_nobody():
        return ['setpriv', f'--reuid={NOBODY}', f'--regid={NOBODY}', '--clear-groups']

    def spawn(self, argv, env, priority=None, cwd=None, stdout=subprocess.DEVNULL):
        pre = (lambda: os.setpriority(os.PRIO_PROCESS, 0, priority)) if priority is not None else None
        p = subprocess.Popen(argv, env=env, cwd=cwd, stdout=stdout, stderr=subprocess.STDOUT,
                             stdin=subprocess.DEVNULL, start_new_session=True, preexec_fn=pre)
        self.procs.append(p)
        return p

    def close(self):
        for p in reversed(self.procs):
            if p.poll() is None:
                os.killpg(p.pid, signal.SIGTERM)
                try:
                    p.wait(5)
                except subprocess.TimeoutExpired:
                    os.killpg(p.pid, signal.SIGKILL)
        shutil.rmtree(self.tmp, ignore_errors=True)

    def record(self, argv, recorder, seconds):
        work = os.path.join(self.tmp, 'work-' + str(len(self.procs)))
        os.mkdir(work)
        with open(os.path.join(work, 'Ticker.ini'), 'wb') as f:
            f.write(TICKER_INI)
        with open(os.path.join(work, 'Ticker.txt'), 'wb') as f:
            f.write(TICKER_TXT)
        rec = os.path.join(work, 'frames.rec')
        prog = self.spawn(argv, self.env, priority=PRIORITY, cwd=work)
        try:
            time.sleep(3.0)
            if prog.poll() is not None:
                raise SystemExit(f'frames: {argv[0]} exited with status {prog.returncode}')
            hz = os.sysconf('SC_CLK_TCK')
            c0, t0 = cpu_ticks(prog.pid), time.monotonic()
            r = self.spawn([recorder, '0', '0', str(OUTPUT_W), '80', str(STRIP_TOP), str(STRIP_ROWS),
                            str(seconds), rec], self.env, priority=PRIORITY)
            if r.wait(seconds + 30) != 0:
                raise SystemExit('frames: the recorder failed')
            cpu = 100.0 * (cpu_ticks(prog.pid) - c0) / hz / (time.monotonic() - t0)
            if prog.poll() is not None:
                raise SystemExit(f'frames: {argv[0]} exited during the recording')
        finally:
            if prog.poll() is None:
                os.killpg(prog.pid, signal.SIGTERM)
                prog.wait(10)
        return rec, cpu


def read(rec):
    with open(rec, 'rb') as f:
        data = f.read()
    assert data[:4] == b'TKFR'
    width = struct.unpack('<I', data[4:8])[0]
    size = 16 + 4 * width
    n = (len(data) - 8) // size
    ns = np.empty(n, np.int64)
    hashes = np.empty(n, np.uint64)
    cols = np.empty((n, width), np.float64)
    for i in range(n):
        o = 8 + i * size
        ns[i], hashes[i] = struct.unpack('<QQ', data[o:o + 16])
        cols[i] = np.frombuffer(data, np.uint32, width, o + 16)
    return ns, hashes, cols


def shift(a, b, most, least=0):
    """How far b is a moved left, to a hundredth of a pixel: the whole-pixel
    shift that matches the columns best, refined by shifting a's spectrum (a
    band-limited shift, which unlike interpolation does not blur the columns
    and so pull the result towards whole pixels). Also how badly the best
    shift still matches, relative to the columns' own variation."""
    width = len(a)
    margin = 64
    xs = np.arange(margin, width - margin - most)
    errors = [np.mean(np.abs(a[xs + s] - b[xs])) for s in range(least, most + 1)]
    s = least + int(np.argmin(errors))
    spectrum, freq = np.fft.rfft(a), np.fft.rfftfreq(width)
    best, best_error = s, None
    for t in np.arange(s - 1, s + 1, 0.01):
        moved = np.fft.irfft(spectrum * np.exp(2j * np.pi * freq * t), width)
        err = np.mean((moved[xs] - b[xs]) ** 2)
        if best_error is None or err < best_error:
            best, best_error = t, err
    scale = np.mean((b[xs] - np.mean(b[xs])) ** 2) + 1e-9
    return float(best), float(best_error / scale)


def long_run_speed(ns, cols, lit, gaps, period, px_per_s):
    """px/s over spans of half a second: the error of one fractional shift
    spread over some 50 to 100 px."""
    k = max(2, int(round(500 / period)))
    speeds = []
    for i in range(0, len(ns) - k, k):
        if not (lit[i] and lit[i + k]) or np.any(gaps[i:i + k] != 1):
            continue
        expected = px_per_s * (ns[i + k] - ns[i]) / 1e9
        s, err = shift(cols[i], cols[i + k], int(expected * 1.3) + 4, max(0, int(expected * 0.7) - 4))
        if err < 0.1:
            speeds.append(s / ((ns[i + k] - ns[i]) / 1e9))
    return float(np.median(speeds)) if speeds else float('nan'), len(speeds)


def analyse(rec, expected_px_per_s):
    ns, hashes, cols = read(rec)
    dt = np.diff(ns) / 1e6
    period = float(np.median(dt))
    gaps = np.rint(dt / period).astype(int)
    missed = int(np.sum(np.maximum(gaps - 1, 0)))
    most = int(np.ceil(expected_px_per_s * period / 1000 * 3)) + 3
    steps = np.full(len(dt), np.nan)
    lit = cols.max(axis=1) > 0.25 * cols.max()
    # Frames the program did not change, while there was text to move.
    repeated = int(np.sum((hashes[1:] == hashes[:-1]) & lit[1:] & (gaps == 1)))
    for i in range(len(dt)):
        if gaps[i] != 1 or not (lit[i] and lit[i + 1]):
            continue
        # Too little text in view to match: left out.
        if np.count_nonzero(cols[i] > 0.1 * cols.max()) < 100:
            continue
        s, err = shift(cols[i], cols[i + 1], most)
        if err < 0.1:  # a wrap or a new text: no match
            steps[i] = s
    measured = steps[~np.isnan(steps)]
    if len(measured) < 100:
        raise SystemExit(f'frames: only {len(measured)} frame pairs could be measured')
    mean, sd = float(np.mean(measured)), float(np.std(measured))
    lo, hi = np.floor(mean), np.ceil(mean)
    rounded = np.rint(measured)
    off = float(np.mean((rounded != lo) & (rounded != hi)) * 100)
    # Judder: the place less its moving average over half a second, within
    # each run of measured pairs.
    judder = []
    window = max(3, int(round(500 / period)))
    run = []
    for s in list(steps) + [np.nan]:
        if np.isnan(s):
            if len(run) > 2 * window:
                place = np.cumsum(run)
                avg = np.convolve(place, np.ones(window) / window, mode='same')
                half = window // 2
                judder.extend((place - avg)[half:len(place) - half])
            run = []
        else:
            run.append(s)
    judder = np.abs(np.array(judder)) if judder else np.zeros(1)
    speed, spans = long_run_speed(ns, cols, lit, gaps, period, expected_px_per_s)
    return {
        'frames': int(len(ns)), 'refresh_ms': period, 'refresh_sd_ms': float(np.std(dt[gaps == 1])),
        'pairs_measured': int(len(measured)), 'mean_px_per_frame': mean, 'sd_px_per_frame': sd,
        'speed_px_s': speed, 'speed_spans': spans, 'pct_off_cadence': off,
        'judder_rms': float(np.sqrt(np.mean(judder ** 2))), 'judder_max': float(np.max(judder)),
        'missed_frames': missed, 'repeated_frames': repeated,
        'histogram': {int(k): int(v) for k, v in zip(*np.unique(rounded, return_counts=True))},
    }


def program_speed(path):
    """The px/s the program says it moves at, in its --help."""
    env = {k: v for k, v in os.environ.items() if k not in ('DISPLAY', 'WAYLAND_DISPLAY', 'QT_QPA_PLATFORM')}
    out = subprocess.run([path, '--help'], capture_output=True, text=True, env=env, check=True).stdout
    return float(re.search(r'(\d+) pixels per second', out).group(1))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('build')
    parser.add_argument('--seconds', type=float, default=15)
    parser.add_argument('--programs', nargs='+', default=['lentavo', 'prestavo'])
    parser.add_argument('--platforms', nargs='+', default=['xcb', 'wayland'])
    parser.add_argument('--json')
    parser.add_argument('--keep', metavar='DIR', help='keep the recordings in DIR')
    args = parser.parse_args()
    if os.geteuid() != 0:
        raise SystemExit('frames: run as root (sway runs as nobody, the program at nice -10)')
    missing = [t for t in ('sway', 'Xwayland', 'xprop', 'xhost', 'setpriv') if not shutil.which(t)]
    if missing:
        raise SystemExit('frames: missing ' + ', '.join(missing) +
                         ' (apt-get install sway xwayland x11-utils x11-xserver-utils python3-numpy)')
    recorder = os.path.join(args.build, 'bench', 'frame_recorder')
    if not os.access(recorder, os.X_OK):
        raise SystemExit(f'frames: no {recorder}: build it with libwayland-dev and libwayland-bin installed')
    results = []
    session = Session()
    try:
        for program in args.programs:
            speed = program_speed(os.path.join(args.build, program))
            for platform in args.platforms:
                rec, cpu = session.record([os.path.join(args.build, program), '-platform', platform],
                                          recorder, args.seconds)
                if args.keep:
                    os.makedirs(args.keep, exist_ok=True)
                    shutil.copy(rec, os.path.join(args.keep, f'{program}-{platform}.rec'))
                r = analyse(rec, speed)
                r.update(program=program, platform=platform, cpu_pct=cpu)
                results.append(r)
                hist = ' '.join(f'{k}:{v}' for k, v in sorted(r['histogram'].items()))
                print(f"{program} -platform {platform}: {r['mean_px_per_frame']:.3f} px/frame "
                      f"({r['speed_px_s']:.1f} px/s), sd {r['sd_px_per_frame']:.3f}, "
                      f"{r['pct_off_cadence']:.1f} % off cadence, judder {r['judder_rms']:.2f} rms / "
                      f"{r['judder_max']:.2f} max px, {r['missed_frames']} missed, "
                      f"{r['repeated_frames']} repeated of {r['frames']} frames; CPU {cpu:.1f} %; "
                      f"refresh {r['refresh_ms']:.2f} ms (sd {r['refresh_sd_ms']:.2f}); px: {hist}",
                      flush=True)
    finally:
        session.close()
    if args.json:
        with open(args.json, 'w') as f:
            json.dump(results, f, indent=1)


if __name__ == '__main__':
    main()
