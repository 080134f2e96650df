"""An animated GIF on the desktop: it plays its frames in order over time,
also while it is being dragged; one that plays once ends on its last frame;
stopped from its menu, it holds its frame, also after a restart, and plays
on when the item is unchecked; at a scale other than 100 %, set in the
settings or kept from the photo before, it plays in its own outline with
no error."""
import time
import unittest

from fenwisp import (PhotoTestCase, Fenwisp, choose_in_open_dialog, probe, to_windows_path,
                     wait_for, write_bmp, write_gif, xdotool)

RED, GREEN, BLUE = (220, 30, 40), (30, 200, 60), (40, 60, 230)
NAMES = {RED: "R", GREEN: "G", BLUE: "B"}
CENTRE = (130, 130)   # the middle of the 60 x 60 photo at (100, 100)


BEHIND = (230, 200, 20)
SEE_THROUGH = (110, 130)  # in the photo's first 20 columns


def squares(path, loops=0, see_through_left=0):
    """Red, green and blue squares, 200 ms each."""
    write_gif(path, 60, 60, [(RED, 20), (GREEN, 20), (BLUE, 20)], loops, see_through_left)


def opaque_point(side):
    """A point in the right half of the photo at (100, 100), `side` pixels
    on a side as shown: opaque in every frame."""
    return (100 + side - 3, 100 + side // 2)


def see_through_point(side):
    """A point in its left-most column: transparent where the frames leave
    their first 20 columns transparent."""
    return (101, 100 + side // 2)


class AnimationTest(PhotoTestCase):
    def start(self, name, loops=0, ini="", see_through_left=0, side=60):
        self.app = Fenwisp(name, photo=None)
        squares(self.app.path("squares.gif"), loops, see_through_left)
        self.app.write_ini("[PHOTO]\nFILENAME=%s\n%s" % (to_windows_path(self.app.path("squares.gif")), ini))
        main = self.app.start()
        self.assertEqual((main["client_width"], main["client_height"]), (str(side), str(side)))
        wait_for(lambda: self.screen.pixel(*opaque_point(side)) in NAMES, 10, what="the photo drawn")

    def colours(self, seconds, where=lambda: CENTRE):
        """The colours seen at a point over time, each time it changed:
        "RGB..."; '?' for anything else (a pixel between two frames)."""
        seen = ""
        end = time.time() + seconds
        while time.time() < end:
            name = NAMES.get(self.screen.pixel(*where()), "?")
            if not seen or name != seen[-1]:
                seen += name
            time.sleep(0.02)
        return seen.replace("?", "")

    def assert_in_order(self, seen, at_least):
        """Red, green, blue, red, ... from wherever it started."""
        self.assertGreaterEqual(len(seen), at_least, seen)
        start = "RGB".index(seen[0])
        self.assertEqual(seen, ("RGB" * 40)[start:start + len(seen)])

    def choose_stop(self):
        """Right-click the photo, choose アニメーションを止める(&P)."""
        xdotool("mousemove", *CENTRE, "click", 3)
        wait_for(lambda: probe("menu"), 10, what="the menu")
        xdotool("key", "p")
        wait_for(lambda: probe("menu") is None, 10, what="the menu to close")

    def test_the_squares_play_in_order_and_go_on_while_the_photo_is_dragged(self):
        self.start("squares")
        self.assert_in_order(self.colours(2.5), 9)

        # Press the photo and drag it 3 pixels a step for 2.5 seconds; the
        # pixel under the pointer keeps changing, in the same order.
        pointer = list(CENTRE)
        xdotool("mousemove", *pointer, "mousedown", 1)
        seen = ""
        end = time.time() + 2.5
        while time.time() < end:
            pointer[0] += 3
            xdotool("mousemove", *pointer)
            time.sleep(0.05)
            name = NAMES.get(self.screen.pixel(pointer[0], pointer[1]), "?")
            if not seen or name != seen[-1]:
                seen += name
        xdotool("mouseup", 1)
        self.assert_in_order(seen.replace("?", ""), 8)
        main = wait_for(lambda: probe("main") if probe("main")["left"] != "100" else None, 10,
                        what="the window to move")
        self.assertGreater(int(main["left"]), 130)
        # Where it was left, it plays on.
        left, top = int(main["left"]), int(main["top"])
        self.assert_in_order(self.colours(1.5, lambda: (left + 30, top + 30)), 5)

    def test_its_transparent_part_shows_what_is_behind_until_the_key_is_switched_off(self):
        self.screen.backdrop(50, 50, 300, 300, BEHIND)
        self.start("cut-out", see_through_left=20)
        behind = ""
        end = time.time() + 1.5
        while time.time() < end:
            behind += "B" if self.screen.pixel(*SEE_THROUGH) == BEHIND else "?"
            time.sleep(0.05)
        self.assertEqual(set(behind), {"B"}, behind)
        self.assert_in_order(self.colours(1.5), 5)

        # 背景の透過(&T) off: the transparent part is the window's colour,
        # and the frames go on.
        xdotool("mousemove", *CENTRE, "click", 3)
        wait_for(lambda: probe("menu"), 10, what="the menu")
        xdotool("key", "t")
        wait_for(lambda: probe("menu") is None, 10, what="the menu to close")
        wait_for(lambda: self.screen.pixel(*SEE_THROUGH) != BEHIND, 10, what="the window's colour")
        self.assert_in_order(self.colours(1.5), 5)

    def assert_behind(self, point, seconds):
        """What is behind the photo shows at the point all the while."""
        seen = set()
        end = time.time() + seconds
        while time.time() < end:
            seen.add(self.screen.pixel(*point))
            time.sleep(0.05)
        self.assertEqual(seen, {BEHIND})

    def test_at_200_50_and_33_percent_it_plays_in_its_outline_without_an_error(self):
        self.screen.backdrop(50, 50, 300, 300, BEHIND)
        for scale, side in ((200, 120), (50, 30), (33, 20)):
            with self.subTest(scale=scale):
                try:
                    self.start("scale-%d" % scale, ini="[WINDOW]\nSCALE=%d\n" % scale, see_through_left=20,
                               side=side)
                    self.assert_in_order(self.colours(3, lambda: opaque_point(side)), 9)
                    self.assert_behind(see_through_point(side), 1)
                    self.assertIsNone(probe("box"))
                finally:
                    if self.app:
                        self.app.cleanup()
                    self.app = None

    def test_a_gif_chosen_at_50_percent_plays_there(self):
        self.screen.backdrop(50, 50, 300, 300, BEHIND)
        self.app = Fenwisp("chosen", photo=None, ini="[WINDOW]\nSCALE=50\n")
        # Grey in a green frame, the frame's colour its key.
        write_bmp(self.app.path("Fenwisp.bmp"), 80, 80,
                  lambda x, y: (200, 200, 200) if 4 <= x < 76 and 4 <= y < 76 else (0, 200, 0))
        squares(self.app.path("squares.gif"), see_through_left=20)
        main = self.app.start()
        self.assertEqual(main["client_width"], "40")

        # 画像の変更(&C), and the GIF's name typed in the dialog, which opens
        # in the photo's folder.
        xdotool("mousemove", 120, 120, "click", 3)
        wait_for(lambda: probe("menu"), 10, what="the menu")
        xdotool("key", "c")
        choose_in_open_dialog("squares.gif")
        wait_for(lambda: probe("main")["client_width"] == "30", 15, what="the GIF at 50 %")
        self.assert_in_order(self.colours(3, lambda: opaque_point(30)), 9)
        self.assert_behind(see_through_point(30), 1)
        self.assertIsNone(probe("box"))
        self.assertEqual(self.app.ini()["WINDOW"]["SCALE"], "50")

    def test_a_gif_that_plays_once_ends_on_its_last_frame(self):
        self.start("once", loops=None)
        time.sleep(1.2)
        self.assertEqual(self.colours(1.5), "B")

    def test_a_stopped_animation_holds_its_frame_across_a_restart(self):
        self.start("stopped")
        self.choose_stop()
        held = self.colours(1.5)
        self.assertEqual(len(held), 1, held)
        self.assertEqual(self.app.ini()["WINDOW"]["ANIMATION"], "0")

        self.app.stop()
        self.app.start()
        wait_for(lambda: self.screen.pixel(*CENTRE) in NAMES, 10, what="the photo drawn")
        self.assertEqual(self.colours(1.5), "R")

        # Unchecked, it plays on from there, and the key goes.
        self.choose_stop()
        self.assert_in_order(self.colours(2), 5)
        self.assertNotIn("ANIMATION", self.app.ini()["WINDOW"])


if __name__ == "__main__":
    unittest.main()
