"""The photo behind glass, on the screen: at 50 % it shows a blend of itself
and the window behind (a bitmap over its key colour, and a PNG cut-out over
its own alpha), at 100 % the photo itself; with マウスを透過 on, a click on
the photo opens nothing, a drag does not move it, a right click opens no
menu (all of them reach the window behind), and the tray icon's hint says
so; the tray icon's menu and the hot key's turn it off; both come back after a restart, and going back to the
defaults leaves the settings file as the first start wrote it.

Wine shows a layered window's opacity only under a compositing manager:
these tests run one (xcompmgr) on the display, and stop it after."""
import subprocess
import time
import unittest

from Xlib import display

from fenwisp import (PhotoTestCase, Fenwisp, ShellRecorder, WineBackdrop, assert_stays,
                     focus_follows_pointer, probe, version_check_address, wait_for, write_bmp,
                     write_png, xdotool)
from test_menu_tray import menu_open, press_hot_key

KEY = (0, 200, 120)        # the bitmap's corner colour
PHOTO = (200, 30, 40)      # the rest of the photo
BEHIND = (30, 60, 220)     # a window behind the photo
INSIDE = (160, 145)        # a drawn pixel of the 120 x 90 photo at (100, 100)
CORNER = (105, 105)        # a key-colour pixel of it
TRAY_ICON = (12, 31)       # first icon of Wine's own notification-area window
WS_EX_TRANSPARENT = 0x20


def blend(top, bottom, alpha):
    """`top` over `bottom` at alpha/255."""
    return tuple(round((t * alpha + b * (255 - alpha)) / 255) for t, b in zip(top, bottom))


HALF = blend(PHOTO, BEHIND, 128)


def near(a, b, tolerance=3):
    return all(abs(p - q) <= tolerance for p, q in zip(a, b))


def two_colour_photo(path):
    write_bmp(path, 120, 90,
              lambda x, y: PHOTO if 20 <= x < 100 and 20 <= y < 70 else KEY)


def cutout(x, y):
    """120 x 90: an opaque block, a half-transparent ring, a clear border."""
    if 20 <= x < 100 and 20 <= y < 70:
        return PHOTO + (255,)
    if 10 <= x < 110 and 10 <= y < 80:
        return PHOTO + (128,)
    return (0, 0, 0, 0)


def click_through():
    return (int(probe("main")["exstyle"], 16) & WS_EX_TRANSPARENT) != 0


def tray_hint():
    """Rests the pointer on the tray icon; the hint the shell shows."""
    xdotool("mousemove", TRAY_ICON[0], TRAY_ICON[1] + 2)
    xdotool("mousemove", *TRAY_ICON)
    tip = wait_for(lambda: probe("tooltip"), 10, what="the tray icon's hint")
    xdotool("mousemove", 600, 600)
    wait_for(lambda: probe("tooltip") is None, 10, what="the hint to go")
    return tip["text"]


def type_into_menu(*keys):
    """Types the open menu's accelerators. Keys go to the window under the
    pointer: give the X focus back to it (a click on a Windows window, or
    the hot key's, leaves the focus on that window), and put the pointer on
    the menu."""
    menu = wait_for(menu_open, 10, what="the menu")
    focus_follows_pointer()
    xdotool("mousemove", int(menu["left"]) + 4, int(menu["top"]) + 4)
    xdotool("key", *keys)
    wait_for(lambda: menu_open() is None, 10, what="the menu to close")


def compositor_running():
    d = display.Display()
    try:
        owner = d.get_selection_owner(d.intern_atom("_NET_WM_CM_S%d" % d.get_default_screen()))
        return owner != 0
    finally:
        d.close()


class BehindGlassTest(PhotoTestCase):
    @classmethod
    def setUpClass(cls):
        # Simple compositing: no shadows or fades to change the pixels read.
        cls.compositor = subprocess.Popen(["xcompmgr", "-n"], stdout=subprocess.DEVNULL,
                                          stderr=subprocess.DEVNULL)
        try:
            wait_for(compositor_running, 10, what="xcompmgr to manage the display")
        except AssertionError:
            cls.tearDownClass()
            raise

    @classmethod
    def tearDownClass(cls):
        cls.compositor.terminate()
        cls.compositor.wait(10)

    def start(self, name, ini=None, photo=two_colour_photo, windows_behind=False):
        """The program over a plain window: an X window for what is seen, or
        a Windows one where what it is sent matters too."""
        self.app = Fenwisp(name, photo=None, ini=ini)
        photo(self.app.path("Fenwisp.bmp"))
        self.recorder = ShellRecorder(self.app.dir)
        if windows_behind:
            self.behind = WineBackdrop(50, 50, 400, 300, BEHIND)
        else:
            self.screen.backdrop(50, 50, 400, 300, BEHIND)
        return self.app.start()

    def assert_goes_behind(self, *buttons):
        """The buttons reached the window behind the photo, and the photo
        opened nothing."""
        self.assertTrue(self.behind.wait_buttons(*buttons),
                        "the window behind got %s of %s" % (self.behind.buttons(), buttons))
        self.behind.events.clear()

    def choose(self, *keys, at=INSIDE):
        """Right-clicks the photo and types the menu's accelerators."""
        xdotool("mousemove", *at, "click", 3)
        type_into_menu(*keys)

    def wait_pixel(self, point, want, what):
        return wait_for(lambda: near(self.screen.pixel(*point), want), 10, what=what)

    def test_half_opacity_blends_the_photo_with_what_is_behind_and_full_shows_it(self):
        self.start("opacity")
        self.wait_pixel(INSIDE, PHOTO, "the photo drawn")
        first = self.app.read_ini_text()

        self.choose("o", "5")                      # 不透明度(&O) > 50%(&5)
        self.wait_pixel(INSIDE, HALF, "the photo half see-through")
        self.assertEqual(self.screen.pixel(*CORNER), BEHIND)  # the key colour still shows nothing
        self.assertEqual(probe("main")["alpha"], "128")
        self.assertEqual(self.app.ini()["WINDOW"]["OPACITY"], "50")

        self.choose("o", "1")                      # 100%(&1)
        self.wait_pixel(INSIDE, PHOTO, "the photo opaque again")
        self.assertEqual(self.screen.pixel(*INSIDE), PHOTO)
        self.assertEqual(self.screen.pixel(*CORNER), BEHIND)
        self.assertEqual(self.app.read_ini_text(), first)

    def test_a_cut_out_at_half_opacity_blends_over_its_own_alpha(self):
        ini = "[WINDOW]\nOPACITY=50\n"
        self.start("cutout", ini=ini, photo=lambda p: write_png(p, 120, 90, cutout))
        self.wait_pixel(INSIDE, HALF, "the opaque middle half see-through")
        ring = (100 + 15, 100 + 45)
        self.wait_pixel(ring, blend(PHOTO, BEHIND, 64), "the half-transparent ring at a quarter")
        self.assertEqual(self.screen.pixel(100 + 3, 100 + 3), BEHIND)

        self.choose("o", "1")
        self.wait_pixel(INSIDE, PHOTO, "the opaque middle opaque")
        self.wait_pixel(ring, blend(PHOTO, BEHIND, 128), "the ring at its own alpha")
        self.assertNotIn("OPACITY", self.app.ini()["WINDOW"])

    def test_click_through_lets_clicks_drags_and_right_clicks_by_until_the_tray_menu_ends_it(self):
        self.start("click-through", windows_behind=True)
        self.wait_pixel(INSIDE, PHOTO, "the photo drawn")
        self.assertEqual(tray_hint(), "Fenwisp")

        self.choose("m")                           # マウスを透過(&M)
        wait_for(click_through, 10, what="click-through on")
        wait_for(lambda: self.app.ini().get("WINDOW", {}).get("CLICKTHROUGH") == "1", 10,
                 what="click-through saved")
        self.assertEqual(tray_hint(), "Fenwisp (マウスを透過中)")

        # Still in view; the click goes to the window behind.
        self.assertEqual(self.screen.pixel(*INSIDE), PHOTO)
        xdotool("mousemove", *INSIDE, "click", 1)
        self.assert_goes_behind("left_down", "left_up")
        # A drag does not move it; a right click opens no menu.
        xdotool("mousemove", *INSIDE, "mousedown", 1)
        for _ in range(6):
            xdotool("mousemove_relative", "--", 5, 4)
            time.sleep(0.1)
        xdotool("mouseup", 1)
        self.assert_goes_behind("left_down", "left_up")
        xdotool("mousemove", *INSIDE, "click", 3)
        self.assert_goes_behind("right_down", "right_up")

        def no_menu_unmoved_nothing_opened():
            main = probe("main")
            return (menu_open() is None and (main["left"], main["top"]) == ("100", "100")
                    and self.recorder.opened() == [])
        assert_stays(no_menu_unmoved_nothing_opened, 3,
                     "no menu, the photo in place and nothing opened")

        # The tray icon's menu takes it off.
        xdotool("mousemove", *TRAY_ICON, "click", 3)
        type_into_menu("m")
        wait_for(lambda: not click_through(), 10, what="click-through off")
        self.assertNotIn("CLICKTHROUGH", self.app.ini()["WINDOW"])
        self.assertEqual(tray_hint(), "Fenwisp")
        xdotool("mousemove", *INSIDE, "click", 1)
        self.assertEqual(self.recorder.wait_opened(), [version_check_address()])
        self.assertEqual(self.behind.buttons(), [])

    def test_both_come_back_after_a_restart_and_the_hot_keys_menu_ends_click_through(self):
        self.start("restart", windows_behind=True)
        self.wait_pixel(INSIDE, PHOTO, "the photo drawn")
        first = self.app.read_ini_text()
        self.choose("o", "2")                      # 25%(&2)
        self.choose("m")
        self.app.stop()
        self.assertEqual(self.app.ini()["WINDOW"],
                         {"TRANSPARENT": "1", "LEFT": "100", "TOP": "100",
                          "OPACITY": "25", "CLICKTHROUGH": "1"})

        self.app.start()
        self.wait_pixel(INSIDE, blend(PHOTO, BEHIND, 64), "the photo at a quarter")
        self.assertEqual(self.screen.pixel(*CORNER), BEHIND)
        self.assertTrue(click_through())
        self.assertEqual(tray_hint(), "Fenwisp (マウスを透過中)")
        xdotool("mousemove", *INSIDE, "click", 1)
        self.assert_goes_behind("left_down", "left_up")
        assert_stays(lambda: self.recorder.opened() == [], 3, "nothing opened by the photo")

        # Ctrl+Alt+Enter opens the same menu, at the photo's centre.
        press_hot_key()
        type_into_menu("m")
        wait_for(lambda: not click_through(), 10, what="click-through off")
        self.choose("o", "1")
        self.wait_pixel(INSIDE, PHOTO, "the photo opaque")
        self.app.stop()
        self.assertEqual(self.app.read_ini_text(), first)


if __name__ == "__main__":
    unittest.main()
