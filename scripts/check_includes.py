#!/usr/bin/env python3
"""Checks that every project include runs downward.

The layers, lowest first: core/ (no Windows), win/ (the form layer),
picture/ (picture reading), the feature folders, program/ (which owns the
features), app/ (the entry). A folder includes its own headers and those
of the layers below it; a feature includes another feature's Windows-free
rules (`*_rules.h`) and nothing else of it; nothing includes app/. Tests,
benchmarks and fuzz targets may include anything but app/.

Prints each include that runs the wrong way and exits 1 when there is one.
Usage: check_includes.py [source root]
"""
import pathlib
import re
import sys

FEATURES = {"photo_window", "settings", "temp_menu", "about", "capture", "startup", "foreground", "tray"}
BELOW = {
    "core": set(),
    "win": {"core"},
    "picture": {"core", "win"},
    "program": {"core", "win", "picture"} | FEATURES,
    "app": {"core", "win", "picture", "program"} | FEATURES,
}
for feature in FEATURES:
    BELOW[feature] = {"core", "win", "picture"}
FREE = {"tests", "bench", "fuzz"}  # may include anything but app/
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def allowed(folder, header):
    target = header.split("/", 1)[0] if "/" in header else None
    if target is None:  # a generated header in the build tree, or a sibling
        return True
    if target == "app":
        return folder == "app"
    if folder in FREE or target == folder:
        return True
    if target in BELOW.get(folder, set()):
        return True
    # Another feature's Windows-free rules.
    return folder in FEATURES and target in FEATURES and header.endswith("_rules.h")


def wrong_includes(root):
    for path in sorted(root.rglob("*")):
        if path.suffix not in (".h", ".cpp") or "build" in path.relative_to(root).parts[:1]:
            continue
        folder = path.relative_to(root).parts[0]
        if folder not in BELOW and folder not in FREE:
            continue
        for header in INCLUDE.findall(path.read_text(encoding="utf-8", errors="replace")):
            if not allowed(folder, header):
                yield f"{path.relative_to(root)}: includes {header}"


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent)
    wrong = list(wrong_includes(root))
    for line in wrong:
        print(line)
    if wrong:
        print(f"{len(wrong)} includes run the wrong way")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
