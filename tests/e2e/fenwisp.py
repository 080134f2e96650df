"""Driving the real Fenwisp.exe under Wine on the X display, as a person
would: start it from a folder of its own, look at the screen, click and type
with xdotool, read the settings file beside it. Windows that the screen
alone cannot tell about (is the box up, what does it say, which styles does
the window have) are read through Win32 by fwprobe.exe, a separate program of
the same Wine session."""
import atexit
import os
import select
import shutil
import struct
import subprocess
import tempfile
import time
import unittest
import zlib

from Xlib import X, display

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BUILD = os.environ.get("FENWISP_BUILD", os.path.join(ROOT, "build", "win64"))
ARCH = os.environ.get("FENWISP_ARCH", os.path.basename(BUILD))
WINE_ENV = os.path.join(ROOT, "scripts", "wine-env.sh")
SAMPLE = os.path.join(ROOT, "assets", "Fenwisp.bmp")


def build_version():
    """The file version and site address this build was made with, from the
    header CMake generates out of the project version."""
    values = {}
    with open(os.path.join(BUILD, "generated", "version.h")) as f:
        for line in f:
            parts = line.split(None, 2)
            if len(parts) == 3 and parts[0] == "#define" and parts[2].startswith('"'):
                values[parts[1]] = parts[2].strip().strip('"')
    return values["FENWISP_VERSION_TEXT"], values["FENWISP_SITE_ADDRESS"]


def short_version(full):
    """The short version of a four-number file version: major, a dot, and
    the minor number with at least two digits ("1.1.0.6" -> "1.01")."""
    major, minor = full.split(".")[:2]
    return major + "." + minor.zfill(2)


def version_check_address():
    """The maker's version-check page for this build's version."""
    full, site = build_version()
    return site + "cgi-bin/soft-ver.cgi?SOFT=KRVX&VER=" + full


def env(dll_overrides=None, locale=None):
    """dll_overrides: Wine DLL overrides for this program alone, e.g.
    "comdlg32=d" to run it as on a system without that DLL. locale: the
    program's locale, which sets Wine's ANSI code page ("C.UTF-8" gives
    1252, a Western Windows); Japanese (932) when not given."""
    e = dict(os.environ)
    e["FENWISP_ARCH"] = ARCH
    # The test's own prefix when scripts/wine-test.sh runs it, else the build's.
    e.setdefault("WINEPREFIX", os.path.join(BUILD, "wineprefix"))
    if dll_overrides:
        e["FENWISP_DLLOVERRIDES"] = dll_overrides
    if locale:
        e["FENWISP_LOCALE"] = locale
    return e


def wine(*args, timeout=30, encoding="cp932"):
    """Runs a Windows program to its end; returns its output, decoded (Wine's
    own tools print Shift-JIS under the Japanese locale)."""
    out = subprocess.run([WINE_ENV, *args], env=env(), stdout=subprocess.PIPE,
                         stderr=subprocess.DEVNULL, timeout=timeout).stdout
    return out.decode(encoding, errors="replace")


DESKTOP_KEY = r"HKCU\Control Panel\Desktop"


def set_dpi(dpi):
    """Every Wine program started from now on sees this DPI (None: the
    default). The value is read back, as reg's exit status is not looked at:
    a write that did not take would start the next program at the old DPI."""
    if dpi is None:
        wine("reg", "delete", DESKTOP_KEY, "/v", "LogPixels", "/f")
        return
    for _ in range(3):
        wine("reg", "add", DESKTOP_KEY, "/v", "LogPixels", "/t", "REG_DWORD", "/d", str(dpi), "/f")
        if "0x%x" % dpi in wine("reg", "query", DESKTOP_KEY, "/v", "LogPixels").lower():
            return
    raise AssertionError("the session's DPI could not be set to %d" % dpi)


def to_windows_path(path):
    return "Z:" + path.replace("/", "\\")


def reg_add(key, value_name, data):
    args = ["reg", "add", key]
    args += ["/v", value_name] if value_name else ["/ve"]
    wine(*args, "/t", "REG_SZ", "/d", data, "/f")


class ShellRecorder:
    """Records what the shell opens instead of opening it: web addresses
    (Wine's browser setting) and files of the extension ".fwt" (an
    association) run a script that appends its argument to a log."""

    def __init__(self, folder, extensions=(".fwt",)):
        self.log = os.path.join(folder, "opened.log")
        script = os.path.join(folder, "recorder.sh")
        with open(script, "w") as f:
            f.write("#!/bin/sh\nprintf '%%s\\n' \"$1\" >> '%s'\n" % self.log)
        os.chmod(script, 0o755)
        reg_add(r"HKCU\Software\Wine\WineBrowser", "Browsers", script)
        for extension in extensions:
            reg_add("HKCR\\" + extension, None, "fwtfile")
        reg_add(r"HKCR\fwtfile\shell\open\command", None,
                '"%s" "%%1"' % to_windows_path(script))

    def opened(self):
        if not os.path.exists(self.log):
            return []
        with open(self.log, encoding="utf-8", errors="replace") as f:
            return f.read().splitlines()

    def wait_opened(self, count=1, timeout=15):
        return wait_for(lambda: self.opened() if len(self.opened()) >= count else None,
                        timeout, what="the shell to open something")


class _ProbeServer:
    """One `fwprobe serve` for the whole test run: it answers every probe
    question, where a run of fwprobe of its own per question would cost a
    start of a Windows program each time."""

    def __init__(self):
        self.process = subprocess.Popen([WINE_ENV, os.path.join(BUILD, "fwprobe.exe"), "serve"],
                                        env=env(), stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=subprocess.DEVNULL)
        self.pending = b""

    def ask(self, fields, timeout):
        """The answer's lines, or None if the server ended or took too long."""
        try:
            self.process.stdin.write(("\t".join(fields) + "\n").encode("utf-8"))
            self.process.stdin.flush()
        except (BrokenPipeError, OSError):
            return None
        lines = []
        end = time.time() + timeout
        out = self.process.stdout.fileno()
        while True:
            while b"\n" in self.pending:
                line, self.pending = self.pending.split(b"\n", 1)
                line = line.decode("utf-8", errors="replace").rstrip("\r")
                if line.startswith("end="):
                    return lines
                lines.append(line)
            left = end - time.time()
            if left <= 0 or not select.select([out], [], [], left)[0]:
                return None
            chunk = os.read(out, 65536)
            if not chunk:
                return None
            self.pending += chunk

    def close(self):
        if self.process.poll() is None:
            self.process.kill()
        self.process.wait(10)
        self.process.stdin.close()
        self.process.stdout.close()


_probe_server = None


@atexit.register
def _close_probe_server():
    if _probe_server:
        _probe_server.close()


def probe_lines(*args, exe=None):
    """fwprobe's answer as the lines it printed, or None when it found
    nothing. A text of several lines (an error box's) comes as it stands:
    its lines after the first have no key."""
    global _probe_server
    fields = [to_windows_path(exe) if exe else "", *map(str, args)]
    for _ in range(3):
        if _probe_server is None:
            _probe_server = _ProbeServer()
        lines = _probe_server.ask(fields, timeout=30)
        if lines is None:
            _probe_server.close()
            _probe_server = None
            continue
        if any("=" in line for line in lines):
            return None if any(line.startswith("error=") for line in lines) else lines
    raise AssertionError("fwprobe %s gave no answer" % " ".join(map(str, args)))


def probe(*args, exe=None):
    """fwprobe's key=value lines as a dict, or None when it found nothing.
    exe: the copy of the program (its Unix path) whose photo window is
    meant, where copies in several folders run.
    The probe prints at least one line for every command (commands that
    only act print done=1); a server that ends or falls silent (Wine failing
    to start it on a busy machine) is started again, and a probe that keeps
    giving no answer fails the test."""
    lines = probe_lines(*args, exe=exe)
    return dict(line.split("=", 1) for line in lines if "=" in line) if lines else None


def process_running(*names):
    """The Linux process whose command line holds each of `names` (a Windows
    program under Wine, not the wine-env.sh that started it)."""
    for pid in os.listdir("/proc"):
        if not pid.isdigit():
            continue
        try:
            with open("/proc/%s/cmdline" % pid, "rb") as f:
                cmdline = f.read().decode(errors="replace")
        except OSError:
            continue
        if all(name in cmdline for name in names) and "wine-env" not in cmdline:
            return pid
    return None


def process_of(folder):
    """The Linux process running the Fenwisp.exe in this folder."""
    return process_running(os.path.basename(folder), "Fenwisp.exe")


def cpu_seconds(pid):
    """The process's CPU time so far, all its threads: the scheduler's own
    count in nanoseconds (schedstat), not the utime and stime of /proc/stat,
    which are sampled at the clock tick and, for a program that wakes ten
    times a second for a fraction of a millisecond, are off by as much as
    what is measured."""
    total = 0
    for task in os.listdir("/proc/%s/task" % pid):
        try:
            with open("/proc/%s/task/%s/schedstat" % (pid, task)) as f:
                total += int(f.read().split()[0])
        except OSError:
            pass  # a thread that ended meanwhile
    return total / 1e9


def wakeups(pid):
    """How many times the process's threads have waited for something and
    been woken so far (their voluntary context switches): a program that
    waits in its message loop for a change adds none while nothing
    changes, one that looks again and again on a timer adds some at every
    look, however idle or busy the machine is. Load does not add to it: a
    thread made to wait its turn for a processor is switched out
    involuntarily, and that count is another one."""
    total = 0
    for task in os.listdir("/proc/%s/task" % pid):
        try:
            with open("/proc/%s/task/%s/status" % (pid, task)) as f:
                for line in f:
                    if line.startswith("voluntary_ctxt_switches:"):
                        total += int(line.split(":", 1)[1])
        except OSError:
            pass  # a thread that ended meanwhile
    return total


def idle_cpu_seconds(folder, seconds=10):
    """The CPU time the Fenwisp.exe of this folder, just started, takes
    over `seconds` idle seconds once its start-up is over."""
    time.sleep(3)  # start-up over
    pid = process_of(folder)
    if pid is None:
        raise AssertionError("no Fenwisp running in " + folder)
    before = cpu_seconds(pid)
    time.sleep(seconds)
    return cpu_seconds(pid) - before


def wait_for(condition, timeout=20.0, interval=0.1, what="condition"):
    end = time.time() + timeout
    while time.time() < end:
        value = condition()
        if value:
            return value
        time.sleep(interval)
    raise AssertionError("timed out waiting for " + what)


def assert_stays(condition, seconds, what="condition", interval=0.25):
    """Checks that `condition` holds for the whole of `seconds`, looking again
    and again (every `interval`, at least four times): the way to check that
    something does not happen (no menu opens, nothing is opened, the window
    does not move). A single look after a pause would pass where the effect
    is merely late."""
    start = time.time()
    end = start + seconds
    looks = 0
    while True:
        if not condition():
            raise AssertionError("%s stopped holding %.1f s after the first look"
                                 % (what, time.time() - start))
        looks += 1
        if looks >= 4 and time.time() >= end:
            return
        time.sleep(interval)


def assert_comes_back(condition, seconds, what, timeout=10, interval=0.25):
    """Checks that `condition`, if it stops holding at all, holds again
    within `timeout` seconds, never stops again, and holds for the whole of
    `seconds` once it is back (or from the first look, if it never stopped):
    a change made and undone at once (a photo hidden and shown again), whose
    first half the looks may or may not catch, depending on how quickly the
    program makes it. A single look after a pause would pass where the
    second half is merely late, or followed by a third."""
    start = time.time()
    gone = back = None
    looks = 0
    while True:
        holds = condition()
        now = time.time()
        if not holds:
            if back is not None:
                raise AssertionError("%s stopped holding again %.1f s after it came back" % (what, now - back))
            gone = gone or now
            if now - gone > timeout:
                raise AssertionError("%s did not hold again within %.0f s" % (what, timeout))
            looks = 0
        else:
            if gone is not None and back is None:
                back = now
            looks += 1
            if looks >= 4 and now >= (back or start) + seconds:
                return
        time.sleep(interval)


def photos():
    """The program's photo windows, shown or not, ordered by their place."""
    mains = probe("mains")
    found = [probe("window", mains["hwnd%d" % i]) for i in range(int(mains["count"]))]
    return sorted((w for w in found if w), key=lambda w: (int(w["left"]), int(w["top"])))


def wait_photos(count, visible=None):
    """The photo windows once there are `count` of them (all shown, or all
    hidden, when `visible` says so)."""
    def ready():
        now = photos()
        if len(now) != count:
            return None
        if visible is not None and any((w["visible"] == "1") != visible for w in now):
            return None
        return now
    return wait_for(ready, 20, what="%d photos%s" % (count, "" if visible is None else
                                                      " shown" if visible else " hidden"))


def no_other_fenwisp():
    """Tests find the photo window by its class and caption: close any
    photo window left from an earlier run first."""
    for _ in range(3):
        if probe("main") is None:
            return
        probe("close")
        time.sleep(3)
    raise AssertionError("another Fenwisp keeps running")


def focus_follows_pointer():
    """After `xdotool windowfocus` the X focus stays put; give it back to
    whatever window is under the pointer."""
    d = display.Display()
    d.set_input_focus(X.PointerRoot, X.RevertToPointerRoot, X.CurrentTime)
    d.sync()
    d.close()


def x_window_origin(xid):
    """Where the X server has the window `xid` now, in screen coordinates.
    Wine moves its own record of a window at once and the X window a moment
    later; a pointer event X makes in between is placed against the old
    place and reaches the program mapped through the new one."""
    d = display.Display()
    try:
        window = d.create_resource_object("window", int(xid))
        at = d.screen().root.translate_coords(window, 0, 0)
        return at.x, at.y
    finally:
        d.close()


def drop_files(target_xid, paths, x, y, timeout=10.0):
    """Drops files at the screen point (x, y) of an X window through the X
    drag-and-drop protocol, as a file manager does: Wine turns it into
    WM_DROPFILES. Returns whether the target took the drop."""
    from urllib.parse import quote
    d = display.Display()
    root = d.screen().root
    source = root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
    atom = lambda name: d.intern_atom(name)
    uri_list = atom("text/uri-list")
    selection = atom("XdndSelection")
    target = d.create_resource_object("window", int(target_xid))
    source.set_selection_owner(selection, X.CurrentTime)

    from Xlib.protocol import event

    def send(name, data):
        message = event.ClientMessage(window=target, client_type=atom(name),
                                      data=(32, data))
        target.send_event(message)
        d.flush()

    send("XdndEnter", [source.id, 5 << 24, uri_list, 0, 0])
    send("XdndPosition", [source.id, 0, (x << 16) | y, X.CurrentTime, atom("XdndActionCopy")])
    payload = "".join("file://%s\r\n" % quote(p) for p in paths).encode()
    accepted = finished = dropped = False
    end = time.time() + timeout
    while time.time() < end and not finished:
        while d.pending_events():
            e = d.next_event()
            if e.type == X.ClientMessage and e.client_type == atom("XdndStatus"):
                accepted = bool(e.data[1][1] & 1)
                if accepted and not dropped:
                    send("XdndDrop", [source.id, 0, X.CurrentTime, 0, 0])
                    dropped = True
            elif e.type == X.ClientMessage and e.client_type == atom("XdndFinished"):
                finished = True
            elif e.type == X.SelectionRequest:
                e.requestor.change_property(e.property, e.target, 8, payload)
                reply = event.SelectionNotify(time=e.time, requestor=e.requestor,
                                              selection=e.selection, target=e.target,
                                              property=e.property)
                e.requestor.send_event(reply)
                d.flush()
        time.sleep(0.02)
    source.destroy()
    d.close()
    return accepted and finished


def choose_in_open_dialog(name):
    """Types a file name into the open dialog, which the menu just asked
    for, as a person does, and chooses it with Enter."""
    dialog = wait_for(lambda: probe("dialog"), 15, what="the open dialog")
    xdotool("windowfocus", "--sync", dialog["xid"])
    xdotool("key", "ctrl+a")
    xdotool("type", "--delay", 30, name)
    xdotool("key", "Return")


def xdotool(*args):
    subprocess.run(["xdotool", *[str(a) for a in args]], check=True)


def write_bmp(path, width, height, pixel):
    """A 24-bit bottom-up BMP; pixel(x, y) gives (r, g, b)."""
    stride = (width * 3 + 3) & ~3
    rows = []
    for y in reversed(range(height)):
        row = b"".join(struct.pack("<BBB", *reversed(pixel(x, y))) for x in range(width))
        rows.append(row + b"\0" * (stride - width * 3))
    data = b"".join(rows)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 0, 0, 0, 0)
    head = struct.pack("<2sIHHI", b"BM", 14 + 40 + len(data), 0, 0, 54)
    with open(path, "wb") as f:
        f.write(head + info + data)


def write_png(path, width, height, pixel):
    """A 32-bit PNG with alpha; pixel(x, y) gives (r, g, b, a)."""
    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body
                + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))
    rows = b"".join(b"\0" + b"".join(struct.pack("BBBB", *pixel(x, y)) for x in range(width))
                    for y in range(height))
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)  # 8-bit RGBA
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
                + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def write_gif(path, width, height, frames, loops=0, see_through_left=0, transparent_colour=True,
              background_left=0, background=(0, 0, 0)):
    """An animated GIF. frames: (rgb, hundredths) each, one colour over the
    whole logical screen but for its first `see_through_left` columns,
    which are transparent, and its first `background_left` columns, drawn
    in the `background` colour on every frame (where they are not
    see-through); loops: the NETSCAPE2.0 loop count (0 forever), or
    None for a file without one (it plays once). Each frame names a
    transparent colour (one it may not draw with) unless
    `transparent_colour` is false and no column is see-through: an
    animation without transparency of its own is keyed on its first
    frame's corner colour, as a still picture is. Plain 9-bit LZW codes
    with a clear code often enough that the code size never grows."""
    palette = [rgb for rgb, _ in frames] + [(0, 0, 0), background]  # the transparent index's, then the background's
    table = b"".join(struct.pack("BBB", *rgb) for rgb in palette)
    table += b"\0" * (768 - len(table))
    out = b"GIF89a" + struct.pack("<HHBBB", width, height, 0xF7, 0, 0) + table
    if loops is not None:
        out += b"\x21\xFF\x0BNETSCAPE2.0\x03\x01" + struct.pack("<H", loops) + b"\0"
    for index, (_, delay) in enumerate(frames):
        transparent = len(frames)  # an index no frame draws with
        flagged = bool(see_through_left or transparent_colour)
        out += b"\x21\xF9\x04" + bytes([1 if flagged else 0]) + struct.pack("<H", delay)
        out += bytes([transparent if flagged else 0, 0])
        out += b"\x2C" + struct.pack("<HHHHB", 0, 0, width, height, 0) + b"\x08"
        codes, bits, filled = bytearray(), 0, 0
        pixels = width * height
        sequence = []
        for i in range(pixels):
            if i % 200 == 0:
                sequence.append(256)
            column = i % width
            sequence.append(transparent if column < see_through_left else
                            transparent + 1 if column < background_left else index)
        sequence.append(257)
        for code in sequence:
            bits |= code << filled
            filled += 9
            while filled >= 8:
                codes.append(bits & 0xFF)
                bits >>= 8
                filled -= 8
        if filled:
            codes.append(bits & 0xFF)
        for at in range(0, len(codes), 255):
            block = bytes(codes[at:at + 255])
            out += bytes([len(block)]) + block
        out += b"\0"
    with open(path, "wb") as f:
        f.write(out + b"\x3B")


class Screen:
    """The X display: pixels, and plain coloured windows to put behind the photo."""

    def __init__(self):
        self.d = display.Display()
        self.root = self.d.screen().root
        self.backdrops = []

    def pixel(self, x, y):
        image = self.root.get_image(x, y, 1, 1, X.ZPixmap, 0xFFFFFFFF)
        b, g, r = image.data[0], image.data[1], image.data[2]
        return (r, g, b)

    def backdrop(self, x, y, w, h, rgb):
        """A plain window of one colour, below every other window."""
        s = self.d.screen()
        pixel = (rgb[0] << 16) | (rgb[1] << 8) | rgb[2]
        win = self.root.create_window(x, y, w, h, 0, s.root_depth, X.InputOutput,
                                      X.CopyFromParent, background_pixel=pixel,
                                      override_redirect=True)
        win.map()
        win.configure(stack_mode=X.Below)
        self.d.sync()
        self.backdrops.append(win)
        return win

    def click_reaches(self, window, x, y, timeout=5):
        """Clicks at the screen point (x, y); whether the X window got the
        button press (it is listening from now on)."""
        window.change_attributes(event_mask=X.ButtonPressMask)
        self.d.sync()
        xdotool("mousemove", x, y, "click", 1)
        end = time.time() + timeout
        while time.time() < end:
            while self.d.pending_events():
                if self.d.next_event().type == X.ButtonPress:
                    return True
            time.sleep(0.05)
        return False

    def close(self):
        for win in self.backdrops:
            win.destroy()
        self.d.sync()
        self.d.close()

    def screenshot(self, path, crop=None):
        """The screen, or the part (x, y, width, height) of it, as a picture file."""
        subprocess.run(["import", "-window", "root", path], check=True)
        if crop:
            subprocess.run(["convert", path, "-crop", "%dx%d+%d+%d" % (crop[2], crop[3], crop[0],
                                                                      crop[1]),
                            "+repage", path], check=True)


class WineBackdrop:
    """A plain window of one colour made by a Windows program of the same
    Wine session (fwprobe backdrop), below the photo, that records the
    buttons it gets. Input a Wine window lets through goes to the Wine
    window beneath it in Wine's own order, never to an X window of another
    program: a click-through test needs a Windows window behind, as it
    would have on Windows."""

    def __init__(self, x, y, w, h, rgb, seconds=300):
        import threading
        self.events = []
        self.process = subprocess.Popen(
            [WINE_ENV, os.path.join(BUILD, "fwprobe.exe"), "backdrop", str(x), str(y), str(w),
             str(h), "%02x%02x%02x" % rgb, str(seconds)],
            env=env(), stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)

        def read():
            for line in self.process.stdout:
                self.events.append(line.decode("ascii", errors="replace").strip())
        self.reader = threading.Thread(target=read, daemon=True)
        self.reader.start()
        wait_for(lambda: "ready=1" in self.events, 30, what="the backdrop window")

    def buttons(self):
        """The button messages so far, as "left_down", "right_up", ..."""
        return [e.split("=", 1)[0] for e in self.events if e != "ready=1"]

    def wait_buttons(self, *names, timeout=5):
        """Whether these button messages all arrived (in any order)."""
        end = time.time() + timeout
        while time.time() < end:
            if all(n in self.buttons() for n in names):
                return True
            time.sleep(0.05)
        return False

    def close(self):
        if self.process.poll() is None:
            self.process.kill()
        self.process.wait(10)
        self.reader.join(5)
        self.process.stdout.close()


class Fenwisp:
    """One copy of the program in a folder of its own, with its settings file."""

    def __init__(self, name, photo=SAMPLE, ini=None, folder=None):
        """A copy of the built exe in a new folder, or, given `folder`, the
        Fenwisp.exe that is already there (an unpacked archive, say)."""
        if folder:
            self.dir = folder
            self.exe = os.path.join(folder, "Fenwisp.exe")
            self.process = None
            return
        base = os.path.join(BUILD, "e2e")
        os.makedirs(base, exist_ok=True)
        self.dir = tempfile.mkdtemp(prefix=name + "-", dir=base)
        self.exe = os.path.join(self.dir, "Fenwisp.exe")
        shutil.copy(os.path.join(BUILD, "Fenwisp.exe"), self.exe)
        if photo:
            shutil.copy(photo, os.path.join(self.dir, "Fenwisp.bmp"))
        if ini is not None:
            self.write_ini(ini)
        self.process = None

    @property
    def ini_path(self):
        return os.path.join(self.dir, "Fenwisp.ini")

    def path(self, name):
        return os.path.join(self.dir, name)

    def write_ini(self, text):
        with open(self.ini_path, "wb") as f:
            f.write(text.replace("\n", "\r\n").encode("cp932"))

    def read_ini_bytes(self):
        """The settings file as the program left it: while it runs, once its
        window has handled what it was handling. A change shows on the
        window a moment before the same handler writes it down."""
        if self.process and self.process.poll() is None:
            probe("sync", exe=self.exe)
        with open(self.ini_path, "rb") as f:
            return f.read()

    def read_ini_text(self):
        """The settings file's text: Shift-JIS, or UTF-16LE after its byte-order mark."""
        data = self.read_ini_bytes()
        if data.startswith(b"\xff\xfe"):
            return data[2:].decode("utf-16-le")
        return data.decode("cp932")

    def ini(self):
        """{section: {key: value}} with section and key names upper-cased."""
        sections, current = {}, None
        for line in self.read_ini_text().splitlines():
            line = line.strip()
            if line.startswith("[") and line.endswith("]"):
                current = sections.setdefault(line[1:-1].upper(), {})
            elif "=" in line and current is not None:
                key, value = line.split("=", 1)
                current[key.strip().upper()] = value.strip()
        return sections

    def start(self, *args, wait_window=True, dll_overrides=None, locale=None):
        self.process = subprocess.Popen([WINE_ENV, self.exe, *args], env=env(dll_overrides, locale),
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if wait_window:
            return self.wait_main()
        return None

    def wait_main(self, timeout=30):
        """The photo window once start-up is over: it is shown only then."""
        def shown():
            main = probe("main", exe=self.exe)
            return main if main and main["visible"] == "1" else None
        return wait_for(shown, timeout, what="the photo window shown")

    def main(self):
        return probe("main", exe=self.exe)

    def wait_box(self, timeout=20):
        """The error box once it shows its text: the box is there to be
        found a moment before its text is set."""
        def shown():
            box = probe("box", exe=self.exe)
            return box if box and box.get("text") else None
        return wait_for(shown, timeout, what="the error box")

    def box_text(self):
        """The whole text of the error box, its lines joined by "\\n", or
        None while there is no box or its text is not set yet."""
        lines = probe_lines("box", exe=self.exe)
        if not lines or not lines[0].startswith("text="):
            return None
        text = [lines[0][len("text="):]]
        text += [line for line in lines[1:] if not line.startswith("has_icon=")]
        return "\n".join(text) if text != [""] else None

    def box_ok(self):
        probe("box-ok", exe=self.exe)
        wait_for(lambda: probe("box", exe=self.exe) is None, 10, what="the error box to close")

    def wait_exit(self, timeout=30):
        self.process.wait(timeout)
        return self.process.returncode

    def stop(self):
        """Closes the photo window as the user would; waits for the program to end."""
        if self.process and self.process.poll() is None:
            probe("close", exe=self.exe)
            try:
                self.process.wait(30)
            except subprocess.TimeoutExpired:
                self.kill()

    def kill(self):
        if self.process and self.process.poll() is None:
            self.process.kill()
            self.process.wait(10)

    def cleanup(self):
        self.stop()
        self.kill()
        shutil.rmtree(self.dir, ignore_errors=True)


class PhotoTestCase(unittest.TestCase):
    """A test of one program on the display: no other photo window at the
    start; at the end a menu left open is closed, the program (`self.app`)
    cleaned up with its folder, a Wine window put behind it (`self.behind`)
    closed, and the display let go."""

    def setUp(self):
        no_other_fenwisp()
        self.screen = Screen()
        self.app = None
        self.behind = None

    def tearDown(self):
        if probe("menu"):
            xdotool("key", "Escape")
        if self.app:
            self.app.cleanup()
        if self.behind:
            self.behind.close()
        self.screen.close()
