"""The release archive as a Windows user gets it: the zip made by the
package target holds the program, the sample photo and a Japanese read-me;
unpacked into a folder whose path is Japanese, the program starts from
there, shows the sample photo, and keeps its settings file beside itself."""
import os
import re
import shutil
import struct
import tempfile
import unittest
import zipfile

from fenwisp import ARCH, BUILD, ROOT, Fenwisp, Screen, no_other_fenwisp, wait_for

# "表" and "ソ" end in 0x5C, the backslash byte, in Shift-JIS: a folder named
# with them must reach the program whole, its bytes never taken one by one.
FOLDER = os.path.join("デスクトップの写真", "表示ソフト Fenwisp")


def project_version():
    with open(os.path.join(ROOT, "CMakeLists.txt"), encoding="utf-8") as f:
        return re.search(r"project\(Fenwisp VERSION ([0-9.]+)", f.read()).group(1)


def bmp_size_and_pixel(data, x, y):
    """Width, height and the (r, g, b) at (x, y) of a 24-bit bottom-up BMP."""
    offset, = struct.unpack_from("<I", data, 10)
    width, height, _, bits = struct.unpack_from("<iiHH", data, 18)
    assert bits == 24 and height > 0
    stride = (width * 3 + 3) & ~3
    b, g, r = data[offset + (height - 1 - y) * stride + x * 3:][:3]
    return width, height, (r, g, b)


class ReleaseArchiveTest(unittest.TestCase):
    def setUp(self):
        self.archive = os.path.join(BUILD, "Fenwisp-%s-%s.zip" % (project_version(), ARCH))
        if not os.path.exists(self.archive):
            self.fail("no %s: build it first with "
                      "cmake --build --preset %s --target package" % (self.archive, ARCH))
        os.makedirs(os.path.join(BUILD, "e2e"), exist_ok=True)
        self.base = tempfile.mkdtemp(prefix="archive-", dir=os.path.join(BUILD, "e2e"))
        self.app = None
        self.screen = None

    def tearDown(self):
        if self.app:
            self.app.stop()
            self.app.kill()
        if self.screen:
            self.screen.close()
        shutil.rmtree(self.base, ignore_errors=True)

    def test_holds_the_program_the_sample_photo_and_a_japanese_read_me(self):
        with zipfile.ZipFile(self.archive) as z:
            self.assertEqual(sorted(z.namelist()), ["Fenwisp.bmp", "Fenwisp.exe", "Readme.txt"])
            with open(os.path.join(ROOT, "assets", "Fenwisp.bmp"), "rb") as f:
                self.assertEqual(z.read("Fenwisp.bmp"), f.read())
            self.assertEqual(z.read("Fenwisp.exe")[:2], b"MZ")
            readme = z.read("Readme.txt")
        # Shift-JIS with CRLF line ends, every one of them.
        text = readme.decode("cp932")
        self.assertEqual(readme.count(b"\n"), readme.count(b"\r\n"))
        self.assertTrue(text.startswith("Fenwisp %s\r\n" % project_version()))
        for needed in ("Fenwisp.ini", "レジストリ", "フォルダーごと削除", "右クリック",
                       "チェックを外して"):
            self.assertIn(needed, text)

    def test_unpacked_into_a_japanese_folder_it_shows_the_photo_and_keeps_its_settings_there(self):
        folder = os.path.join(self.base, FOLDER)
        os.makedirs(folder)
        with zipfile.ZipFile(self.archive) as z:
            z.extractall(folder)
            sample = z.read("Fenwisp.bmp")
        self.assertFalse(os.path.exists(os.path.join(folder, "Fenwisp.ini")))

        no_other_fenwisp()
        self.screen = Screen()
        self.app = Fenwisp("archive", folder=folder)
        main = self.app.start()

        # The sample photo, at its own size, drawn where the window is.
        width, height, centre = bmp_size_and_pixel(sample, 120, 120)
        self.assertEqual((main["client_width"], main["client_height"]), (str(width), str(height)))
        left, top = int(main["left"]), int(main["top"])
        wait_for(lambda: self.screen.pixel(left + 120, top + 120) == centre, 10,
                 what="the sample photo drawn")

        # The settings file beside the program, naming the photo beside it
        # relative to the folder, so the folder can move.
        ini = self.app.ini()
        self.assertEqual(ini["PHOTO"]["FILENAME"], "Fenwisp.bmp")
        self.assertEqual(ini["WINDOW"], {"TRANSPARENT": "1", "LEFT": "100", "TOP": "100"})

        self.app.stop()
        self.assertEqual(self.app.process.returncode, 0)
        self.assertEqual(sorted(os.listdir(folder)),
                         ["Fenwisp.bmp", "Fenwisp.exe", "Fenwisp.ini", "Readme.txt"])


if __name__ == "__main__":
    unittest.main()
