"""CPU time of Fenwisp.exe over a stretch of time (60 s unless
FENWISP_BENCH_SECONDS says otherwise) under Wine, showing a 320 x 240
animated GIF at 10 frames a second at 100, 50, 150 and 200 %, against the
same picture still (its first frame alone) at 100 %: one whose every pixel
changes each frame, and one whose frames change a 48 x 48 square alone
(at 50, 150 and 200 %). Counts the program's own process, all its
threads, from the scheduler's count in /proc (not the Wine server's nor
the X server's). Then the floor, counted the same way: bench/bare_animation.exe,
a layered window that a 100 ms timer hands a picture of the size at 150 and
at 50 %, whole or the part a frame of the second GIF changes there, or
whole with a transparent band moving over it as the first GIF's key
colour's band moves (the window's outline changing at each picture), and
the timer alone. Prints figures; never fails.

    python3 scripts/bench_animation.py build/win64"""
import os
import shutil
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
BUILD = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "win64"))
os.environ["FENWISP_BUILD"] = BUILD
import fenwisp  # noqa: E402  (reads FENWISP_BUILD)

SECONDS = float(os.environ.get("FENWISP_BENCH_SECONDS", "60"))


def measure(kind, photo, scale=100):
    label = "%s %d %%" % (kind, scale)
    app = fenwisp.Fenwisp("bench-%s-%d" % (kind, scale), photo=None)
    try:
        target = app.path(os.path.basename(photo))
        shutil.copy(photo, target)
        ini = "[PHOTO]\nFILENAME=%s\n" % fenwisp.to_windows_path(target)
        if scale != 100:
            ini += "[WINDOW]\nSCALE=%d\n" % scale
        app.write_ini(ini)
        app.start()
        time.sleep(3)  # start-up over
        pid = fenwisp.process_of(app.dir)
        if pid is None:
            print("%-14s the program's process was not found" % label)
            return None
        before, start = fenwisp.cpu_seconds(pid), time.time()
        time.sleep(SECONDS)
        used, wall = fenwisp.cpu_seconds(pid) - before, time.time() - start
        share = 100.0 * used / wall
        print("%-14s %6.2f s of CPU in %5.1f s: %5.2f %% of one core" % (label, used, wall, share))
        return share
    finally:
        app.cleanup()


def measure_bare(label, *args):
    """bare_animation.exe with `args` (width, height, way, part width and
    height, or the band's width and 0), its CPU time over the same stretch
    as the program's."""
    process = subprocess.Popen([fenwisp.WINE_ENV, os.path.join(BUILD, "bare_animation.exe"), *map(str, args),
                                str(int(SECONDS) + 10)], env=fenwisp.env(),
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        time.sleep(3)
        pid = fenwisp.process_running("bare_animation.exe")
        if pid is None:
            print("%-52s the process was not found" % label)
            return
        before, start = fenwisp.cpu_seconds(pid), time.time()
        time.sleep(SECONDS)
        used, wall = fenwisp.cpu_seconds(pid) - before, time.time() - start
        print("%-52s %6.2f s of CPU in %5.1f s: %5.2f %% of one core" % (label, used, wall, 100.0 * used / wall))
    finally:
        process.kill()
        process.wait()


def floor():
    print("The floor: a bare layered window at 10 pictures a second, nothing decoded or resampled:")
    measure_bare("480 x 360 (150 %), a 115 x 74 part handed over", 480, 360, "alpha", 115, 74)
    measure_bare("480 x 360 (150 %), the whole picture", 480, 360, "alpha", 0, 0)
    measure_bare("480 x 360 (150 %), whole, a 6-pixel band transparent", 480, 360, "band", 6, 0)
    measure_bare("160 x 120 (50 %), a 40 x 26 part handed over", 160, 120, "alpha", 40, 26)
    measure_bare("160 x 120 (50 %), the whole picture", 160, 120, "alpha", 0, 0)
    measure_bare("160 x 120 (50 %), whole, a 2-pixel band transparent", 160, 120, "band", 2, 0)
    measure_bare("640 x 480 (200 %), a 96 x 96 part through the key", 640, 480, "key", 96, 96)
    measure_bare("the 100 ms timer alone", 480, 360, "timer", 0, 0)


def main():
    folder = os.path.join(BUILD, "e2e")
    os.makedirs(folder, exist_ok=True)
    animated, still = os.path.join(folder, "bench-animated.gif"), os.path.join(folder, "bench-still.gif")
    part = os.path.join(folder, "bench-part.gif")
    fenwisp.wine(os.path.join(BUILD, "animation_bench.exe"), "--write", fenwisp.to_windows_path(animated),
                 fenwisp.to_windows_path(still), fenwisp.to_windows_path(part))
    print("Fenwisp.exe's CPU time over %g s, a 320 x 240 GIF (10 frames a second) at four scales"
          " against it still:" % SECONDS)
    still_share = measure("still", still)
    shares = {("whole", scale): measure("animated", animated, scale) for scale in (100, 50, 150, 200)}
    shares.update({("part", scale): measure("part", part, scale) for scale in (50, 150, 200)})
    for path in (animated, still, part):
        os.remove(path)
    if still_share is None or None in shares.values():
        return
    for (kind, scale), share in shares.items():
        what = "every pixel changing" if kind == "whole" else "a 48 x 48 square changing"
        print("animated at %3d %%, %-26s - still: %5.2f %% of one core" % (scale, what, share - still_share))
    print("(goal: at most 1 %% of one core above the still picture at 50, 150 and 200 %%; 200 %% against"
          " 100 %%: %.2f x)" % ((shares[("whole", 200)] - still_share) / max(shares[("whole", 100)] - still_share, 1e-9)))
    floor()


if __name__ == "__main__":
    main()
