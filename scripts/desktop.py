"""A plain desktop colour under every window of the X display ($DISPLAY), so
that Fenwisp's see-through outline shows against something rather than
Xvfb's black. Used by scripts/run.sh, which goes on without it: it is only
cosmetic.

A display that has just started, on a busy machine, may turn a first
connection away: it connects again until `--wait` seconds have passed. It
prints "ready" once its window is on the display, and then stays until it
is ended or the display goes away."""
import argparse
import sys
import time

from Xlib import X, display

COLOUR = 0x3A6EA5  # the blue of a classic Windows desktop


def connect(seconds):
    end = time.monotonic() + seconds
    while True:
        try:
            return display.Display()
        except Exception as e:  # refused, closed while connecting, no socket yet
            if time.monotonic() >= end:
                raise SystemExit("the display took no connection (%s)" % e)
            time.sleep(0.25)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--wait", type=float, default=30, help="seconds to keep trying to connect")
    args = parser.parse_args()
    d = connect(args.wait)
    s = d.screen()
    w = s.root.create_window(0, 0, s.width_in_pixels, s.height_in_pixels, 0, s.root_depth,
                             X.InputOutput, X.CopyFromParent, background_pixel=COLOUR,
                             override_redirect=True)
    w.map()
    w.configure(stack_mode=X.Below)
    d.sync()
    print("ready", flush=True)
    try:
        while True:
            d.next_event()  # waits; raises once the display has gone
    except Exception:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
