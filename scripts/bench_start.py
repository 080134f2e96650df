"""Start-up time from outside, as a person sees it: from launching a program
under Wine to its window being mapped on the X display. Times Fenwisp.exe
and bare_start.exe (a popup and a notification-area icon, nothing else)
alternately, and prints each one's median and the ratio of the medians.
Prints figures; never fails on them.

    python3 bench_start.py BUILD_DIR [PAIRS] [OTHER_FENWISP.exe ...]

Other builds of Fenwisp.exe given after PAIRS join the rotation, each timed
the same way, for comparing one change with another. Then Fenwisp.exe is
timed with ten saved photos of 1 MP each, until the last of the ten windows
is mapped, alternately with bare_photos.exe (a popup per picture, each read
as Fenwisp reads it, and one icon) showing the same ten pictures.

Run by scripts/bench-start.sh, which provides the X display and a running
wineserver for the build's prefix (so neither program pays for starting it).
The Wine desktop process, which holds the notification area, is started
first and kept for the whole run, as the shell is always running on Windows:
otherwise each launch would also time Wine starting it anew. It lives until
the prefix's wineserver is ended, as bench-start.sh does at its end.
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

from Xlib import X, display


def wine_env(build):
    e = dict(os.environ)
    arch = "win64" if os.path.basename(os.path.normpath(build)) == "win64" else "win32"
    e.update(WINEPREFIX=os.path.join(build, "wineprefix"), WINEARCH=arch,
             WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=", LC_ALL="ja_JP.UTF-8")
    return e


def wine_loader(build):
    if os.path.basename(os.path.normpath(build)) == "win64":
        return "/usr/lib/wine/wine64"
    return "/usr/lib/wine/wine"


class MapWatch:
    """Mapped top-level windows, seen on the root window from before the launch."""

    def __init__(self):
        self.d = display.Display()
        self.root = self.d.screen().root
        self.root.change_attributes(event_mask=X.SubstructureNotifyMask)
        self.d.sync()

    def drain(self):
        while self.d.pending_events():
            self.d.next_event()

    def wait_mapped(self, title, deadline):
        """The X window of that title once it is mapped, and the moment it was."""
        while time.monotonic() < deadline:
            if not self.d.pending_events():
                time.sleep(0.0005)
                continue
            event = self.d.next_event()
            if event.type != X.MapNotify:
                continue
            now = time.perf_counter()
            try:
                name = event.window.get_wm_name()
            except Exception:
                continue
            if name == title:
                return event.window, now
        raise RuntimeError("no window %r was mapped" % title)

    def close_window(self, window):
        """Asks the window to close as a window manager would (WM_DELETE_WINDOW)."""
        from Xlib.protocol import event
        protocols = self.d.intern_atom("WM_PROTOCOLS")
        delete = self.d.intern_atom("WM_DELETE_WINDOW")
        message = event.ClientMessage(window=window, client_type=protocols,
                                      data=(32, [delete, X.CurrentTime, 0, 0, 0]))
        window.send_event(message)
        self.d.flush()


def run_once(watch, build, exe, title, windows=1, args=()):
    """Launch until the last of `windows` windows of that title is mapped."""
    watch.drain()
    start = time.perf_counter()
    process = subprocess.Popen([wine_loader(build), exe, *args], env=wine_env(build),
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        for _ in range(windows):
            window, mapped = watch.wait_mapped(title, time.monotonic() + 60)
        elapsed = mapped - start
        watch.close_window(window)
        # Without a window manager Wine takes about 2 s to unmap each window.
        process.wait(20 + 3 * windows)
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()
    return elapsed


def ten_photos(build, folder):
    """A copy of Fenwisp.exe with ten saved photos of 1000 x 1000 pixels,
    and the ten pictures' paths."""
    from PIL import Image
    ten = os.path.join(folder, "ten")
    os.mkdir(ten)
    shutil.copy(os.path.join(build, "Fenwisp.exe"), ten)
    ini = []
    for n in range(10):
        name = "photo%d.bmp" % n
        Image.new("RGB", (1000, 1000), (20 * n, 100, 200 - 15 * n)).save(os.path.join(ten, name))
        section = "[PHOTO]\r\nFILENAME=%s\r\n[WINDOW]\r\n" % name if n == 0 else \
            "[PHOTO%d]\r\nFILENAME=%s\r\n" % (n + 1, name)
        ini.append(section + "LEFT=%d\r\nTOP=%d\r\nTRANSPARENT=1\r\n" % (40 * n, 30 * n))
    with open(os.path.join(ten, "Fenwisp.ini"), "w", newline="") as f:
        f.write("".join(ini))
    return os.path.join(ten, "Fenwisp.exe"), [os.path.join(ten, "photo%d.bmp" % n) for n in range(10)]


def main():
    build = os.path.abspath(sys.argv[1])
    pairs = int(sys.argv[2]) if len(sys.argv) > 2 else 11
    others = [os.path.abspath(p) for p in sys.argv[3:]]
    # Fenwisp in a folder of its own with the sample photo, as shipped; its
    # settings file is made by the warm-up run, as after a first start.
    folder = tempfile.mkdtemp(prefix="bench-start-", dir=build)
    desktop = None
    try:
        fenwisp = os.path.join(folder, "Fenwisp.exe")
        shutil.copy(os.path.join(build, "Fenwisp.exe"), fenwisp)
        shutil.copy(os.path.join(build, "Fenwisp.bmp"), folder)
        bare = os.path.join(folder, "bare_start.exe")
        shutil.copy(os.path.join(build, "bare_start.exe"), bare)
        programs = [("Fenwisp.exe", fenwisp, "MainForm"), ("bare_start.exe", bare, "BareStart")]
        for i, other in enumerate(others):
            # Each in a folder of its own, beside its own photo and settings.
            other_folder = os.path.join(folder, "other%d" % i)
            os.mkdir(other_folder)
            shutil.copy(other, os.path.join(other_folder, "Fenwisp.exe"))
            shutil.copy(os.path.join(build, "Fenwisp.bmp"), other_folder)
            programs.append((other, os.path.join(other_folder, "Fenwisp.exe"), "MainForm"))

        desktop = subprocess.Popen([wine_loader(build), "explorer.exe", "/desktop"],
                                   env=wine_env(build), stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        time.sleep(2)
        watch = MapWatch()
        for _, exe, title in programs:  # warm-up: file cache, settings file
            run_once(watch, build, exe, title)
        times = {name: [] for name, _, _ in programs}
        for _ in range(pairs):
            for name, exe, title in programs:
                times[name].append(run_once(watch, build, exe, title))
                time.sleep(0.2)
        ten, pictures = ten_photos(build, folder)
        bare_photos = os.path.join(folder, "bare_photos.exe")
        shutil.copy(os.path.join(build, "bare_photos.exe"), bare_photos)
        bare_args = ["Z:" + p.replace("/", "\\") for p in pictures]
        run_once(watch, build, ten, "MainForm", windows=10)  # warm-up
        run_once(watch, build, bare_photos, "BarePhotos", windows=10, args=bare_args)
        ten_times, bare_ten_times = [], []
        for _ in range(5):
            ten_times.append(run_once(watch, build, ten, "MainForm", windows=10))
            time.sleep(0.2)
            bare_ten_times.append(run_once(watch, build, bare_photos, "BarePhotos", windows=10, args=bare_args))
            time.sleep(0.2)
    finally:
        if desktop:
            desktop.terminate()
            desktop.wait(10)
        shutil.rmtree(folder, ignore_errors=True)

    medians = {name: statistics.median(t) for name, t in times.items()}
    bare_median = medians["bare_start.exe"]
    for name, t in times.items():
        print("%-15s median %6.1f ms   (min %6.1f, max %6.1f, %d runs)" % (
            name, medians[name] * 1000, min(t) * 1000, max(t) * 1000, len(t)))
    for name, t in times.items():
        if name == "bare_start.exe":
            continue
        ratios = [f / b for f, b in zip(t, times["bare_start.exe"])]
        print("%s against the bare program: ratio of medians %.2fx "
              "(median of the pair ratios %.2fx)" % (
                  name, medians[name] / bare_median, statistics.median(ratios)))
    print("goal: Fenwisp.exe within 1.05x the bare program")
    for name, t in (("Fenwisp.exe", ten_times), ("bare_photos.exe", bare_ten_times)):
        print("%-15s with ten 1 MP photos: median %6.1f ms to the last window   (min %6.1f, max %6.1f, "
              "%d runs)" % (name, statistics.median(t) * 1000, min(t) * 1000, max(t) * 1000, len(t)))
    print("Fenwisp.exe with ten photos against the bare program with ten: ratio of medians %.2fx; goal within 1.3x" % (
        statistics.median(ten_times) / statistics.median(bare_ten_times)))


if __name__ == "__main__":
    main()
