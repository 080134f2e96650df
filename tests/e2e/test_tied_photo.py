"""A photo tied to a program, as a person uses it: two stand-in programs
(one program file under two names) each show a window; the second photo is
tied to the first program through its menu (表示するプログラム > paint.exe),
and its section says SHOWWITH; the other program in front hides it while
the untied photo stays, its own program in front shows it again; the
notification-area icon shows it by hand; after a restart the tie holds;
いつでも unties it and the key goes. Idle, a tied photo costs no CPU."""
import unittest

from fenwisp import (Fenwisp, PhotoTestCase, assert_stays, focus_follows_pointer, idle_cpu_seconds, photos, probe,
                     wait_for, wait_photos, write_bmp, xdotool)
from test_several_photos import TRAY_ICON, inside
from test_turn_and_give_way import FrontWindow

KEY = (0, 200, 120)
RED = (200, 30, 40)
BLUE = (30, 40, 200)
TWO_PHOTOS = ("[WINDOW]\nLEFT=100\nTOP=100\n"
              "[PHOTO2]\nFILENAME=b.bmp\nLEFT=300\nTOP=100\n")


def block(colour):
    """A 120 x 90 block of `colour` on a see-through KEY border."""
    return lambda x, y: colour if 20 <= x < 100 and 20 <= y < 70 else KEY


def menu_items():
    """The open menu's items as Fenwisp reads them: (caption, checked,
    screen rectangle, has an image) each; the submenu's once one is open
    over it."""
    menu = probe("menu-items")
    if not menu or "count" not in menu:
        return None
    items = []
    for i in range(int(menu["count"])):
        rect = tuple(map(int, menu["rect%d" % i].split(","))) if "rect%d" % i in menu else None
        items.append((menu.get("item%d" % i, ""), menu.get("checked%d" % i) == "1", rect,
                      menu.get("image%d" % i) == "1"))
    return items


class TiedPhotoTest(PhotoTestCase):
    def setUp(self):
        super().setUp()
        self.programs = []

    def tearDown(self):
        super().tearDown()
        for program in self.programs:
            program.close()

    def start(self, name, ini=TWO_PHOTOS):
        """The program with a photo at (100, 100) and one at (300, 100);
        the photos as the program has them once start-up is over."""
        self.app = Fenwisp(name, photo=None, ini=ini)
        write_bmp(self.app.path("Fenwisp.bmp"), 120, 90, block(RED))
        write_bmp(self.app.path("b.bmp"), 120, 90, block(BLUE))
        self.app.start(wait_window=False)

    def stand_in(self, name):
        program = FrontWindow("window", 300, program="standins/" + name)
        self.programs.append(program)
        return program

    def to_front(self, program):
        self.assertEqual(probe("raise", program.values["hwnd"]), {"done": "1"})

    def photos_shown(self, first, second, what):
        """Waits for the first and the second photo to be shown or hidden so."""
        want = ("1" if first else "0", "1" if second else "0")
        return wait_for(lambda: (lambda p: p if len(p) == 2 and (p[0]["visible"], p[1]["visible"]) == want
                                 else None)(photos()), 20, what=what)

    def choose_program(self, photo, caption):
        """Right-clicks the photo, opens 表示するプログラム(&D) and clicks the
        item `caption` of it."""
        focus_follows_pointer()
        xdotool("mousemove", *inside(photo), "click", 3)
        menu = wait_for(lambda: probe("menu"), 10, what="the menu")
        xdotool("mousemove", int(menu["left"]) + 4, int(menu["top"]) + 4)
        xdotool("key", "d")
        items = wait_for(lambda: (lambda m: m if m and m[0][0] == "いつでも(&A)" else None)(menu_items()), 10,
                         what="the submenu")
        rect = next(r for c, _, r, _ in items if c == caption)
        xdotool("mousemove", (rect[0] + rect[2]) // 2, (rect[1] + rect[3]) // 2, "click", 1)
        wait_for(lambda: probe("menu") is None, 10, what="the menu to close")
        return items

    def test_tied_through_its_menu_shown_with_its_program_by_hand_and_after_a_restart(self):
        paint = self.stand_in("paint.exe")
        game = self.stand_in("game.exe")
        self.start("tied")
        first, second = wait_photos(2, visible=True)

        items = self.choose_program(second, "paint.exe")
        captions = [item[0] for item in items]
        self.assertEqual(items[0][:2], ("いつでも(&A)", True))
        self.assertEqual(captions[1], "", "a separator")
        for name in ("paint.exe", "game.exe"):
            self.assertEqual(captions.count(name), 1, name)
            self.assertTrue(items[captions.index(name)][3], "%s with its icon" % name)
        self.assertNotIn("Fenwisp.exe", captions)
        names = captions[2:]
        self.assertEqual(names, sorted(names, key=str.lower))
        wait_for(lambda: self.app.ini().get("PHOTO2", {}).get("SHOWWITH") == "paint.exe", 10,
                 what="SHOWWITH=paint.exe")
        self.assertNotIn("SHOWWITH", self.app.ini()["WINDOW"])
        self.photos_shown(True, True, "both photos still shown: Fenwisp's menu was in front")

        self.to_front(game)
        self.photos_shown(True, False, "the tied photo hidden, the other shown")
        self.to_front(paint)
        self.photos_shown(True, True, "the tied photo back with its program")
        self.to_front(game)
        self.photos_shown(True, False, "the tied photo hidden again")
        self.assertIn(b"SHOWWITH=paint.exe", self.app.read_ini_bytes(), "the file never says hidden")

        # By hand: the icon shows every photo (a first click may hide the
        # untied one first, as it hides whatever is shown).
        xdotool("mousemove", *TRAY_ICON, "click", 1)
        now = wait_for(lambda: (lambda p: p if len(p) == 2 and (p[1]["visible"] == "1" or p[0]["visible"] == "0")
                                else None)(photos()), 20, what="the icon's click")
        if now[1]["visible"] == "0":
            xdotool("mousemove", *TRAY_ICON, "click", 1)
        self.photos_shown(True, True, "both photos shown by hand")
        self.to_front(game)
        self.photos_shown(True, False, "hidden once another window came to the front")

        # The tie holds across a restart: its program not in front, the
        # photo comes up hidden.
        self.app.stop()
        self.app.start(wait_window=False)
        self.photos_shown(True, False, "after the restart, the tied photo hidden")
        self.to_front(paint)
        self.photos_shown(True, True, "the tied photo with its program")

        second = photos()[1]
        items = self.choose_program(second, "いつでも(&A)")
        checked = [item[0] for item in items if item[1]]
        self.assertEqual(checked, ["paint.exe"], "tied to paint.exe, いつでも unchecked")
        wait_for(lambda: "SHOWWITH" not in self.app.ini().get("PHOTO2", {}), 10, what="SHOWWITH gone")
        self.to_front(game)
        assert_stays(lambda: [p["visible"] for p in photos()] == ["1", "1"], 4, what="both photos shown")

    def test_idle_a_tied_photo_costs_no_cpu(self):
        """Prints the program's CPU time over 10 idle seconds with no photo
        tied and with one; fails only far beyond any idle program's cost."""
        self.stand_in("paint.exe")
        used = {}
        for name, ini in (("untied", TWO_PHOTOS), ("tied", TWO_PHOTOS + "SHOWWITH=paint.exe\n")):
            self.start("idle-" + name, ini)
            wait_photos(2)
            used[name] = idle_cpu_seconds(self.app.dir)
            self.app.cleanup()
            self.app = None
        print("\nidle CPU over 10 s: no photo tied %.2f ms, one tied %.2f ms" %
              (used["untied"] * 1000, used["tied"] * 1000))
        self.assertLess(used["tied"], max(0.5, used["untied"] * 5))


if __name__ == "__main__":
    unittest.main()
