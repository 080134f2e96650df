"""A part of the screen becomes a photo in place, as a person does it: a
test window of a known picture on the screen, the capture's hot key, a
drag over the picture, and a photo exactly where the part was, whose
pixels are the picture's after the test window is gone, kept as a PNG in
Pasted and there again after a restart. Escape and a right click leave
nothing; a click takes the window under the pointer; the menu item starts
it with the menu not in the picture; CAPTUREKEY moves the hot key."""
import os
import re
import struct
import unittest

from fenwisp import (Fenwisp, PhotoTestCase, WineBackdrop, assert_stays, focus_follows_pointer, probe,
                     set_dpi, wait_for, write_bmp, xdotool, photos, wait_photos)

PHOTO_INI = "[PHOTO]\nFILENAME=\n[WINDOW]\nLEFT=40\nTOP=40\n"
# The test window: four plain X windows side by side, a 2 x 2 picture of
# known colours with its corner at (400, 300).
QUADRANTS = [((400, 300), (255, 0, 0)), ((460, 300), (0, 255, 0)),
             ((400, 340), (0, 0, 255)), ((460, 340), (255, 255, 0))]
QUADRANT = (60, 40)


def expected(x, y):
    """The test picture's colour at a screen point."""
    for (left, top), rgb in QUADRANTS:
        if left <= x < left + QUADRANT[0] and top <= y < top + QUADRANT[1]:
            return rgb
    return None


def place(window):
    return (int(window["left"]), int(window["top"]), int(window["client_width"]),
            int(window["client_height"]))


class CaptureSteps(PhotoTestCase):
    """What the tests of the capture do: start the program, press the hot
    key, drag, look at the screen."""

    def start(self, ini=PHOTO_INI):
        self.app = Fenwisp("capture", photo=None, ini=ini)
        # Only the corner's own colour is see-through.
        write_bmp(self.app.path("Fenwisp.bmp"), 60, 50, lambda x, y: (1, 2, 3) if x + y == 0 else (90, 60, 30))
        self.app.start()
        return wait_photos(1, visible=True)[0]

    def pixels(self, x, y, w, h):
        """The screen's pixels of a rectangle, row by row, as (r, g, b)."""
        image = self.screen.root.get_image(x, y, w, h, 2, 0xFFFFFFFF)  # ZPixmap
        data = image.data
        return [[(data[4 * (r * w + c) + 2], data[4 * (r * w + c) + 1], data[4 * (r * w + c)])
                 for c in range(w)] for r in range(h)]

    def press_capture_key(self, photo, keys="ctrl+alt+Print"):
        """The hot key, typed while a window of the program has the X focus."""
        xdotool("windowfocus", "--sync", photo["xid"])
        xdotool("key", keys)
        xdotool("keyup", "ctrl", "alt", "shift")

    def wait_frozen(self):
        return wait_for(lambda: probe("frozen"), 20, what="the frozen screen")

    def wait_frozen_gone(self):
        wait_for(lambda: probe("frozen") is None, 20, what="the frozen screen to go")

    def drag(self, start, end):
        xdotool("mousemove", *start, "mousedown", "1")
        for step in (1, 2, 3):
            xdotool("mousemove", start[0] + (end[0] - start[0]) * step // 4,
                    start[1] + (end[1] - start[1]) * step // 4)
        xdotool("mousemove", *end, "mouseup", "1")

    def pasted_files(self):
        folder = self.app.path("Pasted")
        return sorted(os.listdir(folder)) if os.path.isdir(folder) else []

class CaptureTest(CaptureSteps):
    def test_a_dragged_part_becomes_a_photo_in_place_kept_as_a_png_and_back_after_a_restart(self):
        for (left, top), rgb in QUADRANTS:
            self.screen.backdrop(left, top, *QUADRANT, rgb)
        photo = self.start()
        self.press_capture_key(photo)
        frozen = self.wait_frozen()
        self.assertEqual(place(frozen), (0, 0, 1280, 1024))
        # The release's pixel is not taken: 80 x 50 from (410, 310).
        self.drag((410, 310), (490, 360))
        self.wait_frozen_gone()
        first, taken = wait_photos(2, visible=True)
        self.assertEqual(place(taken), (410, 310, 80, 50))
        probe("sync")
        section = self.app.ini()["PHOTO2"]
        self.assertRegex(section["FILENAME"], r"^Pasted\\\d{8}-\d{6}\.png$")
        self.assertEqual(section["TRANSPARENT"], "0")
        self.assertEqual((section["LEFT"], section["TOP"]), ("410", "310"))
        self.assertNotIn("SCALE", section)
        self.assertEqual(self.pasted_files(), [section["FILENAME"].split("\\")[1]])
        with open(self.app.path(section["FILENAME"].replace("\\", "/")), "rb") as f:
            png = f.read()
        self.assertEqual(png[:8], b"\x89PNG\r\n\x1a\n")
        self.assertEqual(struct.unpack(">II", png[16:24]), (80, 50))

        # The test window goes; the photo shows its picture, pixel for pixel.
        for window in self.screen.backdrops:
            window.destroy()
        self.screen.backdrops = []
        self.screen.d.sync()
        want = [[expected(410 + c, 310 + r) for c in range(80)] for r in range(50)]
        wait_for(lambda: self.pixels(410, 310, 80, 50) == want, 10, what="the photo's pixels")

        self.app.stop()
        self.app.start()
        again = wait_photos(2, visible=True)
        self.assertEqual(place(again[1]), (410, 310, 80, 50))
        wait_for(lambda: self.pixels(410, 310, 80, 50) == want, 10, what="the photo's pixels after a restart")

    def test_escape_or_a_right_click_ends_it_and_leaves_nothing(self):
        photo = self.start()
        for how in ("Escape", "right click"):
            with self.subTest(how):
                self.press_capture_key(photo)
                frozen = self.wait_frozen()
                xdotool("mousemove", 700, 600)
                if how == "Escape":
                    xdotool("windowfocus", "--sync", frozen["xid"])
                    xdotool("key", "Escape")
                else:
                    xdotool("click", "3")
                self.wait_frozen_gone()
                assert_stays(lambda: len(photos()) == 1, 2, what="one photo only")
                self.assertEqual(self.pasted_files(), [])
                self.assertNotIn("PHOTO2", self.app.ini())

    def test_a_click_takes_the_window_under_the_pointer(self):
        self.behind = WineBackdrop(600, 500, 150, 100, (20, 40, 200))
        photo = self.start()
        self.press_capture_key(photo)
        self.wait_frozen()
        xdotool("mousemove", 650, 550, "click", "1")
        self.wait_frozen_gone()
        taken = wait_photos(2, visible=True)[1]
        self.assertEqual(place(taken), (600, 500, 150, 100))
        self.behind.close()
        self.behind = None
        wait_for(lambda: self.pixels(600, 500, 150, 100) == [[(20, 40, 200)] * 150] * 100, 10,
                 what="the window's picture")

    def test_from_the_menu_the_menu_is_not_in_the_picture(self):
        green = (0, 160, 60)
        self.screen.backdrop(0, 0, 1280, 1024, green)
        photo = self.start()
        right, bottom = 40 + 60, 40 + 50
        focus_follows_pointer()
        xdotool("mousemove", right - 3, bottom - 3, "click", "3")
        menu = wait_for(lambda: probe("menu"), 10, what="the menu")
        xdotool("mousemove", int(menu["left"]) + 4, int(menu["top"]) + 4)
        xdotool("key", "k")  # 画面を切り取る(&K)
        self.wait_frozen()
        # Where the menu stood, right of the photo: the backdrop only.
        left, top = right + 1, int(menu["top"]) + 1
        end = (int(menu["right"]) - 1, int(menu["bottom"]) - 1)
        self.drag((left, top), end)
        taken = wait_photos(2, visible=True)[1]
        w, h = end[0] - left, end[1] - top
        self.assertEqual(place(taken), (left, top, w, h))
        wait_for(lambda: self.pixels(left, top, w, h) == [[green] * w] * h, 10, what="the backdrop's pixels")

    def test_capturekey_moves_the_hot_key_and_the_menu_shows_it(self):
        photo = self.start(PHOTO_INI + "[OPTIONS]\nCAPTUREKEY=ctrl+shift+F2\n")
        focus_follows_pointer()
        xdotool("mousemove", 70, 65, "click", "3")
        wait_for(lambda: probe("menu"), 10, what="the menu")
        items = probe("menu-items")
        self.assertEqual(items["item4"], "画面を切り取る(&K)\tCtrl+Shift+F2")
        xdotool("key", "Escape")
        wait_for(lambda: probe("menu") is None, 10, what="the menu to close")

        self.press_capture_key(photo)  # the default no longer does anything
        assert_stays(lambda: probe("frozen") is None, 2, what="no frozen screen")
        self.press_capture_key(photo, "ctrl+shift+F2")
        frozen = self.wait_frozen()
        xdotool("windowfocus", "--sync", frozen["xid"])
        xdotool("key", "Escape")
        self.wait_frozen_gone()
        # The user's spelling stays as written.
        self.app.stop()
        self.assertEqual(self.app.ini()["OPTIONS"]["CAPTUREKEY"], "ctrl+shift+F2")


class CaptureAtScaleTest(CaptureSteps):
    """The same drag at 125, 150 and 200 %: the photo's pixels are the
    screen's, where they stood, whatever the overlay's own scale."""

    def tearDown(self):
        super().tearDown()
        set_dpi(None)

    def test_a_dragged_part_lands_pixel_for_pixel_at_every_scale(self):
        for (left, top), rgb in QUADRANTS:
            self.screen.backdrop(left, top, *QUADRANT, rgb)
        want = [[expected(430 + c, 320 + r) for c in range(60)] for r in range(40)]
        for dpi in (120, 144, 192):
            with self.subTest(dpi=dpi):
                set_dpi(dpi)
                photo = self.start()
                self.press_capture_key(photo)
                self.assertEqual(place(self.wait_frozen()), (0, 0, 1280, 1024))
                self.drag((430, 320), (490, 360))
                self.wait_frozen_gone()
                taken = wait_photos(2, visible=True)[1]
                self.assertEqual(place(taken), (430, 320, 60, 40))
                self.assertEqual(self.pixels(430, 320, 60, 40), want)
                self.app.cleanup()
                self.app = None


if __name__ == "__main__":
    unittest.main()
