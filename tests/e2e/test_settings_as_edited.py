"""The settings file as a person edits it: saved by an editor as UTF-8 (with
or without a byte-order mark), as UTF-16 big-endian or with CR line ends, it
is honoured, and after exit it holds one [PHOTO] section in one encoding with
one kind of line end. Then the notification-area icon after a burst of clicks,
and a dropped file whose name holds what looks like an environment variable."""
import os
import time
import unittest

from fenwisp import (Fenwisp, PhotoTestCase, ShellRecorder, assert_stays, drop_files, probe, to_windows_path,
                     wait_for, write_bmp, xdotool)

KEY = (0, 200, 120)
PHOTO = (200, 30, 40)
BEHIND = (30, 60, 220)
TRAY_ICON = (12, 31)      # first icon of Wine's own notification-area window


def photo(path, width, height):
    write_bmp(path, width, height,
              lambda x, y: PHOTO if 10 <= x < width - 10 and 10 <= y < height - 10 else KEY)


def settings_text(photo_path, top="0" * 3000 + "123"):
    """TOP has leading zeros past the longest text read: it reads as 123 and
    is kept as written."""
    return ["; 写真の設定", "[PHOTO]", "FILENAME=" + photo_path, "[WINDOW]", "LEFT=234", "TOP=" + top]


# Each form: the bytes an editor saves for the lines, and how the file the
# program leaves reads: its encoding, its byte-order mark and its line end.
FORMS = [
    ("utf-8 with a mark", lambda lines: b"\xef\xbb\xbf" + "\r\n".join(lines).encode("utf-8") + b"\r\n",
     "utf-8", b"\xef\xbb\xbf", "\r\n"),
    ("utf-8 without a mark, LF", lambda lines: "\n".join(lines).encode("utf-8") + b"\n", "utf-8", b"", "\n"),
    ("utf-16 big-endian", lambda lines: b"\xfe\xff" + ("\r\n".join(lines) + "\r\n").encode("utf-16-be"),
     "utf-16-le", b"\xff\xfe", "\r\n"),
    ("shift-jis, CR alone", lambda lines: "\r".join(lines).encode("cp932") + b"\r", "cp932", b"", "\r"),
]


class EditedSettingsTest(PhotoTestCase):
    def test_every_editors_encoding_and_line_end_is_honoured_and_kept(self):
        for name, encode, encoding, mark, line_end in FORMS:
            with self.subTest(name):
                self.app = Fenwisp("edited", photo=None)
                # The photo in a folder with a Japanese name; the sample photo
                # beside the program is another size, so the size tells which
                # one is shown.
                folder = self.app.path("写真")
                os.mkdir(folder)
                photo(os.path.join(folder, "表示.bmp"), 90, 70)
                photo(self.app.path("Fenwisp.bmp"), 40, 30)
                with open(self.app.ini_path, "wb") as f:
                    f.write(encode(settings_text(to_windows_path(os.path.join(folder, "表示.bmp")))))
                main = self.app.start()
                self.assertEqual((main["left"], main["top"]), ("234", "123"))
                self.assertEqual((main["client_width"], main["client_height"]), ("90", "70"))
                self.app.stop()

                with open(self.app.ini_path, "rb") as f:
                    data = f.read()
                self.assertTrue(data.startswith(mark), data[:8])
                text = data[len(mark):].decode(encoding)
                self.assertNotIn("\ufeff", text)
                self.assertEqual(text.count("[PHOTO]"), 1, text)
                self.assertEqual(text.count("[WINDOW]"), 1, text)
                # One kind of line end: no other CR or LF is left without it.
                self.assertNotIn("\r", text.replace(line_end, ""), repr(text))
                self.assertNotIn("\n", text.replace(line_end, ""), repr(text))
                lines = text.split(line_end)
                self.assertEqual(lines[-1], "")
                # Saved with a change, the full path of a photo below the
                # program's folder is written relative to it.
                self.assertEqual(lines[:-1], settings_text("写真\\表示.bmp") + ["TRANSPARENT=1"], text)
                self.app.cleanup()
                self.app = None


def visible():
    return probe("main")["visible"] == "1"


def hidden():
    return not visible()


def click_icon():
    xdotool("mousemove", *TRAY_ICON, "click", 1)


# How soon a click on the icon is answered once the photo is not busy. Not a
# speed: with no window manager each hide takes Wine some 2 s, and while it
# lasts the shell's reports of later clicks wait. Answered one by one, six
# clicks and one more 1.5 s later cost three hides: that click was answered
# 4.3 s after it was made, and the next one, made 3 s later, undid it 5 ms
# after that, so neither seemed to do anything. Answered together, the
# burst costs one hide, over some 0.3 s after that click.
ANSWER_SECONDS = 3.0


class TrayBurstTest(PhotoTestCase):
    def answered(self, state, what):
        wait_for(state, ANSWER_SECONDS, what=what)
        assert_stays(state, 2.5, what + ", and staying so")

    def test_a_click_after_a_burst_of_clicks_on_the_icon_is_answered(self):
        self.app = Fenwisp("trayburst", photo=None)
        photo(self.app.path("Fenwisp.bmp"), 120, 90)
        self.screen.backdrop(50, 50, 300, 250, BEHIND)
        self.app.start()
        click_icon()                              # hidden, as a person hides it
        self.answered(hidden, "hidden by the icon")
        # Six clicks 40 ms apart (three double clicks to the system), then
        # single clicks 1.5 s and 3 s apart: shown, hidden, shown.
        xdotool("click", "--repeat", 6, "--delay", 40, 1)
        time.sleep(1.5)
        click_icon()
        self.answered(visible, "the photo shown by the click after the burst")
        click_icon()
        self.answered(hidden, "the photo hidden by the next click")
        click_icon()
        self.answered(visible, "the photo shown again")
        # The menu says so too: it offers to hide the photo.
        xdotool("mousemove", *TRAY_ICON, "click", 3)
        wait_for(lambda: probe("menu"), 10, what="the icon's menu")
        menu = probe("menu-items")
        captions = [menu.get("item%d" % i, "") for i in range(int(menu["count"]))]
        self.assertIn("ウインドウを隠す(&H)", captions)
        xdotool("key", "Escape")


class PercentNameTest(PhotoTestCase):
    def test_a_dropped_file_named_like_an_environment_variable_opens_as_named(self):
        self.app = Fenwisp("percent", photo=None)
        photo(self.app.path("Fenwisp.bmp"), 120, 90)
        recorder = ShellRecorder(self.app.dir)
        self.screen.backdrop(50, 50, 300, 250, BEHIND)
        main = self.app.start()
        inside = (int(main["left"]) + 60, int(main["top"]) + 45)
        wait_for(lambda: self.screen.pixel(*inside) == PHOTO, 10, what="the photo drawn")
        path = self.app.path("%PATH%.fwt")
        open(path, "w").close()
        self.assertTrue(drop_files(probe("main")["xid"], [path], *inside), "the photo did not take the drop")
        wait_for(lambda: self.app.ini().get("TEMPMENU"), 10, what="the drop saved")
        xdotool("mousemove", *inside, "click", 1)
        opened = recorder.wait_opened()
        self.assertTrue(opened[0].upper().endswith("\\%PATH%.FWT"), opened)


if __name__ == "__main__":
    unittest.main()
