#!/usr/bin/env python3
"""The include check: the source tree passes it, and each way an include
can run the wrong way, written into a small tree of its own, fails it."""
import pathlib
import subprocess
import sys
import tempfile
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
CHECK = ROOT / "scripts" / "check_includes.py"


def check(root):
    return subprocess.run([sys.executable, str(CHECK), str(root)], capture_output=True, text=True)


class IncludeCheck(unittest.TestCase):
    def test_the_source_tree_includes_only_downward(self):
        result = check(ROOT)
        self.assertEqual(result.returncode, 0, result.stdout)

    def test_each_wrong_way_is_named(self):
        cases = [
            # (file, include, wrong)
            ("photo_window/a.cpp", "program/program.h", True),
            ("photo_window/a.cpp", "settings/settings_file.h", True),
            ("photo_window/a.cpp", "temp_menu/temp_menu.h", True),
            ("photo_window/a.cpp", "about/about_menu.h", True),
            ("photo_window/a.cpp", "temp_menu/caption_rules.h", False),
            ("photo_window/a.cpp", "picture/bitmap.h", False),
            ("temp_menu/a.cpp", "about/version.h", True),
            ("settings/a.cpp", "photo_window/main_form.h", True),
            ("core/a.cpp", "win/wide.h", True),
            ("win/a.cpp", "picture/bitmap.h", True),
            ("picture/a.cpp", "photo_window/constants.h", True),
            ("program/a.cpp", "photo_window/main_form.h", False),
            ("program/a.cpp", "app/version.h", True),
            ("tests/win/a.cpp", "program/program.h", False),
            ("tests/win/a.cpp", "app/version.h", True),
            ("app/main.cpp", "program/program.h", False),
        ]
        for file, include, wrong in cases:
            with self.subTest(file=file, include=include), tempfile.TemporaryDirectory() as tree:
                source = pathlib.Path(tree, file)
                source.parent.mkdir(parents=True)
                source.write_text(f'#include <vector>\n#include "{include}"\n', encoding="utf-8")
                result = check(tree)
                self.assertEqual(result.returncode, 1 if wrong else 0, result.stdout)
                if wrong:
                    self.assertIn(f"{file}: includes {include}", result.stdout)


if __name__ == "__main__":
    unittest.main()
