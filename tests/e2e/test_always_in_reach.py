"""At every login, always in reach, as a person meets it: check
スタートアップに登録 in the photo's menu and the current user's Run key holds
the program's quoted path (read with Wine's own `reg query`), uncheck it and
the value is gone; a photo saved far off-screen comes up there, the hot
key's menu brings it back with 画面内に戻す and the new place is saved at
exit; a display change brings a photo out of reach into view by itself."""
import subprocess
import unittest

from fenwisp import (WINE_ENV, Fenwisp, Screen, env, no_other_fenwisp, probe, to_windows_path,
                     wait_for, write_bmp, xdotool)
from test_behind_glass import type_into_menu
from test_menu_tray import close_menu, menu_open, press_hot_key

RUN_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Run"
PHOTO = (200, 30, 40)
KEY = (0, 200, 120)
SCREEN = (1280, 1024)


def photo(path):
    """120 x 90, a red block on a green key colour."""
    write_bmp(path, 120, 90, lambda x, y: PHOTO if 20 <= x < 100 and 20 <= y < 70 else KEY)


def run_value():
    """The Run key's Fenwisp value as `reg query` shows it, or None. Wine
    prints in the ANSI code page, Shift-JIS here."""
    result = subprocess.run([WINE_ENV, "reg", "query", RUN_KEY, "/v", "Fenwisp"], env=env(),
                            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=30)
    if result.returncode != 0:
        return None
    for line in result.stdout.decode("cp932").splitlines():
        if "REG_SZ" in line and line.split()[0] == "Fenwisp":
            return line.split("REG_SZ", 1)[1].strip()
    return None


def remove_run_value():
    subprocess.run([WINE_ENV, "reg", "delete", RUN_KEY, "/v", "Fenwisp", "/f"], env=env(),
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=30)


def whole_on_screen(main):
    left, top = int(main["left"]), int(main["top"])
    return (0 <= left and left + int(main["width"]) <= SCREEN[0]
            and 0 <= top and top + int(main["height"]) <= SCREEN[1])


class StartWithWindowsTest(unittest.TestCase):
    def setUp(self):
        no_other_fenwisp()
        remove_run_value()
        # A folder whose name has a space and Japanese in it.
        self.app = Fenwisp("起動 テスト", photo=None)
        photo(self.app.path("Fenwisp.bmp"))
        self.app.start()

    def tearDown(self):
        if menu_open():
            close_menu()
        self.app.cleanup()
        remove_run_value()

    def choose_startup_item(self):
        xdotool("mousemove", 160, 145, "click", 3)   # a drawn pixel of the photo at (100, 100)
        type_into_menu("s")                          # スタートアップに登録(&S)

    def test_checking_registers_the_quoted_path_and_unchecking_removes_it(self):
        self.assertIsNone(run_value())
        self.choose_startup_item()
        value = wait_for(run_value, 15, what="the Run value")
        self.assertEqual(value, '"%s"' % to_windows_path(self.app.exe))
        self.choose_startup_item()
        wait_for(lambda: run_value() is None, 15, what="the Run value removed")


class OffScreenTest(unittest.TestCase):
    def setUp(self):
        no_other_fenwisp()
        self.screen = Screen()
        self.app = Fenwisp("off-screen", photo=None, ini="[WINDOW]\nLEFT=5000\nTOP=5000\n")
        photo(self.app.path("Fenwisp.bmp"))

    def tearDown(self):
        if menu_open():
            close_menu()
        self.app.cleanup()
        self.screen.close()

    def test_a_photo_saved_off_screen_stays_there_until_brought_back(self):
        main = self.app.start()
        self.assertEqual((main["left"], main["top"]), ("5000", "5000"))

        press_hot_key()
        type_into_menu("r")                          # 画面内に戻す(&R)
        main = wait_for(lambda: (lambda m: m if whole_on_screen(m) else None)(probe("main")), 10,
                        what="the photo back on screen")
        left, top = int(main["left"]), int(main["top"])
        wait_for(lambda: self.screen.pixel(left + 60, top + 45) == PHOTO, 10, what="the photo drawn")

        self.app.stop()
        self.assertEqual(self.app.wait_exit(), 0)
        window = self.app.ini()["WINDOW"]
        self.assertEqual((window["LEFT"], window["TOP"]), (str(left), str(top)))

    def test_a_display_change_brings_a_photo_out_of_reach_into_view(self):
        main = self.app.start()
        self.assertEqual((main["left"], main["top"]), ("5000", "5000"))
        probe("displaychange")
        main = wait_for(lambda: (lambda m: m if whole_on_screen(m) else None)(probe("main")), 10,
                        what="the photo moved into view")
        self.app.stop()
        window = self.app.ini()["WINDOW"]
        self.assertEqual((window["LEFT"], window["TOP"]), (main["left"], main["top"]))


if __name__ == "__main__":
    unittest.main()
