"""Closed from outside: taskkill without /F and session tools send WM_CLOSE
to the program's top-level windows. Whichever window it reaches, the program
ends as its Exit command ends it: the settings saved, the notification-area
icon gone, exit code 0."""
import os
import subprocess
import unittest

from fenwisp import Fenwisp, no_other_fenwisp, probe, wait_for, xdotool


def tray_shown():
    """Wine's own notification area is on screen only while it holds an icon,
    and the program's is the only one in the test's Wine session."""
    return subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "Wine System Tray"],
                          stdout=subprocess.PIPE, text=True).stdout.strip() != ""


class CloseFromOutsideTest(unittest.TestCase):
    def setUp(self):
        no_other_fenwisp()
        self.app = None

    def tearDown(self):
        if self.app:
            self.app.cleanup()

    def test_wm_close_to_any_top_level_window_ends_the_program_as_exit_does(self):
        # The hidden application window, the program's own hidden window
        # (the notification-area icon's too), and the forms: the photo window
        # and the hidden About box.
        windows = [("FenwispApplication",), ("FenwispProgram",),
                   ("FenwispForm", "MainForm"), ("FenwispForm", "バージョン情報")]
        for window in windows:
            with self.subTest(window):
                self.app = Fenwisp("close")
                self.app.start()
                wait_for(tray_shown, 10, what="the tray icon")
                # The settings are written at exit: take away the copy written
                # at the start to see it come back.
                os.remove(self.app.ini_path)
                # The About box is made just after the photo window shows:
                # a window not made yet is not closed, and is asked again.
                closed = wait_for(lambda: probe("close-class", *window), 10,
                                  what="the window to close")
                self.assertEqual(closed, {"closed": "1"})
                self.assertEqual(self.app.wait_exit(30), 0)
                ini = self.app.ini()
                self.assertEqual(ini["WINDOW"], {"TRANSPARENT": "1", "LEFT": "100", "TOP": "100"})
                self.assertIn("FILENAME", ini["PHOTO"])
                wait_for(lambda: not tray_shown(), 10, what="the tray icon to go")
                self.app.cleanup()
                self.app = None

    def test_an_open_menu_does_not_keep_the_program_running(self):
        self.app = Fenwisp("close-menu")
        main = self.app.start()
        # The middle of the sample photo is the apple, a drawn pixel.
        xdotool("mousemove", int(main["left"]) + int(main["width"]) // 2,
                int(main["top"]) + int(main["height"]) // 2, "click", 3)
        wait_for(lambda: probe("menu"), 10, what="the menu")
        self.assertIsNotNone(probe("close-class", "FenwispApplication"))
        self.assertEqual(self.app.wait_exit(30), 0)
        self.assertIsNone(probe("menu"))


if __name__ == "__main__":
    unittest.main()
