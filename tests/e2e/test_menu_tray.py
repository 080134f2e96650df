"""The photo's commands as a person uses them: the right-click menu, hiding
and showing through the menu, the notification-area icon, Escape and
Ctrl+Alt+Enter; changing the photo through the open dialog; exit."""
import os
import subprocess
import time
import unittest

from fenwisp import (BUILD, WINE_ENV, Fenwisp, Screen, assert_comes_back, assert_stays, choose_in_open_dialog,
                     env, focus_follows_pointer, no_other_fenwisp, probe, wait_for, write_bmp, xdotool)

KEY = (0, 200, 120)
PHOTO = (200, 30, 40)
BEHIND = (30, 60, 220)
TRAY_ICON = (12, 31)      # first icon of Wine's own notification-area window
CENTRE = (160, 145)       # a drawn pixel of the 120 x 90 photo at (100, 100)


def photo(path, width=120, height=90):
    write_bmp(path, width, height,
              lambda x, y: PHOTO if 20 <= x < width - 20 and 20 <= y < height - 20 else KEY)


def visible():
    return probe("main")["visible"] == "1"


def menu_open():
    return probe("menu")


def close_menu():
    # Keys go to the window under the pointer again, then Escape over the menu.
    menu = menu_open()
    if menu:
        focus_follows_pointer()
        xdotool("mousemove", int(menu["left"]) + 4, int(menu["top"]) + 4)
    xdotool("key", "Escape")
    wait_for(lambda: menu_open() is None, 10, what="the menu to close")


def press_hot_key():
    # Wine delivers hot keys only while one of its windows has the X focus:
    # focus its notification-area window, as a click there would.
    tray = subprocess.run(["xdotool", "search", "--name", "Wine System Tray"],
                          stdout=subprocess.PIPE, text=True).stdout.split()
    if tray:
        xdotool("windowfocus", "--sync", tray[0])
    xdotool("key", "ctrl+alt+Return")
    xdotool("keyup", "ctrl", "alt")


class MenuAndTrayTest(unittest.TestCase):
    def setUp(self):
        no_other_fenwisp()
        self.screen = Screen()
        self.app = Fenwisp("menu", photo=None)
        photo(self.app.path("Fenwisp.bmp"))
        self.screen.backdrop(50, 50, 300, 250, BEHIND)
        self.app.start()
        wait_for(lambda: self.screen.pixel(*CENTRE) == PHOTO, 10, what="the photo drawn")

    def tearDown(self):
        if menu_open():
            xdotool("key", "Escape")
        self.app.cleanup()
        self.screen.close()

    def test_right_click_opens_the_menu_at_the_pointer(self):
        xdotool("mousemove", 170, 150, "click", 3)
        menu = wait_for(menu_open, 10, what="the menu")
        self.assertEqual((menu["left"], menu["top"]), ("170", "150"))
        shot = os.path.join(BUILD, "e2e", "menu.png")
        self.screen.screenshot(shot)
        print("menu screenshot:", shot)
        close_menu()
        # A right click on a see-through pixel reaches what is behind, not the photo.
        xdotool("mousemove", 105, 105, "click", 3)
        assert_stays(lambda: menu_open() is None, 2, "no menu from a see-through pixel")

    def test_hide_by_menu_show_by_tray_menu_and_tray_clicks(self):
        xdotool("mousemove", *CENTRE, "click", 3)
        wait_for(menu_open, 10, what="the menu")
        xdotool("key", "h")                       # ウインドウを隠す(&H)
        wait_for(lambda: not visible(), 10, what="the photo hidden")
        wait_for(lambda: self.screen.pixel(*CENTRE) == BEHIND, 10, what="the backdrop seen")

        # The tray icon's menu now offers ウインドウを表示する(&V): its
        # accelerator brings the photo back.
        xdotool("mousemove", *TRAY_ICON, "click", 3)
        wait_for(menu_open, 10, what="the tray menu")
        xdotool("key", "v")
        wait_for(visible, 10, what="the photo shown")
        main = probe("main")
        self.assertTrue(int(main["exstyle"], 16) & 0x8)   # topmost
        self.assertEqual(main["taskbar"], "0")

        # Left click on the icon toggles; a double click toggles twice.
        xdotool("mousemove", *TRAY_ICON, "click", 1)
        wait_for(lambda: not visible(), 10, what="hidden by the icon")
        xdotool("click", 1)
        wait_for(visible, 10, what="shown by the icon")
        xdotool("click", "--repeat", 2, "--delay", 80, 1)
        # Hidden for as long as a hide takes (about 2 s without a window
        # manager), perhaps, and then shown again for good.
        assert_comes_back(visible, 3, "the photo shown after a double click")
        wait_for(lambda: self.screen.pixel(*CENTRE) == PHOTO, 10, what="the photo drawn")

    def test_escape_hides_only_when_the_photo_has_the_focus(self):
        # Another window has the focus: Escape does nothing to the photo.
        other = self.screen.backdrop(600, 600, 100, 100, (90, 90, 90))
        xdotool("windowfocus", "--sync", other.id)
        xdotool("key", "Escape")
        # A hide without a window manager takes about 2 s: longer than that.
        assert_stays(visible, 3, "the photo shown after Escape to another window")
        # Click the photo (it takes the focus), then Escape.
        focus_follows_pointer()
        xdotool("mousemove", *CENTRE, "click", 1)
        time.sleep(0.5)
        xdotool("key", "Escape")
        wait_for(lambda: not visible(), 10, what="the photo hidden by Escape")

    def test_letters_whose_low_byte_is_escapes_leave_the_photo_shown(self):
        # The photo has the focus; ě (U+011B) and Л (U+041B) are typed, as
        # a Czech or Russian keyboard gives them, then Escape.
        focus_follows_pointer()
        xdotool("mousemove", *CENTRE, "click", 1)
        time.sleep(0.5)
        for letter in "ěЛ":
            self.assertEqual(probe("char", "%x" % ord(letter))["done"], "1")
            self.assertTrue(visible(), letter)
        xdotool("key", "Escape")
        wait_for(lambda: not visible(), 10, what="the photo hidden by Escape")

    def test_hot_key_shows_the_photo_with_its_menu_at_the_centre(self):
        centre = ("160", "145")  # left + 120 / 2, top + 90 / 2
        press_hot_key()
        menu = wait_for(menu_open, 10, what="the menu from the hot key")
        self.assertEqual((menu["left"], menu["top"]), centre)
        main = probe("main")
        self.assertEqual((main["left"], main["top"]), ("100", "100"))  # not moved
        close_menu()

        xdotool("mousemove", *CENTRE, "click", 3)
        wait_for(menu_open, 10, what="the menu")
        xdotool("key", "h")
        wait_for(lambda: not visible(), 10, what="the photo hidden")
        press_hot_key()
        menu = wait_for(menu_open, 10, what="the menu from the hot key")
        self.assertTrue(visible())
        self.assertEqual((menu["left"], menu["top"]), centre)
        close_menu()

    def test_transparency_change_photo_and_exit_through_the_menu(self):
        # 背景の透過(&T): the corner colour shows, and the file says so at once.
        xdotool("mousemove", *CENTRE, "click", 3)
        wait_for(menu_open, 10, what="the menu")
        xdotool("key", "t")
        wait_for(lambda: self.screen.pixel(105, 105) == KEY, 10, what="the key colour shown")
        self.assertEqual(self.app.ini()["WINDOW"]["TRANSPARENT"], "0")

        # 画像の変更(&C): the dialog offers bitmaps, all files and every
        # picture kind it reads. (The default extension is checked
        # in-process: Wine's dialog looks for a typed name before it adds
        # the extension.)
        photo(self.app.path("second.bmp"), 80, 60)
        xdotool("mousemove", *CENTRE, "click", 3)
        wait_for(menu_open, 10, what="the menu")
        xdotool("key", "c")
        dialog = wait_for(lambda: probe("dialog"), 15, what="the open dialog")
        self.assertEqual(dialog["types"], "3")
        self.assertEqual(dialog["type0"], "ビットマップ")
        self.assertEqual(dialog["type1"], "すべてのファイル")
        self.assertEqual(dialog["type2"], "画像ファイル")
        self.assertEqual(dialog["selected"], "0")  # bitmaps, the first
        xdotool("windowfocus", "--sync", dialog["xid"])
        xdotool("key", "ctrl+a")
        xdotool("type", "--delay", 30, "second.bmp")  # the dialog opens in the photo's folder
        xdotool("key", "Return")
        wait_for(lambda: probe("main")["client_width"] == "80", 15, what="the new photo")
        self.assertTrue(self.app.ini()["PHOTO"]["FILENAME"].endswith("second.bmp"))

        # A text file chosen through すべてのファイル is not a bitmap: the
        # old photo stays, and so does its path: the next start shows it.
        with open(self.app.path("notes.txt"), "w") as f:
            f.write("text\n")
        xdotool("mousemove", 120, 120, "click", 3)
        wait_for(menu_open, 10, what="the menu")
        xdotool("key", "c")
        choose_in_open_dialog("notes.txt")
        self.assertEqual(self.app.wait_box()["text"], "ビットマップイメージが不正です.")
        self.app.box_ok()
        self.assertEqual(probe("main")["client_width"], "80")
        self.assertTrue(self.app.ini()["PHOTO"]["FILENAME"].endswith("second.bmp"))

        # 終了(&X): the program ends and the file holds the final state.
        xdotool("mousemove", 120, 120, "click", 3)
        wait_for(menu_open, 10, what="the menu")
        xdotool("key", "x")
        self.assertEqual(self.app.wait_exit(), 0)
        ini = self.app.ini()
        self.assertTrue(ini["PHOTO"]["FILENAME"].endswith("second.bmp"))
        self.assertEqual(ini["WINDOW"], {"TRANSPARENT": "0", "LEFT": "100", "TOP": "100"})

        # Started again: the old photo is back, without an error box.
        self.app.start()
        self.assertEqual(self.app.main()["client_width"], "80")
        self.assertIsNone(probe("box"))


class HotKeyTakenTest(unittest.TestCase):
    def test_a_hot_key_held_elsewhere_gives_no_message_and_does_nothing(self):
        no_other_fenwisp()
        holder = subprocess.Popen([WINE_ENV, os.path.join(BUILD, "fwprobe.exe"), "hold-hotkey", "60"],
                                  env=env(), stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        app = Fenwisp("hotkey-taken")
        try:
            self.assertIn(b"held=1", holder.stdout.readline())
            app.start()
            assert_stays(lambda: probe("box") is None, 2, "no message about the hot key")
            press_hot_key()
            assert_stays(lambda: menu_open() is None and probe("box") is None, 2,
                         "no menu and no message from the hot key held elsewhere")
        finally:
            app.cleanup()
            holder.kill()
            holder.wait()
            holder.stdout.close()


if __name__ == "__main__":
    unittest.main()
