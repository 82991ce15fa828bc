#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Zendrel against mpv and VLC on the same media, in the same run.

Every player gets a private, empty HOME and XDG world (with its own session
bus), null audio, and when this runs as root, the same unprivileged user.
"Is playing" is seen from outside, the same way for all: the moment the
process holds the medium open in /proc/PID/fd. Rounds alternate the players
(A B C A B C ...); real-time figures (the plays of figure 3, the windows of
figure 5) run the players of one round side by side, each on its own X
server, because they measure CPU time, memory and writes, not wall time.

Usage: bench/run [--rounds N] [--figures 1,2,...] [--json FILE] [--keep]
"""

import argparse
import contextlib
import ctypes
import datetime
import json
import os
import platform
import pwd
import select
import shutil
import signal
import statistics
import struct
import subprocess
import sys
import tempfile
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SETTINGS = "Orvanta Software.conf"
SOCKET = "ZendrelCommandLineMessage"
TICK_MS = 500  # the designed delay before the first instance opens its own command line
POLL_S = 0.0005
VLC_QT_PLUGIN = "/usr/lib/x86_64-linux-gnu/vlc/plugins/gui/libqt_plugin.so"


def log(*parts):
    print(*parts, file=sys.stderr, flush=True)


# Every process and X server still running, so that nothing outlives the bench.
LIVE = set()
LIVE_LOCK = threading.Lock()
CRASHES = []  # players that died of a fault rather than of our signals
FAULTS = (signal.SIGSEGV, signal.SIGABRT, signal.SIGBUS, signal.SIGFPE, signal.SIGILL)


def track(thing, alive=True):
    with LIVE_LOCK:
        (LIVE.add if alive else LIVE.discard)(thing)


def end_everything():
    with LIVE_LOCK:
        things = list(LIVE)
    for thing in things:
        try:
            thing.stop(2.0) if isinstance(thing, Proc) else thing.close()
        except Exception as error:  # the way out must go on
            log("bench: cleanup:", error)


# ---------------------------------------------------------------- processes

class Credentials:
    """Who the players run as: the invoking user. Under sudo that is the user who ran sudo; root itself runs
    them as the system's existing "nobody" (VLC refuses to run as root). The machine's accounts are never
    changed."""

    def __init__(self):
        self.uid = self.gid = None
        self.name = os.environ.get("USER", "")
        if os.geteuid() != 0:
            return
        if os.environ.get("SUDO_UID", "").isdigit() and int(os.environ["SUDO_UID"]) != 0:
            self.uid = int(os.environ["SUDO_UID"])
            self.gid = int(os.environ.get("SUDO_GID", self.uid))
        else:
            entry = pwd.getpwnam("nobody")
            self.uid, self.gid = entry.pw_uid, entry.pw_gid
        self.name = pwd.getpwuid(self.uid).pw_name

    def popen_args(self):
        if self.uid is None:
            return {}
        return {"user": self.uid, "group": self.gid, "extra_groups": []}

    def chown_tree(self, path):
        if self.uid is None:
            return
        for top, dirs, files in os.walk(path):
            os.chown(top, self.uid, self.gid)
            for name in files:
                os.chown(os.path.join(top, name), self.uid, self.gid)


class Proc:
    """A spawned player: its spawn time, exit time and resource usage (wait4)."""

    def __init__(self, argv, env, cwd, creds, logfile, stdin=subprocess.DEVNULL):
        self.argv = argv
        self.t0 = time.monotonic()
        self.popen = subprocess.Popen(argv, env=env, cwd=cwd, stdin=stdin, stdout=logfile,
                                      stderr=subprocess.STDOUT, start_new_session=True,
                                      **creds.popen_args())
        self.pid = self.popen.pid
        self.pidfd = os.pidfd_open(self.pid)
        track(self)
        self.exit_time = None
        self.status = None
        self.rusage = None
        self.group_done = False

    def exited(self, timeout=0.0):
        if self.exit_time is not None:
            return True
        ready, _, _ = select.select([self.pidfd], [], [], timeout)
        if not ready:
            return False
        self.exit_time = time.monotonic()
        try:
            _, self.status, self.rusage = os.wait4(self.pid, 0)
        except ChildProcessError:  # reaped by another thread on the way out
            pass
        if self.status is not None and os.WIFSIGNALED(self.status) and os.WTERMSIG(self.status) in FAULTS:
            CRASHES.append("%s: %s" % (" ".join(self.argv[:2]), signal.Signals(os.WTERMSIG(self.status)).name))
        self.popen.returncode = self.status
        os.close(self.pidfd)
        self.signal_group(signal.SIGKILL)  # leftovers, while the group's number is still ours
        self.group_done = True
        track(self, False)
        return True

    def wait(self, timeout):
        return self.exited(timeout)

    def signal_group(self, sig):
        if self.group_done:
            return
        try:
            os.killpg(self.pid, sig)
        except (ProcessLookupError, PermissionError):
            pass

    def stop(self, grace=5.0):
        """SIGTERM, then SIGKILL after the grace time; reaps (see exited)."""
        if self.exit_time is not None:
            return
        self.signal_group(signal.SIGTERM)
        if not self.exited(grace):
            self.signal_group(signal.SIGKILL)
            self.exited(10.0)

    def cpu_s(self):
        return self.rusage.ru_utime + self.rusage.ru_stime

    def peak_mib(self):
        return self.rusage.ru_maxrss / 1024.0

    def wait_for(self, condition, timeout, poll=POLL_S):
        """Time at which condition() first holds, or None if the process ended or time ran out."""
        deadline = time.monotonic() + timeout
        while True:
            if condition():
                return time.monotonic()
            if time.monotonic() > deadline or self.exited(poll):
                return None


def holds_open(pid, path):
    fd_dir = "/proc/%d/fd" % pid
    try:
        names = os.listdir(fd_dir)
    except OSError:
        return False
    for name in names:
        try:
            if os.readlink(fd_dir + "/" + name) == path:
                return True
        except OSError:
            pass
    return False


class Switches(dict):
    """Voluntary switches by thread. later - earlier: what the threads alive at the later reading did since the
    earlier one (a thread started between counts whole); a thread that ended between the two readings counts
    nothing, where a plain total would go down by all it ever did."""

    def __sub__(self, earlier):
        return sum(count - earlier.get(tid, 0) for tid, count in self.items())


def context_switches(pid):
    """The process's own wake-ups: voluntary switches (forced ones follow the machine's load), by thread."""
    counts = Switches()
    try:
        tasks = os.listdir("/proc/%d/task" % pid)
    except OSError:
        return None
    for task in tasks:
        try:
            with open("/proc/%d/task/%s/status" % (pid, task)) as f:
                for line in f:
                    if line.startswith("voluntary_ctxt_switches"):
                        counts[task] = int(line.split()[1])
        except OSError:
            pass
    return counts


def cpu_ms(pid):
    """CPU (user + system) the process has used so far, in ns read as ms, its ended threads included: the
    process's CPU clock (clock_getcpuclockid), the scheduler's own sum of every thread's run time, live or
    ended, which no permission guards. /proc's 10 ms ticks only where that clock cannot be read."""
    try:
        return time.clock_gettime_ns(process_cpu_clock(pid)) / 1e6
    except OSError:
        pass
    try:
        return cpu_ticks(pid) * 1000.0 / os.sysconf("SC_CLK_TCK")
    except OSError:
        return None


def cpu_s(pid):
    value = cpu_ms(pid)
    return None if value is None else value / 1000.0


def process_cpu_clock(pid):
    # What glibc's clock_getcpuclockid(pid) returns: the process-wide scheduler clock (CPUCLOCK_SCHED).
    return ((~pid) << 3) | 2


def cpu_ticks(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])


# ---------------------------------------------------------------- worlds

class World:
    """A private HOME and XDG tree, an MPV_HOME that says ao=null, and a session bus."""

    def __init__(self, base, name, creds):
        self.creds = creds
        self.root = tempfile.mkdtemp(prefix=name + "-", dir=base)
        self.home = os.path.join(self.root, "home")
        self.config = os.path.join(self.home, ".config")
        self.runtime = os.path.join(self.root, "run")
        self.mpv_home = os.path.join(self.root, "mpv")
        for path in (self.home, self.config, os.path.join(self.home, ".local/share"),
                     os.path.join(self.home, ".local/state"), os.path.join(self.home, ".cache"),
                     self.runtime, self.mpv_home):
            os.makedirs(path, exist_ok=True)
        os.chmod(self.runtime, 0o700)
        with open(os.path.join(self.mpv_home, "mpv.conf"), "w") as f:
            f.write("ao=null\n")
        creds.chown_tree(self.root)
        self.bus = None
        self.bus_address = "unix:path=" + os.path.join(self.runtime, "bus")

    def env(self, display=None):
        env = {
            "PATH": "/usr/local/bin:/usr/bin:/bin",
            "HOME": self.home,
            "USER": self.creds.name,
            "LANG": "C.UTF-8",
            "XDG_CONFIG_HOME": self.config,
            "XDG_DATA_HOME": os.path.join(self.home, ".local/share"),
            "XDG_STATE_HOME": os.path.join(self.home, ".local/state"),
            "XDG_CACHE_HOME": os.path.join(self.home, ".cache"),
            "XDG_RUNTIME_DIR": self.runtime,
            "DBUS_SESSION_BUS_ADDRESS": self.bus_address,
        }
        if display:
            env["DISPLAY"] = display
        return env

    def start_bus(self, logfile):
        socket_path = os.path.join(self.runtime, "bus")
        self.bus = Proc(["dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=" + self.bus_address],
                        self.env(), self.home, self.creds, logfile)
        if self.bus.wait_for(lambda: os.path.exists(socket_path), 5.0) is None:
            raise RuntimeError("the session bus did not start")

    def settings_path(self):
        return os.path.join(self.config, SETTINGS)

    def caption(self):
        """The stored "Caption" of section "Zendrel", or None."""
        try:
            with open(self.settings_path(), encoding="utf-8", errors="replace") as f:
                text = f.read()
        except OSError:
            return None
        section = None
        for line in text.splitlines():
            line = line.strip()
            if line.startswith("["):
                section = line[1:-1]
            elif section == "Zendrel" and line.startswith("Caption="):
                value = line[len("Caption="):]
                if len(value) >= 2 and value[0] == '"' and value[-1] == '"':
                    value = value[1:-1].replace('\\"', '"').replace("\\\\", "\\")
                return value
        return None

    def close(self):
        if self.bus:
            self.bus.stop()


class Xvfb:
    """An X server of our own; the display number comes back through -displayfd."""

    def __init__(self, logfile, screen="1280x1024x24"):
        read_end, write_end = os.pipe()
        self.popen = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", screen,
                                       "-nolisten", "tcp", "-noreset"], pass_fds=(write_end,),
                                      stdout=logfile, stderr=subprocess.STDOUT, start_new_session=True)
        os.close(write_end)
        number = b""
        deadline = time.monotonic() + 10
        while not number.endswith(b"\n") and time.monotonic() < deadline:
            ready, _, _ = select.select([read_end], [], [], 0.5)
            if ready:
                chunk = os.read(read_end, 16)
                if not chunk:
                    break
                number += chunk
        os.close(read_end)
        if not number.strip():
            self.popen.kill()
            raise RuntimeError("Xvfb did not start")
        self.display = ":" + number.decode().strip()
        from Xlib import X, display as xdisplay
        self.X = X
        self.conn = xdisplay.Display(self.display)
        self.conn.screen().root.change_attributes(event_mask=X.SubstructureNotifyMask)
        self.conn.sync()
        track(self)

    def drain_maps(self):
        """Top-level, managed windows mapped since the last call."""
        windows = []
        while self.conn.pending_events():
            event = self.conn.next_event()
            if event.type == self.X.MapNotify and not event.override:
                windows.append(event.window)
        return windows

    def wait_map(self, proc, timeout):
        """Time of the first top-level window mapped while proc runs, and the window."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            windows = self.drain_maps()
            if windows:
                return time.monotonic(), windows[0]
            if proc.exit_time is not None:
                return None, None
            ready, _, _ = select.select([self.conn.fileno(), proc.pidfd], [], [], 0.05)
            if proc.pidfd in ready:
                proc.exited(0)
        return None, None

    def press(self, window, keysym_name):
        from Xlib import XK
        from Xlib.ext import xtest
        code = self.conn.keysym_to_keycode(XK.string_to_keysym(keysym_name))
        self.conn.set_input_focus(window, self.X.RevertToParent, self.X.CurrentTime)
        self.conn.sync()
        time.sleep(0.05)
        at = time.monotonic()
        xtest.fake_input(self.conn, self.X.KeyPress, code)
        xtest.fake_input(self.conn, self.X.KeyRelease, code)
        self.conn.sync()
        return at

    def colored(self, window):
        """True when the middle of the window shows a picture of the test source: most of a grid of small
        blocks there hold saturated colours, where a player's own frame is grey, black or white."""
        geometry = window.get_geometry()
        root = self.conn.screen().root
        origin = window.translate_coords(root, 0, 0)  # read from the screen: any visual, GL or not
        screen = root.get_geometry()
        hits = seen = 0
        for i in range(5):
            for j in range(5):
                x = -origin.x + int(geometry.width * (0.2 + 0.15 * i))
                y = -origin.y + int(geometry.height * (0.2 + 0.15 * j))
                if not (0 <= x <= screen.width - 8 and 0 <= y <= screen.height - 8):
                    continue  # a window larger than the screen
                data = root.get_image(x, y, 8, 8, self.X.ZPixmap, 0xffffffff).data
                saturated = sum(1 for k in range(0, len(data) - 3, 4)
                                if max(data[k:k + 3]) - min(data[k:k + 3]) > 80)
                hits += saturated >= 16
                seen += 1
        return seen >= 5 and hits * 2 > seen

    def wait_picture(self, proc, window, timeout):
        """Time at which the test picture first shows in the window (or in one mapped after it, as a player may
        probe outputs with windows of their own), or None."""
        deadline = time.monotonic() + timeout
        windows = [window]
        while time.monotonic() < deadline and not proc.exited(0):
            windows += self.drain_maps()
            for w in reversed(windows):
                try:
                    if self.colored(w):
                        return time.monotonic()
                except Exception:  # gone or unmapped: a probing window
                    pass
            time.sleep(0.002)
        return None

    def largest_window(self, first, settle_s=1.0):
        """The largest top-level window among first and those mapped in the next settle_s seconds: a player's
        main window rather than its tray icon."""
        windows = [first]
        deadline = time.monotonic() + settle_s
        while time.monotonic() < deadline:
            windows += self.drain_maps()
            time.sleep(0.05)

        def area(w):
            try:
                g = w.get_geometry()
                return g.width * g.height
            except Exception:
                return -1
        return max(windows, key=area)

    def wait_unmap(self, window, timeout):
        """True once the top-level window is unmapped (hidden)."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            try:
                if window.get_attributes().map_state == self.X.IsUnmapped:
                    return True
            except Exception:
                return False
            time.sleep(0.01)
        return False

    def close(self):
        track(self, False)
        try:
            self.conn.close()
        except Exception:
            pass
        self.popen.terminate()
        try:
            self.popen.wait(5)
        except subprocess.TimeoutExpired:
            self.popen.kill()
            self.popen.wait()


class WriteCounter:
    """Counts files closed after writing anywhere in a tree (inotify IN_CLOSE_WRITE)."""

    IN_CLOSE_WRITE, IN_CREATE, IN_ISDIR = 0x8, 0x100, 0x40000000

    def __init__(self, top):
        self.libc = ctypes.CDLL("libc.so.6", use_errno=True)
        self.fd = self.libc.inotify_init1(os.O_NONBLOCK | os.O_CLOEXEC)
        if self.fd < 0:
            raise OSError(ctypes.get_errno(), "inotify_init1")
        self.dirs = {}
        self.names = []
        for path, _, _ in os.walk(top):
            self.watch(path)

    def watch(self, path):
        wd = self.libc.inotify_add_watch(self.fd, path.encode(), self.IN_CLOSE_WRITE | self.IN_CREATE)
        if wd >= 0:
            self.dirs[wd] = path

    def take(self):
        """Writes since the last call."""
        count = 0
        while True:
            try:
                data = os.read(self.fd, 65536)
            except BlockingIOError:
                return count
            offset = 0
            while offset < len(data):
                wd, mask, _, length = struct.unpack_from("iIII", data, offset)
                name = data[offset + 16:offset + 16 + length].rstrip(b"\0").decode(errors="replace")
                offset += 16 + length
                if mask & self.IN_CREATE and mask & self.IN_ISDIR:
                    self.watch(os.path.join(self.dirs.get(wd, ""), name))
                elif mask & self.IN_CLOSE_WRITE:
                    count += 1
                    self.names.append(name)

    def close(self):
        os.close(self.fd)


class MpvIpc:
    """mpv's JSON IPC on a socket (the player's own or the one inside Zendrel, from its mpv.conf)."""

    def __init__(self, path, timeout):
        import socket as socketlib
        deadline = time.monotonic() + timeout
        while not os.path.exists(path):
            if time.monotonic() > deadline:
                raise RuntimeError("no IPC socket at " + path)
            time.sleep(0.01)
        self.sock = socketlib.socket(socketlib.AF_UNIX, socketlib.SOCK_STREAM)
        self.sock.connect(path)
        self.buf = b""
        self.next_id = 1

    def lines(self, deadline):
        """Messages as they come, until the deadline."""
        while True:
            while b"\n" in self.buf:
                line, self.buf = self.buf.split(b"\n", 1)
                if line.strip():
                    yield json.loads(line)
            left = deadline - time.monotonic()
            if left <= 0:
                return
            ready, _, _ = select.select([self.sock], [], [], left)
            if not ready:
                return
            chunk = self.sock.recv(65536)
            if not chunk:
                return
            self.buf += chunk

    def drain(self):
        for _ in self.lines(time.monotonic()):
            pass

    def get(self, name, timeout=5.0):
        request = self.next_id
        self.next_id += 1
        self.sock.sendall(json.dumps({"command": ["get_property", name], "request_id": request}).encode() + b"\n")
        for message in self.lines(time.monotonic() + timeout):
            if message.get("request_id") == request:
                return message.get("data")
        return None

    def command(self, *arguments, timeout=5.0):
        request = self.next_id
        self.next_id += 1
        self.sock.sendall(json.dumps({"command": list(arguments), "request_id": request}).encode() + b"\n")
        for message in self.lines(time.monotonic() + timeout):
            if message.get("request_id") == request:
                return message.get("error") == "success"
        return False

    def wait_event(self, name, deadline):
        """Time at which the event arrives, or None."""
        for message in self.lines(deadline):
            if message.get("event") == name:
                return time.monotonic()
        return None

    def close(self):
        self.sock.close()


# ---------------------------------------------------------------- players

class Player:
    """How one player is started. Modes: "null" (null outputs), "x" (its real picture), "window" (a window
    from the start, as a GUI player has), "idle" and "idle-window" (nothing to play)."""

    def __init__(self, name):
        self.name = name

    def argv(self, path, mode, log_file=None):
        """log_file: where the player logs which outputs it used (Zendrel: see World.log_engine)."""
        raise NotImplementedError

    def env(self, world, display):
        return world.env(display)


class Zendrel(Player):
    def __init__(self, binary):
        super().__init__("zendrel")
        self.binary = binary

    def argv(self, path, mode, log_file=None):
        return [self.binary] + ([path] if path else [])

    def env(self, world, display):
        env = world.env(display)
        env["MPV_HOME"] = world.mpv_home
        env["QT_QPA_PLATFORM"] = "xcb" if display else "offscreen"
        return env


class Mpv(Player):
    # Every picture through x11, the output Zendrel uses without a GPU (mpv's own default ends on sdl).
    MODES = {"null": ["--vo=null"], "x": ["--vo=x11"], "x11": ["--vo=x11"],
             "window": ["--force-window=immediate", "--vo=x11"], "novideo": ["--no-video"],
             "idle": ["--idle=yes", "--vo=null"], "idle-window": ["--idle=yes", "--force-window=immediate", "--vo=x11"]}

    def __init__(self, name="mpv", mode=None):
        super().__init__(name)
        self.mode = mode  # a fixed mode: "mpv-x11" is mpv told to draw with x11

    def argv(self, path, mode, log_file=None):
        mode = self.mode or mode
        return (["mpv", "--no-terminal", "--ao=null"] + (["--log-file=" + log_file] if log_file else []) +
                self.MODES[mode] + ([path] if path else []))


class Vlc(Player):
    def __init__(self, qt=False):
        super().__init__("vlc-qt" if qt else "vlc")
        self.qt = qt

    def argv(self, path, mode, log_file=None):
        if self.qt:
            args = ["vlc", "-I", "qt", "--no-qt-privacy-ask", "-A", "dummy"]
        else:
            args = ["cvlc", "-A", "dummy"] + (["-V", "dummy"] if mode in ("null", "idle") else [])
        if not mode.startswith("idle"):
            args.append("--play-and-exit")
        if log_file:
            args += ["--file-logging", "--logfile=" + log_file, "--log-verbose=2"]
        return args + ([path] if path else [])


# ---------------------------------------------------------------- media

def ffmpeg(*args):
    subprocess.run(["ffmpeg", "-v", "error", "-nostdin", "-y"] + list(args), check=True)


class Media:
    LIST_SIZES = (1000, 10000, 100000)

    def __init__(self, base, figures):
        self.dir = os.path.join(base, "media")
        os.makedirs(self.dir)
        d = self.dir
        self.wav2 = os.path.join(d, "tone2s.wav")
        self.wav01 = os.path.join(d, "tone100ms.wav")
        self.mp3 = os.path.join(d, "tone20s.mp3")
        self.long = os.path.join(d, "tone60s.mp3")
        self.clip = os.path.join(d, "clip720p.mp4")
        self.clip1080 = os.path.join(d, "clip1080p.mp4")
        ffmpeg("-f", "lavfi", "-i", "sine=frequency=440:duration=2", "-ac", "2", "-ar", "44100", self.wav2)
        ffmpeg("-f", "lavfi", "-i", "sine=frequency=440:duration=0.1", "-ac", "2", "-ar", "44100", self.wav01)
        if {3, 5} & figures:
            ffmpeg("-f", "lavfi", "-i", "sine=frequency=440:duration=20", "-ac", "2", "-c:a", "libmp3lame",
                   "-b:a", "192k", self.mp3)
            ffmpeg("-f", "lavfi", "-i", "sine=frequency=330:duration=60", "-ac", "2", "-c:a", "libmp3lame",
                   "-b:a", "192k", self.long)
            ffmpeg("-f", "lavfi", "-i", "testsrc2=size=1280x720:rate=30:duration=5", "-f", "lavfi", "-i",
                   "sine=frequency=440:duration=5", "-c:v", "libx264", "-preset", "medium", "-pix_fmt", "yuv420p",
                   "-c:a", "aac", "-b:a", "128k", "-shortest", self.clip)
            ffmpeg("-f", "lavfi", "-i", "testsrc2=size=1920x1080:rate=30:duration=5", "-f", "lavfi", "-i",
                   "sine=frequency=440:duration=5", "-c:v", "libx264", "-preset", "medium", "-pix_fmt", "yuv420p",
                   "-c:a", "aac", "-b:a", "128k", "-shortest", self.clip1080)
        # Distinct names for the later starts: hard links of one 30 s tone.
        self.handoff_source = os.path.join(d, "handoff.wav")
        if 2 in figures:
            ffmpeg("-f", "lavfi", "-i", "sine=frequency=550:duration=30", "-ac", "2", "-ar", "44100",
                   self.handoff_source)
        self.seek_clip = os.path.join(d, "seek360p.mp4")
        self.seek_tone = os.path.join(d, "seek60s.mp3")
        if 7 in figures:
            # A key frame every 2 s, as a web video has.
            ffmpeg("-f", "lavfi", "-i", "testsrc2=size=640x360:rate=25:duration=60", "-f", "lavfi", "-i",
                   "sine=frequency=440:duration=60", "-c:v", "libx264", "-preset", "fast", "-g", "50", "-pix_fmt",
                   "yuv420p", "-c:a", "aac", "-b:a", "128k", "-shortest", self.seek_clip)
            ffmpeg("-f", "lavfi", "-i", "sine=frequency=330:duration=60", "-ac", "2", "-c:a", "libmp3lame",
                   "-b:a", "192k", self.seek_tone)
        self.film = os.path.join(d, "film720p20s.mp4")
        self.film_audio = os.path.join(d, "film720p20s.m4a")
        if 8 in figures:
            ffmpeg("-f", "lavfi", "-i", "testsrc2=size=1280x720:rate=30:duration=20", "-f", "lavfi", "-i",
                   "sine=frequency=440:duration=20", "-c:v", "libx264", "-preset", "veryfast", "-pix_fmt",
                   "yuv420p", "-c:a", "aac", "-b:a", "128k", "-shortest", self.film)
            ffmpeg("-i", self.film, "-vn", "-c:a", "copy", self.film_audio)  # the same medium's audio alone
        self.lists = {}
        if 4 in figures:
            self.make_lists()

    def single_file(self, index):
        """A name of its own for the 0.1 s file: one the player does not hold open yet."""
        path = os.path.join(self.dir, "single%03d.wav" % index)
        if not os.path.exists(path):
            os.link(self.single, path)
        return path

    def handoff_file(self, index):
        path = os.path.join(self.dir, "later%03d.wav" % index)
        if not os.path.exists(path):
            os.link(self.handoff_source, path)
        return path

    def make_lists(self):
        items = os.path.join(self.dir, "items")
        os.makedirs(items)
        seed = os.path.join(self.dir, "item.wav")
        ffmpeg("-f", "lavfi", "-i", "sine=frequency=660:duration=0.1", "-ac", "1", "-ar", "8000", seed)
        count = max(self.LIST_SIZES)
        source = None
        names = []
        for i in range(count):
            if i % 60000 == 0:  # ext4 allows 65,000 links to one file
                source = os.path.join(items, "seed%d.wav" % (i // 60000))
                shutil.copyfile(seed, source)
            name = "i%06d.wav" % i
            os.link(source, os.path.join(items, name))
            names.append("items/" + name)
        for size in self.LIST_SIZES:
            path = os.path.join(self.dir, "list%d.m3u" % size)
            with open(path, "w") as f:
                f.write("\n".join(names[:size]) + "\n")
            self.lists[size] = path
        self.first_item = os.path.join(items, "i000000.wav")
        # A million lines: the 100,000 files ten times over, each line still tested.
        self.million = os.path.join(self.dir, "list1000000.m3u")
        with open(self.million, "w") as f:
            for _ in range(10):
                f.write("\n".join(names) + "\n")
        # The same list under a long folder: what a line holds must not grow with the folder's path.
        # Its own links (not a symbolic link: the player would hold the files under their short path).
        self.long_dir = os.path.join(self.dir, "a-folder-with-a-long-name-as-music-libraries-have-" + "x" * 80)
        long_items = os.path.join(self.long_dir, "items")
        os.makedirs(long_items)
        for i in range(count):
            if i % 60000 == 0:
                source = os.path.join(long_items, "seed%d.wav" % (i // 60000))
                shutil.copyfile(seed, source)
            os.link(source, os.path.join(long_items, "i%06d.wav" % i))
        self.million_long = os.path.join(self.long_dir, "list1000000.m3u")
        os.link(self.million, self.million_long)
        self.first_item_long = os.path.join(long_items, "i000000.wav")
        # A folder of 10,000 files, opened as a list of its media.
        self.folder = os.path.join(self.dir, "folder10k")
        os.makedirs(self.folder)
        folder_seed = os.path.join(self.dir, "folder-seed.wav")  # the items' seeds have no links left
        shutil.copyfile(seed, folder_seed)
        for i in range(10000):
            os.link(folder_seed, os.path.join(self.folder, "f%05d.wav" % i))
        self.folder_first = os.path.join(self.folder, "f00000.wav")
        self.single = os.path.join(self.dir, "single.wav")
        shutil.copyfile(seed, self.single)


# ---------------------------------------------------------------- statistics and output

def median(values):
    values = [v for v in values if v is not None]
    return statistics.median(values) if values else None


def minimum(values):
    values = [v for v in values if v is not None]
    return min(values) if values else None


def ratio_median(numerators, denominators):
    ratios = [a / b for a, b in zip(numerators, denominators) if a is not None and b]
    return statistics.median(ratios) if ratios else None


def fmt(value, unit):
    if value is None:
        return "n/a"
    if unit == "ms":
        return "%.0f ms" % value if abs(value) >= 100 else "%.1f ms" % value
    if unit == "":
        return "%g" % value
    if unit == "s":
        return "%.3f s" % value
    if unit == "MiB":
        return "%.2f MiB" % value if abs(value) < 10 else "%.1f MiB" % value
    return "%.2f %s" % (value, unit)


class Report:
    def __init__(self):
        self.rows = []

    def line(self, key, title, samples, unit, ratio_against=("mpv", "vlc")):
        """samples: {player: [value per round]}; the first player is the one the ratios are for."""
        players = list(samples)
        first = players[0]
        parts = ["%-4s %-52s" % (key, title)]
        for name in players:
            parts.append("%s %s (min %s)" % (name, fmt(median(samples[name]), unit), fmt(minimum(samples[name]), unit)))
        ratios, min_ratios = {}, {}
        for peer in ratio_against:
            if peer in samples and peer != first:
                ratios[peer] = ratio_median(samples[first], samples[peer])
                a, b = minimum(samples[first]), minimum(samples[peer])
                min_ratios[peer] = a / b if a is not None and b else None
                parts.append("%s/%s %s (of mins %s)" % (first[0].upper(), peer,
                                                       "n/a" if ratios[peer] is None else "%.2f" % ratios[peer],
                                                       "n/a" if min_ratios[peer] is None else "%.2f" % min_ratios[peer]))
        n = min(len([v for v in s if v is not None]) for s in samples.values())
        parts.append("(n=%d)" % n)
        print("  ".join(parts), flush=True)
        self.rows.append({"key": key, "title": title, "unit": unit, "samples": samples,
                          "medians": {p: median(samples[p]) for p in players}, "ratios": ratios,
                          "minimums": {p: minimum(samples[p]) for p in players}, "min_ratios": min_ratios})

    def note(self, text):
        print("     " + text, flush=True)
        self.rows.append({"note": text})


# ---------------------------------------------------------------- the bench

class Bench:
    def __init__(self, args):
        self.args = args
        self.rounds = args.rounds
        self.quick_rounds = 2 * args.rounds  # figures 1, 2, 4 and 6: about a second a run
        self.creds = Credentials()
        self.base = tempfile.mkdtemp(prefix="zendrel-bench-")
        os.chmod(self.base, 0o755)
        self.logfile = open(os.path.join(self.base, "players.log"), "ab")
        self.figures = {int(x) for x in args.figures.split(",")}
        log("bench: making media in", self.base)
        self.media = Media(self.base, self.figures)
        subprocess.run(["chmod", "-R", "a+rX", self.base], check=True)
        self.zendrel = Zendrel(args.zendrel)
        self.mpv = Mpv()
        self.vlc = Vlc()
        self.vlc_qt = Vlc(qt=True) if os.path.exists(VLC_QT_PLUGIN) else None
        if not self.vlc_qt:
            log("bench: VLC's Qt interface is not installed; its columns are left out")
        self.report = Report()

    def world(self, name):
        world = World(self.base, name, self.creds)
        world.start_bus(self.logfile)
        return world

    def spawn(self, player, world, path, mode, display=None):
        return Proc(player.argv(path, mode), player.env(world, display), world.home, self.creds, self.logfile)

    @staticmethod
    def settle():
        """Ends whatever a run left behind before the next one starts."""
        end_everything()

    @staticmethod
    def present(pairs):
        """The (player, ...) pairs whose player is installed."""
        return [pair for pair in pairs if pair[0] is not None]

    # --- figure 1
    def start_to_playing(self, player, path):
        world = self.world(player.name)
        socket = os.path.join(world.runtime, SOCKET)
        proc = self.spawn(player, world, path, "null")
        listening = None
        deadline = proc.t0 + 15
        playing = cpu = None
        while time.monotonic() < deadline:
            if listening is None and player is self.zendrel and os.path.exists(socket):
                listening = time.monotonic()
            if holds_open(proc.pid, path):
                playing = time.monotonic()
                cpu = cpu_ms(proc.pid)
                break
            if proc.exited(POLL_S):
                break
        self.settle()
        ms = lambda t: None if t is None else (t - proc.t0) * 1000
        return ms(playing), ms(listening), cpu

    def figure1(self):
        log("bench: 1 start to playing")
        path = self.media.wav2
        z, z_less, z_listen, m, v = [], [], [], [], []
        cpu = {"zendrel": [], "mpv": [], "vlc": []}
        for _ in range(self.quick_rounds):
            playing, listening, used = self.start_to_playing(self.zendrel, path)
            z.append(playing)
            z_less.append(None if playing is None else playing - TICK_MS)
            z_listen.append(listening)
            cpu["zendrel"].append(used)
            for player, samples in ((self.mpv, m), (self.vlc, v)):
                playing, _, used = self.start_to_playing(player, path)
                samples.append(playing)
                cpu[player.name].append(used)
        self.report.line("1", "start to playing, 2 s WAV on the command line (whole process)",
                         {"zendrel": z, "mpv": m, "vlc": v}, "ms")
        self.report.line("1b", "the same, less the designed 500 ms tick",
                         {"zendrel": z_less, "mpv": m, "vlc": v}, "ms")
        # The tick costs no CPU: what the start uses is not hidden by taking it off.
        self.report.line("1d", "CPU used from launch until the file is held open (CPU clock, ns)", cpu, "ms")
        self.report.line("1c", "Zendrel: spawn to listening for later starts", {"zendrel": z_listen}, "ms")

    # --- figure 2
    def figure2(self):
        log("bench: 2 a later start's hand-off")
        world = self.world("zendrel-running")
        socket = os.path.join(world.runtime, SOCKET)
        running = self.spawn(self.zendrel, world, None, "null")
        if running.wait_for(lambda: os.path.exists(socket), 15) is None:
            raise RuntimeError("the running Zendrel did not listen")
        whole, held, held_after_exit, m, v = [], [], [], [], []
        for i in range(self.quick_rounds):
            path = self.media.handoff_file(i)
            later = Proc(self.zendrel.argv(path, "null"), self.zendrel.env(world, None), world.home, self.creds,
                         self.logfile)
            held_at = exit_at = None
            deadline = later.t0 + 15
            while time.monotonic() < deadline and (held_at is None or exit_at is None):
                if held_at is None and holds_open(running.pid, path):
                    held_at = time.monotonic()
                if exit_at is None and later.exited(POLL_S):
                    exit_at = later.exit_time
            later.stop(1.0)
            whole.append(None if exit_at is None else (exit_at - later.t0) * 1000)
            held.append(None if held_at is None else (held_at - later.t0) * 1000)
            held_after_exit.append(None if None in (held_at, exit_at) else (held_at - exit_at) * 1000)
            # The next later start must find the caption the player now shows.
            wanted = os.path.basename(path) + " - Zendrel"
            running.wait_for(lambda: world.caption() == wanted, 5, 0.02)
        m = self.mpv_ipc_handovers()
        self.report.line("2", "later start, whole process", {"zendrel": whole}, "ms", ())
        # Like with like: a file handed to a running mpv by a process of its own (socat on mpv's IPC).
        self.report.line("2b", "handed to a running player: spawn to it holding the file (mpv: socat to its IPC)",
                         {"zendrel": held, "mpv": m}, "ms", ("mpv",))
        self.report.line("2c", "later start: held open after the later exit (+ later)",
                         {"zendrel": held_after_exit}, "ms")
        if self.args.hyperfine:
            self.hyperfine_check(world)
        running.stop()
        world.close()

    def mpv_ipc_handovers(self):
        """ms from spawning a client that hands a file to a running, idle mpv over its JSON IPC (socat, a
        process as Zendrel's later start is) until mpv holds the file open."""
        if not shutil.which("socat"):
            log("bench: socat is missing: no mpv hand-over figure")
            return []
        world = self.world("mpv-running")
        ipc_path = os.path.join(world.runtime, "mpv-ipc")
        argv = self.mpv.argv(None, "idle")[:1] + ["--input-ipc-server=" + ipc_path] + self.mpv.argv(None, "idle")[1:]
        running = Proc(argv, self.mpv.env(world, None), world.home, self.creds, self.logfile)
        samples = []
        try:
            if running.wait_for(lambda: os.path.exists(ipc_path), 15) is None:
                return []
            for i in range(self.quick_rounds):
                path = self.media.handoff_file(500 + i)
                request = json.dumps({"command": ["loadfile", path]}) + "\n"
                client = Proc(["socat", "-", "UNIX-CONNECT:" + ipc_path], world.env(None), world.home, self.creds,
                              self.logfile, stdin=subprocess.PIPE)
                client.popen.stdin.write(request.encode())
                client.popen.stdin.close()
                at = running.wait_for(lambda: holds_open(running.pid, path), 15)
                client.stop(1.0)
                samples.append(None if at is None else (at - client.t0) * 1000)
        finally:
            running.stop()
            world.close()
        return samples

    def hyperfine_check(self, world):
        """The whole-process times again, through hyperfine (its runs of one command come in a row)."""
        drop = []
        if self.creds.uid is not None:
            drop = ["setpriv", "--reuid=%d" % self.creds.uid, "--regid=%d" % self.creds.gid, "--clear-groups"]
        def command(player, env_world, path):
            env = player.env(env_world, None)
            argv = drop + ["env", "-i"] + ["%s=%s" % kv for kv in sorted(env.items())] + player.argv(path, "null")
            return " ".join("'%s'" % a.replace("'", "'\\''") for a in argv)
        peer_world = self.world("hyperfine")
        later = self.media.handoff_file(999)
        commands = [command(self.zendrel, world, later), command(self.mpv, peer_world, self.media.wav01),
                    command(self.vlc, peer_world, self.media.wav01)]
        out = os.path.join(self.base, "hyperfine.json")
        subprocess.run(["hyperfine", "-N", "--warmup", "2", "--runs", str(self.quick_rounds), "--export-json", out]
                       + commands, check=True, stdout=subprocess.DEVNULL, cwd=peer_world.home)
        with open(out) as f:
            results = json.load(f)["results"]
        samples = {name: [t * 1000 for t in r["times"]] for name, r in zip(("zendrel", "mpv", "vlc"), results)}
        self.report.line("2h", "hyperfine: later start / whole 0.1 s runs (in a row)", samples, "ms")
        peer_world.close()

    def whole_run(self, player, path):
        world = World(self.base, player.name, self.creds)
        world.start_bus(self.logfile)
        proc = Proc(player.argv(path, "null"), player.env(world, None), world.home, self.creds, self.logfile)
        done = proc.wait(15)
        proc.stop(1.0)
        world.close()
        return (proc.exit_time - proc.t0) * 1000 if done else None

    # --- figure 3
    def play_through(self, player, path, mode, results, key):
        """Plays path to its end; CPU seconds and peak RSS of the whole process."""
        world = World(self.base, player.name, self.creds)
        server = None
        proc = None
        try:
            world.start_bus(self.logfile)
            display = None
            if mode in ("x", "x11", "window"):
                # A screen that holds a 1080p picture at its own size.
                server = Xvfb(self.logfile, "2560x1600x24" if path == self.media.clip1080 else "1280x1024x24")
                display = server.display
            proc = Proc(player.argv(path, mode), player.env(world, display), world.home, self.creds,
                        self.logfile)
            steady = self.steady_cpu(proc, path) if path in (self.media.clip, self.media.clip1080) else None
            if player is self.zendrel:
                # Zendrel rests at the end; its stored caption says when it got there.
                name = os.path.basename(path) + " - Zendrel"
                finished = (proc.wait_for(lambda: world.caption() == name, 60, 0.02) is not None and
                            proc.wait_for(lambda: world.caption() == "Zendrel", 60, 0.02) is not None)
            else:
                finished = proc.wait(60)  # the peers leave at the end by themselves
            proc.stop()
            if finished and proc.rusage is not None:
                results[key] = (proc.cpu_s(), proc.peak_mib(), proc.exit_time - proc.t0, steady)
        finally:
            if proc:
                proc.stop(1.0)
            if server:
                server.close()
            world.close()

    STEADY_FROM_S, STEADY_TO_S = 1.0, 4.0

    def steady_cpu(self, proc, path):
        """CPU per second of playing, start-up and shutdown left out: the CPU clock read 1 s and 4 s after the
        process first holds the 5 s film open (each player plays from then on)."""
        held = proc.wait_for(lambda: holds_open(proc.pid, path), 20, 0.002)
        if held is None:
            return None
        readings = []
        for offset in (self.STEADY_FROM_S, self.STEADY_TO_S):
            time.sleep(max(0.0, held + offset - time.monotonic()))
            readings.append(None if proc.exited() else cpu_ms(proc.pid))
        if None in readings:
            return None
        return (readings[1] - readings[0]) / 1000.0 / (self.STEADY_TO_S - self.STEADY_FROM_S) * 100.0

    def concurrent_round(self, jobs):
        results = {}
        self.side_by_side([(self.play_through, job + (results, job[0].name + "/" + job[2])) for job in jobs])
        return results

    def figure3(self):
        log("bench: 3 real-time playback (about %d s)" % (self.rounds * 40))
        sets = [
            ("3a", "20 s MP3, null outputs", self.media.mp3,
             [(self.zendrel, "null"), (self.mpv, "null"), (self.vlc, "null")]),
            ("3b", "20 s MP3, each with its window under Xvfb", self.media.mp3,
             self.present([(self.zendrel, "x"), (self.mpv, "window"), (self.vlc_qt, "x")])),
            ("3c", "5 s 1280x720 H.264, null video", self.media.clip,
             [(self.zendrel, "null"), (self.mpv, "null"), (self.vlc, "null")]),
            ("3d", "5 s 1280x720 H.264, real picture under Xvfb", self.media.clip,
             self.present([(self.zendrel, "x"), (self.mpv, "x"), (self.vlc_qt, "x")])),
            ("3f", "5 s 1920x1080 H.264, real picture under Xvfb", self.media.clip1080,
             self.present([(self.zendrel, "x"), (self.mpv, "x"), (self.vlc_qt, "x")])),
        ]
        collected = {key: {p.name: [] for p, _ in players} for key, _, _, players in sets}
        # The 1080p players run side by side among themselves only.
        for group in (sets[:2], sets[2:4], sets[4:]):
            for _ in range(self.rounds):
                jobs = [(p, path, mode) for _, _, path, players in group for p, mode in players]
                results = self.concurrent_round(jobs)
                for key, _, path, players in group:
                    for p, mode in players:
                        collected[key][p.name].append(results.get(p.name + "/" + mode))
        for key, title, _, players in sets:
            names = [p.name for p, _ in players]
            data = collected[key]
            pick = lambda i: {n: [None if r is None else r[i] for r in data[n]] for n in names}
            peers = tuple(n for n in names[1:])
            self.report.line(key, title + ": CPU (user + sys)", pick(0), "s", peers)
            if key in ("3d", "3f"):
                self.report.line(key, title + ": steady playing CPU, 1-4 s after held", pick(3), "%", peers)
            self.report.line(key, title + ": peak RSS", pick(1), "MiB", peers)
            self.report.line(key, title + ": wall (spawn to exit)", pick(2), "s", peers)
        self.first_picture()
        self.outputs_used()

    # --- figure 3e and the outputs each player used
    def first_picture(self):
        """Spawn until the 720p test picture shows in the player's window, one player at a time."""
        server = Xvfb(self.logfile)
        players = self.present([(self.zendrel, "x"), (self.mpv, "x"), (self.vlc_qt, "x")])
        samples = {p.name: [] for p, _ in players}
        whole = {p.name: [] for p, _ in players}
        cpu = {p.name: [] for p, _ in players}
        for _ in range(self.rounds):
            for p, mode in players:
                world = self.world(p.name)
                server.drain_maps()
                proc = Proc(p.argv(self.media.clip, mode), p.env(world, server.display), world.home, self.creds,
                            self.logfile)
                _, window = server.wait_map(proc, 20)
                at = None if window is None else server.wait_picture(proc, window, 20)
                used = None if at is None else cpu_ms(proc.pid)
                ms = None if at is None else (at - proc.t0) * 1000
                whole[p.name].append(ms)
                cpu[p.name].append(used)
                if ms is not None and p is self.zendrel:
                    ms -= TICK_MS
                samples[p.name].append(ms)
                proc.stop()
                world.close()
        server.close()
        peers = tuple(p.name for p, _ in players[1:])
        self.report.line("3e", "5 s 720p: spawn to first picture (whole process)", whole, "ms", peers)
        self.report.line("3e", "the same, Zendrel less the 500 ms tick", samples, "ms", peers)
        self.report.line("3e", "the same: CPU used until the first picture (CPU clock, ns)", cpu, "ms", peers)

    OUTPUT_PATTERNS = {"zendrel": rb"VO: \[(\w+)\]", "mpv": rb"VO: \[(\w+)\]",
                       "vlc-qt": rb'using vout display module "(\w+)"'}

    def outputs_used(self):
        """Which video output each player really drew the 720p picture with, read back from its own log (a run
        of its own, since logging costs CPU)."""
        import re
        players = self.present([(self.zendrel, "x"), (self.mpv, "x"), (self.vlc_qt, "x")])
        for p, mode in players:
            world = self.world(p.name)
            log_path = os.path.join(world.root, "player.log")
            if p is self.zendrel:
                with open(os.path.join(world.mpv_home, "mpv.conf"), "a") as f:
                    f.write("log-file=%s\n" % log_path)
            server = Xvfb(self.logfile)
            pattern = re.compile(self.OUTPUT_PATTERNS[p.name])
            proc = Proc(p.argv(self.media.clip, mode, log_path), p.env(world, server.display), world.home,
                        self.creds, self.logfile)

            def found():
                try:
                    with open(log_path, "rb") as f:
                        return pattern.search(f.read())
                except OSError:
                    return None
            proc.wait_for(lambda: found() is not None, 20, 0.05)
            match = found()
            proc.stop()
            server.close()
            world.close()
            self.report.note("3d/3e output used by %s: %s" % (p.name, match.group(1).decode() if match else "n/a"))

    # --- figure 4
    def first_item(self, player, list_path):
        world = self.world(player.name)
        proc = self.spawn(player, world, list_path, "null")
        at = proc.wait_for(lambda: holds_open(proc.pid, self.media.first_item), 60)
        if at is not None:
            time.sleep(0.3)  # what the list costs after the first item is part of its peak
        proc.stop()
        result = (None if at is None else (at - proc.t0) * 1000,
                  proc.peak_mib() if proc.rusage is not None and at is not None else None)
        self.settle()
        return result

    def figure4(self):
        log("bench: 4 play list scale")
        players = [self.zendrel, self.mpv, self.vlc]
        times = {size: {p.name: [] for p in players} for size in Media.LIST_SIZES}
        peaks = {size: {p.name: [] for p in players} for size in Media.LIST_SIZES}
        for size in Media.LIST_SIZES:
            for _ in range(self.quick_rounds):  # the step from 1,000 to 10,000 lines is small against noise
                for p in players:
                    t, rss = self.first_item(p, self.media.lists[size])
                    times[size][p.name].append(t)
                    peaks[size][p.name].append(rss)
            self.report.line("4", "%d-line list: first item held open" % size, times[size], "ms")
            if size == max(Media.LIST_SIZES):
                less = dict(times[size], zendrel=[None if t is None else t - TICK_MS for t in times[size]["zendrel"]])
                self.report.line("4", "%d-line list: the same, less the designed 500 ms" % size, less, "ms")
            self.report.line("4", "%d-line list: peak RSS" % size, peaks[size], "MiB")
        # Linear means the same cost per line from one size to the next: the fixed start drops out.
        sizes = Media.LIST_SIZES
        for small, big in zip(sizes, sizes[1:]):
            per = 1000.0 / (big - small)
            step_t = {p.name: [None if None in (a, b) else (b - a) * per
                               for a, b in zip(times[small][p.name], times[big][p.name])] for p in players}
            step_m = {p.name: [None if None in (a, b) else (b - a) * per
                               for a, b in zip(peaks[small][p.name], peaks[big][p.name])] for p in players}
            self.report.line("4g", "%d -> %d lines: time per 1,000 more lines" % (small, big), step_t, "ms", ())
            self.report.line("4g", "%d -> %d lines: RSS per 1,000 more lines" % (small, big), step_m, "MiB", ())

        self.handed_to_running()
        self.million_lines()

    def hand_to(self, world, running, path, first, timeout=60):
        """ms from a later start with path until the running player holds first open; the later start ends."""
        later = Proc(self.zendrel.argv(path, "null"), self.zendrel.env(world, None), world.home, self.creds,
                     self.logfile)
        at = running.wait_for(lambda: holds_open(running.pid, first), timeout)
        later.stop(5.0)
        time.sleep(0.3)  # the items are 0.1 s long: the caption need not show the first one any more
        return None if at is None else (at - later.t0) * 1000

    def running_zendrel(self, name):
        world = self.world(name)
        socket = os.path.join(world.runtime, SOCKET)
        running = self.spawn(self.zendrel, world, None, "null")
        if running.wait_for(lambda: os.path.exists(socket), 15) is None:
            raise RuntimeError("the running Zendrel did not listen")
        return world, running

    def handed_to_running(self):
        """A folder and a list handed to a running player, against one file in the same run."""
        world, running = self.running_zendrel("zendrel-handed")
        one, folder, big = [], [], []
        size = max(Media.LIST_SIZES)
        names = iter(range(4 * self.quick_rounds))  # the cold runs' names start at 900
        for _ in range(self.quick_rounds):
            # One file after one file: what a list left behind is not the file's cost. Each under a
            # name of its own: a file the player still holds (open at its end) would count at once.
            for target, first, samples in ((self.media.folder, self.media.folder_first, folder),
                                           (self.media.lists[size], self.media.first_item, big)):
                warm = self.media.single_file(next(names))
                self.hand_to(world, running, warm, warm)
                fresh = self.media.single_file(next(names))
                one.append(self.hand_to(world, running, fresh, fresh))
                samples.append(self.hand_to(world, running, target, first))
        running.stop()
        world.close()
        pairs = lambda xs: [None if None in (a, b) else (a + b) / 2 for a, b in zip(xs[0::2], xs[1::2])]
        single = pairs(one)  # the one-file runs before each folder and list run of a round
        self.report.line("4h", "warm (one player for every round): one file", {"zendrel": single}, "ms", ())
        self.report.line("4h", "warm: 10,000-file folder, vs one file",
                         {"zendrel": folder, "one file": single}, "ms", ("one file",))
        self.report.line("4h", "warm: %d-line list, vs one file" % size,
                         {"zendrel": big, "one file": single}, "ms", ("one file",))
        # Cold: a fresh player for each hand-over, so nothing a round found is known to the next.
        cold = {"one file": [], "folder": [], "list": []}
        for i in range(self.quick_rounds):
            for key, target, first in (("one file", None, None), ("folder", self.media.folder, self.media.folder_first),
                                       ("list", self.media.lists[size], self.media.first_item)):
                world, running = self.running_zendrel("zendrel-cold")
                time.sleep(1.0)  # past the first tick: the start is not what is measured
                if target is None:
                    target = first = self.media.single_file(900 + i)
                cold[key].append(self.hand_to(world, running, target, first))
                running.stop()
                world.close()
        self.report.line("4h", "cold (a fresh player each): one file", {"zendrel": cold["one file"]}, "ms", ())
        self.report.line("4h", "cold: 10,000-file folder, vs one file (goal <= 3x)",
                         {"zendrel": cold["folder"], "one file": cold["one file"]}, "ms", ("one file",))
        self.report.line("4h", "cold: %d-line list, vs one file (goal <= 5x)" % size,
                         {"zendrel": cold["list"], "one file": cold["one file"]}, "ms", ("one file",))

    @staticmethod
    def rss_kib(pid):
        with open("/proc/%d/status" % pid) as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
        return None

    def million_lines(self):
        """Resident memory a list line holds: a running player's RSS with the 1,000,000-line list against the
        same player with one file (each round a fresh player), under a short and a long folder."""
        for label, list_path, first in (("short", self.media.million, self.media.first_item),
                                        ("long", self.media.million_long, self.media.first_item_long)):
            per_line, times = [], []
            for _ in range(self.rounds):
                world, running = self.running_zendrel("zendrel-million")
                self.hand_to(world, running, self.media.single, self.media.single)
                time.sleep(0.5)
                before = self.rss_kib(running.pid)
                ms = self.hand_to(world, running, list_path, first, 120)
                time.sleep(1.0)  # what the list costs after the first item is part of what it holds
                after = self.rss_kib(running.pid)
                per_line.append(None if None in (ms, before, after) else (after - before) * 1024.0 / 1e6)
                times.append(ms)
                running.stop()
                world.close()
            folder = "%s folder, %d characters" % (label, len(os.path.dirname(list_path)) + 1)
            self.report.line("4m", "1,000,000-line list, %s: resident bytes a line (goal <= 150)" % folder,
                             {"zendrel": per_line}, "B", ())
            self.report.line("4m", "the same: later start to first item held", {"zendrel": times}, "ms", ())

    # --- figure 5
    def steady_state(self, player, results, key, window_s):
        """Files written in the player's world while it plays and while it is paused (by its own pause
        key, sent to its window), with its wake-ups and CPU in each window."""
        world = World(self.base, player.name, self.creds)
        server = proc = counter = None
        try:
            world.start_bus(self.logfile)
            server = Xvfb(self.logfile)
            counter = WriteCounter(world.root)
            path = self.media.long
            proc = Proc(player.argv(path, "window"), player.env(world, server.display), world.home, self.creds,
                        self.logfile)
            _, window = server.wait_map(proc, 30)
            if window is None or proc.wait_for(lambda: holds_open(proc.pid, path), 30) is None:
                return
            if player is self.zendrel:
                name = os.path.basename(path) + " - Zendrel"
                if proc.wait_for(lambda: world.caption() == name, 10, 0.02) is None:
                    return
            time.sleep(1.0)
            out = {"start-up": counter.take()}  # shows the counter sees what the player writes
            for phase in ("playing", "paused"):
                if phase == "paused":
                    server.press(window, "space" if player.name == "vlc-qt" else "p")
                    time.sleep(1.0)
                    counter.take()
                switches, used, t = context_switches(proc.pid), cpu_s(proc.pid), time.monotonic()
                time.sleep(window_s)
                seconds = time.monotonic() - t
                out[phase] = (counter.take() * 60.0 / seconds,
                              (context_switches(proc.pid) - switches) / seconds,
                              (cpu_s(proc.pid) - used) / seconds * 100)
            results[key] = out
        finally:
            if counter:
                counter.close()
            if proc:
                proc.stop()
            if server:
                server.close()
            world.close()

    def idle(self, player, mode, results, key, window_s):
        """Context switches per second of a player with nothing to play."""
        world = World(self.base, player.name, self.creds)
        server = proc = None
        try:
            world.start_bus(self.logfile)
            if mode == "idle-window":
                server = Xvfb(self.logfile)
            proc = Proc(player.argv(None, mode), player.env(world, server and server.display), world.home,
                        self.creds, self.logfile)
            if server and server.wait_map(proc, 30)[0] is None:
                return
            time.sleep(2.0)
            if proc.exited():
                return
            switches, t = context_switches(proc.pid), time.monotonic()
            time.sleep(window_s)
            results[key] = (context_switches(proc.pid) - switches) / (time.monotonic() - t)
        finally:
            if proc:
                proc.stop()
            if server:
                server.close()
            world.close()

    @staticmethod
    def side_by_side(jobs):
        threads = [threading.Thread(target=target, args=args) for target, args in jobs]
        for t in threads:
            t.start()
        for t in threads:
            t.join()

    def figure5(self):
        window_s = self.args.window
        log("bench: 5 steady state (about %d s)" % (self.rounds * (3 * window_s + 12)))
        players = self.present([(self.zendrel, "zendrel"), (self.mpv, "mpv"), (self.vlc_qt, "vlc-qt")])
        steady = {n: [] for _, n in players}
        idle_sets = [("idle", [(self.zendrel, "zendrel"), (self.mpv, "mpv"), (self.vlc, "vlc")]),
                     ("idle-window", self.present([(self.zendrel, "zendrel"), (self.mpv, "mpv"),
                                                   (self.vlc_qt, "vlc-qt")]))]
        idle = {mode: {n: [] for _, n in group} for mode, group in idle_sets}
        for _ in range(self.rounds):
            results = {}
            self.side_by_side([(self.steady_state, (p, results, n, window_s)) for p, n in players])
            for _, n in players:
                steady[n].append(results.get(n))
            results = {}
            self.side_by_side([(self.idle, (p, mode, results, mode + "/" + n, window_s))
                               for mode, group in idle_sets for p, n in group])
            for mode, group in idle_sets:
                for _, n in group:
                    idle[mode][n].append(results.get(mode + "/" + n))
        peers = ("mpv", "vlc-qt")
        self.report.line("5", "files written during start-up (the counter's own check)",
                         {n: [None if r is None else r["start-up"] for r in steady[n]] for n in steady}, "", ())
        for phase in ("playing", "paused"):
            for i, what, unit in ((0, "settings/files written per minute", "/min"),
                                  (1, "wake-ups (context switches) per second", "/s"),
                                  (2, "CPU", "%")):
                samples = {n: [None if r is None else r[phase][i] for r in steady[n]] for n in steady}
                self.report.line("5", "60 s MP3 %s, window under Xvfb: %s" % (phase, what), samples, unit,
                                 peers)
        for mode, group in idle_sets:
            title = "idle, nothing open: wake-ups per second" + (
                " (offscreen / no window)" if mode == "idle" else ", window under Xvfb")
            self.report.line("5i", title, idle[mode], "/s", tuple(n for _, n in group[1:]))

    # --- figure 6
    def figure6(self):
        log("bench: 6 first window mapped")
        server = Xvfb(self.logfile)
        players = self.present([(self.zendrel, "x"), (self.mpv, "window"), (self.vlc_qt, "x")])
        samples = {p.name: [] for p, _ in players}
        for _ in range(self.quick_rounds):
            for p, mode in players:
                world = World(self.base, p.name, self.creds)
                world.start_bus(self.logfile)
                server.drain_maps()
                proc = Proc(p.argv(self.media.wav2, mode), p.env(world, server.display), world.home, self.creds,
                            self.logfile)
                at, _ = server.wait_map(proc, 20)
                samples[p.name].append(None if at is None else (at - proc.t0) * 1000)
                proc.stop()
                world.close()
        server.close()
        self.report.line("6", "first window mapped under Xvfb (mpv --force-window=immediate)", samples, "ms",
                         ("mpv", "vlc-qt"))

    # --- figure 7
    @contextlib.contextmanager
    def playing_with_ipc(self, server, player, path, mode):
        """The player playing path under server, a second in, with the engine's JSON IPC open (Zendrel's engine
        reads the same line from the user's mpv.conf): yields (window, ipc), or None when no window came."""
        world = self.world(player.name)
        ipc_path = os.path.join(world.runtime, "ipc")
        argv = player.argv(path, mode)
        if player is self.zendrel:
            with open(os.path.join(world.mpv_home, "mpv.conf"), "a") as f:
                f.write("input-ipc-server=%s\n" % ipc_path)
        else:
            argv = argv[:1] + ["--input-ipc-server=" + ipc_path] + argv[1:]
        server.drain_maps()
        proc = Proc(argv, player.env(world, server.display), world.home, self.creds, self.logfile)
        ipc = None
        try:
            _, window = server.wait_map(proc, 20)
            if window is None:
                yield None
                return
            ipc = MpvIpc(ipc_path, 15)
            deadline = time.monotonic() + 15
            while (ipc.get("time-pos") or 0) < 1.0 and time.monotonic() < deadline:
                time.sleep(0.02)
            yield window, ipc
        finally:
            if ipc:
                ipc.close()
            proc.stop()
            world.close()

    def seek_run(self, server, player, mode, path, presses=3):
        """Median ms from a Right press (XTest) to the engine's playback-restart at the new place, or None."""
        samples = []
        with self.playing_with_ipc(server, player, path, mode) as playing:
            if playing is None:
                return None
            window, ipc = playing
            for _ in range(presses):
                before = ipc.get("time-pos") or 0
                ipc.drain()
                at = server.press(window, "Right")
                landed = ipc.wait_event("playback-restart", at + 5)
                after = ipc.get("time-pos") or 0
                moved = after - before > 3  # forward by about 5 s, not some other restart
                samples.append(None if landed is None or not moved else (landed - at) * 1000)
                time.sleep(0.3)
        return median(samples)

    def figure7(self):
        log("bench: 7 seek from a Right press")
        server = Xvfb(self.logfile)
        cases = [("7a", "60 s 640×360 H.264 (key frame every 2 s), picture under Xvfb", self.media.seek_clip,
                  "x"),
                 ("7b", "60 s MP3, window under Xvfb", self.media.seek_tone, "window")]
        for key, title, path, mpv_mode in cases:
            samples = {"zendrel": [], "mpv": []}
            for _ in range(self.rounds):
                samples["zendrel"].append(self.seek_run(server, self.zendrel, "x", path))
                samples["mpv"].append(self.seek_run(server, self.mpv, mpv_mode, path))
            self.report.line(key, "Right press to playing 5 s on: " + title, samples, "ms", ("mpv",))
        server.close()

    # --- figure 8
    def hidden_run(self, player, mode, path, phase, results, key, window_s):
        """CPU (% of one core) of a player playing path in a window under Xvfb, over window_s seconds after the
        phase took effect: "visible", "hidden" (Zendrel's H key: hidden to the tray), or "audio" (as visible)."""
        world = self.world(player.name + "-" + phase)
        server = Xvfb(self.logfile)
        tray = proc = None
        try:
            # An XEmbed tray, so that Zendrel hides to it (without one it minimises instead).
            tray = Proc(["trayer", "--edge", "bottom"], world.env(server.display), world.home, self.creds,
                        self.logfile)
            time.sleep(0.5)
            server.drain_maps()  # the tray's own window
            proc = Proc(player.argv(path, mode), player.env(world, server.display), world.home, self.creds,
                        self.logfile)
            window = None
            if player is self.zendrel:  # mpv --no-video has no window
                _, window = server.wait_map(proc, 30)
                if window is None:
                    return
                window = server.largest_window(window)
            if proc.wait_for(lambda: holds_open(proc.pid, path), 30) is None:
                return
            time.sleep(0.5)
            if phase == "hidden":
                server.press(window, "h")
                if not server.wait_unmap(window, 5):
                    log("bench: %s did not hide" % player.name)
                    return
                time.sleep(0.5)
            used, t = cpu_s(proc.pid), time.monotonic()
            time.sleep(window_s)
            results[key] = (cpu_s(proc.pid) - used) / (time.monotonic() - t) * 100
            results[key + " rss"] = self.rss_kib(proc.pid) / 1024.0
        finally:
            if proc:
                proc.stop()
            if tray:
                tray.stop()
            server.close()
            world.close()

    def stopped_run(self, player, results, key, window_s, action="Stop"):
        """Threads, wake-ups and resident MiB of a player that played the 720p film and was then stopped or
        paused (action; Zendrel: its MPRIS Stop or Pause; mpv: its stop command or its pause property), or of
        Zendrel with nothing opened (player None)."""
        name = "zendrel-idle" if player is None else player.name
        world = self.world(name + "-stopped")
        server = Xvfb(self.logfile)
        proc = ipc = None
        try:
            ipc_path = os.path.join(world.runtime, "ipc")
            if player is None:
                argv = self.zendrel.argv(None, "x")
                env = self.zendrel.env(world, server.display)
            elif player is self.mpv:
                argv = self.mpv.argv(self.media.film, "x11")
                argv = argv[:1] + ["--idle=yes", "--force-window=yes", "--input-ipc-server=" + ipc_path] + argv[1:]
                env = self.mpv.env(world, server.display)
            else:
                argv = self.zendrel.argv(self.media.film, "x")
                env = self.zendrel.env(world, server.display)
            proc = Proc(argv, env, world.home, self.creds, self.logfile)
            if server.wait_map(proc, 30)[1] is None:
                return
            if player is not None:
                if proc.wait_for(lambda: holds_open(proc.pid, self.media.film), 30) is None:
                    return
                time.sleep(1.5)
                if player is self.mpv:
                    ipc = MpvIpc(ipc_path, 10)
                    if action == "Stop":
                        ipc.command("stop")
                    else:
                        ipc.command("set_property", "pause", True)
                else:
                    subprocess.run(["dbus-send", "--session", "--print-reply",
                                    "--dest=org.mpris.MediaPlayer2.zendrel", "/org/mpris/MediaPlayer2",
                                    "org.mpris.MediaPlayer2.Player." + action], env=world.env(server.display),
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=10,
                                   **self.creds.popen_args())
            time.sleep(2.0)
            switches, t = context_switches(proc.pid), time.monotonic()
            time.sleep(window_s)
            rate = (context_switches(proc.pid) - switches) / (time.monotonic() - t)
            results[key] = (len(os.listdir("/proc/%d/task" % proc.pid)), rate, self.rss_kib(proc.pid) / 1024.0)
        finally:
            if ipc:
                ipc.close()
            if proc:
                proc.stop()
            server.close()
            world.close()

    def figure8(self):
        window_s = self.args.window
        log("bench: 8 hidden to the tray, and stopped (about %d s)" % (self.rounds * (2 * window_s + 12)))
        runs = [("hidden", self.zendrel, "x", self.media.film, "hidden"),
                ("visible", self.zendrel, "x", self.media.film, "visible"),
                ("audio alone", self.zendrel, "x", self.media.film_audio, "audio"),
                ("mpv audio alone", self.mpv, "novideo", self.media.film, "audio")]
        cpu = {name: [] for name, *_ in runs}
        rss = {name: [] for name, *_ in runs}
        stopped = {"zendrel": [], "zendrel idle": [], "mpv": []}
        paused = {"zendrel": [], "zendrel idle": [], "mpv": []}
        for _ in range(self.rounds):
            results = {}
            self.side_by_side([(self.hidden_run, (p, mode, path, phase, results, name, window_s))
                               for name, p, mode, path, phase in runs])
            for name in cpu:
                cpu[name].append(results.get(name))
                rss[name].append(results.get(name + " rss"))
            for action, collected in (("Stop", stopped), ("Pause", paused)):
                results = {}
                self.side_by_side([(self.stopped_run, (self.zendrel, results, "zendrel", window_s, action)),
                                   (self.stopped_run, (None, results, "zendrel idle", window_s)),
                                   (self.stopped_run, (self.mpv, results, "mpv", window_s, action))])
                for name in collected:
                    collected[name].append(results.get(name))
        self.report.line("8", "20 s 720p in a window, CPU: hidden to the tray / its audio alone (goal <= 1.5x)",
                         {"hidden": cpu["hidden"], "audio alone": cpu["audio alone"], "visible": cpu["visible"],
                          "mpv --no-video": cpu["mpv audio alone"]}, "%", ("audio alone", "mpv --no-video"))
        self.report.line("8m", "the same: resident memory", {"hidden": rss["hidden"], "visible": rss["visible"],
                                                              "audio alone": rss["audio alone"]}, "MiB",
                         ("visible", "audio alone"))
        for word, collected in (("stopped", stopped), ("paused", paused)):
            pick = lambda i: {n: [None if r is None else r[i] for r in collected[n]] for n in collected}
            self.report.line("8s", "%s after playing the 720p film: threads (goal: as idle)" % word, pick(0), "",
                             ("zendrel idle", "mpv"))
            self.report.line("8s", "%s: own (voluntary) wake-ups per second" % word, pick(1), "/s",
                             ("zendrel idle", "mpv"))
            self.report.line("8s", "%s: resident memory (goal stopped: idle + 25 MiB)" % word, pick(2), "MiB",
                             ("zendrel idle", "mpv"))
            above = [None if None in (a, b) else a[2] - b[2] for a, b in zip(collected["zendrel"],
                                                                            collected["zendrel idle"])]
            self.report.line("8s", "%s: resident memory above the idle player's" % word, {"zendrel": above}, "MiB",
                             ())

    # --- figure 10: a stream's start
    def first_audio_of_stream(self, player, url):
        """Spawn with a URL to the first byte of audio the player writes: each one's PCM output goes to a FIFO."""
        world = self.world(player.name)
        fifo = os.path.join(world.root, "audio.fifo")
        os.mkfifo(fifo)
        os.chmod(fifo, 0o666)
        if player is self.zendrel:
            with open(os.path.join(world.mpv_home, "mpv.conf"), "w") as f:
                f.write("ao=pcm\nao-pcm-file=%s\nao-pcm-waveheader=no\n" % fifo)
            argv = player.argv(url, "null")
        elif player is self.mpv:
            argv = ["mpv", "--no-terminal", "--vo=null", "--ao=pcm", "--ao-pcm-waveheader=no",
                    "--ao-pcm-file=" + fifo, url]
        else:
            # Without its WAV header, which it would write before any sound.
            argv = ["cvlc", "-V", "dummy", "-A", "afile", "--no-audiofile-wav", "--audiofile-file=" + fifo,
                    "--play-and-exit", url]
        first = []

        def drain():
            fd = os.open(fifo, os.O_RDONLY)  # until the player opens its output
            try:
                if os.read(fd, 1):
                    first.append(time.monotonic())
                while os.read(fd, 65536):
                    pass
            finally:
                os.close(fd)

        reader = threading.Thread(target=drain, daemon=True)
        reader.start()
        proc = Proc(argv, player.env(world, None), world.home, self.creds, self.logfile)
        proc.wait_for(lambda: first, 15)
        self.settle()
        try:  # a player that never opened it leaves the reader waiting
            os.close(os.open(fifo, os.O_WRONLY | os.O_NONBLOCK))
        except OSError:
            pass
        reader.join(2)
        return (first[0] - proc.t0) * 1000 if first else None

    def figure10(self):
        log("bench: 10 stream start")
        server = subprocess.Popen(["python3", "-u", "-m", "http.server", "--bind", "127.0.0.1", "--directory",
                                   self.media.dir, "0"], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        try:
            port = int(server.stdout.readline().split(" port ")[1].split()[0])
            url = "http://127.0.0.1:%d/%s" % (port, os.path.basename(self.media.wav2))
            z, m, v = [], [], []
            for _ in range(self.rounds):
                z.append(self.first_audio_of_stream(self.zendrel, url))
                m.append(self.first_audio_of_stream(self.mpv, url))
                v.append(self.first_audio_of_stream(self.vlc, url))
            self.report.line("10", "stream start: URL of a 2 s WAV on a local HTTP server to the first audio out",
                             {"zendrel": z, "mpv": m, "vlc": v}, "ms")
            self.report.line("10b", "the same, less the designed 500 ms tick",
                             {"zendrel": [None if t is None else t - TICK_MS for t in z], "mpv": m, "vlc": v}, "ms")
        finally:
            server.terminate()
            server.wait()

    # --- figure 9
    def track_run(self, server, player, path, switches=3):
        """Median ms from the last input of a track switch (Return on the picture's menu entry in Zendrel, mpv's
        own "#" key) to the engine reporting the new audio track on its IPC, or None."""
        from Xlib import XK
        from Xlib.ext import xtest
        X, conn = server.X, server.conn

        def key(name, shift=False):
            code = conn.keysym_to_keycode(XK.string_to_keysym(name))
            shift_code = conn.keysym_to_keycode(XK.XK_Shift_L)
            if shift:
                xtest.fake_input(conn, X.KeyPress, shift_code)
            xtest.fake_input(conn, X.KeyPress, code)
            xtest.fake_input(conn, X.KeyRelease, code)
            if shift:
                xtest.fake_input(conn, X.KeyRelease, shift_code)
            conn.sync()
            return time.monotonic()

        samples = []
        with self.playing_with_ipc(server, player, path, "x") as playing:
            if playing is None:
                return None
            window, ipc = playing
            ipc.sock.sendall(b'{"command": ["observe_property", 9, "aid"]}\n')
            for n in range(switches):
                before = ipc.get("aid")
                ipc.drain()
                if player is self.zendrel:
                    # The menu over the picture, then Audio Track, its submenu, and the other track.
                    geometry = window.get_geometry()
                    origin = window.translate_coords(conn.screen().root, 0, 0)
                    xtest.fake_input(conn, X.MotionNotify, x=-origin.x + 100, y=-origin.y + geometry.height // 2)
                    xtest.fake_input(conn, X.ButtonPress, 3)
                    xtest.fake_input(conn, X.ButtonRelease, 3)
                    conn.sync()
                    time.sleep(0.4)
                    for name in ("Down", "Right"):
                        key(name)
                        time.sleep(0.2)
                    if n % 2 == 0:
                        key("Down")  # from "1: English" to the second
                        time.sleep(0.2)
                    at = key("Return")
                else:
                    conn.set_input_focus(window, X.RevertToParent, X.CurrentTime)
                    conn.sync()
                    time.sleep(0.05)
                    at = key("numbersign", shift=True)
                landed = None
                for message in ipc.lines(at + 5):
                    if message.get("event") == "property-change" and message.get("name") == "aid" and \
                            message.get("data") != before:
                        landed = time.monotonic()
                        break
                samples.append(None if landed is None else (landed - at) * 1000)
                time.sleep(0.3)
        return median(samples)

    def figure9(self):
        log("bench: 9 audio track switch")
        film = os.path.join(self.media.dir, "tracks.mkv")
        ffmpeg("-f", "lavfi", "-i", "testsrc2=size=640x360:rate=25:duration=60", "-f", "lavfi", "-i",
               "sine=frequency=440:duration=60", "-f", "lavfi", "-i", "sine=frequency=660:duration=60", "-map", "0",
               "-map", "1", "-map", "2", "-metadata:s:a:0", "language=eng", "-metadata:s:a:1", "language=deu",
               "-c:v", "libx264", "-preset", "fast", "-pix_fmt", "yuv420p", "-c:a", "aac", film)
        os.chmod(film, 0o644)
        server = Xvfb(self.logfile)
        samples = {"zendrel": [], "mpv": []}
        for _ in range(self.rounds):
            samples["zendrel"].append(self.track_run(server, self.zendrel, film))
            samples["mpv"].append(self.track_run(server, self.mpv, film))
        self.report.line("9", "audio track switch to the engine's report: the picture's menu entry (Zendrel), "
                         "the # key (mpv)", samples, "ms", ("mpv",))
        server.close()

    # --- figure 11: a song with a huge cover
    def rss_mib(self, pid):
        with open("/proc/%d/status" % pid) as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1]) / 1024.0
        return None

    def cover_run(self, player, path, window_s=4.0):
        """The slowest answer (ms) of a player asked over and over from its start until window_s seconds after it
        holds the song open (Zendrel: an MPRIS property, answered by its window's thread; mpv: a property over its
        JSON IPC, answered by its core), and its resident memory (MiB) at the end. An X server each run: mpv's
        picture that size can take the server down with it."""
        server = Xvfb(self.logfile)
        world = self.world(player.name + "-cover")
        ipc_path = os.path.join(world.runtime, "ipc")
        argv = player.argv(path, "x")
        if player is self.mpv:
            argv = argv[:1] + ["--input-ipc-server=" + ipc_path] + argv[1:]
        proc = Proc(argv, player.env(world, server.display), world.home, self.creds, self.logfile)
        ipc = None
        try:
            if player is self.mpv:
                ipc = MpvIpc(ipc_path, 30)
                ask = lambda: ipc.get("pause", timeout=30) is not None
            else:
                env = world.env(server.display)
                ask = lambda: subprocess.run(
                    ["dbus-send", "--session", "--print-reply", "--reply-timeout=30000",
                     "--dest=org.mpris.MediaPlayer2.zendrel", "/org/mpris/MediaPlayer2",
                     "org.freedesktop.DBus.Properties.Get", "string:org.mpris.MediaPlayer2.Player",
                     "string:PlaybackStatus"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                    timeout=60, **self.creds.popen_args()).returncode == 0
            if proc.wait_for(ask, 30, poll=0.02) is None:
                return None, None
            worst, until = 0.0, None
            while until is None or time.monotonic() < until:
                t = time.monotonic()
                if not ask():
                    return None, None
                worst = max(worst, time.monotonic() - t)
                if until is None and holds_open(proc.pid, path):
                    until = time.monotonic() + window_s
                if proc.exited(0.02):
                    return None, None
            return worst * 1000, self.rss_mib(proc.pid)
        finally:
            if ipc:
                ipc.close()
            proc.stop()
            world.close()
            server.close()

    def figure11(self):
        log("bench: 11 a song with a 16000x16000 cover")
        picture = os.path.join(self.media.dir, "huge-cover.png")
        song = os.path.join(self.media.dir, "huge-cover.mp3")
        ffmpeg("-f", "lavfi", "-i", "testsrc=size=16000x16000", "-frames:v", "1", picture)
        ffmpeg("-f", "lavfi", "-i", "sine=frequency=440:duration=30", "-i", picture, "-map", "0:a", "-map", "1:v",
               "-c:v", "copy", "-disposition:v", "attached_pic", "-c:a", "libmp3lame", "-b:a", "128k",
               "-id3v2_version", "3", song)
        os.chmod(song, 0o644)
        players = [self.zendrel] + ([self.mpv] if shutil.which("mpv") else [])
        answers = {p.name: [] for p in players}
        memory = {p.name: [] for p in players}
        for _ in range(self.rounds):
            for player in players:
                worst, rss = self.cover_run(player, song)
                answers[player.name].append(worst)
                memory[player.name].append(rss)
                self.settle()
        self.report.line("11a", "slowest answer while a 16000x16000 cover opens", answers, "ms", ("mpv",))
        self.report.line("11b", "resident memory 4 s after, the same", memory, "MiB", ("mpv",))

    def run(self):
        try:
            for number in sorted(self.figures):
                getattr(self, "figure%d" % number)()
                self.settle()
        finally:
            end_everything()
            self.logfile.close()
            if self.args.keep:
                log("bench: kept", self.base)
            else:
                shutil.rmtree(self.base, ignore_errors=True)


def machine(binary):
    def first_line(argv):
        try:
            out = subprocess.run(argv, capture_output=True, text=True, timeout=10)
            return (out.stdout or out.stderr).strip().splitlines()[0]
        except Exception:
            return "?"
    cpu = "?"
    with open("/proc/cpuinfo") as f:
        for line in f:
            if line.startswith("model name"):
                cpu = line.split(":", 1)[1].strip()
                break
    def version(package):
        return first_line(["dpkg-query", "-W", "-f=${Version}", package])
    return {
        "date": datetime.datetime.now().astimezone().isoformat(timespec="seconds"),
        "cores": os.cpu_count(),
        "cpu": cpu,
        "kernel": platform.release(),
        "debian": open("/etc/debian_version").read().strip(),
        "mpv": version("mpv"), "libmpv": version("libmpv2"), "vlc": version("vlc-bin"),
        "qt": version("libqt6core6"), "mesa": version("libgl1-mesa-dri"),
        # The checkout the measured binary was built in, which need not be this one.
        "zendrel": first_line(["git", "-C", os.path.dirname(os.path.abspath(binary)), "describe", "--always",
                               "--dirty"]),
        "load": load_average(),
    }


def load_average():
    with open("/proc/loadavg") as f:
        return " ".join(f.read().split()[:3])


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--rounds", type=int, default=5, help="rounds per figure (at least 5)")
    parser.add_argument("--figures", default="1,2,3,4,5,6,7,8", help="which figures, e.g. 1,2")
    parser.add_argument("--window", type=float, default=5.0, help="seconds per steady-state window")
    parser.add_argument("--zendrel", default=os.path.join(ROOT, "build-bench", "zendrel"))
    parser.add_argument("--json", help="write the raw samples and the machine here")
    parser.add_argument("--keep", action="store_true", help="keep the temporary folder")
    parser.add_argument("--hyperfine", action="store_true", help="cross-check figure 2 with hyperfine")
    args = parser.parse_args()
    if args.rounds < 5:
        parser.error("medians need at least five rounds")
    info = machine(args.zendrel)
    print("machine: %(cores)s cores, %(cpu)s, Linux %(kernel)s, Debian %(debian)s" % info)
    print("versions: mpv %(mpv)s, libmpv %(libmpv)s, VLC %(vlc)s, Qt %(qt)s, Mesa %(mesa)s, Zendrel %(zendrel)s"
          % info)
    print("date: %(date)s, rounds: %(r)d (figures 1, 2, 4, 6: %(q)d), load average before: %(load)s"
          % dict(info, r=args.rounds, q=2 * args.rounds), flush=True)
    started = time.monotonic()
    bench = Bench(args)
    for sig in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
        signal.signal(sig, lambda *_: sys.exit(130))
    bench.run()
    for crash in CRASHES:
        print("crash: " + crash)
    info["load after"] = load_average()
    print("took %.0f s, load average after: %s" % (time.monotonic() - started, info["load after"]))
    if args.json:
        with open(args.json, "w") as f:
            json.dump({"machine": info, "rows": bench.report.rows}, f, indent=1)


if __name__ == "__main__":
    main()
