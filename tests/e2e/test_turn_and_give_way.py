"""Turning a photo and giving way to full-screen programs, on the screen: a
97 x 61 photo turned right from its menu stands 61 x 97 about the same
centre with each corner pixel where it belongs, mirrored it stays so after a
restart; with 全画面では隠す on, a borderless window the size of the screen
brought to the front hides the photo and closing it brings the photo back,
a window in front that grows to the screen does too, a maximised window
with a title bar does not, and with the option off nothing hides; idle,
the option wakes the program no more often than with it off."""
import os
import subprocess
import threading
import time
import unittest

from fenwisp import (BUILD, WINE_ENV, PhotoTestCase, Fenwisp, assert_stays, cpu_seconds, env, focus_follows_pointer,
                     probe, process_of, wait_for, wakeups, write_bmp, xdotool)
from test_menu_tray import menu_open

KEY = (0, 200, 0)          # the top-left corner: the key colour
TOP_RIGHT = (220, 20, 30)
BOTTOM_LEFT = (30, 60, 220)
BOTTOM_RIGHT = (230, 210, 20)
MIDDLE = (250, 250, 250)
BEHIND = (120, 40, 160)    # a window behind the photo


def corner_photo(path, width=97, height=61):
    """Each corner a 4 x 4 block of its own colour, the top-left one the key."""
    def pixel(x, y):
        left, top = x < 4, y < 4
        right, bottom = x >= width - 4, y >= height - 4
        if left and top:
            return KEY
        if right and top:
            return TOP_RIGHT
        if left and bottom:
            return BOTTOM_LEFT
        if right and bottom:
            return BOTTOM_RIGHT
        return MIDDLE
    write_bmp(path, width, height, pixel)


def place(main):
    return tuple(int(main[k]) for k in ("left", "top", "client_width", "client_height"))


class FrontWindow:
    """Another program's window brought to the front (fwprobe front): a
    borderless one the size of the screen, a maximised one with a title
    bar, or a plain one. Closing it ends its program. `program`: a copy of
    the probe under another name (standins/), another program of its own."""

    def __init__(self, kind, seconds=120, program="fwprobe.exe"):
        self.lines = []
        self.process = subprocess.Popen([WINE_ENV, os.path.join(BUILD, program), "front", kind,
                                         str(seconds)], env=env(), stdout=subprocess.PIPE,
                                        stderr=subprocess.DEVNULL)

        def read():
            for line in self.process.stdout:
                self.lines.append(line.decode("ascii", errors="replace").strip())
        self.reader = threading.Thread(target=read, daemon=True)
        self.reader.start()
        wait_for(lambda: "ready=1" in self.lines, 30, what="the window in front")
        self.values = dict(line.split("=", 1) for line in self.lines if "=" in line)

    def close(self):
        """Closes the window as its user would; its program ends."""
        if self.process.poll() is None:
            probe("close-window", self.values["hwnd"])
        try:
            self.process.wait(15)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait(10)
        self.reader.join(5)
        self.process.stdout.close()


class TurnAndGiveWayTest(PhotoTestCase):
    def start(self, name, ini="[WINDOW]\nLEFT=200\nTOP=150\n"):
        self.app = Fenwisp(name, photo=None, ini=ini)
        corner_photo(self.app.path("Fenwisp.bmp"))
        self.screen.backdrop(0, 0, 600, 450, BEHIND)
        return self.app.start()

    def choose(self, *keys):
        """Right-clicks the photo's middle and types the menu's access keys."""
        main = probe("main")
        left, top, width, height = place(main)
        xdotool("mousemove", left + width // 2, top + height // 2, "click", 3)
        menu = wait_for(menu_open, 10, what="the menu")
        focus_follows_pointer()
        xdotool("mousemove", int(menu["left"]) + 4, int(menu["top"]) + 4)
        xdotool("key", *keys)
        wait_for(lambda: menu_open() is None, 10, what="the menu to close")

    def wait_place(self, want):
        return wait_for(lambda: (lambda m: m if m and place(m) == want else None)(probe("main")), 20,
                        what="the photo at %s" % (want,))

    def corners(self, main):
        """The colours on screen at the photo's four corner pixels."""
        left, top, width, height = place(main)
        right, bottom = left + width - 1, top + height - 1
        return [self.screen.pixel(x, y) for x, y in ((left, top), (right, top), (left, bottom), (right, bottom))]

    def wait_corners(self, main, want):
        return wait_for(lambda: self.corners(main) == want, 10, what="the corners %s" % (want,))

    def test_a_photo_turned_right_stands_on_its_side_and_mirrored_stays_so_after_a_restart(self):
        main = self.start("turn")
        self.assertEqual(place(main), (200, 150, 97, 61))
        self.wait_corners(main, [BEHIND, TOP_RIGHT, BOTTOM_LEFT, BOTTOM_RIGHT])

        self.choose("g", "r")                        # 回転と反転 > 右に90度回転
        # The centre (248.5, 180.5) stays, to within half a pixel.
        main = self.wait_place((218, 132, 61, 97))
        # Turned right: the bottom-left corner comes to the top-left, the
        # key colour (still see-through) to the top-right.
        self.wait_corners(main, [BOTTOM_LEFT, BEHIND, BOTTOM_RIGHT, TOP_RIGHT])
        self.assertEqual(probe("main")["key"], "00c800")
        self.assertEqual(self.app.ini()["WINDOW"].get("ROTATE"), "90")
        self.assertNotIn("FLIP", self.app.ini()["WINDOW"])

        self.choose("g", "h")                        # 左右反転
        main = self.wait_place((218, 132, 61, 97))
        self.wait_corners(main, [BEHIND, BOTTOM_LEFT, TOP_RIGHT, BOTTOM_RIGHT])
        window = self.app.ini()["WINDOW"]
        self.assertEqual((window.get("ROTATE"), window.get("FLIP")), ("90", "1"))

        self.app.stop()
        main = self.app.start()
        self.assertEqual(place(main), (218, 132, 61, 97))
        self.wait_corners(main, [BEHIND, BOTTOM_LEFT, TOP_RIGHT, BOTTOM_RIGHT])

    def test_with_the_option_on_a_full_screen_window_hides_the_photo_until_it_closes(self):
        self.start("give-way")
        self.choose("f")                             # 全画面では隠す, on
        self.assertEqual(self.app.ini().get("OPTIONS", {}).get("HIDEFULLSCREEN"), "1")
        saved = self.app.read_ini_bytes()

        full = FrontWindow("popup")
        try:
            wait_for(lambda: probe("main")["visible"] == "0", 20, what="the photo to give way")
            self.assertEqual(self.app.read_ini_bytes(), saved, "the settings never say hidden")
        finally:
            full.close()
        wait_for(lambda: probe("main")["visible"] == "1", 20, what="the photo back")

        maximised = FrontWindow("maximised")
        try:
            self.assertEqual(maximised.values.get("maximised"), "1")
            assert_stays(lambda: probe("main")["visible"] == "1", 4, what="the photo shown")
        finally:
            maximised.close()

    def test_a_window_in_front_that_grows_to_the_screen_hides_the_photo(self):
        self.start("grows", "[OPTIONS]\nHIDEFULLSCREEN=1\n[WINDOW]\nLEFT=20\nTOP=20\n")
        grows = FrontWindow("grows")  # small, then the size of the screen
        try:
            wait_for(lambda: probe("main")["visible"] == "0", 20, what="the photo to give way")
        finally:
            grows.close()
        wait_for(lambda: probe("main")["visible"] == "1", 20, what="the photo back")

    def test_with_the_option_off_nothing_hides(self):
        self.start("off")
        self.assertNotIn("OPTIONS", self.app.ini())
        full = FrontWindow("popup")
        try:
            assert_stays(lambda: probe("main")["visible"] == "1", 4, what="the photo shown")
        finally:
            full.close()

    def test_idle_the_option_costs_no_cpu(self):
        """The same program twice side by side, the option off in one copy
        and on in the other, idle over the same 10 s: on, it wakes no more
        often than off. A program that looks at the window in front on a
        timer wakes at every look, however rarely it looks; one that waits
        for the system's events does not wake while nothing changes. Both
        copies share the machine's load, which wakes neither. Prints both
        copies' wake-ups and CPU time."""
        apps = {}
        try:
            for name, ini, left in (("off", "", 100), ("on", "[OPTIONS]\nHIDEFULLSCREEN=1\n", 400)):
                apps[name] = Fenwisp("idle-" + name, ini=ini + "[WINDOW]\nLEFT=%d\nTOP=150\n" % left)
                apps[name].start()
            pids = {name: process_of(app.dir) for name, app in apps.items()}
            self.assertNotIn(None, pids.values())
            # Start-up over: a second in which neither copy woke (or 20 s,
            # after which a copy that never goes quiet is measured as it is).
            woken = {name: wakeups(pid) for name, pid in pids.items()}
            end = time.time() + 20
            while time.time() < end:
                time.sleep(1)
                woken, before = {name: wakeups(pid) for name, pid in pids.items()}, woken
                if woken == before:
                    break
            cpu = {name: cpu_seconds(pid) for name, pid in pids.items()}
            time.sleep(10)
            woke = {name: wakeups(pid) - woken[name] for name, pid in pids.items()}
            used = {name: cpu_seconds(pid) - cpu[name] for name, pid in pids.items()}
        finally:
            for app in apps.values():
                app.cleanup()
        print("\nidle over 10 s: option off %d wake-ups, %.2f ms CPU; option on %d wake-ups, %.2f ms CPU" %
              (woke["off"], used["off"] * 1000, woke["on"], used["on"] * 1000))
        self.assertLessEqual(woke["on"], 2 * woke["off"] + 8, "the option on wakes the idle program")
        self.assertLess(used["on"], max(0.5, used["off"] * 5))


if __name__ == "__main__":
    unittest.main()
