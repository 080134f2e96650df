"""The photo on the desktop: first start, the see-through corner colour, a
missing or broken photo, the settings written at exit and at the end of a
Windows session, a folder that cannot be written, and no taskbar button."""
import os
import subprocess
import unittest

from fenwisp import Fenwisp, Screen, assert_stays, no_other_fenwisp, probe, wait_for, write_bmp, xdotool

KEY = (0, 200, 120)        # the photo's corner colour
PHOTO = (200, 30, 40)      # the rest of the photo
BEHIND = (30, 60, 220)     # a window behind the photo


def two_colour_photo(path, width=120, height=90):
    """A block of PHOTO on a plain KEY background, 20 pixels of margin."""
    write_bmp(path, width, height,
              lambda x, y: PHOTO if 20 <= x < width - 20 and 20 <= y < height - 20 else KEY)


class PhotoWindowTest(unittest.TestCase):
    def setUp(self):
        self.screen = Screen()
        self.app = None
        no_other_fenwisp()

    def tearDown(self):
        if self.app:
            self.app.cleanup()
        self.screen.close()

    def start(self, name, photo=None, ini=None, make_photo=True, args=()):
        self.app = Fenwisp(name, photo=None, ini=ini)
        if make_photo:
            two_colour_photo(photo or self.app.path("Fenwisp.bmp"))
        return self.app

    def assert_no_taskbar_button(self):
        out = probe("windows")
        self.assertIsNotNone(out)
        self.assertEqual(out.get("taskbar"), "0")  # last window listed
        # Every window of the program, not just the last one listed.
        from fenwisp import wine, BUILD
        text = wine(os.path.join(BUILD, "fwprobe.exe"), "windows", encoding="utf-8")
        self.assertNotIn("taskbar=1", text)
        self.assertIn("title=MainForm", text)

    def test_first_start_places_the_photo_and_writes_the_settings(self):
        app = self.start("first")
        self.screen.backdrop(50, 50, 300, 250, BEHIND)
        main = app.start()
        self.assertEqual((main["left"], main["top"]), ("100", "100"))
        self.assertEqual((main["client_width"], main["client_height"]), ("120", "90"))
        self.assertEqual((main["width"], main["height"]), ("120", "90"))  # no frame
        self.assertEqual(main["colorkey"], "1")
        self.assert_no_taskbar_button()

        # The corner colour shows what is behind; the rest shows the photo.
        wait_for(lambda: self.screen.pixel(160, 140) == PHOTO, 10, what="the photo drawn")
        self.assertEqual(self.screen.pixel(105, 105), BEHIND)
        self.assertEqual(self.screen.pixel(215, 185), BEHIND)
        self.assertEqual(self.screen.pixel(125, 125), PHOTO)

        text = app.read_ini_text()
        self.assertLess(text.index("[PHOTO]"), text.index("[WINDOW]"))
        self.assertNotIn("TEMP", text)
        ini = app.ini()
        self.assertEqual(ini["PHOTO"]["FILENAME"], "Fenwisp.bmp")  # beside the program
        self.assertEqual(ini["WINDOW"], {"TRANSPARENT": "1", "LEFT": "100", "TOP": "100"})

    def test_switching_the_key_off_shows_the_whole_rectangle(self):
        app = self.start("keyoff")
        self.screen.backdrop(50, 50, 300, 250, BEHIND)
        app.start()
        wait_for(lambda: self.screen.pixel(160, 140) == PHOTO, 10, what="the photo drawn")
        self.assertEqual(self.screen.pixel(105, 105), BEHIND)

        # Right-click the photo, choose "背景の透過(&T)".
        xdotool("mousemove", 160, 140, "click", 3)
        wait_for(lambda: probe("menu"), 10, what="the menu")
        xdotool("key", "t")
        wait_for(lambda: self.screen.pixel(105, 105) == KEY, 10, what="the corner colour shown")
        self.assertEqual(app.main()["colorkey"], "0")
        self.assertEqual(app.ini()["WINDOW"]["TRANSPARENT"], "0")
        self.assert_no_taskbar_button()

    def test_a_missing_photo_shows_the_open_error_then_a_plain_window(self):
        app = self.start("missing", make_photo=False)
        app.start(wait_window=False)
        box = app.wait_box()
        expected = "ファイル " + "Z:" + app.path("Fenwisp.bmp").replace("/", "\\") + " は開けません."
        self.assertEqual(box["text"].upper(), expected.upper())
        app.box_ok()
        main = app.wait_main()
        self.assertEqual((main["client_width"], main["client_height"]), ("449", "397"))
        self.assertEqual((main["left"], main["top"]), ("100", "100"))
        self.assert_no_taskbar_button()

    def test_a_text_file_as_photo_is_not_a_bitmap(self):
        app = self.start("textfile", ini="[PHOTO]\nFILENAME=notes.txt\n")
        with open(app.path("notes.txt"), "w") as f:
            f.write("not a picture\n")
        # The settings name a text file; with a relative name it is found
        # beside the program only by chance, so give the full path.
        app.write_ini("[PHOTO]\nFILENAME=" + "Z:" + app.path("notes.txt").replace("/", "\\") + "\n")
        app.start(wait_window=False)
        self.assertEqual(app.wait_box()["text"], "ビットマップイメージが不正です.")
        app.box_ok()
        main = app.wait_main()
        self.assertEqual((main["client_width"], main["client_height"]), ("449", "397"))
        self.assertTrue(app.ini()["PHOTO"]["FILENAME"].endswith("notes.txt"))

    def test_settings_are_written_at_session_end_only_when_it_ends_and_at_exit(self):
        app = self.start("session")
        app.start()
        # Something else edits the file while the program runs.
        app.write_ini("[WINDOW]\nLEFT=555\n")
        probe("endsession", "0")
        assert_stays(lambda: app.ini() == {"WINDOW": {"LEFT": "555"}}, 2,
                     "the settings as edited while the session goes on")
        probe("endsession", "1")
        self.assertEqual(app.ini()["WINDOW"]["LEFT"], "100")
        self.assertEqual(app.ini()["WINDOW"]["TRANSPARENT"], "1")

        app.write_ini("[WINDOW]\nLEFT=777\n")
        app.stop()
        self.assertEqual(app.process.returncode, 0)
        self.assertEqual(app.ini()["WINDOW"]["LEFT"], "100")
        self.assertIn("FILENAME", app.ini()["PHOTO"])

    def test_a_folder_that_cannot_be_written_is_reported_and_the_photo_still_shows(self):
        app = self.start("readonly")
        if subprocess.run(["chattr", "+i", app.dir], stderr=subprocess.DEVNULL).returncode != 0:
            self.skipTest("chattr +i is not available here")
        try:
            self.screen.backdrop(50, 50, 300, 250, BEHIND)
            app.start(wait_window=False)
            ini = "Z:" + app.path("Fenwisp.ini").replace("/", "\\")
            self.assertEqual(app.wait_box()["text"].upper(), (ini + " に書き込めません.").upper())
            app.box_ok()
            main = app.wait_main()
            self.assertEqual((main["client_width"], main["client_height"]), ("120", "90"))
            wait_for(lambda: self.screen.pixel(160, 140) == PHOTO, 10, what="the photo drawn")
            self.assertEqual(self.screen.pixel(105, 105), BEHIND)
            # At exit the save fails again: its box, then the program ends.
            probe("close")
            self.assertIn("に書き込めません.", app.wait_box()["text"])
            app.box_ok()
            self.assertEqual(app.wait_exit(), 0)
            self.assertFalse(os.path.exists(app.ini_path))
        finally:
            subprocess.run(["chattr", "-i", app.dir])


if __name__ == "__main__":
    unittest.main()
