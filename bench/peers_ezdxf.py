#!/usr/bin/python3
"""The peer: reads a Selig file with numpy.loadtxt and writes DXF LINE entities with ezdxf.

usage: peers_ezdxf.py INPUT OUTPUT
"""
import sys

import ezdxf
import numpy


def main():
    points = numpy.loadtxt(sys.argv[1], skiprows=1)
    doc = ezdxf.new("R12")
    msp = doc.modelspace()
    for a, b in zip(points[:-1], points[1:]):
        msp.add_line((a[0], a[1], 0.0), (b[0], b[1], 0.0))
    doc.saveas(sys.argv[2])


if __name__ == "__main__":
    main()
