"""Zooming the photo on the screen: a phone-sized JPEG shrunk to a quarter
by the menu, with its centre kept, and by wheel notches around the pointer;
a keyed bitmap at 50 % with smooth edges and no fringe of its key colour,
clicks on its transparent corner going to the window behind; pixel art at
400 % in exact blocks; the scale kept across a restart."""
import os
import subprocess
import unittest

from fenwisp import (PhotoTestCase, BUILD, Fenwisp, ShellRecorder, WineBackdrop, assert_stays,
                     focus_follows_pointer, probe, wait_for, write_bmp, xdotool)
from test_menu_tray import menu_open

KEY = (0, 200, 0)          # the bitmap's corner colour
RED = (220, 20, 30)        # the disc on it
BEHIND = (30, 60, 220)     # the window behind the photo


def shown(main):
    return int(main["left"]), int(main["top"]), int(main["client_width"]), int(main["client_height"])


class ZoomTest(PhotoTestCase):
    def start(self, name, photo, ini=""):
        self.app = Fenwisp(name, photo=None, ini=ini)
        photo(self.app.path("Fenwisp.bmp"))
        self.recorder = ShellRecorder(self.app.dir)
        return self.app.start()

    def wait_size(self, width, height):
        return wait_for(lambda: (lambda m: m if shown(m)[2:] == (width, height) else None)(probe("main")),
                        30, what="the photo at %dx%d" % (width, height))

    def choose_scale(self, at, downs):
        """Right-clicks the photo at `at`, opens 表示倍率(&Z) and picks its
        item after `downs` presses of Down (400% is the first)."""
        xdotool("mousemove", *at, "click", 3)
        menu = wait_for(menu_open, 10, what="the menu")
        focus_follows_pointer()
        xdotool("mousemove", int(menu["left"]) + 4, int(menu["top"]) + 4)
        xdotool("key", "z", *(["Down"] * downs), "Return")
        wait_for(lambda: menu_open() is None, 10, what="the menu to close")

    def test_a_phone_photo_shrinks_to_a_quarter_by_the_menu_and_by_notches_and_stays_so(self):
        def jpeg(path):
            subprocess.run(["convert", "-size", "4000x3000", "gradient:#c04020-#2040c0",
                            "-quality", "90", "jpeg:" + path], check=True)
        # At its own size the photo covers the screen and more (its centre
        # is at (500, 300)): its window is the part on the screen.
        main = self.start("phone", jpeg, "[WINDOW]\nLEFT=-1500\nTOP=-1200\n")
        self.assertEqual(shown(main), (0, 0, 1280, 1024))

        self.choose_scale((600, 400), 4)            # 25%
        main = self.wait_size(1000, 750)
        self.assertEqual(shown(main)[:2], (0, -75))  # the centre stays at (500, 300)
        self.assertEqual(self.app.ini()["WINDOW"]["SCALE"], "25")

        # The wheel goes to the window with the focus: click the photo first
        # (a plain click opens the version-check page, here only recorded).
        xdotool("mousemove", 300, 200, "click", 1)
        self.recorder.wait_opened()
        xdotool("click", 5)                         # a notch down: 20 %
        main = self.wait_size(800, 600)
        # The photo's place under the pointer stays: (300, 200) was 3/10 and
        # 275/750 of the way across.
        left, top = shown(main)[:2]
        self.assertLessEqual(abs(left + 0.3 * 800 - 300), 1.5)
        self.assertLessEqual(abs(top + 275 / 750 * 600 - 200), 1.5)
        xdotool("click", 4)
        xdotool("click", 4)                         # two up: 25 %, 33 %
        # Written once the wheel has rested for a second.
        wait_for(lambda: self.app.ini()["WINDOW"].get("SCALE") == "33", 10, what="SCALE=33 saved")
        # 1320 x 990, wider than the screen: the window is the part on it.
        left, top, width, height = shown(probe("main"))
        self.assertTrue(left >= 0 and top >= 0 and left + width <= 1280 and top + height <= 1024,
                        shown(probe("main")))
        self.assertLess(width, 1320)

        # Back to a quarter; after a restart it is still a quarter.
        self.choose_scale((300, 200), 4)
        self.wait_size(1000, 750)
        self.app.stop()
        self.assertEqual(self.app.ini()["WINDOW"]["SCALE"], "25")
        main = self.app.start()
        self.assertEqual(shown(self.wait_size(1000, 750))[2:], (1000, 750))

        # And 100 % takes the key out of the file again.
        self.choose_scale((300, 200), 2)
        self.wait_size(1280, 1024)
        self.assertNotIn("SCALE", self.app.ini()["WINDOW"])

    def test_a_keyed_disc_at_half_size_has_smooth_edges_without_the_key_colour(self):
        def disc(path):
            write_bmp(path, 160, 120, lambda x, y: RED if (x - 80) ** 2 + (y - 60) ** 2 < 50 ** 2 else KEY)
        self.behind = WineBackdrop(50, 50, 300, 200, BEHIND)
        main = self.start("disc", disc, "[WINDOW]\nLEFT=100\nTOP=100\nSCALE=50\n")
        self.assertEqual(shown(main), (100, 100, 80, 60))
        self.assertEqual(main["attributes"], "0")   # its own pixels, not a key colour
        wait_for(lambda: self.screen.pixel(140, 130) == RED, 10, what="the disc drawn")

        shot = os.path.join(BUILD, "e2e", "zoom-disc.png")
        self.screen.screenshot(shot, crop=(90, 90, 100, 80))
        pixels = subprocess.run(["convert", shot, "-depth", "8", "rgb:-"], check=True,
                                stdout=subprocess.PIPE).stdout
        greens = [pixels[i + 1] for i in range(0, len(pixels), 3)]
        # Green shows nowhere more than the window behind gives it: the key
        # colour became transparency before the picture was halved.
        self.assertLessEqual(max(greens), BEHIND[1] + 2)
        # The edge is smooth: some pixels are between the disc and nothing.
        edge = [(pixels[i], pixels[i + 2]) for i in range(0, len(pixels), 3)
                if 40 < pixels[i] < RED[0] - 10]
        self.assertTrue(edge, "no blended pixels on the disc's edge")
        self.assertEqual(self.screen.pixel(101, 101), BEHIND)

        # A click on the transparent corner reaches the window behind.
        xdotool("mousemove", 102, 102, "click", 1)
        self.assertTrue(self.behind.wait_buttons("left_down", "left_up"),
                        "the window behind got %s" % self.behind.buttons())
        assert_stays(lambda: self.recorder.opened() == [], 3, "nothing opened by the photo")

    def test_pixel_art_at_400_percent_is_exact_4x4_blocks(self):
        def art(x, y):
            return (x * 5, y * 5, 100 + (x + y) % 2 * 50)
        self.behind = WineBackdrop(50, 50, 300, 300, BEHIND)
        main = self.start("art", lambda p: write_bmp(p, 48, 48, art), "[WINDOW]\nLEFT=60\nTOP=60\nSCALE=400\n")
        self.assertEqual(shown(main), (60, 60, 192, 192))
        wait_for(lambda: self.screen.pixel(60 + 100, 60 + 100) == art(25, 25), 10, what="the picture drawn")
        shot = os.path.join(BUILD, "e2e", "zoom-art.png")
        self.screen.screenshot(shot, crop=(60, 60, 192, 192))
        pixels = subprocess.run(["convert", shot, "-depth", "8", "rgb:-"], check=True,
                                stdout=subprocess.PIPE).stdout
        wrong = []
        for y in range(192):
            for x in range(192):
                i = (y * 192 + x) * 3
                seen = tuple(pixels[i:i + 3])
                want = BEHIND if x < 4 and y < 4 else art(x // 4, y // 4)  # the corner is the key
                if seen != want:
                    wrong.append((x, y, seen, want))
        self.assertEqual(wrong[:5], [])


if __name__ == "__main__":
    unittest.main()
