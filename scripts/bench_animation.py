"""CPU time of Fenwisp.exe over a stretch of time (60 s unless
FENWISP_BENCH_SECONDS says otherwise) under Wine, showing a 320 x 240
animated GIF at 10 frames a second at 100, 50, 150 and 200 %, against the
same picture still (its first frame alone) at 100 %: one whose every pixel
changes each frame, and one whose frames change a 48 x 48 square alone
(at 50, 150 and 200 %). Counts the program's own process, all its
threads, from the scheduler's count in /proc (not the Wine server's nor
the X server's). Prints figures; never fails.

    python3 scripts/bench_animation.py build/win64"""
import os
import shutil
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


if __name__ == "__main__":
    main()
