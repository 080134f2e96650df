"""Photos that are not bitmaps, on the screen: a PNG cut-out stands in its
own outline over another window and lets clicks through where it is
transparent, shows its whole rectangle with the see-through option off, and
comes back the same after a restart; a JPEG has its corner colour
see-through, as a bitmap does; and a start with a bitmap never loads the
imaging component."""
import os
import subprocess
import time
import unittest

from fenwisp import (BUILD, Fenwisp, Screen, no_other_fenwisp, probe, to_windows_path, wait_for,
                     wine, write_bmp, write_png, xdotool)

PHOTO = (200, 30, 40)      # the cut-out's opaque middle
BEHIND = (30, 60, 220)     # a window behind the photo
KEY = (0, 200, 120)        # the JPEG's corner colour

# The photo window stands at (100, 100).
OPAQUE = (160, 140)        # over the cut-out's opaque middle
CLEAR = (104, 104)         # over its transparent border


def cutout(x, y):
    """120 x 90: an opaque block, a half-transparent ring round it, and a
    transparent border 10 pixels wide."""
    if 20 <= x < 100 and 20 <= y < 70:
        return PHOTO + (255,)
    if 10 <= x < 110 and 10 <= y < 80:
        return (255, 255, 255, 128)
    return (0, 0, 0, 0)


def loaded_modules():
    text = wine(os.path.join(BUILD, "fwprobe.exe"), "modules", encoding="utf-8")
    return [line.split("=", 1)[1].lower() for line in text.splitlines() if line.startswith("module=")]


def near(a, b, tolerance=4):
    return all(abs(p - q) <= tolerance for p, q in zip(a, b))


class PictureFormatsTest(unittest.TestCase):
    def setUp(self):
        no_other_fenwisp()
        self.screen = Screen()
        self.app = None

    def tearDown(self):
        if self.app:
            self.app.cleanup()
        self.screen.close()

    def start_with(self, name, photo_name, make):
        """The program in a folder of its own whose settings name the photo."""
        self.app = Fenwisp(name, photo=None)
        make(self.app.path(photo_name))
        self.app.write_ini("[PHOTO]\nFILENAME=%s\n" % to_windows_path(self.app.path(photo_name)))
        self.backdrop = self.screen.backdrop(50, 50, 400, 300, BEHIND)
        return self.app.start()

    def toggle_see_through(self):
        """Right-click the photo's opaque middle, choose 背景の透過(&T)."""
        xdotool("mousemove", *OPAQUE, "click", 3)
        wait_for(lambda: probe("menu"), 10, what="the menu")
        xdotool("key", "t")
        wait_for(lambda: probe("menu") is None, 10, what="the menu to close")

    def assert_outline(self, offset=(0, 0)):
        """Transparent pixels show the window behind, opaque ones the photo."""
        opaque = (OPAQUE[0] + offset[0], OPAQUE[1] + offset[1])
        clear = (CLEAR[0] + offset[0], CLEAR[1] + offset[1])
        wait_for(lambda: self.screen.pixel(*opaque) == PHOTO, 10, what="the photo drawn")
        wait_for(lambda: self.screen.pixel(*clear) == BEHIND, 10, what="the window behind shown")
        # The far corner too: the whole border is see-through.
        self.assertEqual(self.screen.pixel(100 + offset[0] + 118, 100 + offset[1] + 88), BEHIND)

    def test_a_png_cut_out_stands_in_its_own_outline_and_comes_back_after_a_restart(self):
        main = self.start_with("cutout", "cutout.png", lambda p: write_png(p, 120, 90, cutout))
        self.assertEqual((main["client_width"], main["client_height"]), ("120", "90"))
        self.assert_outline()
        self.assertEqual(main["attributes"], "0")  # drawn from the picture, not a key colour
        self.assertIn("windowscodecs.dll", loaded_modules())

        # A click on a transparent pixel reaches the window behind.
        self.assertTrue(self.screen.click_reaches(self.backdrop, *CLEAR),
                        "the window behind got no click")

        # Off: the whole rectangle, the border in the window's background
        # colour; the setting is saved at once.
        self.toggle_see_through()
        face = tuple(int(probe("main")["btnface"][i:i + 2], 16) for i in (0, 2, 4))
        wait_for(lambda: self.screen.pixel(*CLEAR) == face, 10, what="the background colour shown")
        self.assertEqual(self.screen.pixel(*OPAQUE), PHOTO)
        self.assertEqual(self.app.ini()["WINDOW"]["TRANSPARENT"], "0")
        main = probe("main")
        self.assertEqual((main["attributes"], main["colorkey"]), ("1", "0"))

        # On again: the outline is back.
        self.toggle_see_through()
        self.assert_outline()
        self.assertEqual(self.app.ini()["WINDOW"]["TRANSPARENT"], "1")

        # The photo drags by its opaque middle like any other.
        xdotool("mousemove", *OPAQUE, "mousedown", 1)
        for _ in range(6):
            xdotool("mousemove_relative", "--", 5, 4)
            time.sleep(0.1)
        xdotool("mouseup", 1)
        wait_for(lambda: probe("main")["left"] != "100", 10, what="the window to move")
        time.sleep(1)
        main = probe("main")
        offset = (int(main["left"]) - 100, int(main["top"]) - 100)
        self.assert_outline(offset)

        # After a restart: the same photo, the same outline, where it was left.
        self.app.stop()
        self.assertEqual(self.app.ini()["PHOTO"]["FILENAME"], "cutout.png")  # beside the program
        main = self.app.start()
        self.assertEqual((int(main["left"]), int(main["top"])), (100 + offset[0], 100 + offset[1]))
        self.assert_outline(offset)
        self.assertEqual(probe("main")["attributes"], "0")

    def test_the_photo_dialog_opens_on_picture_files_for_a_png_photo(self):
        # The settings name the photo relative to the program's folder, as
        # a hand-edited file may; the program is started from another
        # folder (the tests' own), where that name means nothing.
        self.app = Fenwisp("png-dialog", photo=None)
        write_png(self.app.path("cutout.png"), 120, 90, cutout)
        self.app.write_ini("[PHOTO]\nFILENAME=.\\cutout.png\n")
        self.backdrop = self.screen.backdrop(50, 50, 400, 300, BEHIND)
        main = self.app.start()
        self.assertEqual(main["client_width"], "120")
        self.assertIsNone(probe("box"))
        xdotool("mousemove", *OPAQUE, "click", 3)
        wait_for(lambda: probe("menu"), 10, what="the menu")
        xdotool("key", "c")
        dialog = wait_for(lambda: probe("dialog"), 15, what="the open dialog")
        self.assertEqual(dialog["type2"], "画像ファイル")
        self.assertEqual(dialog["selected"], "2")  # the choice that lists a PNG
        xdotool("windowfocus", "--sync", dialog["xid"])
        xdotool("key", "Escape")
        wait_for(lambda: probe("dialog") is None, 10, what="the dialog to close")
        self.app.stop()
        self.assertEqual(self.app.ini()["PHOTO"]["FILENAME"], ".\\cutout.png")

    def test_a_system_without_the_imaging_component_says_so_rather_than_blame_the_picture(self):
        self.app = Fenwisp("no-wic", photo=None)
        write_png(self.app.path("cutout.png"), 120, 90, cutout)
        self.app.write_ini("[PHOTO]\nFILENAME=%s\n" % to_windows_path(self.app.path("cutout.png")))
        self.app.start(wait_window=False, dll_overrides="windowscodecs=d")
        self.assertEqual(self.app.wait_box()["text"], "システムの画像読み込み機能 (WIC) を使えません.")
        self.app.box_ok()
        # The window comes up without a photo, and the program ends as usual.
        main = self.app.wait_main()
        self.assertEqual((main["client_width"], main["client_height"]), ("449", "397"))
        self.app.stop()
        self.assertEqual(self.app.process.returncode, 0)

    def test_a_jpeg_has_its_corner_colour_see_through_as_a_bitmap_does(self):
        def jpeg(path):
            # Flat colour in blocks of 32: away from the photo's edge the
            # decoded corner colour is the same all over the margin.
            bmp = path + ".bmp"
            write_bmp(bmp, 128, 96, lambda x, y: PHOTO if 32 <= x < 96 and 32 <= y < 64 else KEY)
            subprocess.run(["convert", bmp, "-quality", "100", "-sampling-factor", "1x1", path], check=True)
            os.remove(bmp)

        main = self.start_with("jpeg", "photo.jpg", jpeg)
        self.assertEqual((main["client_width"], main["client_height"]), ("128", "96"))
        self.assertEqual((main["attributes"], main["colorkey"]), ("1", "1"))
        self.assertTrue(near(tuple(int(main["key"][i:i + 2], 16) for i in (4, 2, 0)), KEY))
        wait_for(lambda: near(self.screen.pixel(164, 148), PHOTO), 10, what="the photo drawn")
        for point in [(104, 104), (220, 190), (164, 110)]:
            self.assertEqual(self.screen.pixel(*point), BEHIND, point)

    def test_a_start_with_a_bitmap_loads_no_imaging_component(self):
        self.app = Fenwisp("bitmap")
        self.app.start()
        modules = loaded_modules()
        self.assertIn("fenwisp.exe", modules)
        self.assertNotIn("windowscodecs.dll", modules)


if __name__ == "__main__":
    unittest.main()
