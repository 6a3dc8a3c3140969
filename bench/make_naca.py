#!/usr/bin/python3
"""Writes a NACA 2412 section in Selig format with N points (cosine spacing, trailing edge first).

usage: make_naca.py N OUTPUT
"""
import math
import sys


def main():
    n, out = int(sys.argv[1]), sys.argv[2]
    m, p, t = 0.02, 0.4, 0.12
    half = n // 2

    def point(x, upper):
        yt = 5 * t * (0.2969 * math.sqrt(x) - 0.1260 * x - 0.3516 * x * x + 0.2843 * x ** 3 - 0.1015 * x ** 4)
        if x < p:
            yc, dy = m / p ** 2 * (2 * p * x - x * x), 2 * m / p ** 2 * (p - x)
        else:
            yc, dy = m / (1 - p) ** 2 * ((1 - 2 * p) + 2 * p * x - x * x), 2 * m / (1 - p) ** 2 * (p - x)
        th = math.atan(dy)
        if upper:
            return x - yt * math.sin(th), yc + yt * math.cos(th)
        return x + yt * math.sin(th), yc - yt * math.cos(th)

    with open(out, "w", newline="") as f:
        f.write("NACA 2412\r\n")
        for i in range(n):
            upper = i < half
            k = half - i if upper else i - half
            span = half if upper else n - half
            x = 0.5 * (1 - math.cos(math.pi * k / span))
            f.write("%.8f %.8f\r\n" % point(x, upper))


if __name__ == "__main__":
    main()
