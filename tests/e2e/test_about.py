"""The About submenu as a person uses it: "バージョン情報(&V)" shows the About
box in the middle of the screen with the program's own version; its link and
"ホームページ(&H)" open the version-check page; Escape leaves the box open,
Enter, OK and the close button close it; while it is open the photo takes no
clicks and neither the hot key nor the notification-area icon opens the
menu."""
import os
import time
import unittest

from fenwisp import (BUILD, Fenwisp, Screen, ShellRecorder, assert_stays, build_version,
                     focus_follows_pointer, no_other_fenwisp, probe, short_version,
                     version_check_address, wait_for, write_bmp, xdotool)
from test_menu_tray import press_hot_key

KEY = (0, 200, 120)
PHOTO = (200, 30, 40)
DESKTOP = (0x3A, 0x6E, 0xA5)
INSIDE = (160, 145)       # a drawn pixel of the 120 x 90 photo at (100, 100)
TRAY_ICON = (12, 31)      # first icon of Wine's own notification-area window
# How long a menu or the box may take to come up: on a machine busy with
# builds beside the tests (a load of 30 on two cores), more than 10 s. The
# waits end as soon as it is there.
BUSY = 30


def photo(path):
    write_bmp(path, 120, 90,
              lambda x, y: PHOTO if 20 <= x < 100 and 20 <= y < 70 else KEY)


def about():
    """The About box as the probe sees it, or None."""
    return probe("about")


def shown():
    box = about()
    return box if box and box["visible"] == "1" else None


def controls(box):
    """{text: (class, left, top, width, height)} of the box's controls."""
    found = {}
    for i in range(int(box["controls"])):
        cls, text, place, _style = box["control%d" % i].split("|")
        found[text] = (cls, *map(int, place.split(",")))
    return found


class AboutBoxTest(unittest.TestCase):
    def setUp(self):
        no_other_fenwisp()
        self.screen = Screen()
        self.app = Fenwisp("about", photo=None)
        photo(self.app.path("Fenwisp.bmp"))
        self.recorder = ShellRecorder(self.app.dir)
        self.screen.backdrop(0, 0, 1280, 1024, DESKTOP)
        self.app.start()
        wait_for(lambda: self.screen.pixel(*INSIDE) == PHOTO, 10, what="the photo drawn")

    def tearDown(self):
        # Closing the photo window ends the program, the box with it.
        focus_follows_pointer()
        if probe("menu"):
            xdotool("key", "Escape")
        self.app.cleanup()
        self.screen.close()

    def choose_about_item(self, key):
        """Right-click the photo, open "Fenwispについて(&A)", choose by key."""
        xdotool("mousemove", *INSIDE, "click", 3)
        menu = wait_for(lambda: probe("menu"), BUSY, what="the menu")
        xdotool("key", "a")
        # The submenu, once open, is the menu in front: a key pressed
        # before that would go to the photo's menu (where "h" hides it).
        wait_for(lambda: (probe("menu") or menu)["left"] != menu["left"], BUSY,
                 what="the submenu")
        xdotool("key", key)

    def open_box(self):
        self.choose_about_item("v")            # バージョン情報(&V)
        box = wait_for(shown, BUSY, what="the About box")
        # Keys go to the box: the pointer rests on it.
        xdotool("mousemove", int(box["client_x"]) + 120, int(box["client_y"]) + 50)
        return box

    def test_the_box_shows_the_programs_version_and_only_enter_ok_or_close_shut_it(self):
        full, _ = build_version()
        label = "Version %s [%s]" % (short_version(full), full)
        box = self.open_box()
        self.assertEqual(box["title"], "バージョン情報")
        self.assertEqual((box["client_width"], box["client_height"]), ("242", "130"))
        width, height = int(box["width"]), int(box["height"])
        # In the middle of the 1280 x 1024 screen: as far from each edge as
        # from the opposite one (a pixel apart where the room is odd).
        left, top = int(box["left"]), int(box["top"])
        self.assertLessEqual(abs(left - (1280 - left - width)), 1, (left, width))
        self.assertLessEqual(abs(top - (1024 - top - height)), 1, (top, height))
        self.assertTrue(int(box["exstyle"], 16) & 0x8)   # on top
        self.assertEqual(box["taskbar"], "0")
        texts = controls(box)
        self.assertEqual(texts[label][1:3], (80, 16))
        for text, corner in [("Fenwisp", (8, 13)), ("最新版の確認は", (8, 64)),
                             ("Quillmere", (96, 64)), ("へ", (192, 64)), ("OK", (160, 98))]:
            self.assertEqual(texts[text][1:3], corner, text)
        # The picture for the README: the box on the desktop.
        shot = os.path.join(BUILD, "e2e", "about.png")
        margin = 24
        self.screen.screenshot(shot, (int(box["left"]) - margin, int(box["top"]) - margin,
                                      width + 2 * margin, height + 2 * margin))
        print("About box screenshot:", shot)

        # Escape leaves it open.
        xdotool("key", "Escape")
        assert_stays(lambda: shown() is not None, 2, "the box open after Escape")

        # The photo takes no click, and neither the hot key nor the icon in
        # the notification area opens the menu.
        xdotool("mousemove", *INSIDE, "click", 1)
        press_hot_key()
        focus_follows_pointer()
        xdotool("mousemove", *TRAY_ICON, "click", 3)
        assert_stays(lambda: (probe("menu") is None and self.recorder.opened() == []
                              and probe("main")["visible"] == "1" and shown() is not None),
                     3, "no menu, nothing opened, the photo and the box up")

        # Enter closes it (once the box is active again: a click on it), and
        # the photo takes input again.
        xdotool("mousemove", int(box["client_x"]) + 60, int(box["client_y"]) + 110, "click", 1)
        time.sleep(0.5)
        xdotool("key", "Return")
        wait_for(lambda: shown() is None, 10, what="Enter to close the box")
        self.assertEqual(about()["main_enabled"], "1")

        # Opened again it says the same; its close button and OK close it.
        box = self.open_box()
        self.assertIn(label, controls(box))
        xdotool("mousemove", box["close_x"], box["close_y"], "click", 1)
        wait_for(lambda: shown() is None, 10, what="the close button to close the box")
        box = self.open_box()
        self.assertIn(label, controls(box))
        ok = controls(box)["OK"]
        xdotool("mousemove", int(box["client_x"]) + ok[1] + ok[3] // 2,
                int(box["client_y"]) + ok[2] + ok[4] // 2, "click", 1)
        wait_for(lambda: shown() is None, 10, what="OK to close the box")

        # And now the hot key works again.
        press_hot_key()
        wait_for(lambda: probe("menu"), 10, what="the menu from the hot key")
        focus_follows_pointer()

    def test_the_version_is_read_when_the_box_is_first_shown(self):
        # Made hidden at start, the box has read no version yet: its label
        # still holds its design text. (The process's module list cannot
        # tell: Wine's own user32 imports version.dll.)
        box = about()
        self.assertEqual(box["visible"], "0")
        self.assertIn("Version 1.0.0.0", controls(box))
        full, _ = build_version()
        box = self.open_box()
        self.assertIn("Version %s [%s]" % (short_version(full), full), controls(box))

    def test_the_link_and_the_home_page_command_open_the_version_check_page(self):
        address = version_check_address()
        self.choose_about_item("h")            # ホームページ(&H)
        self.assertEqual(self.recorder.wait_opened(), [address])
        assert_stays(lambda: shown() is None, 1, "no About box from the home page command")

        box = self.open_box()
        link = controls(box)["Quillmere"]
        xdotool("mousemove", int(box["client_x"]) + link[1] + link[3] // 2,
                int(box["client_y"]) + link[2] + link[4] // 2, "click", 1)
        self.assertEqual(self.recorder.wait_opened(2), [address, address])
        assert_stays(lambda: shown() is not None, 2, "the box open after its link was clicked")


if __name__ == "__main__":
    unittest.main()
