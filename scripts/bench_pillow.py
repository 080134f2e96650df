"""Times Pillow's resize with the box filter on a 4000 x 3000 premultiplied
RGBa picture (the same scales as build/native/resample_bench) and prints
"percent=ms" for each, the median of nine runs, for that benchmark to
compare against."""
import statistics
import time

from PIL import Image

WIDTH, HEIGHT = 4000, 3000


def main():
    picture = Image.radial_gradient("L").resize((WIDTH, HEIGHT))
    rgba = Image.merge("RGBA", (picture, picture.transpose(Image.Transpose.FLIP_LEFT_RIGHT),
                                picture.transpose(Image.Transpose.FLIP_TOP_BOTTOM), picture))
    premultiplied = rgba.convert("RGBa")
    figures = []
    for percent in (25, 37, 200):
        size = ((WIDTH * percent + 50) // 100, (HEIGHT * percent + 50) // 100)
        runs = []
        for _ in range(9):
            start = time.perf_counter()
            premultiplied.resize(size, Image.Resampling.BOX)
            runs.append((time.perf_counter() - start) * 1000)
        figures.append("%d=%.2f" % (percent, statistics.median(runs)))
    print(" ".join(figures))


if __name__ == "__main__":
    main()
