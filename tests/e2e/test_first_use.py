"""Libraries loaded at first use: the open dialog's library is not needed to
start. On a system where it cannot be loaded the photo still comes up;
choosing 画像の変更 then says which library is missing, and the program goes
on as after any other error."""
import unittest

from fenwisp import Fenwisp, Screen, no_other_fenwisp, probe, wait_for, write_bmp, xdotool

KEY = (0, 200, 120)
PHOTO = (200, 30, 40)
CENTRE = (160, 145)  # a drawn pixel of the 120 x 90 photo at (100, 100)


class FirstUseTest(unittest.TestCase):
    def setUp(self):
        no_other_fenwisp()
        self.screen = Screen()
        self.app = Fenwisp("first-use", photo=None)
        write_bmp(self.app.path("Fenwisp.bmp"), 120, 90,
                  lambda x, y: PHOTO if 20 <= x < 100 and 20 <= y < 70 else KEY)

    def tearDown(self):
        self.app.cleanup()
        self.screen.close()

    def test_starts_without_the_open_dialogs_library_and_says_so_when_it_is_needed(self):
        main = self.app.start(dll_overrides="comdlg32=d")
        self.assertEqual((main["client_width"], main["client_height"]), ("120", "90"))
        wait_for(lambda: self.screen.pixel(*CENTRE) == PHOTO, 10, what="the photo drawn")
        self.assertIsNone(probe("box"), "start-up reported nothing")

        xdotool("mousemove", *CENTRE, "click", 3)
        wait_for(lambda: probe("menu"), 10, what="the menu")
        xdotool("key", "c")  # 画像の変更(&C)
        self.assertEqual(self.app.wait_box()["text"], "システムの comdlg32.dll を読み込めません.")
        self.app.box_ok()

        # The photo stays, and the program ends as usual.
        self.assertEqual(probe("main")["client_width"], "120")
        self.app.stop()
        self.assertEqual(self.app.process.returncode, 0)


if __name__ == "__main__":
    unittest.main()
