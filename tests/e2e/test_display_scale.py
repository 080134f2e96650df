"""Display scaling as a user at 150 % has it: with the Wine session's
display set to 144 DPI, the photo is still exactly its own size in screen
pixels, and the About box is laid out at one and a half times its design
size with every label's text whole."""
import unittest

from fenwisp import Fenwisp, no_other_fenwisp, probe, set_dpi, wait_for, write_bmp


def about_controls():
    """{text: (left, top, width, height)} of the About box's controls, with its client size."""
    box = wait_for(lambda: probe("about"), 10, what="the About box")
    found = {}
    for i in range(int(box["controls"])):
        _cls, text, place, _style = box["control%d" % i].split("|")
        found[text] = tuple(map(int, place.split(",")))
    return (int(box["client_width"]), int(box["client_height"])), found


class DisplayScaleTest(unittest.TestCase):
    def setUp(self):
        no_other_fenwisp()
        self.app = None

    def tearDown(self):
        if self.app:
            self.app.cleanup()
        set_dpi(None)

    def start_at(self, dpi):
        set_dpi(dpi)
        self.app = Fenwisp("dpi%d" % dpi, photo=None)
        write_bmp(self.app.path("Fenwisp.bmp"), 123, 77, lambda x, y: (200, 30, 40))
        main = self.app.start()
        client, controls = about_controls()
        self.app.cleanup()
        self.app = None
        return main, client, controls

    def test_the_photo_keeps_its_size_and_the_about_box_scales(self):
        main96, client96, controls96 = self.start_at(96)
        main144, client144, controls144 = self.start_at(144)

        for main in (main96, main144):
            self.assertEqual((main["client_width"], main["client_height"]), ("123", "77"))
        self.assertEqual(client96, (242, 130))
        self.assertEqual(client144, (363, 195))
        self.assertEqual(set(controls144), set(controls96))
        for text, (left, top, width, height) in controls144.items():
            with self.subTest(text):
                left96, top96, width96, height96 = controls96[text]
                self.assertAlmostEqual(left, left96 * 1.5, delta=1)
                self.assertAlmostEqual(top, top96 * 1.5, delta=1)
                if text.startswith("Version"):
                    # The label is as wide as its text, in a font half as
                    # large again: the text is whole.
                    self.assertGreaterEqual(width, width96 * 1.3)
                    self.assertGreaterEqual(height, height96 * 1.3)


if __name__ == "__main__":
    unittest.main()
