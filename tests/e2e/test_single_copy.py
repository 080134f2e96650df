"""One copy per settings file, as a person meets it: starting the program
again while it runs (a double click, or a start at log-on and one by hand)
brings the photo that is up to the front and ends, instead of putting up a
second photo that would overwrite the first one's settings when it exits.
A copy in another folder, with a settings file of its own, runs beside it,
and a copy that was killed does not keep the next start from running."""
import os
import subprocess
import time
import unittest

from fenwisp import (BUILD, WINE_ENV, Fenwisp, assert_stays, drop_files, env, focus_follows_pointer,
                     no_other_fenwisp, probe, to_windows_path, wait_for, write_bmp, xdotool)

KEY = (0, 200, 120)
PHOTO = (200, 30, 40)
INSIDE = (160, 145)   # a drawn pixel of the 120 x 90 photo at (100, 100)


def photo(path):
    write_bmp(path, 120, 90, lambda x, y: PHOTO if 20 <= x < 100 and 20 <= y < 70 else KEY)


def photos():
    return int(probe("mains")["count"])


def photo_programs():
    mains = probe("mains")
    return sorted(mains["program%d" % i] for i in range(int(mains["count"])))


class SingleCopyTest(unittest.TestCase):
    def setUp(self):
        no_other_fenwisp()
        self.apps = []

    def tearDown(self):
        if probe("menu"):
            xdotool("key", "Escape")
        for app in self.apps:
            app.cleanup()

    def new_copy(self, name, ini=None):
        app = Fenwisp(name, photo=None, ini=ini)
        photo(app.path("Fenwisp.bmp"))
        self.apps.append(app)
        return app

    def start_again(self, program):
        """Starts the program once more; its exit code and how long it ran."""
        started = time.time()
        again = subprocess.Popen([WINE_ENV, program], env=env(), stdout=subprocess.DEVNULL,
                                 stderr=subprocess.DEVNULL)
        code = again.wait(30)
        return code, time.time() - started

    def wine_start_and_end(self):
        """How long Wine takes to start a program that ends at once."""
        started = time.time()
        subprocess.run([WINE_ENV, os.path.join(BUILD, "fwprobe.exe"), "usage"], env=env(),
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=30)
        return time.time() - started

    def test_a_second_start_brings_the_hidden_photo_forward_and_ends_writing_nothing(self):
        app = self.new_copy("single")
        app.start()
        kept = app.path("kept.txt")
        open(kept, "w").close()
        self.assertTrue(drop_files(app.main()["xid"], [kept], *INSIDE))
        wait_for(lambda: app.ini().get("TEMPMENU", {}).get("TEMP0") == to_windows_path(kept), 10,
                 what="the drop saved")
        # Hide the photo through its menu.
        focus_follows_pointer()
        xdotool("mousemove", *INSIDE, "click", 3)
        wait_for(lambda: probe("menu"), 10, what="the menu")
        xdotool("key", "h")
        wait_for(lambda: app.main()["visible"] == "0", 10, what="the photo hidden")
        with open(app.ini_path, "rb") as f:
            settings = f.read()

        # Started again from the same folder: it ends at once with 0, and
        # the running copy's photo is shown and in front.
        code, took = self.start_again(app.exe)
        wine_alone = self.wine_start_and_end()
        print("second start ended with %d after %.2f s; Wine starts and ends an empty "
              "program in %.2f s" % (code, took, wine_alone))
        self.assertEqual(code, 0)
        # Within 2 s of what Wine itself takes on this machine (which, with
        # other work running, can be seconds): it found the window at once
        # rather than waiting for one.
        self.assertLess(took - wine_alone, 2.0)
        main = wait_for(lambda: app.main() if app.main()["visible"] == "1" else None, 5,
                        what="the photo shown")
        self.assertEqual(main["foreground"], "1")
        self.assertIsNone(app.process.poll())
        self.assertEqual(photos(), 1)

        # The same settings file by another spelling of its folder: the
        # Windows path in capitals, through "..".
        folder = os.path.basename(app.dir)
        respelled = to_windows_path(os.path.join(os.path.dirname(app.dir), "..",
                                                 os.path.basename(os.path.dirname(app.dir)),
                                                 folder, "Fenwisp.exe")).upper()
        code, took = self.start_again(respelled)
        self.assertEqual(code, 0)
        self.assertEqual(photos(), 1)
        with open(app.ini_path, "rb") as f:
            self.assertEqual(f.read(), settings)  # neither start wrote a thing

        # The first copy's drop survives its exit.
        app.stop()
        self.assertEqual(app.process.returncode, 0)
        self.assertEqual(app.ini()["TEMPMENU"], {"TEMP0": to_windows_path(kept)})

    def test_a_copy_in_another_folder_runs_alongside(self):
        first = self.new_copy("single-a")
        other = self.new_copy("single-b", ini="[WINDOW]\nLEFT=400\nTOP=100\n")
        first.start()
        other.start()
        self.assertEqual(photo_programs(), sorted([to_windows_path(first.exe), to_windows_path(other.exe)]))
        self.assertEqual(first.main()["left"], "100")
        self.assertEqual(other.main()["left"], "400")
        assert_stays(lambda: first.process.poll() is None and other.process.poll() is None, 2,
                     "both copies running")

    def test_after_the_running_copy_is_killed_a_new_start_runs(self):
        app = self.new_copy("single-killed")
        app.start()
        app.kill()   # no clean exit: nothing of it lets go by itself
        wait_for(lambda: photos() == 0, 10, what="the killed copy's photo gone")
        app.start()  # waits for its photo to show
        self.assertIsNone(app.process.poll())
        self.assertEqual(photos(), 1)


if __name__ == "__main__":
    unittest.main()
