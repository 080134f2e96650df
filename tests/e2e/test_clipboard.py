"""The clipboard both ways, as a person uses it: another program copies a
picture, 貼り付け(&E) in the photo's menu makes a photo of it at its size,
kept as a PNG in Pasted beside the program and there again after a
restart; Ctrl+C on a photo, and another program reads what it copied."""
import os
import re
import struct
import unittest

from fenwisp import (Fenwisp, PhotoTestCase, focus_follows_pointer, probe, to_windows_path, wait_for,
                     write_bmp, write_png, xdotool, photos, wait_photos)

KEY = (0, 200, 120)
RED = (200, 30, 40)


def framed(x, y):
    """A 120 x 90 red block on a see-through KEY border."""
    return RED if 20 <= x < 100 and 20 <= y < 70 else KEY


def inside(window):
    return int(window["left"]) + int(window["client_width"]) // 2, \
        int(window["top"]) + int(window["client_height"]) // 2


class ClipboardTest(PhotoTestCase):
    def start(self):
        self.app = Fenwisp("clipboard", photo=None)
        write_bmp(self.app.path("Fenwisp.bmp"), 120, 90, framed)
        self.app.start()

    def choose(self, window, *keys):
        """Right-clicks the photo and types the menu's access keys."""
        focus_follows_pointer()
        xdotool("mousemove", *inside(window), "click", 3)
        menu = wait_for(lambda: probe("menu"), 10, what="the menu")
        xdotool("mousemove", int(menu["left"]) + 4, int(menu["top"]) + 4)
        xdotool("key", *keys)

    def test_a_picture_another_program_copied_is_pasted_from_the_menu_and_kept(self):
        self.start()
        first = wait_photos(1, visible=True)[0]
        copied = self.app.path("copied.png")
        write_png(copied, 70, 50, lambda x, y: (30, 90, 200, 255 if x >= 10 else 0))
        self.assertEqual(probe("clip-put", "png", to_windows_path(copied)), {"done": "1"})
        self.choose(first, "e")  # 貼り付け(&E)
        first, second = wait_photos(2, visible=True)
        self.assertEqual((int(second["client_width"]), int(second["client_height"])), (70, 50))
        self.assertEqual((int(second["left"]), int(second["top"])),
                         (int(first["left"]) + 32, int(first["top"]) + 32))
        probe("sync")
        name = self.app.ini()["PHOTO2"]["FILENAME"]
        self.assertRegex(name, r"^Pasted\\\d{8}-\d{6}\.png$")
        with open(copied, "rb") as f, open(self.app.path(name.replace("\\", "/")), "rb") as g:
            self.assertEqual(g.read(), f.read())

        self.app.stop()
        self.app.start()
        again = wait_photos(2, visible=True)
        self.assertEqual((int(again[1]["client_width"]), int(again[1]["client_height"])), (70, 50))
        self.assertEqual(self.app.ini()["PHOTO2"]["FILENAME"], name)

    def test_an_eight_bit_bitmap_another_program_copied_pastes(self):
        """An 8-bit CF_DIB with its colour table: Wine also offers it as a
        CF_DIBV5 without the table, which does not read; the paste reads the
        CF_DIB instead, with its colours, and no box comes."""
        self.start()
        first = wait_photos(1, visible=True)[0]
        width, height = 40, 30
        stride = (width + 3) // 4 * 4
        palette = [(0, 0, 0), (40, 60, 230), (200, 30, 40)] + [(0, 0, 0)] * 253
        # The left half blue, the right half red, the top-left pixel black
        # (the corner colour, see-through).
        rows = b""
        for y in range(height):  # bottom-up
            top = height - 1 - y
            row = bytes(0 if (x, top) == (0, 0) else 1 if x < width // 2 else 2 for x in range(width))
            rows += row + b"\0" * (stride - width)
        table = b"".join(bytes((b, g, r, 0)) for r, g, b in palette)
        offset = 14 + 40 + len(table)
        eight = self.app.path("eight.bmp")
        with open(eight, "wb") as f:
            f.write(b"BM" + struct.pack("<IHHI", offset + len(rows), 0, 0, offset))
            f.write(struct.pack("<IiiHHIIiiII", 40, width, height, 1, 8, 0, len(rows), 0, 0, 256, 0))
            f.write(table + rows)
        self.assertEqual(probe("clip-put", "dib", to_windows_path(eight)), {"done": "1"})
        self.choose(first, "e")  # 貼り付け(&E)
        first, second = wait_photos(2, visible=True)
        self.assertEqual((int(second["client_width"]), int(second["client_height"])), (width, height))
        self.assertIsNone(probe("box", exe=self.app.exe))
        left, top = int(second["left"]), int(second["top"])
        wait_for(lambda: self.screen.pixel(left + 10, top + 15) == (40, 60, 230), 10, what="the blue half drawn")
        self.assertEqual(self.screen.pixel(left + 30, top + 15), (200, 30, 40))
        probe("sync")
        self.assertRegex(self.app.ini()["PHOTO2"]["FILENAME"], r"^Pasted\\\d{8}-\d{6}\.png$")

    def test_a_bitmap_of_twelve_thousand_by_nine_thousand_pastes_as_a_photo(self):
        """A 24-bit CF_DIB of 324 MB: its pixels and the photo fit in a
        32-bit process, so it becomes a photo, with no box."""
        self.start()
        first = wait_photos(1)[0]
        width, height = 12000, 9000
        stride = width * 3
        big = self.app.path("big.bmp")
        # A few different rows, over and over: a picture with something in
        # it, written in a moment.
        rows = [bytes((x * 7 + y * 29) & 0xFF for x in range(stride)) for y in range(8)]
        with open(big, "wb") as f:
            f.write(b"BM" + struct.pack("<IHHI", 54 + stride * height, 0, 0, 54))
            f.write(struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, stride * height, 0, 0, 0, 0))
            for y in range(height):
                f.write(rows[y // 100 % len(rows)])
        self.assertEqual(probe("clip-put", "dib", to_windows_path(big)), {"done": "1"})
        os.remove(big)
        self.choose(first, "e")  # 貼り付け(&E)

        def pasted_or_box():
            box = probe("box", exe=self.app.exe)
            if box and box.get("text"):
                return box
            now = photos()
            return now if len(now) == 2 and all(w["visible"] == "1" for w in now) else None
        shown = wait_for(pasted_or_box, 120, what="the big picture shown as a photo, or a box")
        self.assertIsInstance(shown, list, shown)
        self.assertIsNone(probe("box", exe=self.app.exe))
        probe("sync")
        name = self.app.ini()["PHOTO2"]["FILENAME"]
        self.assertRegex(name, r"^Pasted\\\d{8}-\d{6}\.png$")
        with open(self.app.path(name.replace("\\", "/")), "rb") as f:
            head = f.read(26)
        # IHDR: its size, 8 bits of RGB.
        self.assertEqual(struct.unpack(">IIBB", head[16:26]), (width, height, 8, 2))

    def test_ctrl_c_on_a_photo_is_read_by_another_program(self):
        self.start()
        first = wait_photos(1, visible=True)[0]
        xdotool("windowfocus", "--sync", first["xid"])
        xdotool("key", "ctrl+c")
        xdotool("keyup", "ctrl")
        out = self.app.path("read.png")

        def copied():
            seen = probe("clip-read", to_windows_path(out))
            return seen if seen and "dib" in seen else None
        seen = wait_for(copied, 20, what="the photo on the clipboard")
        self.assertEqual(seen["dib"], "120,90,24")
        self.assertEqual(seen["dibv5"], "120,90,32,FF000000")
        self.assertEqual(seen["file"], to_windows_path(self.app.path("Fenwisp.bmp")))
        with open(out, "rb") as f:
            png = f.read()
        self.assertEqual(int(seen["png"]), len(png))
        self.assertEqual(png[:8], b"\x89PNG\r\n\x1a\n")
        # IHDR: its size, 8 bits of RGBA (the key colour is see-through).
        self.assertEqual(struct.unpack(">IIBB", png[16:26]), (120, 90, 8, 6))


if __name__ == "__main__":
    unittest.main()
