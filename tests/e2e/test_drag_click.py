"""Dragging the photo with the left button and clicking it: a drag moves
the window and opens nothing; a plain click opens the newest temp menu file
or, with none, the version-check page. What the shell opened is recorded by
a program registered in the test's own Wine prefix."""
import os
import time
import unittest

from Xlib import X

from fenwisp import (PhotoTestCase, Fenwisp, ShellRecorder, assert_stays, drop_files, probe,
                     to_windows_path, version_check_address, wait_for, write_bmp, xdotool)

KEY = (0, 200, 120)
PHOTO = (200, 30, 40)
BEHIND = (30, 60, 220)
INSIDE = (160, 145)   # a drawn pixel of the 120 x 90 photo at (100, 100)
ADDRESS = version_check_address()


def photo(path):
    write_bmp(path, 120, 90,
              lambda x, y: PHOTO if 20 <= x < 100 and 20 <= y < 70 else KEY)


def drag(button, steps, dx, dy):
    """Presses a button on the photo, moves in small steps, releases."""
    xdotool("mousemove", *INSIDE, "mousedown", button)
    for _ in range(steps):
        xdotool("mousemove_relative", "--", dx, dy)
        time.sleep(0.1)
    xdotool("mouseup", button)


class DragAndClickTest(PhotoTestCase):
    def start(self, name, ini=None):
        self.app = Fenwisp(name, photo=None, ini=ini)
        photo(self.app.path("Fenwisp.bmp"))
        self.recorder = ShellRecorder(self.app.dir)
        self.backdrop = self.screen.backdrop(50, 50, 400, 300, BEHIND)
        self.app.start()
        wait_for(lambda: self.screen.pixel(*INSIDE) == PHOTO, 10, what="the photo drawn")

    def test_a_drag_moves_the_window_opens_nothing_and_is_saved_at_exit(self):
        self.start("drag")
        drag(1, steps=6, dx=5, dy=4)
        wait_for(lambda: probe("main")["left"] != "100", 10, what="the window to move")
        time.sleep(1)
        main = probe("main")
        # The window followed the pointer's 30 x 24 pixels (the first step
        # may go to starting the move).
        self.assertIn(int(main["left"]), range(125, 131))
        self.assertIn(int(main["top"]), range(120, 125))
        assert_stays(lambda: self.recorder.opened() == [], 3, "nothing opened by the drag")
        # Not written at once; at exit.
        self.assertEqual(self.app.ini()["WINDOW"]["LEFT"], "100")
        self.app.stop()
        self.assertEqual(self.app.ini()["WINDOW"]["LEFT"], main["left"])
        self.assertEqual(self.app.ini()["WINDOW"]["TOP"], main["top"])

    def test_a_plain_click_with_no_entries_opens_the_version_check_page(self):
        self.start("click-page")
        xdotool("mousemove", *INSIDE, "click", 1)
        self.assertEqual(self.recorder.wait_opened(), [ADDRESS])
        main = probe("main")
        self.assertEqual((main["left"], main["top"]), ("100", "100"))

    def test_a_plain_click_opens_the_newest_entry_and_keeps_the_list(self):
        app = Fenwisp("click-entry-files", photo=None)  # just a folder for the entries
        try:
            newest, older = app.path("newest.fwt"), app.path("older.fwt")
            for path in (newest, older):
                open(path, "w").close()
            ini = "[TEMPMENU]\nTEMP0=%s\nTEMP1=%s\n" % (to_windows_path(newest),
                                                       to_windows_path(older))
            self.start("click-entry", ini=ini)
            xdotool("mousemove", *INSIDE, "click", 1)
            opened = self.recorder.wait_opened()
            self.assertEqual(len(opened), 1)
            self.assertTrue(opened[0].upper().endswith("NEWEST.FWT"), opened)
            self.app.stop()
            tempmenu = self.app.ini()["TEMPMENU"]
            self.assertEqual(tempmenu, {"TEMP0": to_windows_path(newest),
                                        "TEMP1": to_windows_path(older)})
        finally:
            app.cleanup()

    def test_a_dropped_file_is_what_a_click_opens_next(self):
        self.start("drop")
        dropped = os.path.join(self.app.dir, "dropped.fwt")
        open(dropped, "w").close()
        self.assertTrue(drop_files(probe("main")["xid"], [dropped], *INSIDE),
                        "the photo did not take the drop")
        time.sleep(1)
        xdotool("mousemove", *INSIDE, "click", 1)
        opened = self.recorder.wait_opened()
        self.assertTrue(opened[0].upper().endswith("DROPPED.FWT"), opened)
        self.app.stop()
        self.assertEqual(self.app.ini()["TEMPMENU"], {"TEMP0": to_windows_path(dropped)})

    def test_the_right_button_never_moves_or_opens(self):
        self.start("right")
        drag(3, steps=4, dx=6, dy=3)
        wait_for(lambda: probe("menu"), 10, what="the menu")
        xdotool("key", "Escape")
        wait_for(lambda: probe("menu") is None, 10, what="the menu to close")
        xdotool("mousemove_relative", "--", 10, 10)

        def unmoved_and_nothing_opened():
            main = probe("main")
            return (main["left"], main["top"]) == ("100", "100") and self.recorder.opened() == []
        assert_stays(unmoved_and_nothing_opened, 3, "the photo in place and nothing opened")

    def test_a_click_on_a_see_through_pixel_reaches_the_window_underneath(self):
        self.start("through")
        self.backdrop.change_attributes(event_mask=X.ButtonPressMask)
        self.screen.d.sync()
        xdotool("mousemove", 105, 105, "click", 1)
        event = None
        end = time.time() + 5
        while time.time() < end and event is None:
            while self.screen.d.pending_events():
                e = self.screen.d.next_event()
                if e.type == X.ButtonPress:
                    event = e
            time.sleep(0.05)
        self.assertIsNotNone(event, "the window behind got no click")
        assert_stays(lambda: self.recorder.opened() == [], 3, "nothing opened by the photo")


if __name__ == "__main__":
    unittest.main()
