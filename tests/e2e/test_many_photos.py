"""Many photos at hand, as a person lives with them: the list of photos in a
photo's menu opens another photo's menu at its centre; a saved photo whose
file is empty, a 0 x 0 window no click reaches, is reached through the list
after a restart and closed; ほかの写真を隠す leaves one and a click on the
tray icon shows all three; the arrow keys move the focused photo and the
place is saved; a photo dragged to 5 pixels from another ends flush
against it; a locked photo does not move when dragged, and stays locked
after a restart."""
import subprocess
import time
import unittest

from fenwisp import (Fenwisp, PhotoTestCase, ShellRecorder, assert_stays, focus_follows_pointer, photos, probe,
                     wait_for, wait_photos, write_bmp, xdotool)
from test_several_photos import BLUE, KEY, RED, TRAY_ICON, inside, menu_open, two_colours

GREEN = (40, 180, 60)


def three(*more):
    """Three 120 x 90 photos in a row at y 100, 200 pixels apart, then `more`."""
    text = ("[PHOTO]\nFILENAME=Fenwisp.bmp\n[WINDOW]\nTRANSPARENT=1\nLEFT=100\nTOP=100\n"
            "[PHOTO2]\nFILENAME=b.bmp\nLEFT=300\nTOP=100\nTRANSPARENT=1\n"
            "[PHOTO3]\nFILENAME=c.bmp\nLEFT=500\nTOP=100\nTRANSPARENT=1\n")
    return text + "".join(more)


def at(window):
    return int(window["left"]), int(window["top"])


class ManyPhotosTest(PhotoTestCase):
    def start(self, name, ini):
        self.app = Fenwisp(name, photo=None, ini=ini)
        write_bmp(self.app.path("Fenwisp.bmp"), 120, 90, two_colours(RED))
        write_bmp(self.app.path("b.bmp"), 120, 90, two_colours(BLUE))
        write_bmp(self.app.path("c.bmp"), 120, 90, two_colours(GREEN))
        open(self.app.path("empty.bmp"), "wb").close()
        self.recorder = ShellRecorder(self.app.dir)  # what a plain click opens
        self.app.start()

    def open_menu(self, window):
        """Right-clicks a drawn pixel of the photo; the pointer then rests
        on the menu, so keys go to it."""
        focus_follows_pointer()
        xdotool("mousemove", *inside(window), "click", 3)
        menu = wait_for(menu_open, 10, what="the menu")
        xdotool("mousemove", int(menu["left"]) + 4, int(menu["top"]) + 4)
        return menu

    def choose_in_list(self, window, position):
        """写真の一覧(&L) in the photo's menu, then its item at `position`."""
        first = self.open_menu(window)
        xdotool("key", "l", *(["Down"] * position), "Return")
        # The chosen photo's menu, which opens in place of this one.
        return wait_for(lambda: (lambda m: m if m and (m["left"], m["top"]) != (first["left"], first["top"])
                                 else None)(menu_open()), 10, what="the chosen photo's menu")

    def drag(self, window, dx, steps=6):
        """Presses on a drawn pixel, moves right by `dx` in small steps,
        releases. The first step, one pixel, starts the system's move,
        which the window follows from there."""
        x, y = inside(window)
        xdotool("mousemove", x, y, "mousedown", 1)
        xdotool("mousemove_relative", "--", 1, 0)
        time.sleep(0.3)
        rest = dx - 1
        for i in range(steps):
            xdotool("mousemove_relative", "--", rest * (i + 1) // steps - rest * i // steps, 0)
            time.sleep(0.1)
        time.sleep(0.2)
        xdotool("mouseup", 1)

    def test_the_list_opens_the_third_photos_menu_at_its_centre(self):
        self.start("list", three())
        first, _, third = wait_photos(3, visible=True)
        menu = self.choose_in_list(first, 2)
        centre = (int(third["left"]) + int(third["client_width"]) // 2,
                  int(third["top"]) + int(third["client_height"]) // 2)
        self.assertEqual((int(menu["left"]), int(menu["top"])), centre)
        xdotool("key", "Escape")

    def test_an_empty_saved_photo_is_reached_through_the_list_after_a_restart_and_closed(self):
        self.start("empty", "[PHOTO]\nFILENAME=Fenwisp.bmp\n[WINDOW]\nTRANSPARENT=1\nLEFT=100\nTOP=100\n"
                            "[PHOTO2]\nFILENAME=empty.bmp\nLEFT=400\nTOP=300\nTRANSPARENT=1\n")
        wait_photos(2)
        self.app.stop()
        self.app.start()
        shown = wait_photos(2, visible=True)
        self.assertIsNone(probe("box"))
        drawn = next(w for w in shown if w["client_width"] == "120")
        empty = next(w for w in shown if w["client_width"] == "0")
        self.assertEqual(at(empty), (400, 300))
        # Its centre shows nothing: its menu opens where the pointer is.
        menu = self.choose_in_list(drawn, 1)
        pointer = subprocess.run(["xdotool", "getmouselocation", "--shell"], check=True,
                                 capture_output=True, text=True).stdout
        where = dict(line.split("=", 1) for line in pointer.split())
        self.assertEqual((menu["left"], menu["top"]), (where["X"], where["Y"]))
        xdotool("key", "w")  # この写真を閉じる(&W)
        (left,) = wait_photos(1)
        self.assertEqual(left["hwnd"], drawn["hwnd"])
        self.assertNotIn("PHOTO2", self.app.ini())

    def test_hiding_the_others_leaves_one_and_the_tray_icon_shows_all_three(self):
        self.start("alone", three())
        _, middle, _ = wait_photos(3, visible=True)
        self.open_menu(middle)
        xdotool("key", "b")  # ほかの写真を隠す(&B)
        wait_for(lambda: [w["visible"] for w in photos()] == ["0", "1", "0"], 20,
                 what="the middle photo alone")
        xdotool("mousemove", *TRAY_ICON, "click", 1)
        wait_photos(3, visible=True)

    def test_arrow_keys_move_the_focused_photo_and_the_place_is_saved(self):
        self.start("nudge", three())
        first, _, _ = wait_photos(3, visible=True)
        # A click gives it the focus (and opens the version-check page,
        # here only recorded).
        focus_follows_pointer()
        xdotool("mousemove", *inside(first), "click", 1)
        self.recorder.wait_opened()
        xdotool("key", "Left", "Left", "Up", "shift+Right")
        wait_for(lambda: at(probe("window", first["hwnd"])) == (108, 99), 10, what="the photo nudged")
        wait_for(lambda: (self.app.ini()["WINDOW"]["LEFT"], self.app.ini()["WINDOW"]["TOP"]) == ("108", "99"),
                 10, what="the nudged place saved")

    def test_a_photo_dragged_to_5_pixels_from_another_ends_flush_against_it(self):
        self.start("snap", three())
        first, second, _ = wait_photos(3, visible=True)
        # Its right edge, at 220, to 5 pixels short of the second's left, 300.
        self.drag(first, 75)
        wait_for(lambda: at(probe("window", first["hwnd"])) == (180, 100), 10,
                 what="the photo flush against the second")
        assert_stays(lambda: at(probe("window", first["hwnd"])) == (180, 100), 1.5, "the photo flush")
        self.assertEqual(at(probe("window", second["hwnd"])), (300, 100))

    def test_a_locked_photo_does_not_move_when_dragged_and_stays_locked_after_a_restart(self):
        self.start("locked", three())
        first, _, _ = wait_photos(3, visible=True)
        self.open_menu(first)
        xdotool("key", "i")  # 位置を固定(&I)
        wait_for(lambda: self.app.ini()["WINDOW"].get("LOCKED") == "1", 10, what="LOCKED=1")
        for run in ("before", "after a restart"):
            with self.subTest(run):
                self.drag(first, 60)
                assert_stays(lambda: at(probe("window", first["hwnd"])) == (100, 100), 2, "the locked photo")
                self.assertEqual(self.recorder.opened(), [])  # nor is the drag a click
            if run == "before":
                self.app.stop()
                self.app.start()
                first = wait_photos(3, visible=True)[0]
        self.assertEqual(self.app.ini()["WINDOW"]["LOCKED"], "1")


if __name__ == "__main__":
    unittest.main()
