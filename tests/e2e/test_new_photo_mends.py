"""New photos as a person meets them: an empty file handed to the running
program is refused by name and leaves the settings alone; the sample photo
is saved relative to the program's folder, so the folder can move; a GIF
cut off in a frame plays its whole frames; several files handed over at
once name the bad ones in one box; an animation with no transparent colour
is keyed on its first frame's corner; and a photo handed over after a
restart is not put exactly over one already there."""
import os
import shutil
import struct
import subprocess
import tempfile
import time
import unittest

from fenwisp import (BUILD, SAMPLE, WINE_ENV, Fenwisp, PhotoTestCase, assert_stays, env, photos, probe,
                     to_windows_path, wait_for, wait_photos, write_bmp, write_gif)

KEY = (0, 200, 120)
RED, GREEN, BLUE, YELLOW = (220, 30, 40), (30, 200, 60), (40, 60, 230), (230, 210, 30)
NAMES = {RED: "R", GREEN: "G", BLUE: "B", YELLOW: "Y"}
BEHIND = (160, 40, 200)
ONE_PHOTO = "[PHOTO]\nFILENAME=Fenwisp.bmp\n[WINDOW]\nTRANSPARENT=1\nLEFT=100\nTOP=100\n"


def block_photo(path, colour):
    """A 120 x 90 block of `colour` on a see-through KEY border."""
    write_bmp(path, 120, 90, lambda x, y: colour if 20 <= x < 100 and 20 <= y < 70 else KEY)


def inside(window):
    """A drawn pixel of a photo: the middle of its block."""
    return (int(window["left"]) + int(window["client_width"]) // 2,
            int(window["top"]) + int(window["client_height"]) // 2)


def corner(window):
    return int(window["left"]), int(window["top"])


def bmp_size(path):
    with open(path, "rb") as f:
        width, height = struct.unpack_from("<ii", f.read(26), 18)
    return str(width), str(abs(height))


def image_data(gif):
    """Where each frame's picture data lies in a GIF file: (start, end) of
    the data blocks after its image descriptor, terminator included."""
    def blocks_end(at):
        while gif[at]:
            at += gif[at] + 1
        return at + 1
    at = 6 + 7 + 768  # header, screen descriptor, a 256-colour table
    spans = []
    while gif[at] != 0x3B:
        if gif[at] == 0x21:                   # an extension: label, blocks
            at = blocks_end(at + 2)
        else:                                 # an image: descriptor, code size, blocks
            start = at + 10 + 1
            at = blocks_end(start)
            spans.append((start, at))
    return spans


class NewPhotoMendsTest(PhotoTestCase):
    def start(self, name, ini=None):
        self.app = Fenwisp(name, photo=None, ini=ini)
        block_photo(self.app.path("Fenwisp.bmp"), RED)
        self.app.start()
        return wait_photos(1, visible=True)[0]

    def hand_over(self, *names):
        """Starts the program again with these names, from its folder, as
        "open with" does: the running copy takes them, this start ends."""
        second = subprocess.Popen([WINE_ENV, self.app.exe, *names], cwd=self.app.dir, env=env(),
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.assertEqual(second.wait(30), 0)

    def windows_path(self, name):
        return to_windows_path(self.app.path(name))

    def watch(self, point, seconds):
        """The frame colours seen at a point over `seconds`, each time it
        changed ("RG..."); anything else (a pixel between two frames) left out."""
        seen = ""
        end = time.time() + seconds
        while time.time() < end:
            name = NAMES.get(self.screen.pixel(*point), "")
            if name and not seen.endswith(name):
                seen += name
            time.sleep(0.02)
        return seen

    def test_an_empty_file_handed_over_is_refused_by_its_full_name_and_saves_nothing(self):
        self.start("zero")
        sections = sorted(self.app.ini())
        open(self.app.path("zero.png"), "wb").close()
        self.hand_over("zero.png")
        text = wait_for(self.app.box_text, 20, what="the error box")
        self.assertEqual(text, "ファイル " + self.windows_path("zero.png") + " は開けません.")
        self.assertEqual(len(photos()), 1)
        self.app.box_ok()
        assert_stays(lambda: len(photos()) == 1 and probe("box") is None, 1.5, "one photo and no box")
        self.assertEqual(sorted(self.app.ini()), sections)

    def test_a_fresh_folder_names_its_sample_relative_and_moved_whole_shows_it(self):
        self.app = Fenwisp("fresh")
        self.app.start()
        wait_for(lambda: os.path.exists(self.app.ini_path), 10, what="Fenwisp.ini beside the program")
        self.app.stop()
        self.assertEqual(self.app.process.returncode, 0)
        self.assertIn("FILENAME=Fenwisp.bmp\r\n", self.app.read_ini_text())
        self.assertEqual(sorted(os.listdir(self.app.dir)), ["Fenwisp.bmp", "Fenwisp.exe", "Fenwisp.ini"])

        # The folder moved, under another name, into another folder.
        elsewhere = tempfile.mkdtemp(prefix="elsewhere-", dir=os.path.join(BUILD, "e2e"))
        self.addCleanup(shutil.rmtree, elsewhere, True)
        moved = os.path.join(elsewhere, "moved photo")
        os.rename(self.app.dir, moved)
        self.app = Fenwisp("moved", folder=moved)
        main = self.app.start()
        self.assertEqual((main["client_width"], main["client_height"]), bmp_size(SAMPLE))
        self.assertIsNone(probe("box"))
        self.assertEqual(self.app.ini()["PHOTO"]["FILENAME"], "Fenwisp.bmp")

    def open_cut_gif(self, name, frames, cut_in):
        """Shows a GIF of `frames` whose file ends in the middle of the
        picture data of frame `cut_in` (counted from 0); the photo at
        (100, 100), 60 pixels on a side."""
        self.app = Fenwisp(name, photo=None)
        path = self.app.path("cut.gif")
        write_gif(path, 60, 60, frames)
        with open(path, "rb") as f:
            gif = f.read()
        start, end = image_data(gif)[cut_in]
        with open(path, "wb") as f:
            f.write(gif[:(start + end) // 2])
        self.app.write_ini("[PHOTO]\nFILENAME=cut.gif\n")
        main = self.app.start()
        self.assertEqual((main["client_width"], main["client_height"]), ("60", "60"))
        self.assertIsNone(probe("box"))

    def test_a_gif_cut_in_a_frame_plays_its_whole_frames_and_rests_on_the_last(self):
        centre = (130, 130)
        # Cut in its second frame: the first, alone, is shown and stays.
        self.open_cut_gif("cut-second", [(RED, 20), (GREEN, 20), (BLUE, 20), (YELLOW, 20)], 1)
        wait_for(lambda: self.screen.pixel(*centre) == RED, 10, what="the first frame drawn")
        self.assertEqual(self.watch(centre, 2), "R")
        self.assertIsNone(probe("box"))
        self.app.cleanup()
        self.app = None

        # Cut in its third: the first (1.5 s), the second, and there it rests.
        self.open_cut_gif("cut-third", [(RED, 150), (GREEN, 20), (BLUE, 20), (YELLOW, 20)], 2)
        self.assertEqual(self.watch(centre, 4), "RG")
        self.assertIsNone(probe("box"))

    def test_three_paths_two_of_them_bad_give_one_box_naming_both_and_the_good_one_shows(self):
        first = self.start("three")
        block_photo(self.app.path("a.bmp"), BLUE)
        with open(self.app.path("notes.txt"), "w") as f:
            f.write("not a picture\n")
        self.hand_over("a.bmp", "notes.txt", "missing.png")
        text = wait_for(self.app.box_text, 20, what="the error box")
        self.assertEqual(text, "次の写真は開けません:\n" + self.windows_path("notes.txt") +
                         " (ビットマップイメージが不正です)\n" + self.windows_path("missing.png") + ".")
        was_first, added = wait_photos(2, visible=True)
        self.assertEqual(was_first["hwnd"], first["hwnd"])
        self.assertEqual(corner(added), (corner(first)[0] + 32, corner(first)[1] + 32))
        self.app.box_ok()
        assert_stays(lambda: probe("box") is None, 1.5, "no second box")
        wait_for(lambda: self.screen.pixel(*inside(added)) == BLUE, 10, what="the good one drawn")
        ini = self.app.ini()
        self.assertEqual(ini["PHOTO2"]["FILENAME"], "a.bmp")
        self.assertNotIn("PHOTO3", ini)

    def test_an_animation_without_a_transparent_colour_is_keyed_on_its_first_corner(self):
        self.screen.backdrop(50, 50, 300, 300, BEHIND)
        self.app = Fenwisp("keyed-gif", photo=None)
        # Red, green and blue, 200 ms each, their first 20 columns KEY on
        # every frame; no frame names a transparent colour.
        write_gif(self.app.path("keyed.gif"), 60, 60, [(RED, 20), (GREEN, 20), (BLUE, 20)],
                  transparent_colour=False, background_left=20, background=KEY)
        self.app.write_ini("[PHOTO]\nFILENAME=keyed.gif\n")
        main = self.app.start()
        self.assertEqual((corner(main), main["client_width"]), ((100, 100), "60"))
        see_through, opaque = (105, 130), (145, 130)
        wait_for(lambda: self.screen.pixel(*opaque) in NAMES, 10, what="the photo drawn")
        behind = set()
        end = time.time() + 1.5
        while time.time() < end:
            behind.add(self.screen.pixel(*see_through))
            time.sleep(0.05)
        self.assertEqual(behind, {BEHIND})
        seen = self.watch(opaque, 2.5)
        self.assertGreaterEqual(len(seen), 8, seen)
        self.assertIn(seen, "RGB" * 6)
        self.assertIsNone(probe("box"))

    def test_pictures_handed_over_before_and_after_a_restart_stand_apart(self):
        first = self.start("apart", ini=ONE_PHOTO)
        self.assertEqual(corner(first), (100, 100))
        block_photo(self.app.path("a.bmp"), GREEN)
        block_photo(self.app.path("b.bmp"), BLUE)
        self.hand_over("a.bmp")
        _, a = wait_photos(2, visible=True)
        self.assertEqual(corner(a), (132, 132))

        self.app.stop()
        self.assertEqual(self.app.process.returncode, 0)
        self.app.start()
        self.assertEqual([corner(w) for w in wait_photos(2, visible=True)], [(100, 100), (132, 132)])
        self.hand_over("b.bmp")
        placed = wait_photos(3, visible=True)
        self.assertEqual([corner(w) for w in placed], [(100, 100), (132, 132), (164, 164)])
        wait_for(lambda: self.screen.pixel(*inside(placed[2])) == BLUE, 10, what="b drawn")
        ini = self.app.ini()
        self.assertEqual((ini["PHOTO3"]["FILENAME"], ini["PHOTO3"]["LEFT"], ini["PHOTO3"]["TOP"]),
                         ("b.bmp", "164", "164"))
        self.assertIsNone(probe("box"))


if __name__ == "__main__":
    unittest.main()
