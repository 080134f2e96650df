"""Any file name, any Windows language: the program unpacked into a folder
whose name Shift-JIS cannot hold, a photo with such a name chosen in the
open dialog, such files dropped and opened, the menu on a Western Windows,
and a settings file of an older Fenwisp left as it was."""
import os
import shutil
import struct
import tempfile
import time
import unittest

from fenwisp import (BUILD, SAMPLE, Fenwisp, Screen, ShellRecorder, drop_files,
                     focus_follows_pointer, no_other_fenwisp, probe, reg_add, to_windows_path,
                     wait_for, write_bmp, write_png, xdotool)

INSIDE = (160, 145)  # a pixel of a photo of at least 80 x 60 at (100, 100)
KEY = (0, 200, 120)
PHOTO = (200, 30, 40)


def two_colours(width, height):
    """A block of PHOTO on a KEY background that shows through: right-clicks
    at INSIDE reach the photo."""
    return lambda x, y: PHOTO if 20 <= x < width - 20 and 20 <= y < height - 20 else KEY


MENU = ["画像の変更(&C)", "写真を追加(&N)...", "貼り付け(&E)", "コピー(&Y)",
        "画面を切り取る(&K)\tCtrl+Alt+PrintScreen", "この写真を閉じる(&W)",
        "写真の一覧(&L)", "ほかの写真を隠す(&B)", "背景の透過(&T)",
        "ウインドウを隠す(&H)", "不透明度(&O)", "表示倍率(&Z)", "回転と反転(&G)", "マウスを透過(&M)",
        "スタートアップに登録(&S)", "全画面では隠す(&F)", "画面内に戻す(&R)", "位置を固定(&I)",
        "表示するプログラム(&D)", "", "Fenwispについて(&A)", "", "終了(&X)"]


def bmp_size(path):
    with open(path, "rb") as f:
        header = f.read(26)
    width, height = struct.unpack("<ii", header[18:26])
    return str(width), str(abs(height))


def menu_items():
    """The open menu's captions, as the program's own process reads them."""
    wait_for(lambda: probe("menu"), 10, what="the menu")
    menu = probe("menu-items")
    return [menu.get("item%d" % i, "") for i in range(int(menu["count"]))]


class UnicodeTest(unittest.TestCase):
    def setUp(self):
        no_other_fenwisp()
        self.screen = Screen()
        self.apps = []
        self.folders = []

    def tearDown(self):
        if probe("menu"):
            xdotool("key", "Escape")
        for app in self.apps:
            app.cleanup()
        for folder in self.folders:
            shutil.rmtree(folder, ignore_errors=True)
        self.screen.close()

    def fenwisp(self, name, **kwargs):
        app = Fenwisp(name, **kwargs)
        self.apps.append(app)
        return app

    def open_menu(self):
        focus_follows_pointer()
        xdotool("mousemove", *INSIDE, "click", 3)
        return menu_items()

    def close_menu(self):
        xdotool("key", "Escape")
        wait_for(lambda: probe("menu") is None, 10, what="the menu to close")

    def test_unpacked_into_a_folder_shift_jis_cannot_name_it_starts_and_keeps_its_settings(self):
        base = tempfile.mkdtemp(prefix="unpacked-", dir=os.path.join(BUILD, "e2e"))
        self.folders.append(base)
        folder = os.path.join(base, "Café ☕ 表示")
        os.makedirs(folder)
        shutil.copy(os.path.join(BUILD, "Fenwisp.exe"), folder)
        shutil.copy(SAMPLE, os.path.join(folder, "Fenwisp.bmp"))
        app = self.fenwisp("unpacked", folder=folder)

        main = app.start()
        self.assertEqual((main["client_width"], main["client_height"]), bmp_size(SAMPLE))
        self.assertIsNone(probe("box"), "no error at start")
        wait_for(lambda: os.path.exists(app.ini_path), 10, what="Fenwisp.ini beside the program")
        # The photo beside the program is named relative to the folder,
        # whose name Shift-JIS cannot hold.
        self.assertEqual(app.ini()["PHOTO"]["FILENAME"], "Fenwisp.bmp")
        app.stop()
        self.assertEqual(app.process.returncode, 0)
        self.assertEqual(app.ini()["WINDOW"], {"TRANSPARENT": "1", "LEFT": "100", "TOP": "100"})
        # Started again from there, it finds its photo.
        main = app.start()
        self.assertEqual((main["client_width"], main["client_height"]), bmp_size(SAMPLE))
        self.assertIsNone(probe("box"), "no error at the second start")
        app.stop()

    def test_a_photo_named_with_an_emoji_is_chosen_in_the_dialog_and_shown_again_after_a_restart(self):
        app = self.fenwisp("photo-name")
        write_bmp(app.path("Fenwisp.bmp"), 120, 90, two_colours(120, 90))
        write_png(app.path("写真 ☕.png"), 96, 72, lambda x, y: two_colours(96, 72)(x, y) + (255,))
        app.start()
        self.open_menu()
        xdotool("key", "c")  # 画像の変更(&C)
        dialog = wait_for(lambda: probe("dialog"), 15, what="the open dialog")
        xdotool("windowfocus", "--sync", dialog["xid"])
        self.assertEqual(probe("dialog-name", "写真 ☕.png"), {"typed": "1"})
        xdotool("key", "Return")
        wait_for(lambda: probe("main")["client_width"] == "96", 15, what="the new photo")
        self.assertEqual(probe("main")["client_height"], "72")
        self.assertEqual(app.ini()["PHOTO"]["FILENAME"], "写真 ☕.png")  # beside the program

        app.stop()
        self.assertEqual(app.process.returncode, 0)
        main = app.start()
        self.assertEqual((main["client_width"], main["client_height"]), ("96", "72"))
        self.assertIsNone(probe("box"))

    def test_dropped_files_of_any_language_are_listed_opened_and_the_file_turns_to_utf16(self):
        app = self.fenwisp("drops")
        write_bmp(app.path("Fenwisp.bmp"), 120, 90, two_colours(120, 90))
        recorder = ShellRecorder(app.dir, extensions=(".txt",))
        self.addCleanup(reg_add, r"HKCR\.txt", None, "txtfile")
        # A file as a person may have edited it: a comment and a key of their own.
        app.write_ini("; メモ\n[WINDOW]\nTRANSPARENT=1\nLEFT=100\nTOP=100\nEXTRA=表\n")
        app.start()
        wait_for(lambda: "PHOTO" in app.ini(), 10, what="the settings written at start")
        before = app.ini()
        self.assertFalse(app.read_ini_bytes().startswith(b"\xff\xfe"))

        cafe, hangul = app.path("café.txt"), app.path("한글.txt")
        for path in (cafe, hangul):
            open(path, "w").close()
        # Drops first: once the open dialog has run, Wine takes no more drops.
        self.assertTrue(drop_files(probe("main")["xid"], [cafe, hangul], *INSIDE),
                        "the photo did not take the drop")
        wait_for(lambda: app.read_ini_bytes().startswith(b"\xff\xfe"), 10,
                 what="the settings file in UTF-16")
        ini = app.ini()
        self.assertEqual(ini["TEMPMENU"], {"TEMP0": to_windows_path(hangul),
                                           "TEMP1": to_windows_path(cafe)})
        self.assertIn("; メモ", app.read_ini_text())
        for section, keys in before.items():
            for key, value in keys.items():
                self.assertEqual(ini[section][key], value, section + "/" + key)

        self.assertEqual(self.open_menu()[:3], ["한글.txt", "café.txt", ""])
        self.close_menu()
        for position, want in enumerate([hangul, cafe]):
            self.open_menu()
            for _ in range(position + 1):
                xdotool("key", "Down")
            xdotool("key", "Return")
            wait_for(lambda: probe("menu") is None, 10, what="the menu to close")
            opened = recorder.wait_opened(position + 1)
            self.assertTrue(opened[-1].endswith(os.path.basename(want)), opened)

        app.stop()
        self.assertEqual(app.process.returncode, 0)
        self.assertTrue(app.read_ini_bytes().startswith(b"\xff\xfe"))
        self.assertEqual(len(app.ini()["TEMPMENU"]), 2)

    def test_on_a_western_windows_the_menu_reads_in_japanese(self):
        app = self.fenwisp("western")
        write_bmp(app.path("Fenwisp.bmp"), 120, 90, two_colours(120, 90))
        app.start(locale="C.UTF-8")  # ANSI code page 1252
        items = self.open_menu()
        self.assertEqual(probe("menu-items")["acp"], "1252")
        self.assertEqual(items, MENU)
        time.sleep(0.5)
        menu = probe("menu")
        shot = os.path.join(BUILD, "e2e", "menu-western.png")
        left, top = int(menu["left"]), int(menu["top"])
        self.screen.screenshot(shot, crop=(INSIDE[0] - 70, INSIDE[1] - 60,
                                           int(menu["right"]) - INSIDE[0] + 80,
                                           int(menu["bottom"]) - INSIDE[1] + 70))
        print("menu on a Western Windows:", shot, left, top)
        self.close_menu()
        app.stop()
        self.assertEqual(app.process.returncode, 0)

    def test_a_settings_file_of_an_older_fenwisp_is_read_and_left_byte_for_byte(self):
        app = self.fenwisp("older", photo=None)
        os.makedirs(app.path("写真"))
        photo = app.path("写真/表示ソフト.bmp")
        write_bmp(photo, 110, 80, two_colours(110, 80))
        entry = app.path("写真/予定表.txt")
        open(entry, "w").close()
        text = ("[PHOTO]\nFILENAME=%s\n[TEMPMENU]\nTEMP0=%s\n"
                "[WINDOW]\nTRANSPARENT=1\nLEFT=100\nTOP=100\n"
                % (to_windows_path(photo), to_windows_path(entry)))
        app.write_ini(text)
        before = app.read_ini_bytes()

        main = app.start()
        self.assertEqual((main["client_width"], main["client_height"]), ("110", "80"))
        self.assertEqual(self.open_menu()[:2], ["予定表.txt", ""])
        self.close_menu()
        app.stop()
        self.assertEqual(app.process.returncode, 0)
        self.assertEqual(app.read_ini_bytes(), before)


if __name__ == "__main__":
    unittest.main()
