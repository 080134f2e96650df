"""The temp menu as a person fills and uses it: files dropped on the photo
from a file manager (real X drag and drop) appear at the top of its
right-click menu, newest first, and choosing one opens it. What the shell
opened is recorded by a program registered in the test's own Wine prefix."""
import os
import time
import unittest

from fenwisp import (BUILD, Fenwisp, Screen, ShellRecorder, drop_files, focus_follows_pointer,
                     no_other_fenwisp, probe, reg_add, to_windows_path, wait_for, wine, write_bmp,
                     xdotool)

KEY = (0, 200, 120)
PHOTO = (200, 30, 40)
BEHIND = (30, 60, 220)
INSIDE = (160, 145)   # a drawn pixel of the 120 x 90 photo at (100, 100)
FIXED_ITEMS = 7


def photo(path):
    write_bmp(path, 120, 90,
              lambda x, y: PHOTO if 20 <= x < 100 and 20 <= y < 70 else KEY)


def menu_open():
    return probe("menu")


def menu_height():
    menu = wait_for(menu_open, 10, what="the menu")
    return int(menu["bottom"]) - int(menu["top"])


class TempMenuTest(unittest.TestCase):
    def setUp(self):
        no_other_fenwisp()
        self.screen = Screen()
        self.app = Fenwisp("tempmenu", photo=None)
        photo(self.app.path("Fenwisp.bmp"))
        self.recorder = ShellRecorder(self.app.dir)
        self.screen.backdrop(50, 50, 400, 300, BEHIND)
        self.app.start()
        wait_for(lambda: self.screen.pixel(*INSIDE) == PHOTO, 10, what="the photo drawn")

    def tearDown(self):
        if menu_open():
            xdotool("key", "Escape")
        self.app.cleanup()
        self.screen.close()

    def files(self, *names):
        paths = []
        for name in names:
            path = self.app.path(name)
            if not os.path.exists(path):
                open(path, "w").close()
            paths.append(path)
        return paths

    def drop(self, paths):
        self.assertTrue(drop_files(probe("main")["xid"], paths, *INSIDE),
                        "the photo did not take the drop")

    def saved_entries(self):
        return self.app.ini().get("TEMPMENU", {})

    def wait_saved(self, count):
        return wait_for(lambda: self.saved_entries() if len(self.saved_entries()) == count else None,
                        10, what="%d entries in the settings file" % count)

    def open_menu(self):
        focus_follows_pointer()
        xdotool("mousemove", *INSIDE, "click", 3)
        return menu_height()

    def choose(self, position):
        """Opens the photo's menu and chooses the item at a position (separators
        are skipped by the keys, so it counts the items that can be chosen)."""
        self.open_menu()
        for _ in range(position + 1):
            xdotool("key", "Down")
        xdotool("key", "Return")
        wait_for(lambda: menu_open() is None, 10, what="the menu to close")

    def test_dropped_files_top_the_menu_newest_first_and_open(self):
        empty_height = self.open_menu()
        xdotool("key", "Escape")
        wait_for(lambda: menu_open() is None, 10, what="the menu to close")

        a, b, c = self.files("A.fwt", "B.fwt", "C.fwt")
        self.drop([a, b, c])
        # Saved at once, before any exit.
        self.assertEqual(self.wait_saved(3), {"TEMP0": to_windows_path(c),
                                              "TEMP1": to_windows_path(b),
                                              "TEMP2": to_windows_path(a)})
        height = self.open_menu()
        self.assertGreater(height, empty_height)   # three entries and a separator more
        shot = os.path.join(BUILD, "e2e", "temp-menu.png")
        self.screen.screenshot(shot)
        print("temp menu screenshot:", shot)
        xdotool("key", "Escape")
        wait_for(lambda: menu_open() is None, 10, what="the menu to close")

        # C, B, A from the top.
        for position, want in enumerate([c, b, a]):
            self.choose(position)
            opened = self.recorder.wait_opened(position + 1)
            self.assertTrue(opened[-1].upper().endswith(os.path.basename(want).upper()), opened)
        # Below them the separator, then the fixed items: the next item that
        # can be chosen is 画像の変更(&C), which opens the photo dialog.
        self.choose(3)
        dialog = wait_for(lambda: probe("dialog"), 15, what="the photo dialog")
        self.assertIn("開く", dialog.get("title", ""))
        xdotool("key", "Escape")
        wait_for(lambda: probe("dialog") is None, 10, what="the dialog to close")
        self.assertEqual(len(self.recorder.opened()), 3)

    def test_twenty_five_files_keep_the_last_twenty_and_repeats_are_listed_again(self):
        paths = self.files(*["f%02d.fwt" % i for i in range(25)])
        self.drop(paths)
        saved = self.wait_saved(20)
        self.assertEqual(saved, {"TEMP%d" % i: to_windows_path(paths[24 - i]) for i in range(20)})
        height20 = self.open_menu()
        xdotool("key", "Escape")
        wait_for(lambda: menu_open() is None, 10, what="the menu to close")

        # The same file again: listed twice, the oldest entry goes.
        self.drop([paths[24]])
        saved = wait_for(lambda: self.saved_entries()
                         if self.saved_entries().get("TEMP1") == to_windows_path(paths[24])
                         else None, 10, what="the repeat saved")
        self.assertEqual(saved["TEMP0"], to_windows_path(paths[24]))
        self.assertEqual(saved["TEMP19"], to_windows_path(paths[6]))
        self.assertEqual(len(saved), 20)
        self.assertEqual(self.open_menu(), height20)
        xdotool("key", "Escape")
        wait_for(lambda: menu_open() is None, 10, what="the menu to close")
        self.choose(1)
        opened = self.recorder.wait_opened()
        self.assertTrue(opened[0].upper().endswith("F24.FWT"), opened)

    def test_a_dropped_folder_opens_and_is_not_loaded_at_the_next_start(self):
        folder = self.app.path("album")
        os.mkdir(folder)
        command = '"%s" "%%1"' % to_windows_path(os.path.join(self.app.dir, "recorder.sh"))
        for key in (r"HKCR\Directory\shell\open\command", r"HKCR\Folder\shell\open\command"):
            reg_add(key, None, command)
        self.drop([folder])
        self.assertEqual(self.wait_saved(1), {"TEMP0": to_windows_path(folder)})
        self.choose(0)
        opened = self.recorder.wait_opened()
        self.assertTrue(opened[0].rstrip("\\/").upper().endswith("ALBUM"), opened)

        # Only files are loaded at a start: the folder is gone from the list,
        # so a plain click opens the version-check page, not the folder.
        self.app.stop()
        self.app.start()
        wait_for(lambda: self.screen.pixel(*INSIDE) == PHOTO, 10, what="the photo drawn")
        self.assertEqual(self.saved_entries(), {})
        xdotool("mousemove", *INSIDE, "click", 1)
        opened = self.recorder.wait_opened(2)
        self.assertTrue(opened[1].startswith("https://"), opened)


    def test_a_long_name_is_shortened_in_the_menu_and_a_path_past_260_characters_opens(self):
        # Folders nested so that the whole path passes 300 characters, one
        # of them Japanese, and a file name of 180 characters that would
        # make the menu as wide as the screen.
        folder = self.app.path(os.path.join("d" * 40, "写真 " + "e" * 40))
        os.makedirs(folder)
        name = "long-" + "n" * 171 + ".fwt"
        path = os.path.join(folder, name)
        open(path, "w").close()
        self.assertGreater(len(to_windows_path(path)), 300)
        self.drop([path])
        self.assertEqual(self.wait_saved(1), {"TEMP0": to_windows_path(path)})

        self.open_menu()
        menu = wait_for(menu_open, 10, what="the menu")
        shot = os.path.join(BUILD, "e2e", "temp-menu-long.png")
        self.screen.screenshot(shot)
        print("long name screenshot:", shot)
        width = self.screen.d.screen().width_in_pixels
        print("menu from x=%s to x=%s on a screen %d wide" % (menu["left"], menu["right"], width))
        self.assertLess(int(menu["right"]) - int(menu["left"]), width // 2)
        self.assertLessEqual(int(menu["right"]), width)
        # The caption, as the program's own process reads its menu.
        self.assertEqual(probe("menu-items")["item0"], "long-" + "n" * 34 + "…" + "n" * 16 + ".fwt")
        xdotool("key", "Escape")
        wait_for(lambda: menu_open() is None, 10, what="the menu to close")

        # Chosen, it opens the whole path: the shell is given the folders'
        # short names and the file's own, a form under 260 characters that
        # names the same file.
        self.choose(0)
        opened = self.recorder.wait_opened()
        print("the shell opened", opened[0])
        self.assertLess(len(opened[0]), 260)
        self.assertTrue(opened[0].endswith("\\" + name), opened[0])
        unix = wine("winepath", "-u", opened[0], encoding="utf-8").strip()  # a Unix path
        self.assertTrue(os.path.samefile(unix, path), (opened[0], unix))

if __name__ == "__main__":
    unittest.main()
