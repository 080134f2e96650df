"""A phone photo on a small display: a 4000 x 3000 JPEG chosen in the
dialog where the work area is 1024 x 768 comes up at 25 %, whole on it;
zoomed to 400 % by the wheel it shows the photo's own pixels around the
pointer (a screenshot against the photo), the program holding little more
for it than the screen's worth; dragged, it shows the part that was off
the screen."""
import os
import unittest

from PIL import Image

from fenwisp import (PhotoTestCase, Fenwisp, ShellRecorder, focus_follows_pointer, choose_in_open_dialog,
                     probe, reg_add, to_windows_path, wait_for, wine, write_bmp, x_window_origin, xdotool)

# Wine's desktop keeps the bottom 20 rows for its notification area: a
# display of 1024 x 788 has a work area of 1024 x 768.
SCREEN = (1024, 788)
SIDE = 32  # the checks of the photo's blue pattern


def make_phone_photo(path):
    """4000 x 3000: red grows to the right, green downwards, and blue makes
    a checkerboard of 32-pixel squares, so a place shows whether it is the
    right one."""
    red = Image.linear_gradient("L").transpose(Image.Transpose.ROTATE_90).resize((4000, 3000))
    green = Image.linear_gradient("L").resize((4000, 3000))
    cells = Image.new("L", (125, 94))
    cells.putdata([60 if (i % 125 + i // 125) % 2 else 200 for i in range(125 * 94)])
    blue = cells.resize((125 * SIDE, 94 * SIDE), Image.Resampling.NEAREST).crop((0, 0, 4000, 3000))
    Image.merge("RGB", (red, green, blue)).save(path, quality=95)


def shown(main):
    return int(main["left"]), int(main["top"]), int(main["client_width"]), int(main["client_height"])


def resident_kib(exe):
    """The resident memory of the Wine process running `exe`."""
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open("/proc/%s/cmdline" % pid, "rb") as f:
                if exe.encode() not in f.read():
                    continue
            with open("/proc/%s/status" % pid) as f:
                for line in f:
                    if line.startswith("VmRSS:"):
                        return int(line.split()[1])
        except OSError:
            continue
    raise AssertionError("no process runs " + exe)


class BigPhotoTest(PhotoTestCase):
    def setUp(self):
        # A Wine desktop window of its own, SCREEN: the display the program
        # (and the probe, which must share its desktop to find its windows)
        # sees, one monitor of that size. Set before either starts.
        reg_add(r"HKCU\Software\Wine\Explorer", "Desktop", "Small")
        reg_add(r"HKCU\Software\Wine\Explorer\Desktops", "Small", "%dx%d" % SCREEN)
        super().setUp()

    def tearDown(self):
        super().tearDown()
        wine("reg", "delete", r"HKCU\Software\Wine\Explorer", "/v", "Desktop", "/f")

    def compare(self, jpeg, left, top, area):
        """How far the screen in `area` (x, y, width, height) is from the
        photo at 400 % with its top-left corner at (left, top): the mean
        difference of a channel, 0 to 255."""
        x, y, width, height = area
        shot = self.app.path("shot.png")
        self.screen.screenshot(shot, crop=area)
        got = Image.open(shot).convert("RGB")
        total = 0
        for dy in range(height):
            for dx in range(width):
                want = jpeg.getpixel(((x + dx - left) // 4, (y + dy - top) // 4))
                total += sum(abs(a - b) for a, b in zip(got.getpixel((dx, dy)), want))
        return total / (width * height * 3)

    def test_a_phone_photo_fits_the_small_display_and_zooms_to_400_percent_light(self):
        self.app = Fenwisp("big", photo=None, ini="[WINDOW]\nLEFT=100\nTOP=100\n")
        write_bmp(self.app.path("Fenwisp.bmp"), 120, 90, lambda x, y: (200, 30, 40))
        phone = self.app.path("phone.jpg")
        make_phone_photo(phone)
        jpeg = Image.open(phone).convert("RGB")
        self.recorder = ShellRecorder(self.app.dir)
        self.app.start()

        # 画像の変更(&C), the JPEG chosen in the dialog: at 25 % it is
        # 1000 x 750, moved the shortest way onto the screen.
        focus_follows_pointer()
        xdotool("mousemove", 150, 140, "click", 3)
        menu = wait_for(lambda: probe("menu"), 10, what="the menu")
        xdotool("mousemove", int(menu["left"]) + 4, int(menu["top"]) + 4)
        xdotool("key", "c")
        choose_in_open_dialog(to_windows_path(phone))
        main = wait_for(lambda: (lambda m: m if shown(m)[2:] == (1000, 750) else None)(probe("main")), 30,
                        what="the photo at 25 %")
        self.assertEqual(shown(main), (24, 18, 1000, 750))
        self.assertEqual(self.app.ini()["WINDOW"]["SCALE"], "25")
        before = resident_kib(self.app.exe)

        # Ten notches up over photo pixel (1904, 1528): 400 %, the window
        # the screen's size, the photo 16000 x 12000 around it. The first
        # one takes the window from (24, 18) to the screen's corner, where
        # it then stays: the other nine, sent as fast as a wheel turns, wait
        # until the X server has it there too, or Wine would place a notch
        # made in between 24 and 18 pixels off (Windows takes a notch's
        # place from the screen, not from a window).
        pointer = (500, 400)
        xdotool("mousemove", *pointer, "click", 1)  # the focus (the click opens a page, recorded)
        self.recorder.wait_opened()
        xdotool("click", "4")
        wait_for(lambda: shown(probe("main"))[:2] == (0, 0), 30, what="the window at the screen's corner")
        wait_for(lambda: x_window_origin(probe("main")["xid"]) == (0, 0), 10, what="the X window there too")
        for _ in range(9):
            xdotool("click", "4")
        wait_for(lambda: self.app.ini()["WINDOW"].get("SCALE") == "400", 30, what="SCALE=400 saved")
        main = probe("main")
        self.assertEqual(shown(main), (0, 0) + SCREEN)
        window = self.app.ini()["WINDOW"]
        left, top = int(window["LEFT"]), int(window["TOP"])
        # The photo pixel under the pointer stayed under it.
        self.assertLessEqual(abs((pointer[0] - left) // 4 - 1904), 2)
        self.assertLessEqual(abs((pointer[1] - top) // 4 - 1528), 2)
        # The screen around the pointer is the photo there, each pixel a
        # 4 x 4 block (to within the JPEG decoders' rounding).
        around = (pointer[0] - 48, pointer[1] - 48, 96, 96)
        self.assertLess(self.compare(jpeg, left, top, around), 6)
        # Beyond the photo and its copies shrunk by halves (a third of it),
        # at most three screens' worth of pixels: the whole photo at 400 %
        # would be 768 MB.
        grown = resident_kib(self.app.exe) - before
        bound = (4000 * 3000 * 4 // 3 + 3 * SCREEN[0] * SCREEN[1] * 4) // 1024
        self.assertLess(grown, bound, "%d KiB more at 400 %%" % grown)

        # Dragged 400 right and 300 down: the photo follows the pointer; the
        # part now at the left and top edges was off the screen.
        xdotool("mousemove", *pointer, "mousedown", "1")
        for step in range(1, 11):
            xdotool("mousemove", pointer[0] + 40 * step, pointer[1] + 30 * step)
        xdotool("mouseup", "1")
        left, top = left + 400, top + 300
        # Both were left of or above the screen before: x and y 400 and 300 less.
        for area in ((40, 40, 96, 96), (200, 10, 64, 64)):
            wait_for(lambda: self.compare(jpeg, left, top, area) < 6, 10, what="the part come into view")
        self.app.stop()
        window = self.app.ini()["WINDOW"]
        self.assertEqual((int(window["LEFT"]), int(window["TOP"])), (left, top))


if __name__ == "__main__":
    unittest.main()
