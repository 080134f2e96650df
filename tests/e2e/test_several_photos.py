"""Several photos in one program, as a person uses them: add one through
the dialog, set the new one's opacity and scale, restart and find both,
hide and show both from the notification-area icon, close the first; open
a picture with a second start while the program runs; and a WM_CLOSE to one
photo ends the program with every photo kept."""
import os
import subprocess
import time
import unittest

from fenwisp import (WINE_ENV, Fenwisp, PhotoTestCase, env, focus_follows_pointer, probe,
                     to_windows_path, wait_for, wait_photos, write_bmp, xdotool)

KEY = (0, 200, 120)
RED = (200, 30, 40)
BLUE = (30, 40, 200)
TRAY_ICON = (12, 31)  # first icon of Wine's own notification-area window


def two_colours(colour):
    """A 120 x 90 block of `colour` on a see-through KEY border."""
    return lambda x, y: colour if 20 <= x < 100 and 20 <= y < 70 else KEY


def inside(window):
    """A drawn pixel of a photo: the middle of its block."""
    return int(window["left"]) + int(window["client_width"]) // 2, \
        int(window["top"]) + int(window["client_height"]) // 2


def menu_open():
    return probe("menu")


class SeveralPhotosTest(PhotoTestCase):
    def start(self, name, ini=None):
        self.app = Fenwisp(name, photo=None, ini=ini)
        write_bmp(self.app.path("Fenwisp.bmp"), 120, 90, two_colours(RED))
        write_bmp(self.app.path("b.bmp"), 120, 90, two_colours(BLUE))
        self.app.start()

    def choose(self, window, *keys):
        """Right-clicks the photo and types the menu's access keys."""
        focus_follows_pointer()
        xdotool("mousemove", *inside(window), "click", 3)
        menu = wait_for(menu_open, 10, what="the menu")
        xdotool("mousemove", int(menu["left"]) + 4, int(menu["top"]) + 4)
        xdotool("key", *keys)

    def test_add_set_restart_hide_show_and_close_the_first(self):
        self.start("several")
        first = wait_photos(1)[0]
        # 写真を追加(&N)...: the dialog, then b.bmp.
        self.choose(first, "n")
        dialog = wait_for(lambda: probe("dialog"), 15, what="the open dialog")
        xdotool("windowfocus", "--sync", dialog["xid"])
        self.assertEqual(probe("dialog-name", to_windows_path(self.app.path("b.bmp"))), {"typed": "1"})
        xdotool("key", "Return")
        first, second = wait_photos(2, visible=True)
        self.assertEqual((int(second["left"]), int(second["top"])),
                         (int(first["left"]) + 32, int(first["top"]) + 32))
        wait_for(lambda: self.screen.pixel(*inside(second)) == BLUE, 10, what="the new photo drawn")
        # The first one is repainted where the dialog was over it.
        wait_for(lambda: self.screen.pixel(int(first["left"]) + 30, int(first["top"]) + 30) == RED, 10,
                 what="the first photo drawn")

        # The second one at 50 % opacity, then at 200 %: its own section.
        self.choose(second, "o", "5")
        wait_for(lambda: self.app.ini().get("PHOTO2", {}).get("OPACITY") == "50", 10, what="OPACITY=50")
        self.choose(second, "z", "Down", "Return")  # 400 % is the first
        wait_for(lambda: self.app.ini().get("PHOTO2", {}).get("SCALE") == "200", 10, what="SCALE=200")
        ini = self.app.ini()
        self.assertEqual(ini["PHOTO2"]["FILENAME"], "b.bmp")  # beside the program
        self.assertNotIn("OPACITY", ini["WINDOW"])
        self.assertNotIn("SCALE", ini["WINDOW"])
        # Zoomed about its centre, it may now lie left of the first: told
        # apart by their sizes from here on.
        placed = sorted((w["left"], w["top"], w["client_width"]) for w in wait_photos(2))
        self.assertEqual(sorted(w[2] for w in placed), ["120", "240"])

        # Both come back at their places after a restart.
        self.app.stop()
        self.assertEqual(self.app.process.returncode, 0)
        self.app.start()
        again = wait_photos(2, visible=True)
        self.assertEqual(sorted((w["left"], w["top"], w["client_width"]) for w in again), placed)
        self.assertIsNone(probe("box"))

        # The icon's left click hides both, and shows both.
        xdotool("mousemove", *TRAY_ICON, "click", 1)
        wait_photos(2, visible=False)
        xdotool("mousemove", *TRAY_ICON, "click", 1)
        shown = wait_photos(2, visible=True)
        first = next(w for w in shown if w["client_width"] == "120")
        second = next(w for w in shown if w["client_width"] == "240")

        # この写真を閉じる(&W) on the first: the second becomes [PHOTO]/[WINDOW].
        self.choose(first, "w")
        (left,) = wait_photos(1)
        self.assertEqual(left["hwnd"], second["hwnd"])
        ini = self.app.ini()
        self.assertEqual(ini["PHOTO"]["FILENAME"], "b.bmp")  # beside the program
        self.assertEqual((ini["WINDOW"]["LEFT"], ini["WINDOW"]["OPACITY"], ini["WINDOW"]["SCALE"]),
                         (second["left"], "50", "200"))
        self.assertNotIn("PHOTO2", ini)
        self.assertTrue(os.path.exists(self.app.path("Fenwisp.bmp")))  # the file stays

    def test_a_second_start_with_a_path_adds_a_photo_and_ends_at_once(self):
        self.start("open-with")
        wait_photos(1)
        started = time.time()
        # A relative path, from the caller's folder.
        second = subprocess.Popen([WINE_ENV, self.app.exe, "b.bmp"], cwd=self.app.dir, env=env(),
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.assertEqual(second.wait(30), 0)
        print("second start took %.1f s" % (time.time() - started))
        first, added = wait_photos(2, visible=True)
        wait_for(lambda: self.screen.pixel(*inside(added)) == BLUE, 10, what="the handed photo drawn")
        self.assertEqual(self.app.ini()["PHOTO2"]["FILENAME"], "b.bmp")  # beside the program
        self.assertIsNone(probe("box"))

    def test_wm_close_to_one_photo_ends_the_program_and_keeps_every_photo(self):
        three = ("[PHOTO]\nFILENAME=Fenwisp.bmp\n[WINDOW]\nTRANSPARENT=1\nLEFT=100\nTOP=100\n"
                 "[PHOTO2]\nFILENAME=b.bmp\nLEFT=300\nTOP=100\nTRANSPARENT=1\n"
                 "[PHOTO3]\nFILENAME=b.bmp\nLEFT=500\nTOP=100\nTRANSPARENT=1\n")
        self.start("close-one", ini=three)
        _, middle, _ = wait_photos(3, visible=True)
        self.assertEqual(probe("close-window", middle["hwnd"]), {"done": "1"})
        self.assertEqual(self.app.wait_exit(30), 0)
        ini = self.app.ini()
        self.assertEqual((ini["PHOTO2"]["LEFT"], ini["PHOTO3"]["LEFT"]), ("300", "500"))
        self.app.start()
        self.assertEqual([w["left"] for w in wait_photos(3, visible=True)], ["100", "300", "500"])


if __name__ == "__main__":
    unittest.main()
