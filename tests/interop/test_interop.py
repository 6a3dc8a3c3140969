#!/usr/bin/python3
"""Files written by Velmora, read by the programs users feed them to.

DXF: ezdxf (read and audit), GDAL's ogrinfo and LibreCAD (rendered to PDF). Selig: XFOIL, both ways.
The shape readouts and edits: XFOIL's own thickness and camber, the trailing edge read back by ezdxf,
the repanelled outline's deviation measured by Shapely.
The workshop formats: R2000 DXF through ezdxf, GDAL and LibreCAD; SVG through rsvg-convert; the PDF
template through pdfinfo, pdftotext and pdftoppm; the CSV list read back.
Run by ctest with the system Python; the paths come from the environment:
  VELMORA_CONVERT   the velmora-convert program
  XFOIL_SHIM        the library preloaded into XFOIL
  VELMORA_SOURCE    the project folder (test sections in tests/data, the shared corpus beside it)
A program that is not installed is skipped with the reason; with VELMORA_INTEROP_REQUIRED=1 (the test
command, which installs them all) its tests fail instead, so that a missing package cannot pass as a skip.
"""
import concurrent.futures
import json
import math
import os
import re
import shutil
import subprocess
import tempfile
import struct
import unittest
import xml.etree.ElementTree
import zipfile
import zlib

try:
    import ezdxf
    import ezdxf.bbox
except ImportError:  # reported per test
    ezdxf = None
try:
    import shapely.geometry
    import shapely.ops
    import shapely.validation
except ImportError:  # reported per test
    shapely = None
try:
    import gcode  # LinuxCNC's G-code interpreter (linuxcnc-uspace)
except ImportError:  # reported per test
    gcode = None

CONVERT = os.environ.get("VELMORA_CONVERT", "")
SHIM = os.environ.get("XFOIL_SHIM", "")
SOURCE = os.environ.get("VELMORA_SOURCE", os.path.join(os.path.dirname(__file__), "..", ".."))
SECTION = os.path.join(SOURCE, "tests", "data", "naca2412.dat")
DATABASE = os.path.join(SOURCE, "..", "shared", "corpus", "uiuc", "coord_seligFmt.zip")

# The placement used for the DXF files: nose at (10, 20, 2.5), chord 180 drawing units.
OFFSET = (10.0, 20.0, 2.5)
SCALE = 180.0


def needs(missing, reason):
    """Class decorator: skips the tests when their program is missing, or fails them where it is required."""
    if not missing:
        return lambda cls: cls
    if os.environ.get("VELMORA_INTEROP_REQUIRED") != "1":
        return unittest.skip(reason)

    def fail(cls):
        def setUp(self):
            self.fail(f"{reason}; the test command installs it (scripts/deps.sh test)")
        cls.setUp = setUp
        return cls
    return fail


def read_selig(path):
    """The points of a Selig file, read independently of Velmora: every line after the first that
    starts with two numbers."""
    points = []
    with open(path, "rb") as f:
        lines = f.read().decode("latin-1").splitlines()
    for line in lines[1:]:
        parts = line.replace("\t", " ").split()
        if len(parts) < 2:
            continue
        try:
            points.append((float(parts[0]), float(parts[1])))
        except ValueError:
            continue
    return points


def transformed(points):
    return [(SCALE * x + OFFSET[0], SCALE * y + OFFSET[1], OFFSET[2]) for x, y in points]


def convert(*args):
    result = subprocess.run([CONVERT, *args], capture_output=True, text=True, check=False)
    return result


class Tool(unittest.TestCase):
    """Checks shared by the tests."""

    def setUp(self):
        if not os.access(CONVERT, os.X_OK):
            self.skipTest("VELMORA_CONVERT does not name the program")
        self.dir = tempfile.mkdtemp(prefix="velmora-interop-")
        self.addCleanup(shutil.rmtree, self.dir, True)

    def path(self, name):
        return os.path.join(self.dir, name)

    def copy_from_database(self, *names):
        """The database's files of these names into the test's folder; the test skipped without it."""
        if not os.path.exists(DATABASE):
            self.skipTest(f"no database at {DATABASE}")
        with zipfile.ZipFile(DATABASE) as z:
            for name in names:
                with open(self.path(name), "wb") as f:
                    f.write(z.read("coord_seligFmt/" + name))

    def export(self, name, *mode):
        target = self.path(name)
        r = convert("--to", "dxf", *mode, "--offset", *map(str, OFFSET), "--scale", str(SCALE), "-o", target, SECTION)
        self.assertEqual(r.returncode, 0, r.stderr)
        return r.stdout.strip()

    def assertPointsEqual(self, got, want, places=5):
        self.assertEqual(len(got), len(want))
        tolerance = 0.5 * 10 ** -places + 1e-9
        for i, (g, w) in enumerate(zip(got, want)):
            for a, b in zip(g, w):
                self.assertLessEqual(abs(a - b), tolerance, f"point {i}: {g} != {w}")


@needs(ezdxf is None, "python3-ezdxf is not installed")
class Ezdxf(Tool):
    def test_lines(self):
        doc = ezdxf.readfile(self.export("lines.dxf", "--lines"))
        self.assertFalse(doc.audit().has_errors)
        lines = list(doc.modelspace())
        want = transformed(read_selig(SECTION))
        self.assertEqual([e.dxftype() for e in lines], ["LINE"] * (len(want) - 1))
        self.assertPointsEqual([tuple(e.dxf.start) for e in lines], want[:-1])
        self.assertPointsEqual([tuple(e.dxf.end) for e in lines], want[1:])

    def test_polyline(self):
        doc = ezdxf.readfile(self.export("poly.dxf", "--polyline"))
        self.assertFalse(doc.audit().has_errors)
        entities = list(doc.modelspace())
        self.assertEqual([e.dxftype() for e in entities], ["POLYLINE"])
        poly = entities[0]
        self.assertTrue(poly.is_closed)
        self.assertTrue(poly.is_3d_polyline)
        self.assertPointsEqual([tuple(v.dxf.location) for v in poly.vertices], transformed(read_selig(SECTION)))


@needs(shutil.which("ogrinfo") is None, "GDAL's ogrinfo is not installed")
class Gdal(Tool):
    def geometries(self, path):
        r = subprocess.run(["ogrinfo", "-al", "-q", path], capture_output=True, text=True, check=False)
        self.assertEqual(r.returncode, 0, r.stderr)
        # ogrinfo exits 0 on a broken file too and reports problems only as ERROR lines.
        errors = [l for l in (r.stdout + r.stderr).splitlines() if "ERROR" in l]
        self.assertEqual(errors, [])
        found = re.findall(r"LINESTRING Z \(([^)]*)\)", r.stdout)
        return [[tuple(float(v) for v in p.split()) for p in g.split(",")] for g in found]

    def test_lines(self):
        geometries = self.geometries(self.export("lines.dxf", "--lines"))
        want = transformed(read_selig(SECTION))
        self.assertEqual(len(geometries), len(want) - 1)
        self.assertPointsEqual([g[0] for g in geometries], want[:-1])
        self.assertPointsEqual([g[1] for g in geometries], want[1:])

    def test_polyline(self):
        geometries = self.geometries(self.export("poly.dxf", "--polyline"))
        self.assertEqual(len(geometries), 1)
        points = geometries[0]
        want = transformed(read_selig(SECTION))
        if len(points) == len(want) + 1:  # the closing segment, as GDAL spells a closed polyline
            self.assertEqual(points[-1], points[0])
            points = points[:-1]
        self.assertPointsEqual(points, want)


def read_pgm(path):
    with open(path, "rb") as f:
        data = f.read()
    fields = data.split(maxsplit=4)
    assert fields[0] == b"P5", fields[0]
    width, height, depth = int(fields[1]), int(fields[2]), int(fields[3])
    pixels = fields[4]
    assert depth < 256
    return width, height, pixels


@needs(shutil.which("librecad") is None or shutil.which("pdftoppm") is None,
       "librecad or pdftoppm is not installed")
class LibreCad(Tool):
    def render(self, dxf):
        out = self.path("pdf")
        os.makedirs(out, exist_ok=True)
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
        # On a file it cannot read LibreCAD opens a modal box and waits for ever: always under timeout.
        r = subprocess.run(["timeout", "120", "librecad", "dxf2pdf", "-a", "-t", out, dxf],
                           capture_output=True, text=True, env=env, check=False)
        self.assertEqual(r.returncode, 0, r.stdout + r.stderr)
        pdf = os.path.join(out, os.path.splitext(os.path.basename(dxf))[0] + ".pdf")
        self.assertTrue(os.path.exists(pdf), r.stdout + r.stderr)
        subprocess.run(["pdftoppm", "-r", "100", "-gray", "-singlefile", pdf, os.path.join(out, "page")], check=True)
        return read_pgm(os.path.join(out, "page.pgm"))

    def check_outline(self, dxf):
        width, height, pixels = self.render(dxf)
        xs, ys = [], []
        for y in range(height):
            row = pixels[y * width:(y + 1) * width]
            for x, v in enumerate(row):
                if v < 128:
                    xs.append(x)
                    ys.append(y)
        self.assertGreater(len(xs), 200, "no outline on the page")
        points = read_selig(SECTION)
        want = (max(p[1] for p in points) - min(p[1] for p in points)) / (max(p[0] for p in points) - min(p[0] for p in points))
        got = (max(ys) - min(ys)) / (max(xs) - min(xs))
        self.assertAlmostEqual(got / want, 1.0, delta=0.1, msg=f"height to chord {got:.4f}, drawn from data {want:.4f}")

    def test_lines(self):
        self.check_outline(self.export("lines.dxf", "--lines"))

    def test_polyline(self):
        self.check_outline(self.export("poly.dxf", "--polyline"))


def xfoil(commands, cwd):
    env = dict(os.environ, LD_PRELOAD=SHIM)
    return subprocess.run(["timeout", "60", "xfoil"], input="PLOP\nG\n\n" + commands + "\nQUIT\n", cwd=cwd,
                          capture_output=True, text=True, env=env, check=False)


def read_png_gray(path):
    """A PNG (8-bit, not interlaced) as grey values: width, height and one byte per pixel."""
    with open(path, "rb") as f:
        data = f.read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    pos, idat = 8, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert depth == 8 and interlace == 0, (depth, interlace)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    channels = {0: 1, 2: 3, 4: 2, 6: 4}[colour]
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    grey = bytearray(width * height)
    for y, line in enumerate(rows):
        for x in range(width):
            px = line[x * channels:(x + 1) * channels]
            alpha = px[-1] if channels in (2, 4) else 255
            value = px[0] if channels in (1, 2) else sum(px[:3]) // 3
            grey[y * width + x] = 255 - (255 - value) * alpha // 255  # on white
    return width, height, bytes(grey)


def dark_extent(width, height, pixels, top=0, bottom=None):
    """The columns and rows of the dark pixels between rows top and bottom."""
    xs, ys = [], []
    for y in range(top, height if bottom is None else bottom):
        row = pixels[y * width:(y + 1) * width]
        for x, v in enumerate(row):
            if v < 128:
                xs.append(x)
                ys.append(y)
    return xs, ys


def segment_distance(p, a, b):
    ax, ay = b[0] - a[0], b[1] - a[1]
    length2 = ax * ax + ay * ay
    t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((p[0] - a[0]) * ax + (p[1] - a[1]) * ay) / length2))
    dx, dy = a[0] + t * ax - p[0], a[1] + t * ay - p[1]
    return (dx * dx + dy * dy) ** 0.5


class Workshop(Tool):
    """The formats for CAD, CNC and the workshop, read by the programs that take them."""

    render = LibreCad.render
    check_outline = LibreCad.check_outline

    def make(self, name, *args):
        target = self.path(name)
        r = convert(*args, "--offset", *map(str, OFFSET), "--scale", str(SCALE), "-o", target, SECTION)
        self.assertEqual(r.returncode, 0, r.stderr)
        return r.stdout.strip()

    @needs(ezdxf is None, "python3-ezdxf is not installed")
    def test_r2000_lwpolyline_in_ezdxf(self):
        for units, code in (("mm", 4), ("in", 1)):
            doc = ezdxf.readfile(self.make("lw" + units, "--to", "dxf", "--lwpolyline", "--units", units))
            auditor = doc.audit()
            self.assertEqual((doc.dxfversion, len(auditor.errors), len(auditor.fixes)), ("AC1015", 0, 0))
            self.assertEqual(doc.units, code)
            entities = list(doc.modelspace())
            self.assertEqual([e.dxftype() for e in entities], ["LWPOLYLINE"])
            poly = entities[0]
            self.assertTrue(poly.closed)
            self.assertEqual(poly.dxf.elevation, OFFSET[2])
            want = transformed(read_selig(SECTION))
            self.assertPointsEqual([p[:2] for p in poly.get_points("xy")], [w[:2] for w in want], places=6)

    @needs(ezdxf is None, "python3-ezdxf is not installed")
    def test_r2000_spline_passes_through_every_point(self):
        doc = ezdxf.readfile(self.make("spline", "--to", "dxf", "--spline"))
        auditor = doc.audit()
        self.assertEqual((len(auditor.errors), len(auditor.fixes)), (0, 0))
        entities = list(doc.modelspace())
        self.assertEqual(entities[0].dxftype(), "SPLINE")
        curve = entities[0].construction_tool()
        self.assertEqual(curve.degree, 3)
        # ezdxf's own evaluation of the curve, finely: every placed point lies on it.
        samples = [tuple(v)[:2] for v in curve.approximate(segments=20000)]
        want = transformed(read_selig(SECTION))
        worst = 0.0
        for p in want:
            near = min(range(len(samples)), key=lambda i: (samples[i][0] - p[0]) ** 2 + (samples[i][1] - p[1]) ** 2)
            pieces = [(samples[j], samples[j + 1]) for j in range(max(0, near - 2), min(len(samples) - 1, near + 2))]
            worst = max(worst, min(segment_distance(p[:2], a, b) for a, b in pieces))
        self.assertLess(worst, 1e-4 * SCALE)
        # The trailing edge of this section is open: a LINE closes it.
        lines = [e for e in entities if e.dxftype() == "LINE"]
        self.assertEqual(len(lines), 1)
        self.assertPointsEqual([tuple(lines[0].dxf.start)[:2], tuple(lines[0].dxf.end)[:2]],
                               [want[-1][:2], want[0][:2]], places=6)

    @needs(shutil.which("ogrinfo") is None, "GDAL's ogrinfo is not installed")
    def test_r2000_lwpolyline_in_gdal(self):
        r = subprocess.run(["ogrinfo", "-al", "-q", self.make("gdal", "--to", "dxf", "--lwpolyline")],
                           capture_output=True, text=True, check=False)
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual([l for l in (r.stdout + r.stderr).splitlines() if "ERROR" in l], [])
        found = re.findall(r"LINESTRING(?: Z)? \(([^)]*)\)", r.stdout)
        self.assertEqual(len(found), 1)
        got = [tuple(float(v) for v in p.split()[:2]) for p in found[0].split(",")]
        want = [w[:2] for w in transformed(read_selig(SECTION))]
        self.assertPointsEqual(got[:len(want)], want, places=4)

    @needs(shutil.which("librecad") is None or shutil.which("pdftoppm") is None, "librecad or pdftoppm is missing")
    def test_r2000_in_librecad(self):
        for mode in ("--lwpolyline", "--spline"):
            self.check_outline(self.make("lc" + mode[2:] + ".dxf", "--to", "dxf", mode))

    @needs(shutil.which("rsvg-convert") is None, "rsvg-convert (librsvg2-bin) is not installed")
    def test_svg_prints_true_size(self):
        svg = self.make("wing", "--to", "svg")
        with open(svg, encoding="utf-8") as f:
            text = f.read()
        self.assertIn('id="outline"', text)
        self.assertRegex(text, r'width="[0-9.]+mm" height="[0-9.]+mm" viewBox="')
        # The outline alone, at 254 dpi: ten pixels a millimetre.
        outline_only = self.path("outline.svg")
        with open(outline_only, "w", encoding="utf-8") as f:
            f.write(re.sub(r'<g id="label".*?</g>', "", text, flags=re.S))
        png = self.path("wing.png")
        subprocess.run(["rsvg-convert", "--dpi-x", "254", "--dpi-y", "254", "-o", png, outline_only], check=True)
        width, height, pixels = read_png_gray(png)
        xs, _ = dark_extent(width, height, pixels)
        points = transformed(read_selig(SECTION))
        chord = max(p[0] for p in points) - min(p[0] for p in points)
        self.assertAlmostEqual((max(xs) - min(xs) + 1) / 10, chord, delta=0.3)

    @needs(shutil.which("pdftoppm") is None, "poppler-utils is not installed")
    def test_pdf_template_prints_true_size(self):
        for page, size in (("a4", "595.276 x 841.89"), ("letter", "612 x 792"), ("a3", "841.89 x 1190.55")):
            pdf = self.make("t" + page, "--to", "pdf", "--page", page)
            info = subprocess.run(["pdfinfo", pdf], capture_output=True, text=True, check=True).stdout
            self.assertIn("Pages:           1", info)
            self.assertIn(size, info)
        text = subprocess.run(["pdftotext", pdf, "-"], capture_output=True, text=True, check=True).stdout
        self.assertIn("bei 100 % / tatsächlicher Größe drucken", text)
        self.assertIn("Profiltiefe 180 mm", text)
        # At 254 dpi: the calibration line is 1000 pixels long, the outline's chord 10 pixels a millimetre.
        subprocess.run(["pdftoppm", "-r", "254", "-gray", "-singlefile", pdf, self.path("a3")], check=True)
        width, height, pixels = read_pgm(self.path("a3.pgm"))
        self.assertAlmostEqual(self.ruler(width, height, pixels), 100, delta=0.2)
        xs, _ = dark_extent(width, height, pixels, top=370)
        points = transformed(read_selig(SECTION))
        chord = max(p[0] for p in points) - min(p[0] for p in points)
        self.assertAlmostEqual((max(xs) - min(xs) + 1) / 10, chord, delta=0.2)

    def ruler(self, width, height, pixels):
        """The longest dark run of a row in the header: the calibration line, in millimetres."""
        best = 0
        for y in range(100, 360):
            run = longest = 0
            for v in pixels[y * width:(y + 1) * width]:
                run = run + 1 if v < 128 else 0
                longest = max(longest, run)
            best = max(best, longest)
        return best / 10

    @needs(shutil.which("pdftoppm") is None, "poppler-utils is not installed")
    def test_pdf_tiles_fit_together(self):
        scale = 700.0
        target = self.path("big")
        r = convert("--to", "pdf", "--scale", str(scale), "-o", target, SECTION)
        self.assertEqual(r.returncode, 0, r.stderr)
        pdf = r.stdout.strip()
        info = subprocess.run(["pdfinfo", pdf], capture_output=True, text=True, check=True).stdout
        pages = int(re.search(r"Pages:\s+(\d+)", info).group(1))
        self.assertGreater(pages, 1)
        # Each page says where it belongs; its printable area shows the drawing from its tile's corner on
        # (margin 10 mm, header 26 mm, overlap 15 mm, 3 mm around the outline; A4 across for this one).
        points = [(scale * x, scale * y) for x, y in read_selig(SECTION)]
        x0 = min(p[0] for p in points) - 3
        top = max(p[1] for p in points) + 3
        area_w, area_h = 297 - 20, 210 - 20 - 26
        union = set()
        for n in range(1, pages + 1):
            text = subprocess.run(["pdftotext", "-f", str(n), "-l", str(n), pdf, "-"], capture_output=True,
                                  text=True, check=True).stdout
            row, col = map(int, re.search(r"Zeile (\d+), Spalte (\d+)", text).groups())
            self.assertIn("bei 100 % / tatsächlicher Größe drucken", text)
            base = self.path(f"p{n}")
            subprocess.run(["pdftoppm", "-r", "254", "-gray", "-singlefile", "-f", str(n), "-l", str(n), pdf, base],
                           check=True)
            width, height, pixels = read_pgm(base + ".pgm")
            self.assertAlmostEqual(self.ruler(width, height, pixels), 100, delta=0.2)
            left, upper = x0 + (col - 1) * (area_w - 15), top - (row - 1) * (area_h - 15)
            for y in range(360 + 3, height - 100 - 3):
                for x in range(100 + 3, width - 100 - 3):
                    if pixels[y * width + x] < 128:
                        union.add((round(left + (x - 100) / 10, 1), round(upper - (y - 360) / 10, 1)))
        # The pieces put together: every point of the outline is drawn, and what is drawn lies on the
        # outline (the alignment crosses aside).
        drawn = sorted(union)
        for p in points[::3]:
            self.assertTrue(any(abs(d[0] - p[0]) < 0.4 and abs(d[1] - p[1]) < 0.4 for d in drawn), p)
        segments = list(zip(points, points[1:] + points[:1]))
        strays = [d for d in drawn[::7] if min(segment_distance(d, a, b) for a, b in segments) > 0.5]
        self.assertLess(len(strays), len(drawn[::7]) // 20, strays[:5])

    def test_csv_reads_back_as_the_placed_points(self):
        with open(self.make("points", "--to", "csv"), encoding="ascii") as f:
            lines = f.read().splitlines()
        # Plain decimals, four of them in millimetres, in every column of every row.
        for line in lines:
            self.assertRegex(line, r"^(-?\d+\.\d{4},){2}-?\d+\.\d{4}$")
        rows = [tuple(float(v) for v in line.split(",")) for line in lines]
        want = transformed(read_selig(SECTION))
        self.assertEqual(len(rows), len(want))
        for got, w in zip(rows, want):
            for a, b in zip(got, w):
                self.assertLessEqual(abs(a - b), 0.00005 + 1e-9)


@needs(shutil.which("xfoil") is None, "xfoil is not installed")
class Xfoil(Tool):
    def setUp(self):
        super().setUp()
        if not os.path.exists(SHIM):
            self.skipTest("XFOIL_SHIM does not name the preload library")

    def lift(self, selig):
        """XFOIL's inviscid lift coefficient at 0 degrees for a Selig file."""
        name = os.path.basename(selig)
        if os.path.dirname(selig) != self.dir:
            shutil.copy(selig, self.path(name))
        polar = self.path("polar-" + name + ".txt")
        r = xfoil(f"LOAD {name}\nOPER\nPACC\n{os.path.basename(polar)}\n\nALFA 0\nPACC\n\n", self.dir)
        self.assertTrue(os.path.exists(polar), r.stdout[-2000:])
        with open(polar) as f:
            rows = [l.split() for l in f if re.match(r"\s+-?\d+\.\d+\s", l)]
        self.assertEqual(len(rows), 1, r.stdout[-2000:])
        return float(rows[0][1])

    def test_selig_written_from_each_reader(self):
        source = self.path("source.dat")
        shutil.copy(SECTION, source)
        reference = self.lift(source)
        self.assertGreater(reference, 0.2)  # a cambered section lifts at 0 degrees
        # The section in each of the three formats, read back by Velmora and written as Selig.
        for fmt, ext in (("selig", "DAT"), ("konopka", "DAT"), ("wiechers", "KOO")):
            with self.subTest(fmt=fmt):
                middle = self.path(f"{fmt}-middle")
                r = convert("--to", fmt, "-o", middle, source)
                self.assertEqual(r.returncode, 0, r.stderr)
                written = self.path(f"via-{fmt}.dat")
                r = convert("--to", "selig", "-o", written, r.stdout.strip())
                self.assertEqual(r.returncode, 0, r.stderr)
                self.assertLessEqual(abs(self.lift(written) - reference), 1e-4)

    def test_section_written_by_xfoil(self):
        r = xfoil("NACA 2412\nSAVE naca2412.dat\n", self.dir)
        saved = self.path("naca2412.dat")
        self.assertTrue(os.path.exists(saved), r.stdout[-2000:])
        want = read_selig(saved)
        self.assertGreater(len(want), 100)
        out = self.path("back.dat")
        r = convert("--to", "selig", "-o", out, saved)
        self.assertEqual(r.returncode, 0, r.stderr)
        got = read_selig(out)
        self.assertPointsEqual(got, want, places=8)
        with open(saved, "rb") as f, open(out, "rb") as g:
            self.assertEqual(g.read().split(b"\r\n")[0], f.read().splitlines()[0])  # the name line


@needs(shutil.which("xfoil") is None, "xfoil is not installed")
class NacaByXfoil(Tool):
    """The section --naca D --spacing xfoil makes, against XFOIL's own buffer of NACA D."""

    def setUp(self):
        super().setUp()
        if not os.path.exists(SHIM):
            self.skipTest("XFOIL_SHIM does not name the preload library")

    def test_point_for_point(self):
        for digits in ("0012", "2412", "4415", "23012"):
            with self.subTest(naca=digits):
                # PCOP makes the buffer (NACA's own points) the current section, which SAVE writes.
                r = xfoil(f"NACA {digits}\nPCOP\nSAVE xfoil{digits}.dat\n", self.dir)
                saved = self.path(f"xfoil{digits}.dat")
                self.assertTrue(os.path.exists(saved), r.stdout[-2000:])
                want = read_selig(saved)
                self.assertEqual(len(want), 245)
                r = convert("--naca", digits, "--spacing", "xfoil", "--to", "selig", "-o", self.path(f"ours{digits}"))
                self.assertEqual(r.returncode, 0, r.stderr)
                got = read_selig(r.stdout.strip())
                self.assertEqual(len(got), len(want))
                for i, (g, w) in enumerate(zip(got, want)):
                    for a, b in zip(g, w):
                        self.assertLessEqual(abs(a - b), 1e-6, f"point {i}: {g} != {w}")


def xfoil_readouts(path, cwd):
    """XFOIL's "Max thickness" and "Max camber" with their x, and its chord, for a Selig file; None where it
    reads no section."""
    r = xfoil(f"LOAD {path}\n", cwd)
    t = re.search(r"Max thickness =\s*(\S+)\s+at x =\s*(\S+)", r.stdout)
    c = re.search(r"Max camber    =\s*(\S+)\s+at x =\s*(\S+)", r.stdout)
    chord = re.search(r"Chord =\s*(\S+)", r.stdout)
    if not (t and c and chord):
        return None
    return {"thickness": float(t[1]), "camber": float(c[1]), "chord": float(chord[1])}


def info(*files):
    r = convert("--info", "--json", "--from", "auto", *files)
    return r, json.loads(r.stdout)


@needs(shutil.which("xfoil") is None, "xfoil is not installed")
class ShapeByXfoil(Tool):
    """Velmora's readouts against XFOIL's on every section of the UIUC database."""

    # Sections whose few points leave long stretches where XFOIL's spline (knots at the points) and
    # ours (knots averaged from the points) part by more than 1e-3 of the chord.
    APART = {"e49.dat", "du861372.dat", "rc0864c.dat"}

    def setUp(self):
        super().setUp()
        if not os.path.exists(SHIM):
            self.skipTest("XFOIL_SHIM does not name the preload library")

    def test_thickness_and_camber_agree(self):
        if not os.path.exists(DATABASE):
            self.skipTest(f"no database at {DATABASE}")
        with zipfile.ZipFile(DATABASE) as z:
            z.extractall(self.dir)
        files = sorted(os.path.join(d, f) for d, _, fs in os.walk(self.dir) for f in fs)
        with concurrent.futures.ThreadPoolExecutor(os.cpu_count() or 2) as pool:
            theirs = list(pool.map(lambda f: xfoil_readouts(f, self.dir), files))
        r, ours = info(*files)
        compared, other_nose, apart = 0, [], set()
        for path, x, v in zip(files, theirs, ours):
            name = os.path.basename(path)
            if x is None or "error" in v:
                continue
            if abs(x["chord"] - v["chord"]) > 1e-2 * v["chord"]:
                other_nose.append(name)  # XFOIL took another point for the leading edge
                continue
            compared += 1
            dt = abs(v["thickness"]["value"] - x["thickness"] / x["chord"])
            dc = abs(v["camber"]["value"] - x["camber"] / x["chord"])
            # A nearly symmetric section's largest camber may lie on either side of the chord.
            if abs(v["camber"]["value"]) < 2e-3 and abs(abs(v["camber"]["value"]) - abs(x["camber"] / x["chord"])) <= 1e-3:
                dc = 0
            if dt > 1e-3 or dc > 1e-3:
                apart.add(name)
        self.assertGreater(compared, 1600)
        self.assertEqual(other_nose, ["ua79sfm.dat"])  # a slat's main element: XFOIL's nose lies on its cove
        self.assertEqual(apart, self.APART)

    def test_repanelled_section_keeps_its_thickness(self):
        sections = [SECTION] + [os.path.join(SOURCE, "..", "shared", "corpus", "selig", n)
                                for n in ("clarky.dat", "e387.dat", "fx63137.dat", "naca633418.dat")]
        for source in sections:
            if not os.path.exists(source):
                continue
            with self.subTest(section=os.path.basename(source)):
                out = self.path("re-" + os.path.basename(source))
                r = convert("--to", "selig", "--repanel", "161", "-o", out, source)
                self.assertEqual(r.returncode, 0, r.stderr)
                self.assertEqual(len(read_selig(r.stdout.strip())), 161)
                before, after = xfoil_readouts(source, self.dir), xfoil_readouts(r.stdout.strip(), self.dir)
                self.assertIsNotNone(after, "XFOIL reads the repanelled section")
                self.assertLessEqual(abs(after["thickness"] - before["thickness"]), 1e-3)


@needs(ezdxf is None or shapely is None, "python3-ezdxf or python3-shapely is not installed")
class ShapeEdits(Tool):
    SECTIONS = [SECTION] + [os.path.join(SOURCE, "..", "shared", "corpus", "selig", n)
                            for n in ("clarky.dat", "e387.dat", "ag24.dat", "naca64a010.dat", "mve8516f3.dat")]

    def sections(self):
        return [s for s in self.SECTIONS if os.path.exists(s)]

    def outline(self, dxf):
        doc = ezdxf.readfile(dxf)
        self.assertFalse(doc.audit().has_errors)
        (poly,) = [e for e in doc.modelspace() if e.dxftype() == "LWPOLYLINE"]
        return [tuple(p[:2]) for p in poly.get_points()]

    def test_trailing_edge_in_the_drawing(self):
        for source in self.sections():
            for args, want in ((("--te-thickness", "0.5"), 0.5), (("--te-thickness", "1,25"), 1.25), (("--te-close",), 0.0)):
                with self.subTest(section=os.path.basename(source), edit=args):
                    out = self.path("te")
                    r = convert("--to", "dxf", "--lwpolyline", "--scale", "180", *args, "-o", out, source)
                    self.assertEqual(r.returncode, 0, r.stderr)
                    points = self.outline(r.stdout.strip())
                    if want == 0:
                        # Closed: the last point is the first, which the closed polyline does not repeat.
                        self.assertEqual(len(points), len(read_selig(source)) - 1)
                        continue
                    self.assertEqual(len(points), len(read_selig(source)))
                    (x0, y0), (x1, y1) = points[0], points[-1]
                    self.assertLessEqual(abs(math.hypot(x0 - x1, y0 - y1) - want), 0.001)

    def test_repanel_states_its_deviation(self):
        for source in self.sections():
            for count in (61, 160, 301):
                with self.subTest(section=os.path.basename(source), count=count):
                    out = self.path("re")
                    r = convert("--to", "selig", "--repanel", str(count), "--scale", "180", "-o", out, source)
                    self.assertEqual(r.returncode, 0, r.stderr)
                    stated = re.search(r"größte Abweichung (\d+,\d+) mm bei 180 mm Tiefe", r.stderr)
                    self.assertIsNotNone(stated, r.stderr)
                    new = read_selig(r.stdout.strip())
                    self.assertEqual(len(new), count)
                    old = read_selig(source)
                    measured = shapely.geometry.LineString(old).hausdorff_distance(shapely.geometry.LineString(new)) * 180
                    # The statement is rounded to 0.001 mm; the file's 8 decimals move a point by 1e-6 mm.
                    self.assertLessEqual(abs(float(stated[1].replace(",", ".")) - measured), 0.0005 + 1e-5,
                                         f"stated {stated[1]} mm, measured {measured:.6f} mm")


@needs(shapely is None, "python3-shapely is not installed")
class RibCutLine(Tool):
    """A rib's cut line against Shapely's own inward buffer of the rib's outline."""

    def rib(self, extra, unit="mm"):
        """The first rib's points as the CSV has them, of a 180 mm rib (in the set's unit)."""
        k = 25.4 if unit == "in" else 1.0
        shutil.copy(SECTION, self.path("root.dat"))
        with open(self.path("set.toml"), "w") as f:
            f.write(f'root = "root.dat"\nunit = "{unit}"\nhalf_span = {300 / k}\nribs = 2\nroot_chord = {180 / k}\n'
                    + extra)
        out = self.path("out-" + str(len(os.listdir(self.dir))))
        os.makedirs(out)
        r = convert("--ribs", self.path("set.toml"), "--to", "csv", "-d", out)
        self.assertEqual(r.returncode, 0, r.stderr)
        with open(os.path.join(out, "rib01.CSV")) as f:
            return [tuple(float(v) for v in line.split(",")[:2]) for line in f if line.strip()]

    def test_sheeting_is_a_true_inward_offset(self):
        outline = shapely.geometry.Polygon(self.rib(""))
        cut = shapely.geometry.Polygon(self.rib("sheeting_top = 1.5\nsheeting_bottom = 1.5\n"))
        self.assertTrue(cut.is_valid)
        want = outline.buffer(-1.5, resolution=64)
        # The two regions differ by less than 0.0005 mm on average along the line (the CSV's four decimals
        # and the round joins' tolerance).
        apart = want.symmetric_difference(cut).area / want.length
        self.assertLess(apart, 0.0005, f"{apart:.6f} mm apart on average")
        self.assertLess(want.hausdorff_distance(cut), 0.002)

    def test_inch_set_keeps_the_millimetre_bounds(self):
        # The same rib in millimetres and in inches, sheeted 1.5 mm on top and 1 mm below (the thicker
        # sheeting's round end shapes the nose): no segment under 0.01 mm (0.01/25.4 in), and the cut line
        # within 0.001 mm of Shapely's own construction of it, the outline less a band along each surface.
        for unit, k in (("mm", 1.0), ("in", 25.4)):
            with self.subTest(unit=unit):
                points = self.rib(f"sheeting_top = {1.5 / k}\nsheeting_bottom = {1.0 / k}\n", unit)
                cut = shapely.geometry.Polygon(points)
                self.assertTrue(cut.is_valid)
                # The CSV's last decimal (0.0001 mm, 0.000001 in) aside.
                shortest = min(math.dist(a, b) for a, b in zip(points, points[1:] + points[:1])) * k
                self.assertGreaterEqual(shortest, 0.01 - 0.0002, f"a segment of {shortest:.5f} mm")
                section = self.rib("", unit)
                nose = min(range(len(section)), key=lambda i: section[i][0])
                upper = shapely.geometry.LineString(section[:nose + 1]).buffer(1.5 / k, resolution=1024)
                lower = shapely.geometry.LineString(section[nose:]).buffer(1.0 / k, resolution=1024)
                want = shapely.geometry.Polygon(section).difference(upper).difference(lower)
                # As lines: GEOS measures two rings of the same box as far apart as their extent (Shapely 1.8).
                a, b = shapely.geometry.LineString(want.exterior.coords), shapely.geometry.LineString(cut.exterior.coords)
                apart = max(a.hausdorff_distance(b), b.hausdorff_distance(a)) * k
                self.assertLess(apart, 0.001, f"{apart:.5f} mm from Shapely's offset")

    def test_whole_set_in_one_svg(self):
        shutil.copy(SECTION, self.path("root.dat"))
        with open(self.path("set.toml"), "w") as f:
            f.write('root = "root.dat"\nhalf_span = 300\nribs = 4\nroot_chord = 180\ntip_chord = 120\n'
                    'washout = 2\nsweep = 20\n')
        r = convert("--ribs", self.path("set.toml"), "--to", "svg", "-o", self.path("all"))
        self.assertEqual(r.returncode, 0, r.stderr)
        svg = r.stdout.strip()
        os.makedirs(self.path("each"))
        r = convert("--ribs", self.path("set.toml"), "--to", "svg", "-d", self.path("each"))
        self.assertEqual(r.returncode, 0, r.stderr)
        ns = {"svg": "http://www.w3.org/2000/svg"}

        def points(path):
            return [tuple(map(float, p.split(","))) for p in re.findall(r"[ML]([-0-9.]+,[-0-9.]+)", path.get("d"))]

        root = xml.etree.ElementTree.parse(svg).getroot()
        layers = [g for g in root.findall("svg:g", ns) if g.get("id", "").startswith("rib")]
        self.assertEqual([g.get("id") for g in layers], ["rib01", "rib02", "rib03", "rib04"])
        for g in layers:
            # The same rib as in its own file, moved as a whole.
            got = points(g.find("svg:path", ns))
            alone = xml.etree.ElementTree.parse(os.path.join(self.path("each"), g.get("id") + ".SVG")).getroot()
            want = points(alone.find("svg:path", ns))
            self.assertEqual(len(got), len(want))
            dx, dy = got[0][0] - want[0][0], got[0][1] - want[0][1]
            for a, b in zip(got, want):
                self.assertAlmostEqual(a[0] - dx, b[0], delta=2e-4)
                self.assertAlmostEqual(a[1] - dy, b[1], delta=2e-4)
        # rsvg-convert draws it at its size: 10 px per mm at 254 dpi.
        png = self.path("all.png")
        width = float(root.get("width").removesuffix("mm"))
        r = subprocess.run(["rsvg-convert", "-d", "254", "-p", "254", svg, "-o", png], capture_output=True, check=False)
        self.assertEqual(r.returncode, 0, r.stderr)
        with open(png, "rb") as f:
            head = f.read(24)
        self.assertAlmostEqual(struct.unpack(">I", head[16:20])[0], width * 10, delta=1)

    @needs(shutil.which("rsvg-convert") is None, "rsvg-convert (librsvg2-bin) is not installed")
    def test_whole_set_of_many_points_reads_in_librsvg(self):
        # The benchmark's set of 9 ribs at 100,000 points: 16 MB, each rib's outline some 1.8 MB of path
        # data, past what libxml2 holds without its "huge" option.
        shutil.copy(SECTION, self.path("root.dat"))
        with open(self.path("set.toml"), "w") as f:
            f.write('root = "root.dat"\nhalf_span = 600\nribs = 9\nroot_chord = 200\ntip_chord = 120\n'
                    'points = 100000\nsheeting_top = 1.5\nsheeting_bottom = 1.0\n'
                    '[[notch]]\nat = 25\nwidth = 6\ndepth = 6\nside = "top"\n')
        r = convert("--ribs", self.path("set.toml"), "--to", "svg", "-o", self.path("all"))
        self.assertEqual(r.returncode, 0, r.stderr)
        svg = r.stdout.strip()
        self.assertGreater(os.path.getsize(svg), 10_000_000)
        png = self.path("all.png")
        r = subprocess.run(["rsvg-convert", "-d", "25.4", "-p", "25.4", svg, "-o", png], capture_output=True, check=False)
        self.assertEqual(r.returncode, 0, r.stderr)
        root = xml.etree.ElementTree.parse(svg).getroot()
        with open(png, "rb") as f:
            head = f.read(24)
        self.assertAlmostEqual(struct.unpack(">I", head[16:20])[0], float(root.get("width").removesuffix("mm")), delta=1)
        ns = {"svg": "http://www.w3.org/2000/svg"}
        # Each rib's outline in pieces that go on where the one before ended: 100,000 points and the close.
        outline = root.find("svg:g[@id='outline']", ns)
        points = []
        for path in outline.findall("svg:path", ns):
            d = path.get("d")
            self.assertLessEqual(len(d), 1_000_000)
            got = re.findall(r"([MLZ])([-0-9.]+,[-0-9.]+)?", d)
            if points and got[0] == ("M", points[-1][1]):
                got = got[1:]
            points += got
        rings = []
        for c, p in points:
            if c == "M":
                rings.append([p])
            else:
                rings[-1].append(p if c == "L" else rings[-1][0])
        self.assertEqual(len(rings), 9)
        for ring in rings:
            self.assertGreater(len(ring), 99000)
            self.assertEqual(ring[-1], ring[0], "each outline back at its start")


@needs(ezdxf is None or shapely is None, "python3-ezdxf or python3-shapely is not installed")
class RibSetDrawings(Tool):
    """A whole rib set in one DXF and one PDF, read by ezdxf, Shapely, LibreCAD and poppler."""

    def write(self, fmt, *extra):
        shutil.copy(SECTION, self.path("root.dat"))
        with open(self.path("set.toml"), "w") as f:
            f.write('root = "root.dat"\nhalf_span = 400\nribs = 5\nroot_chord = 180\ntip_chord = 110\n'
                    'washout = 3\nsweep = 40\nsheeting_top = 1.5\nsheeting_bottom = 1\n'
                    '[[notch]]\nat = 30\nwidth = 6\ndepth = 4\nside = "top"\n')
        r = convert("--ribs", self.path("set.toml"), "--to", fmt, *extra, "-o", self.path("all"))
        self.assertEqual(r.returncode, 0, r.stderr)
        return r.stdout.strip()

    def test_dxf_holds_each_rib_on_its_layer_side_by_side(self):
        dxf = self.write("dxf")
        doc = ezdxf.readfile(dxf)
        self.assertFalse(doc.audit().has_errors)
        self.assertEqual(doc.header["$INSUNITS"], 4)
        names = ["rib01", "rib02", "rib03", "rib04", "rib05"]
        self.assertTrue(set(names + ["Umriss", "Beschriftung"]) <= {layer.dxf.name for layer in doc.layers})
        os.makedirs(self.path("each"))
        r = convert("--ribs", self.path("set.toml"), "--to", "dxf", "--lwpolyline", "-d", self.path("each"))
        self.assertEqual(r.returncode, 0, r.stderr)
        msp = doc.modelspace()
        ribs = []
        for name in names:
            cut = msp.query(f'LWPOLYLINE[layer=="{name}"]')
            self.assertEqual(len(cut), 1, name)
            got = [tuple(p[:2]) for p in cut[0].get_points()]
            # The same rib as in its own file, moved as a whole.
            alone = ezdxf.readfile(os.path.join(self.path("each"), name + ".DXF")).modelspace().query("LWPOLYLINE")[0]
            want = [tuple(p[:2]) for p in alone.get_points()]
            self.assertEqual(len(got), len(want))
            dx, dy = got[0][0] - want[0][0], got[0][1] - want[0][1]
            self.assertEqual(dy, 0.0)
            for a, b in zip(got, want):
                self.assertAlmostEqual(a[0] - dx, b[0], delta=2e-6)
                self.assertAlmostEqual(a[1], b[1], delta=2e-6)
            ribs.append(shapely.geometry.Polygon(got))
        outlines = [shapely.geometry.Polygon([tuple(p[:2]) for p in e.get_points()])
                    for e in msp.query('LWPOLYLINE[layer=="Umriss"]')]
        self.assertEqual(len(outlines), 5)
        self.assertEqual(len(msp.query('TEXT[layer=="Beschriftung"]')), 10)
        # No two ribs overlap, outlines included; each cut line lies inside its outline.
        for i, a in enumerate(outlines):
            self.assertTrue(a.is_valid and ribs[i].is_valid)
            self.assertTrue(a.contains(ribs[i]))
            for b in outlines[i + 1:]:
                self.assertFalse(a.intersects(b))
        # The header's extent holds every entity.
        lo, hi = doc.header["$EXTMIN"], doc.header["$EXTMAX"]
        box = ezdxf.bbox.extents(msp.query("LWPOLYLINE"))
        self.assertGreaterEqual(box.extmin.x, lo[0])
        self.assertGreaterEqual(box.extmin.y, lo[1])
        self.assertLessEqual(box.extmax.x, hi[0])
        self.assertLessEqual(box.extmax.y, hi[1])

    @needs(shutil.which("librecad") is None or shutil.which("pdftoppm") is None, "librecad or pdftoppm is missing")
    def test_dxf_in_librecad(self):
        width, height, pixels = LibreCad.render(self, self.write("dxf"))
        dark = sum(1 for v in pixels if v < 128)
        self.assertGreater(dark, 2000, "LibreCAD drew next to nothing")

    @needs(shutil.which("pdftotext") is None or shutil.which("pdftoppm") is None, "poppler-utils is missing")
    def test_pdf_in_poppler(self):
        pdf = self.write("pdf", "--page", "a4")
        text = subprocess.run(["pdftotext", "-layout", pdf, "-"], capture_output=True, text=True, check=True).stdout
        for n, station in enumerate(("0", "100", "200", "300", "400"), 1):
            self.assertEqual(text.count(f"Rippe {n} bei {station} mm"), 1, text)
        self.assertIn("Rippensatz set", text)
        info = subprocess.run(["pdfinfo", pdf], capture_output=True, text=True, check=True).stdout
        pages = int(re.search(r"Pages:\s+(\d+)", info).group(1))
        self.assertEqual(text.count("bei 100 % / tatsächlicher Größe drucken"), pages)
        r = subprocess.run(["pdftoppm", "-r", "30", "-png", pdf, self.path("page")], capture_output=True, check=False)
        self.assertEqual(r.returncode, 0, r.stderr)


@needs(ezdxf is None, "python3-ezdxf is not installed")
class Database(Tool):
    def database(self):
        """The UIUC database unpacked into this test's folder: its files, sorted."""
        if not os.path.exists(DATABASE):
            self.skipTest(f"no database at {DATABASE}")
        src = self.path("db")
        with zipfile.ZipFile(DATABASE) as z:
            z.extractall(src)
        return sorted(os.path.join(d, f) for d, _, fs in os.walk(src) for f in fs)

    def test_every_file_reads_in_ezdxf(self):
        files = self.database()
        self.assertEqual(len(files), 1621)
        for mode in ("--lines", "--polyline"):
            out = self.path("dxf" + mode)
            os.makedirs(out)
            r = convert("--to", "dxf", mode, "-d", out, *files)
            self.assertIn(r.returncode, (0, 1), r.stderr[-2000:])
            failed = {line.split(": ", 1)[0] for line in r.stderr.splitlines()}
            written = r.stdout.splitlines()
            self.assertEqual(len(written) + len(failed), len(files))
            for source, dxf in zip([f for f in files if f not in failed], written):
                with self.subTest(file=os.path.basename(source), mode=mode):
                    count = len(read_selig(source))
                    doc = ezdxf.readfile(dxf)
                    self.assertFalse(doc.audit().has_errors)
                    entities = list(doc.modelspace())
                    if mode == "--lines":
                        self.assertEqual(len(entities), max(count - 1, 0))
                    else:
                        self.assertEqual(len(entities), 1)
                        self.assertEqual(len(entities[0].vertices), count)

    @needs(shapely is None, "python3-shapely is not installed")
    def test_every_section_makes_a_rib_or_says_why(self):
        """Each section as the root of a set with sheeting 1.5 mm and a spar notch: a rib whose cut line is
        one valid closed contour in Shapely, or a refusal in German that says why (no English of a
        geometry library)."""
        files = self.database()
        def rib(source):
            name = os.path.basename(source)
            folder = self.path("ribs-" + name)
            os.makedirs(folder)
            with open(os.path.join(folder, "set.toml"), "w", encoding="utf-8") as f:
                f.write(f'root = "{source}"\nhalf_span = 300\nribs = 2\nroot_chord = 200\nsheeting_top = 1.5\n'
                        'sheeting_bottom = 1.5\n[[notch]]\nat = 25\nwidth = 6\ndepth = 6\nside = "top"\n')
            r = convert("--ribs", os.path.join(folder, "set.toml"), "--to", "csv", "-d", folder)
            return name, folder, r
        with concurrent.futures.ThreadPoolExecutor(2) as pool:
            results = list(pool.map(rib, files))
        made = 0
        for name, folder, r in results:
            with self.subTest(file=name):
                if r.returncode != 0:
                    self.assertEqual(r.returncode, 1, r.stderr)
                    error = r.stderr.splitlines()[-1]
                    self.assertRegex(error, r"set\.toml(:\d+)?: (Rippe \d: |root \()", error)
                    self.assertNotRegex(error, r"Geometry|invalid|self-intersection", error)
                    continue
                made += 1
                for n in (1, 2):
                    with open(os.path.join(folder, f"rib0{n}.CSV"), encoding="ascii") as f:
                        points = [tuple(float(v) for v in line.split(",")[:2]) for line in f if line.strip()]
                    outline = shapely.geometry.Polygon(points)
                    self.assertTrue(outline.is_valid, shapely.validation.explain_validity(outline))
                    self.assertGreater(outline.area, 100)
        self.assertGreater(made, 1550)

    def test_workshop_details_over_the_database(self):
        """R2000 drawings of every file at a 200 mm chord: no zero-length entity, no repeated closing vertex,
        and the header's extent holds the whole curve as ezdxf evaluates it."""
        files = self.database()
        for mode in ("--lwpolyline", "--spline"):
            out = self.path("r2000" + mode)
            os.makedirs(out)
            r = convert("--to", "dxf", mode, "--scale", "200", "-d", out, *files)
            self.assertIn(r.returncode, (0, 1), r.stderr[-2000:])
            written = r.stdout.splitlines()
            self.assertGreater(len(written), 1500)
            for n, dxf in enumerate(written):
                with open(dxf, encoding="ascii", newline="") as f:
                    lines = f.read().split("\r\n")
                pairs = list(zip(lines[0::2], lines[1::2]))
                with self.subTest(file=os.path.basename(dxf), mode=mode):
                    if mode == "--lwpolyline":
                        start = pairs.index(("0", "LWPOLYLINE")) + 1
                        end = next(i for i in range(start, len(pairs)) if pairs[i][0] == "0")
                        entity = pairs[start:end]
                        xs = [float(v) for c, v in entity if c == "10"]
                        ys = [float(v) for c, v in entity if c == "20"]
                        vertices = list(zip(xs, ys))
                        self.assertEqual(len(vertices), int(dict(entity)["90"]))
                        self.assertGreater(len(vertices), 2)
                        self.assertNotEqual(vertices[-1], vertices[0])
                    else:
                        doc = ezdxf.readfile(dxf)
                        for line in doc.modelspace().query("LINE"):
                            self.assertNotEqual(tuple(line.dxf.start), tuple(line.dxf.end))
                        if n % 8 == 0:
                            lo, hi = doc.header["$EXTMIN"], doc.header["$EXTMAX"]
                            box = ezdxf.bbox.extents(doc.modelspace(), fast=False)
                            self.assertGreaterEqual(box.extmin.x, lo[0] - 1e-6)
                            self.assertGreaterEqual(box.extmin.y, lo[1] - 1e-6)
                            self.assertLessEqual(box.extmax.x, hi[0] + 1e-6)
                            self.assertLessEqual(box.extmax.y, hi[1] + 1e-6)


class LinuxCncCanon:
    """What LinuxCNC's interpreter makes of a file: every straight move with the feed rate in force, in the
    interpreter's own units (inches). Calls it makes that do not move the wire are taken and ignored."""

    def __init__(self, mask, folder):
        self.mask = mask
        self.parameter_file = os.path.join(folder, "linuxcnc.var")
        open(self.parameter_file, "a").close()
        self.moves = []  # (G0 or G1, feed, x, y, z, a, b, c, u, v, w)
        self.feed = 0.0

    def __getattr__(self, name):
        return lambda *args, **kwargs: None

    def get_axis_mask(self):
        return self.mask

    def get_external_length_units(self):
        return 1 / 25.4

    def get_external_angular_units(self):
        return 1.0

    def get_tool(self, index):
        return (-1,) + (0,) * 13

    def get_block_delete(self):
        return 0

    def check_abort(self):
        return False

    def set_feed_rate(self, rate):
        self.feed = rate

    def straight_feed(self, *position):
        self.moves.append(("G1", self.feed) + position)

    def straight_traverse(self, *position):
        self.moves.append(("G0", 0.0) + position)


def read_moves(path):
    """The moves of a G-code file as written, read on our own: (G0 or G1, F or None, {axis: value})."""
    moves = []
    with open(path) as f:
        for line in f:
            words = re.findall(r"([A-Z])(-?[0-9.]+)", line.split("(")[0])
            if words and words[0] in (("G", "0"), ("G", "1")):
                values = {k: float(v) for k, v in words[1:]}
                moves.append(("G" + words[0][1], values.pop("F", None), values))
    return moves


@needs(gcode is None or shapely is None, "linuxcnc-uspace or python3-shapely is not installed")
class HotWireCore(Tool):
    """The G-code of a foam core read back by LinuxCNC's interpreter (and, for the XYZA naming and inverse
    time, by a reading of its own), the wire traced through the block's two faces: the loops lie on each
    face's core (Velmora's rib drawing of it) offset by half the kerf as Shapely offsets it, both faces reach
    the nose on the same move, and the faster face moves at the feed."""

    def setUp(self):
        super().setUp()
        self.copy_from_database("clarky.dat", "e193.dat")

    def core(self, name, hotwire, unit="mm", tip="e193.dat", chords=(200, 120), washout=2.0, sweep=30.0,
             sheeting=(1.5, 1.0), span=600, stations=None):
        k = 25.4 if unit == "in" else 1.0
        ribs = f"stations = [{', '.join(str(s / k) for s in stations)}]" if stations else "ribs = 5"
        text = (f'root = "clarky.dat"\ntip = "{tip}"\nunit = "{unit}"\nhalf_span = {span / k}\n{ribs}\n'
                f"root_chord = {chords[0] / k}\ntip_chord = {chords[1] / k}\nwashout = {washout}\n"
                f"sweep = {sweep / k}\nsheeting_top = {sheeting[0] / k}\nsheeting_bottom = {sheeting[1] / k}\n"
                "\n[hotwire]\n" + "".join(f"{key} = {value}\n" for key, value in hotwire.items()))
        with open(self.path(name + ".toml"), "w") as f:
            f.write(text)
        return self.path(name + ".toml")

    def check(self, set_file, hotwire, unit="mm", washout=2.0, stations=(0, 600), span=600):
        """stations: the first and the last rib's, in millimetres: the block's faces are there; the last
        rib has its share of the washout."""
        k = 25.4 if unit == "in" else 1.0  # millimetres per unit of the set
        r = convert("--ribs", set_file, "--to", "gcode", "-o", self.path("core"))
        self.assertEqual(r.returncode, 0, r.stderr)
        written = r.stdout.strip()
        self.assertEqual(written, self.path("core.gcode"))
        with open(written) as f:
            text = f.read()
        self.assertNotRegex(text, r"\bG(2|3|92)\b")
        self.assertIn("G20\n" if unit == "in" else "G21\n", text)
        xyza = hotwire.get("axes") == '"XYZA"'
        inverse = hotwire.get("feed_mode") == '"inverse_time"'
        # LinuxCNC's interpreter reads the whole file without an error.
        canon = LinuxCncCanon(0x0F if xyza else 0x1C3, self.dir)
        result, _ = gcode.parse(written, canon, "G20" if unit == "in" else "G21", "", "")
        self.assertLess(result, gcode.MIN_ERROR, gcode.strerror(result))
        names = ("X", "Y", "Z", "A") if xyza else ("X", "Y", "U", "V")
        if xyza or inverse:
            moves = [(g, f, [v[n] for n in names]) for g, f, v in read_moves(written)]
        else:
            # LinuxCNC's moves (x, y, z, a, b, c, u, v, w) and feeds in inches, in the set's unit.
            moves = [(g, f * 25.4 / k, [m[i] * 25.4 / k for i in (0, 1, 6, 7)]) for g, f, *m in canon.moves]
        self.assertEqual(moves[0][0], "G0")
        self.assertTrue(all(g == "G1" for g, _, _ in moves[1:]))
        distance = float(hotwire["tower_distance"])
        # The block's root face at block_left, where the first rib is; its tip face at the last rib.
        root_z = float(hotwire["block_left"])
        tip_z = root_z + (stations[-1] - stations[0]) / k
        self.assertIn("(Block: Wurzelseite an der ersten Rippe ", text)
        # The header states the machine's travel, and how far each axis moves as LinuxCNC reads the moves.
        said = re.search(r"\(Verfahrweg der Maschine (\S+) x (\S+) (mm|in) je Turm; die Schlitten fahren "
                         r"(\w) (\S+), (\w) (\S+), (\w) (\S+), (\w) (\S+) (mm|in)\)\n", text)
        self.assertIsNotNone(said, text[:800])
        self.assertEqual([said.group(i) for i in (4, 6, 8, 10)], list(names))
        for axis in range(4):
            values = [c[axis] for _, _, c in moves]
            self.assertAlmostEqual(float(said.group(5 + 2 * axis)), max(values) - min(values),
                                   delta=0.06 if unit == "mm" else 0.0006)
            self.assertLessEqual(max(values) - min(values), float(said.group(1 + axis % 2)))

        def at(c, z):
            return (c[0] + (c[2] - c[0]) * z / distance, c[1] + (c[3] - c[1]) * z / distance)

        root = [at(c, root_z) for _, _, c in moves]
        tip = [at(c, tip_z) for _, _, c in moves]
        # Each face's loop (without the lead-in and -out) on its core offset by half its kerf.
        out = tempfile.mkdtemp(dir=self.dir)
        r = convert("--ribs", set_file, "--to", "csv", "-d", out)
        self.assertEqual(r.returncode, 0, r.stderr)
        kerfs = (float(hotwire["kerf"]), float(hotwire.get("tip_kerf", hotwire["kerf"])))
        last = sorted(n for n in os.listdir(out) if n.startswith("rib"))[-1]
        for face, rib, kerf in ((root, "rib01.CSV", kerfs[0]), (tip, last, kerfs[1])):
            with open(os.path.join(out, rib)) as f:
                core = shapely.geometry.Polygon([tuple(map(float, l.split(",")[:2])) for l in f if l.strip()])
            want = core.buffer(kerf / 2, resolution=64) if kerf > 0 else core
            # As lines: GEOS measures two rings of the same box as far apart as their extent (Shapely 1.8).
            loop = shapely.geometry.LineString(face[1:-1] + face[1:2])
            ring = shapely.geometry.LineString(want.exterior.coords)
            apart = max(loop.hausdorff_distance(ring), ring.hausdorff_distance(loop))
            self.assertLess(apart * k, 0.05, f"{rib}: the traced loop lies {apart * k:.4f} mm from the offset core")
        # The nose, farthest forward along each face's chord, reached on one move by both.
        # (Along each face's chord, which carries its rib's share of the washout; as the coordinates are
        # written, points of the round nose a micrometre apart may swap places.)
        angle, angle0 = (math.radians(washout * s / span) for s in (stations[-1], stations[0]))
        root_forward = [p[0] * math.cos(angle0) + p[1] * math.sin(angle0) for p in root]
        tip_forward = [p[0] * math.cos(angle) + p[1] * math.sin(angle) for p in tip]
        tip_nose = min(range(1, len(tip) - 1), key=lambda i: tip_forward[i])
        self.assertLess((root_forward[tip_nose] - min(root_forward[1:-1])) * k, 0.002)
        # The faster face at the feed on every cutting move, never above it.
        feed = float(hotwire["feed"])
        for i in range(1, len(moves)):
            a, b = moves[i - 1][2], moves[i][2]
            faces = max(math.dist(root[i - 1], root[i]), math.dist(tip[i - 1], tip[i]))
            f = moves[i][1]
            if inverse:
                minutes = 1 / f
            elif xyza:
                minutes = math.dist(a, b) / f
            else:
                xy = math.dist(a[:2], b[:2])
                minutes = (xy if xy > 0 else math.dist(a[2:], b[2:])) / f
            speed = faces / minutes
            self.assertLessEqual(speed, feed * (1 + 1e-9), f"move {i}")
            self.assertGreaterEqual(speed, feed * 0.98, f"move {i}")
        return text

    TAPER = {"tower_distance": 1000, "block_left": 200, "kerf": 1.2, "feed": 300}

    def test_each_panels_core_in_its_inner_ribs_frame(self):
        """A wing of three panels with washout on each (so that every panel's inner rib but the root's is
        turned and lies lower): each core traced by LinuxCNC in the frame its header states, the inner rib's
        nose on its chord the origin, its chord the first axis; both loops within 0.05 mm of the rib's core
        taken into that frame from the set's numbers and offset by Shapely."""
        panels = ((250, 200, 10, 1.0), (300, 160, 40, 1.5), (200, 110, 25, 2.0))  # span, tip chord, sweep, washout
        text = ('root = "clarky.dat"\nroot_chord = 220\npivot = 25\nsheeting_top = 1.5\nsheeting_bottom = 1\n'
                + "".join(f'[[panel]]\nspan = {s}\ntip = "{"e193.dat" if n == 1 else "clarky.dat"}"\n'
                          f"tip_chord = {c}\nsweep = {w}\ndihedral = {3 * n}\nwashout = {t}\nribs = 3\n"
                          for n, (s, c, w, t) in enumerate(panels))
                + "[hotwire]\ntower_distance = 1000\nblock_left = 150\nkerf = 1.2\nfeed = 300\n")
        with open(self.path("three.toml"), "w") as f:
            f.write(text)
        out = os.path.join(self.dir, "cores")
        os.mkdir(out)
        r = convert("--ribs", self.path("three.toml"), "--to", "gcode", "-d", out)
        self.assertEqual(r.returncode, 0, r.stderr)
        ribs = os.path.join(self.dir, "ribs")
        os.mkdir(ribs)
        r = convert("--ribs", self.path("three.toml"), "--to", "csv", "-d", ribs)
        self.assertEqual(r.returncode, 0, r.stderr)

        def rib(number):
            with open(os.path.join(ribs, f"rib{number:02d}.CSV")) as f:
                return [tuple(map(float, l.split(",")[:2])) for l in f if l.strip()]

        # Each rib as the drawings place it, from the README's rules: turned nose down by the washout of the
        # panels inside it about the pivot (25 % of its chord), its nose moved back by their sweep.
        chord, twist, shift = 220.0, 0.0, 0.0
        for n, (span, tip_chord, sweep, washout) in enumerate(panels):
            with self.subTest(panel=n + 1):
                path = os.path.join(out, f"panel{n + 1}.gcode")
                with open(path) as f:
                    header = f.read()
                self.assertIn("(Ursprung: Nase der Wurzelrippe auf ihrer Sehne; erste Achse zur Hinterkante", header)
                canon = LinuxCncCanon(0x1C3, self.dir)
                result, _ = gcode.parse(path, canon, "G21", "", "")
                self.assertLess(result, gcode.MIN_ERROR, gcode.strerror(result))
                moves = [[m[i] * 25.4 for i in (0, 1, 6, 7)] for _, _, *m in canon.moves]

                def at(c, z):
                    return (c[0] + (c[2] - c[0]) * z / 1000, c[1] + (c[3] - c[1]) * z / 1000)

                a = math.radians(twist)
                pivot = 0.25 * chord
                nose = (pivot - pivot * math.cos(a) + shift, -pivot * math.sin(a))

                def in_frame(p):
                    dx, dy = p[0] - nose[0], p[1] - nose[1]
                    return (dx * math.cos(a) + dy * math.sin(a), dy * math.cos(a) - dx * math.sin(a))

                inner, outer = 1 + 2 * n, 3 + 2 * n
                for z, number in ((150, inner), (150 + span, outer)):
                    face = [at(c, z) for c in moves]
                    core = shapely.geometry.Polygon([in_frame(p) for p in rib(number)])
                    want = core.buffer(0.6, resolution=64)
                    loop = shapely.geometry.LineString(face[1:-1] + face[1:2])
                    ring = shapely.geometry.LineString(want.exterior.coords)
                    apart = max(loop.hausdorff_distance(ring), ring.hausdorff_distance(loop))
                    self.assertLess(apart, 0.05, f"rib {number}: the traced loop lies {apart:.4f} mm from its core")
                # The wire starts lead_in (10 mm) behind the inner rib's trailing edge, on its chord line.
                start = at(moves[0], 150)
                self.assertAlmostEqual(start[0], chord + 10, delta=0.001)
                self.assertAlmostEqual(start[1], 0, delta=0.001)
            chord, twist, shift = tip_chord, twist + washout, shift + sweep

    def test_tapered_wing_with_washout_and_sweep(self):
        text = self.check(self.core("wing", self.TAPER), self.TAPER)
        self.assertTrue(text.startswith("(Velmora: Schaumkern des Rippensatzes wing.toml)\n"))
        self.assertIn("\nM3\nG4 P2\nG1 ", text)
        self.assertTrue(text.endswith("\nM5\nM2\n"))

    def test_the_same_in_inches(self):
        hotwire = {"tower_distance": 1000 / 25.4, "block_left": 200 / 25.4, "kerf": 1.2 / 25.4, "feed": 12}
        self.check(self.core("inch", hotwire, unit="in"), hotwire, unit="in")

    def test_xyza_naming_and_inverse_time(self):
        for extra in ({"axes": '"XYZA"'}, {"feed_mode": '"inverse_time"'},
                      {"axes": '"XYZA"', "feed_mode": '"inverse_time"', "tip_kerf": 1.5}):
            hotwire = dict(self.TAPER, **extra)
            with self.subTest(extra):
                text = self.check(self.core("named", hotwire), hotwire)
                if "axes" in extra:
                    self.assertRegex(text, r"\nG1 X\S+ Y\S+ Z\S+ A\S+ F")
                if "feed_mode" in extra:
                    self.assertIn("\nG93\n", text)

    def test_stations_anywhere_the_faces_at_the_first_and_last_rib(self):
        # From 0, from 50, uneven; in millimetres and in inches: the faces where the README puts them, the
        # feed at the faster face, and the block between the towers checked at its real faces (the last
        # case ends at 870 of 900, though block_left + half_span would be 920).
        cases = [
            ("mm", None, 600, {"tower_distance": 1000, "block_left": 200}),
            ("mm", [50, 150, 250, 400], 600, {"tower_distance": 1000, "block_left": 200}),
            ("mm", [0, 40, 170, 330, 600], 600, {"tower_distance": 1000, "block_left": 150}),
            ("in", [50, 150, 250, 400], 600, {"tower_distance": 1000, "block_left": 200}),
            ("in", [30, 95, 410], 600, {"tower_distance": 1000, "block_left": 100}),
            ("mm", [0, 100, 200, 350], 400, {"tower_distance": 900, "block_left": 520}),
        ]
        for unit, stations, span, place in cases:
            with self.subTest(unit=unit, stations=stations):
                k = 25.4 if unit == "in" else 1.0
                hotwire = {key: value / k for key, value in place.items()}
                hotwire.update({"kerf": 1.2 / k, "feed": 300 / k})
                name = f"stations{len(os.listdir(self.dir))}"
                set_file = self.core(name, hotwire, unit=unit, stations=stations, span=span)
                self.check(set_file, hotwire, unit=unit, stations=(stations or [0, span]), span=span)

    def test_constant_chord_panel(self):
        hotwire = {"tower_distance": 800, "block_left": 100, "kerf": 1.0, "feed": 250}
        self.check(self.core("panel", hotwire, tip="clarky.dat", chords=(180, 180), washout=0, sweep=0), hotwire, washout=0)

    def test_strong_taper_past_the_apex(self):
        # The lines of the wire meet 750 mm from the root face, before the far tower: its carriage runs the
        # section upside down and backwards, and the faces are still cut as asked.
        hotwire = {"tower_distance": 1000, "block_left": 100, "kerf": 1.2, "feed": 300}
        self.check(self.core("apex", hotwire, chords=(300, 60), sweep=0), hotwire)

    def test_a_core_beyond_the_machines_travel_is_refused(self):
        # A typo of a zero: the far carriage would swing 1.2 m, past a common cutter's metre.
        typo = dict(self.TAPER, tower_distance=10000)
        r = convert("--ribs", self.core("typo", typo), "--to", "gcode", "-o", self.path("typo"))
        self.assertEqual(r.returncode, 1)
        self.assertRegex(r.stderr, r'typo\.toml: die Achse U müsste 1\d\d\d,\d mm weit fahren, \d+,\d mm mehr als '
                                   r'der Verfahrweg der Maschine \(1000 mm, "travel" in \[hotwire\]\)')
        self.assertFalse(os.path.exists(self.path("typo.gcode")))
        # A machine that long takes it, and says so.
        wide = dict(typo, travel="[1500, 500]")
        self.check(self.core("wide", wide), wide)
        # One too short in the second axis: named by its axis.
        low = dict(self.TAPER, travel="[1000, 20]")
        r = convert("--ribs", self.core("low", low), "--to", "gcode", "-o", self.path("low"))
        self.assertEqual(r.returncode, 1)
        self.assertIn("die Achse Y müsste ", r.stderr)

    def test_bad_values_name_the_line_and_key(self):
        cases = [
            ({"tower_distance": 700, "block_left": 200, "kerf": 1, "feed": 300}, 'block_left'),
            ({"tower_distance": 1000, "block_left": 200, "kerf": -1, "feed": 300}, '"kerf" muss eine Zahl ab 0 sein'),
            ({"tower_distance": 1000, "block_left": 200, "kerf": 1, "feed": 0}, '"feed" muss eine Zahl von 0.01 bis 100000 (je Minute) sein'),
            ({"tower_distance": 1000, "block_left": 200, "kerf": 1, "feed": 300, "axes": '"XYZB"'},
             '"axes" muss "XYUV" oder "XYZA" sein'),
        ]
        for hotwire, said in cases:
            with self.subTest(said):
                set_file = self.core("bad", hotwire)
                with open(set_file) as f:
                    lines = f.read().splitlines()
                key = said.split('"')[1] if said.startswith('"') else said
                line = next(i + 1 for i, l in enumerate(lines) if l.startswith(key + " ="))
                r = convert("--ribs", set_file, "--to", "gcode", "-o", self.path("bad"))
                self.assertNotEqual(r.returncode, 0)
                self.assertIn(f"bad.toml:{line}: ", r.stderr)
                self.assertIn(said, r.stderr)
                self.assertFalse(os.path.exists(self.path("bad.gcode")))


class BoardRibs(Tool):
    """Ribs for the building board (clarky to e193 with washout and sweep, a D-box with a cap strip behind,
    two spars, the trailing-edge stock, holes round and fitted, jig tabs; in millimetres and in inches): the whole set's
    DXF read by ezdxf and measured with Shapely."""

    SET = ('root = "clarky.dat"\ntip = "e193.dat"\nunit = "{unit}"\nhalf_span = {span}\nribs = 6\n'
           "root_chord = {c0}\ntip_chord = {c1}\nwashout = 3\nsweep = {sweep}\n"
           "sheeting_top = {sheet}\nsheeting_bottom = {sheet}\nsheeting_top_to = 30\ncap_top = {cap}\n"
           "te_stock = {te}\n"
           "[[notch]]\nat = 25\nwidth = {w}\ndepth = {w}\nside = \"top\"\n"
           "[[notch]]\nat = 55\nwidth = {w}\ndepth = {w}\nside = \"bottom\"\n"
           "[holes]\nfrom = 10\nto = 80\nweb = {web}\nmin_size = {min}\nshape = \"{shape}\"\n"
           "[tabs]\nat = [8, 80]\nwidth = {tw}\nclearance = {clear}\n")

    def setUp(self):
        super().setUp()
        self.copy_from_database("clarky.dat", "e193.dat")

    def measure(self, unit, shape):
        k = 25.4 if unit == "in" else 1.0
        web, size, clear = 3 / k, 4 / k, 3 / k
        with open(self.path("set.toml"), "w") as f:
            f.write(self.SET.format(unit=unit, span=600 / k, c0=240 / k, c1=160 / k, sweep=30 / k, sheet=1.5 / k,
                                    te=12 / k, w=6 / k, web=web, min=size, shape=shape, tw=6 / k, clear=clear,
                                    cap=1 / k))
        r = convert("--ribs", self.path("set.toml"), "--to", "dxf", "-o", self.path("ribs"))
        self.assertEqual(r.returncode, 0, r.stderr)
        doc = ezdxf.readfile(r.stdout.strip())
        self.assertFalse(doc.audit().has_errors)
        msp = doc.modelspace()
        feet, holes = [], 0
        for n in range(1, 7):
            lines = msp.query(f'LWPOLYLINE[layer=="rib{n:02d}"]')
            # Every contour closed; the largest the rib, the others its holes.
            self.assertTrue(all(e.closed for e in lines))
            polygons = sorted((shapely.geometry.Polygon([tuple(p[:2]) for p in e.get_points()]) for e in lines),
                              key=lambda p: -p.area)
            rib, inner = polygons[0], polygons[1:]
            holes += len(inner)
            self.assertTrue(rib.is_valid, n)
            part = shapely.geometry.Polygon(rib.exterior.coords, [h.exterior.coords for h in inner])
            self.assertTrue(part.is_valid, n)
            self.assertEqual(part.geom_type, "Polygon")  # one piece
            for i, h in enumerate(inner):
                self.assertTrue(rib.contains(h), n)
                self.assertGreaterEqual(rib.exterior.distance(h), web - 1e-6, n)
                for other in inner[i + 1:]:
                    self.assertGreaterEqual(h.distance(other), web - 1e-6, n)
                x0, y0, x1, y1 = h.bounds
                self.assertGreaterEqual(min(x1 - x0, y1 - y0), size * 0.999, n)
            feet.append(rib.bounds[1])
        self.assertGreater(holes, 6)
        # Every tab's foot on one board line: the drawing keeps the ribs' frames, their chords on y = 0.
        self.assertLess(max(feet) - min(feet), 0.001 / k)
        # The cut-off lines on the label layer, open, two a rib; no tab shorter than the clearance.
        cuts = msp.query('LWPOLYLINE[layer=="Beschriftung"]')
        self.assertEqual(len(cuts), 12)
        self.assertFalse(any(e.closed for e in cuts))
        lengths = []
        for t in msp.query('TEXT[layer=="Beschriftung"]'):
            if t.dxf.text.startswith("Helling"):
                # As German writes them: "Helling: Füße 3,586 mm, 7,904 mm lang".
                lengths += [float(v.replace(",", ".")) for v in re.findall(r"(\d+(?:,\d+)?) (?:mm|in)", t.dxf.text)]
        self.assertEqual(len(lengths), 12)
        self.assertGreaterEqual(min(lengths), clear - 0.0005)  # as the label rounds it

    def test_round_holes(self):
        self.measure("mm", "round")

    def test_stock_and_dbox_as_given(self):
        # No washout or sweep: each rib's outline for reference (layer Umriss) is its frame, moved along x.
        for unit in ("mm", "in"):
            k = 25.4 if unit == "in" else 1.0
            with open(self.path("plain.toml"), "w") as f:
                f.write(f'root = "clarky.dat"\ntip = "e193.dat"\nunit = "{unit}"\nhalf_span = {600 / k}\nribs = 3\n'
                        f"root_chord = {240 / k}\ntip_chord = {180 / k}\nte_stock = {12 / k}\n"
                        f"le_stock = {{ width = {4 / k}, height = {3 / k} }}\n")
            with open(self.path("dbox.toml"), "w") as f:
                f.write(f'root = "clarky.dat"\ntip = "e193.dat"\nunit = "{unit}"\nhalf_span = {600 / k}\nribs = 3\n'
                        f"root_chord = {240 / k}\ntip_chord = {180 / k}\nsheeting_top = {1.5 / k}\n"
                        f"sheeting_top_to = 30\ncap_top = {0.8 / k}\n")
            for name in ("plain", "dbox"):
                r = convert("--ribs", self.path(name + ".toml"), "--to", "dxf", "-o", self.path(name))
                self.assertEqual(r.returncode, 0, r.stderr)
            for name in ("plain", "dbox"):
                msp = ezdxf.readfile(self.path(name + ".DXF")).modelspace()
                outlines = [shapely.geometry.Polygon([tuple(p[:2]) for p in e.get_points()])
                            for e in msp.query('LWPOLYLINE[layer=="Umriss"]')]
                for n, outline in enumerate(outlines, 1):
                    rib = shapely.geometry.Polygon([tuple(p[:2]) for p in
                                                    msp.query(f'LWPOLYLINE[layer=="rib{n:02d}"]')[0].get_points()])
                    # The frame's origin at the nose; the chord the set's (a trailing edge whose surfaces
                    # cross by a hair is joined a hair in front of it).
                    chord = (240 - 30 * (n - 1)) / k
                    nose, _, tail, _ = outline.bounds
                    if name == "plain":
                        # The trailing-edge cut at chord - te_stock; the notch 4 deep and 3 high about the
                        # rib's middle there: what the rib lacks is the outline within the two, to the area.
                        self.assertAlmostEqual(rib.bounds[2] - nose, chord - 12 / k, delta=1e-6)
                        at = shapely.geometry.LineString([(nose + 4 / k, -1e4), (nose + 4 / k, 1e4)])
                        ys = [p.y for p in outline.exterior.intersection(at).geoms]
                        middle = (min(ys) + max(ys)) / 2
                        notch = shapely.geometry.box(nose - 1, middle - 1.5 / k, nose + 4 / k, middle + 1.5 / k)
                        tail_cut = shapely.geometry.box(nose + chord - 12 / k, -1e4, tail + 1, 1e4)
                        lacks = outline.area - rib.area
                        want = outline.intersection(notch).area + outline.intersection(tail_cut).area
                        self.assertAlmostEqual(lacks, want, delta=1e-3 / k / k)
                    else:
                        # In front of 30 % the sheeting's offset, behind it the cap strip's.
                        for x, y in rib.exterior.coords:
                            share = (x - nose) / chord
                            if y > 0 and 0.05 < share < 0.28:
                                self.assertAlmostEqual(outline.exterior.distance(shapely.geometry.Point(x, y)),
                                                       1.5 / k, delta=0.01 / k)
                            if y > 0 and 0.32 < share < 0.9:
                                self.assertAlmostEqual(outline.exterior.distance(shapely.geometry.Point(x, y)),
                                                       0.8 / k, delta=0.01 / k)

    def test_fitted_pieces_and_the_diamond(self):
        # No washout or sweep: each rib's outline for reference (layer Umriss) is its frame, moved along x.
        # Every fitted piece no longer than deep and holding a circle of min_size; the bay in front of the
        # spar at 25 % (from 10 % to the spar less the web) with a hole wherever such a circle fits in it;
        # the diamond's V a right angle.
        for unit in ("mm", "in"):
            k = 25.4 if unit == "in" else 1.0
            web, size = 3 / k, 4 / k
            text = self.SET.format(unit=unit, span=600 / k, c0=240 / k, c1=130 / k, sweep=0, sheet=1.5 / k,
                                   te=12 / k, w=6 / k, web=web, min=size, shape="fitted", tw=6 / k, clear=3 / k,
                                   cap=1 / k).replace("washout = 3\n", "washout = 0\n")
            # The stock among the keys, before the tables.
            text = text.replace("[[notch]]", f'le_stock = {{ width = {4 / k}, height = {4 / k}, shape = "diamond" }}\n'
                                "[[notch]]", 1)
            with open(self.path("set.toml"), "w") as f:
                f.write(text)
            r = convert("--ribs", self.path("set.toml"), "--to", "dxf", "-o", self.path("fitted"))
            self.assertEqual(r.returncode, 0, r.stderr)
            msp = ezdxf.readfile(r.stdout.strip()).modelspace()
            outlines = [shapely.geometry.Polygon([tuple(p[:2]) for p in e.get_points()])
                        for e in msp.query('LWPOLYLINE[layer=="Umriss"]')]
            self.assertEqual(len(outlines), 6)
            holes = 0
            for n, outline in enumerate(outlines, 1):
                lines = msp.query(f'LWPOLYLINE[layer=="rib{n:02d}"]')
                polygons = sorted((shapely.geometry.Polygon([tuple(p[:2]) for p in e.get_points()]) for e in lines),
                                  key=lambda p: -p.area)
                rib, inner = polygons[0], polygons[1:]
                holes += len(inner)
                nose, _, tail, _ = outline.bounds
                chord = tail - nose
                for h in inner:
                    x0, y0, x1, y1 = h.bounds
                    # The file's six decimals.
                    self.assertLessEqual(x1 - x0, y1 - y0 + 2e-6, (unit, n, h.bounds))
                    radius = h.exterior.distance(shapely.ops.polylabel(h, size * 2e-4))
                    self.assertGreaterEqual(2 * radius, size * (1 - 1e-3), (unit, n, h.bounds))
                bay = rib.buffer(-web).intersection(
                    shapely.geometry.box(nose + 0.10 * chord, -1e4, nose + 0.25 * chord - 3 / k - web, 1e4))
                room = max((g.exterior.distance(shapely.ops.polylabel(g, size * 1e-2))
                            for g in getattr(bay, "geoms", [bay]) if g.geom_type == "Polygon" and not g.is_empty),
                           default=0)
                if 2 * room >= 1.05 * size:
                    self.assertTrue(any(h.bounds[2] <= nose + 0.25 * chord - 3 / k + 1e-9 for h in inner),
                                    (unit, n, 2 * room))
                # The V: the rib's foremost point on the chord line, its neighbours along the cut line.
                ring = [tuple(p) for p in rib.exterior.coords][:-1]
                on_chord = [i for i, (x, y) in enumerate(ring) if abs(y) < 1e-9 and x < nose + chord / 4]
                self.assertTrue(on_chord, (unit, n))
                c = min(on_chord, key=lambda i: ring[i][0])
                self.assertAlmostEqual(ring[c][0] - nose, 4 / k / math.sqrt(2), delta=2e-6)
                (ax, ay), (cx, cy), (bx, by) = ring[c - 1], ring[c], ring[(c + 1) % len(ring)]
                angle = abs(math.atan2(ay - cy, ax - cx) - math.atan2(by - cy, bx - cx))
                self.assertAlmostEqual(min(angle, 2 * math.pi - angle), math.pi / 2, delta=1e-4, msg=(unit, n))
            self.assertGreater(holes, 12)

    @needs(shutil.which("inkscape") is None, "inkscape is not installed")
    def test_svg_in_inkscape(self):
        # Every rib's path with its holes as subpaths of one path, under the even-odd rule, read by Inkscape.
        self.measure("mm", "round")
        r = convert("--ribs", self.path("set.toml"), "--to", "svg", "-o", self.path("ribs"))
        self.assertEqual(r.returncode, 0, r.stderr)
        with open(r.stdout.strip(), encoding="utf-8") as f:
            text = f.read()
        self.assertEqual(text.count('fill-rule="evenodd"'), 6)
        out = subprocess.run(["inkscape", "--query-all", r.stdout.strip()], capture_output=True, text=True,
                             check=True).stdout
        ids = [line.split(",")[0] for line in out.splitlines()]
        for n in range(1, 7):
            self.assertIn(f"rib{n:02d}", ids)

    @needs(shutil.which("ogrinfo") is None, "GDAL's ogrinfo is not installed")
    def test_every_contour_closed_in_gdal(self):
        self.measure("mm", "round")
        r = subprocess.run(["ogrinfo", "-al", "-q", self.path("ribs.DXF")], capture_output=True, text=True, check=False)
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual([l for l in (r.stdout + r.stderr).splitlines() if "ERROR" in l], [])
        # GDAL gives each closed polyline its first point again at its end; the cut-off lines stay open.
        rings = re.findall(r"Layer \(String\) = (rib\d+)[^\n]*\n(?:.*\n)*?\s*LINESTRING(?: Z)? \(([^)]*)\)", r.stdout)
        self.assertGreater(len(rings), 12)
        for layer, points in rings:
            p = [tuple(v.split()[:2]) for v in points.split(",")]
            self.assertEqual(p[0], p[-1], layer)

    @needs(shutil.which("librecad") is None or shutil.which("pdftoppm") is None, "librecad or pdftoppm is missing")
    def test_dxf_in_librecad(self):
        self.measure("mm", "fitted")
        width, height, pixels = LibreCad.render(self, self.path("ribs.DXF"))
        self.assertGreater(sum(1 for v in pixels if v < 128), 2000, "LibreCAD drew next to nothing")

    def test_fitted_holes(self):
        self.measure("mm", "fitted")

    def test_the_same_in_inches(self):
        self.measure("in", "round")
        self.measure("in", "fitted")


@needs(ezdxf is None or shapely is None, "python3-ezdxf or python3-shapely is not installed")
class NestedSheets(Tool):
    """The ribs nested on balsa (clarky to e193, 12 ribs with holes, two spars, both stocks, both halves on
    100 x 1000 mm with a gap of 2, the grain along the length; in millimetres and in inches): the sheets' DXF
    read by ezdxf and proven with Shapely, independent of Velmora's own proof: every part inside its sheet by
    the gap, no two closer than the gap, the parts' areas and perimeters those of the unnested ribs."""

    SET = ('root = "clarky.dat"\ntip = "e193.dat"\nunit = "{unit}"\nhalf_span = {span}\nribs = 12\n'
           "root_chord = {c0}\ntip_chord = {c1}\nwashout = 2\nsweep = {sweep}\n"
           "sheeting_top = {sheet}\nsheeting_bottom = {sheet}\nte_stock = {te}\n"
           "le_stock = {{ width = {le}, height = {le2} }}\n"
           "[[notch]]\nat = 25\nwidth = {w}\ndepth = {d}\nside = \"top\"\n"
           "[[notch]]\nat = 55\nwidth = {w}\ndepth = {d}\nside = \"bottom\"\n"
           "[holes]\nfrom = 10\nto = 80\nweb = {web}\nmin_size = {min}\n"
           "[sheet]\nsize = [{width}, {length}]\ngap = {gap}\ngrain = \"length\"\ncopies = 2\n")

    def setUp(self):
        super().setUp()
        self.copy_from_database("clarky.dat", "e193.dat")

    @staticmethod
    def parts(msp, layer_of_cut="Schnitt"):
        """The parts of a drawing's cut lines: each outline with the holes inside it."""
        rings = [shapely.geometry.Polygon([tuple(p[:2]) for p in e.get_points()])
                 for e in msp.query(f'LWPOLYLINE[layer=="{layer_of_cut}"]')]
        rings.sort(key=lambda p: -p.area)
        outlines = []
        for ring in rings:
            holder = next((o for o in outlines if o[0].contains(ring)), None)
            if holder is None:
                outlines.append([ring, []])
            else:
                holder[1].append(ring)
        return [shapely.geometry.Polygon(o.exterior.coords, [h.exterior.coords for h in holes])
                for o, holes in outlines]

    def prove(self, unit):
        k = 25.4 if unit == "in" else 1.0
        gap = 2 / k
        with open(self.path("set.toml"), "w") as f:
            f.write(self.SET.format(unit=unit, span=600 / k, c0=220 / k, c1=140 / k, sweep=30 / k, sheet=1.5 / k,
                                    te=10 / k, le=3 / k, le2=2 / k, w=5 / k, d=4 / k, web=3 / k, min=4 / k,
                                    width=100 / k, length=1000 / k, gap=gap))
        r = convert("--ribs", self.path("set.toml"), "--nest", "--to", "dxf", "-d", self.dir)
        self.assertEqual(r.returncode, 0, r.stderr)
        sheets = r.stdout.split()
        self.assertEqual([os.path.basename(s) for s in sheets], ["sheet1.DXF"])
        nested = []
        for sheet in sheets:
            doc = ezdxf.readfile(sheet)
            self.assertFalse(doc.audit().has_errors)
            self.assertEqual(doc.header["$INSUNITS"], 1 if unit == "in" else 4)
            msp = doc.modelspace()
            self.assertTrue(all(e.closed for e in msp.query("LWPOLYLINE[layer==\"Schnitt\"]")))
            (outline,) = msp.query('LWPOLYLINE[layer=="Platte"]')
            board = shapely.geometry.Polygon([tuple(p[:2]) for p in outline.get_points()])
            x0, y0, x1, y1 = board.bounds
            self.assertAlmostEqual(y1 - y0, 100 / k, delta=2e-6)
            self.assertAlmostEqual(x1 - x0, 1000 / k, delta=2e-6)
            parts = self.parts(msp)
            # The file's six decimals round each point by half a millionth.
            slack = 1e-6
            for part in parts:
                self.assertTrue(part.is_valid, shapely.validation.explain_validity(part))
                a, b, c, d = part.bounds
                self.assertGreaterEqual(a - x0, gap - slack)
                self.assertGreaterEqual(b - y0, gap - slack)
                self.assertGreaterEqual(x1 - c, gap - slack)
                self.assertGreaterEqual(y1 - d, gap - slack)
            for i, p in enumerate(parts):
                for q in parts[i + 1:]:
                    self.assertFalse(p.intersects(q))
                    self.assertGreaterEqual(p.distance(q), gap - slack)
            nested += parts
        # Each rib twice, congruent: its area and perimeter those of the set's drawing of the ribs.
        r = convert("--ribs", self.path("set.toml"), "--to", "dxf", "-o", self.path("ribs"))
        self.assertEqual(r.returncode, 0, r.stderr)
        msp = ezdxf.readfile(r.stdout.strip()).modelspace()
        ribs = []
        for n in range(1, 13):
            ribs += self.parts(msp, f"rib{n:02d}") * 2
        self.assertEqual(len(nested), len(ribs))
        for got, want in zip(sorted(p.area for p in nested), sorted(p.area for p in ribs)):
            self.assertAlmostEqual(got, want, delta=1e-4 * want + 1e-6)
        for got, want in zip(sorted(p.length for p in nested), sorted(p.length for p in ribs)):
            self.assertAlmostEqual(got, want, delta=1e-5 * want + 1e-6)

    def test_balsa_in_millimetres(self):
        self.prove("mm")

    def test_balsa_in_inches(self):
        self.prove("in")

    @needs(shutil.which("inkscape") is None, "inkscape is not installed")
    def test_svg_in_inkscape(self):
        self.prove("mm")
        r = convert("--ribs", self.path("set.toml"), "--nest", "--to", "svg", "-o", self.path("sheets"))
        self.assertEqual(r.returncode, 0, r.stderr)
        out = subprocess.run(["inkscape", "--query-all", r.stdout.strip()], capture_output=True, text=True,
                             check=True).stdout
        ids = [line.split(",")[0] for line in out.splitlines()]
        for layer in ("Platte", "Schnitt", "Beschriftung", "Hinweis"):
            self.assertIn(layer, ids)


def point_to_polyline(p, line):
    return min(segment_distance(p, a, b) for a, b in zip(line, line[1:]))


@needs(ezdxf is None or gcode is None or shutil.which("inkscape") is None or shutil.which("pdftoppm") is None,
       "python3-ezdxf, linuxcnc-uspace, inkscape or poppler-utils is not installed")
class WingPlan(Tool):
    """A wing of two panels (a straight centre panel, an elliptic outer one with sweep, dihedral and washout,
    the section changing): its 1:1 plan read back by ezdxf, Inkscape and poppler, every rib at its station,
    the edges through the ribs' ends, each panel as long as given, the dihedral gauge's height; and one foam
    core per panel read by LinuxCNC's interpreter."""

    WING = ('root = "clarky.dat"\nunit = "{unit}"\nroot_chord = {c0}\nrib_thickness = {rt}\n'
            "[[notch]]\nfrom_nose = {spar}\nwidth = {w}\ndepth = {w}\nside = \"top\"\n"
            "[[panel]]\nspan = {s1}\nribs = 7\n"
            '[[panel]]\nspan = {s2}\ntip = "e193.dat"\ntip_chord = {c1}\nchord_law = "elliptic"\nsweep = {sweep}\n'
            "sweep_line = 25\ndihedral = 6\nwashout = 2\nribs = 9\n"
            "[hotwire]\ntower_distance = {tower}\nblock_left = {left}\nkerf = {kerf}\nfeed = {feed}\n")

    def setUp(self):
        super().setUp()
        self.copy_from_database("clarky.dat", "e193.dat")

    def wing(self, name, unit="mm", spans=(300, 400), chords=(200, 120), thickness=3):
        k = 25.4 if unit == "in" else 1.0
        text = self.WING.format(unit=unit, rt=thickness / k, c0=chords[0] / k, c1=chords[1] / k, s1=spans[0] / k, s2=spans[1] / k,
                                spar=50 / k, w=6 / k, sweep=30 / k, tower=1000 / k, left=200 / k, kerf=1 / k,
                                feed=300 / k)
        with open(self.path(name + ".toml"), "w") as f:
            f.write(text)
        stations = [spans[0] * i / 6 / k for i in range(7)] + [(spans[0] + spans[1] * i / 8) / k for i in range(1, 9)]
        return self.path(name + ".toml"), stations

    def plan(self, set_file, kind, *extra):
        r = convert("--ribs", set_file, "--plan", "--to", kind, *extra, "-o", self.path("plan"))
        self.assertEqual(r.returncode, 0, r.stderr)
        return r.stdout.strip()

    def test_dxf_in_ezdxf(self):
        for unit in ("mm", "in"):
            with self.subTest(unit):
                k = 25.4 if unit == "in" else 1.0
                set_file, stations = self.wing("wing-" + unit, unit)
                doc = ezdxf.readfile(self.plan(set_file, "dxf"))
                self.assertEqual(doc.dxfversion, "AC1015")
                self.assertEqual(doc.header["$INSUNITS"], 1 if unit == "in" else 4)
                self.assertFalse(doc.audit().has_errors)
                for layer in ("Kanten", "Rippen", "Holme", "Beschriftung"):
                    self.assertIn(layer, doc.layers)
                msp = doc.modelspace()
                ribs = sorted((e for e in msp.query("LINE") if e.dxf.layer == "Rippen"), key=lambda e: e.dxf.start.x)
                self.assertEqual(len(ribs), len(stations))
                for rib, station in zip(ribs, stations):
                    self.assertLess(abs(rib.dxf.start.x - station) * k, 0.01)
                    self.assertLess(abs(rib.dxf.end.x - station) * k, 0.01)
                # The ribs' material, 3 mm: each rib's outline about its line.
                outlines = sorted((e for e in msp.query("LWPOLYLINE") if e.dxf.layer == "Rippen"),
                                  key=lambda e: min(p[0] for p in e.get_points("xy")))
                self.assertEqual(len(outlines), len(stations))
                for outline, station in zip(outlines, stations):
                    xs = [p[0] for p in outline.get_points("xy")]
                    self.assertTrue(outline.closed)
                    self.assertLess(abs((max(xs) - min(xs)) * k - 3), 0.01)
                    self.assertLess(abs((max(xs) + min(xs)) / 2 - station) * k, 0.01)
                # The leading and the trailing edge through every rib's ends.
                edges = [[tuple(p[:2]) for p in e.get_points("xy")] for e in msp.query("LWPOLYLINE")
                         if e.dxf.layer == "Kanten"]
                self.assertEqual(len(edges), 2)
                for rib in ribs:
                    for end in (rib.dxf.start, rib.dxf.end):
                        self.assertLess(min(point_to_polyline((end.x, end.y), e) for e in edges) * k, 0.01)
                # Elliptic: a point every millimetre of the outer panel at least.
                self.assertGreaterEqual(min(len(e) for e in edges), 400)
                # Each panel as long as given: the break across the wing at the first panel's end.
                breaks = [e for e in msp.query("LINE") if e.dxf.layer == "Kanten"]
                self.assertEqual(len(breaks), 1)
                self.assertLess(abs(breaks[0].dxf.start.x - 300 / k) * k, 0.01)
                self.assertLess(abs(ribs[-1].dxf.start.x - breaks[0].dxf.start.x - 400 / k) * k, 0.01)
                # The dihedral gauge: the outer panel's end above the board.
                labels = [e.dxf.text for e in msp.query("TEXT") if e.dxf.layer == "Beschriftung"]
                said = [re.match(r"V-Form 6\\U\+00B0: Ende (\S+) (mm|in) hoch", t) for t in labels]
                said = [m for m in said if m]
                self.assertEqual(len(said), 1, labels)
                height = float(said[0].group(1).replace(",", "."))
                self.assertAlmostEqual(height, 400 / k * math.sin(math.radians(6)), delta=0.05 / k)
                self.assertEqual(sorted(t for t in labels if t.isdigit()), sorted(str(n) for n in range(1, 16)))
                # The spar: two edges over every rib.
                spars = [e for e in msp.query("LWPOLYLINE") if e.dxf.layer == "Holme"]
                self.assertEqual(len(spars), 2)
                self.assertEqual(len(list(spars[0].get_points("xy"))), len(stations))

    def test_svg_in_inkscape(self):
        set_file, stations = self.wing("wing")
        svg = self.plan(set_file, "svg")
        out = subprocess.run(["inkscape", "--query-all", svg], capture_output=True, text=True, check=True).stdout
        boxes = {}
        for line in out.splitlines():
            fields = line.split(",")
            if len(fields) == 5:
                boxes[fields[0]] = tuple(map(float, fields[1:]))
        for layer in ("Kanten", "Rippen", "Holme", "Beschriftung"):
            self.assertIn(layer, boxes)
        # Inkscape's boxes in its pixels (96 an inch), the stroke around the line: their middles.
        mm = 25.4 / 96
        # The ribs' lines (their outlines, 3 mm wide, beside them).
        lines = sorted(b for name, b in boxes.items() if name.startswith("Rippen-") and b[2] * mm < 1)
        self.assertEqual(len(lines), len(stations))
        middles = [(b[0] + b[2] / 2) * mm for b in lines]
        for middle, station in zip(middles, stations):
            self.assertAlmostEqual(middle - middles[0], station, delta=0.01)
        # The break line at the first panel's end.
        brk = boxes["Kanten-1"]
        self.assertAlmostEqual((brk[0] + brk[2] / 2) * mm - middles[0], 300, delta=0.01)

    THREE = ('root = "clarky.dat"\nroot_chord = 220\nrib_thickness = 3\npivot = 25\nte_stock = 12\n'
             'le_stock = { width = 4, height = 2, shape = "square" }\n'
             '[[notch]]\nfrom_nose = 50\nwidth = 6\ndepth = 6\nside = "top"\n'
             "[[panel]]\nspan = 250\nribs = 6\nwashout = 1\n"
             '[[panel]]\nspan = 300\ntip = "e193.dat"\ntip_chord = 160\nsweep = 40\ndihedral = 5\nwashout = 1.5\n'
             "ribs = 7\n"
             '[[panel]]\nspan = 200\ntip_chord = 100\nchord_law = "elliptic"\nsweep = 25\nsweep_line = 25\n'
             "dihedral = 10\nwashout = 2\nribs = 5\n")

    def test_labels_stand_clear_of_every_line(self):
        """A wing of three panels, swept, tapered and twisted, with two breaks, both stocks, a spar and ribs of
        3 mm: no line of its plan crosses a label's box, as ezdxf measures the DXF's texts and Inkscape the
        SVG's with its fonts; the stocks drawn, each rib's line ending where the rib does."""
        with open(self.path("three.toml"), "w") as f:
            f.write(self.THREE)
        doc = ezdxf.readfile(self.plan(self.path("three.toml"), "dxf"))
        msp = doc.modelspace()
        lines = []
        for e in msp:
            if e.dxftype() == "LINE":
                lines.append([tuple(e.dxf.start)[:2], tuple(e.dxf.end)[:2]])
            elif e.dxftype() == "LWPOLYLINE":
                points = [tuple(p) for p in e.get_points("xy")]
                lines.append(points + points[:1] if e.closed else points)
        texts = list(msp.query("TEXT"))
        # The ribs' numbers, the two breaks' dihedrals, the MAC's label and the table of the wing's numbers
        # (the lines --info prints).
        table = convert("--ribs", self.path("three.toml"), "--info").stdout.splitlines()
        self.assertGreater(len(table), 8)
        self.assertEqual(len(texts), 16 + 2 + 1 + len(table))
        for text in texts:
            box = ezdxf.bbox.extents([text], fontless=False)
            rect = shapely.geometry.box(box.extmin.x, box.extmin.y, box.extmax.x, box.extmax.y)
            for line in lines:
                self.assertFalse(rect.intersects(shapely.geometry.LineString(line)),
                                 f"DXF: {text.dxf.text!r} at {tuple(text.dxf.insert)} is crossed by {line[:3]}...")
        # The SVG: Inkscape's boxes of the texts, in its pixels (96 an inch), against the paths' segments.
        svg = self.plan(self.path("three.toml"), "svg")
        out = subprocess.run(["inkscape", "--query-all", svg], capture_output=True, text=True, check=True).stdout
        px = 96 / 25.4
        tree = xml.etree.ElementTree.parse(svg)
        ns = {"s": "http://www.w3.org/2000/svg"}
        paths = []
        for path in tree.getroot().iter("{http://www.w3.org/2000/svg}path"):
            words = path.get("d").replace("M", " M ").replace("L", " L ").replace("Z", " Z ").split()
            points = [tuple(float(v) * px for v in w.split(",")) for w in words if "," in w]
            paths.append(points + points[:1] if "Z" in words else points)
        ids = [t.get("id") for t in tree.getroot().iter("{http://www.w3.org/2000/svg}text")]
        boxes = [tuple(map(float, l.split(",")[1:])) for l in out.splitlines() if l.startswith("text")]
        self.assertEqual(len(boxes), 16 + 2 + 1 + len(table), out[:400])
        for x, y, w, h in boxes:
            rect = shapely.geometry.box(x, y, x + w, y + h)
            for line in paths:
                self.assertFalse(rect.intersects(shapely.geometry.LineString(line)),
                                 f"SVG: the text at {x / px:.2f}, {y / px:.2f} mm is crossed by {line[:3]}...")
        # The stocks: the leading-edge stock's back face 4 mm behind the leading edge, the trailing-edge
        # stock's front face 12 mm in front of the trailing edge, and every rib's line ending there.
        edges = [[tuple(p) for p in e.get_points("xy")] for e in msp.query("LWPOLYLINE") if e.dxf.layer == "Kanten"]
        ribs = sorted((e for e in msp.query("LINE") if e.dxf.layer == "Rippen"), key=lambda e: e.dxf.start.x)
        self.assertEqual(len(ribs), 16)
        leading, trailing = (min(edges, key=lambda e: -max(p[1] for p in e)), min(edges, key=lambda e: min(p[1] for p in e)))

        def at(line, x):
            return min(line, key=lambda p: abs(p[0] - x))[1] if any(p[0] == x for p in line) else None

        faces = [e for e in edges if e is not leading and e is not trailing and len(e) == len(ribs)]
        for rib in ribs:
            x, nose, end = rib.dxf.start.x, rib.dxf.start.y, rib.dxf.end.y
            self.assertAlmostEqual(at(leading, x), nose, delta=0.01)
            tail = min(p[1] for p in trailing if abs(p[0] - x) < 1e-6)
            # Twisted by up to 4.5 degrees: 12 mm of stock along the chord within 0.05 mm along the plan.
            self.assertAlmostEqual(end - tail, 12, delta=0.05, msg=f"rib at {x}")
            self.assertTrue(any(at(f, x) is not None and abs(at(f, x) - end) < 0.05 for f in faces), f"rib at {x}")
            self.assertTrue(any(at(f, x) is not None and abs(nose - at(f, x) - 4) < 0.05 for f in faces), f"rib at {x}")

    def test_mac_and_balance_point_read_back(self):
        """A swept trapezoid of 200 and 100 over 600 mm, 60 mm of sweep, in millimetres and in inches: ezdxf finds
        the plan's MAC (its line from its leading to its trailing edge) where the closed forms put it, MAC =
        2/3 c_r (1 + λ + λ²)/(1 + λ) at b/6 (1 + 2λ)/(1 + λ) of the whole span b from the root, its leading
        edge on the swept line there, and the balance point's cross 15 % of the MAC in front of its quarter
        point, each within 0.01 mm; the MAC's label says its length and the balance point."""
        for unit in ("mm", "in"):
            with self.subTest(unit):
                k = 25.4 if unit == "in" else 1.0
                with open(self.path("trap.toml"), "w") as f:
                    f.write(f'root = "clarky.dat"\nunit = "{unit}"\nhalf_span = {600 / k!r}\nribs = 7\n'
                            f"root_chord = {200 / k!r}\ntip_chord = {100 / k!r}\nsweep = {60 / k!r}\n"
                            "[balance]\nstatic_margin = 15\n")
                lam = 0.5
                mac = 2 / 3 * 200 * (1 + lam + lam * lam) / (1 + lam)
                station = 1200 / 6 * (1 + 2 * lam) / (1 + lam)
                leading = 60 * station / 600
                balance = leading + mac / 4 - 0.15 * mac
                doc = ezdxf.readfile(self.plan(self.path("trap.toml"), "dxf"))
                lines = [e for e in doc.modelspace().query("LINE") if e.dxf.layer == "MAC"]
                along = [e for e in lines if abs(e.dxf.start.x - e.dxf.end.x) < 1e-9]
                self.assertEqual(len(along), 1)
                self.assertAlmostEqual(along[0].dxf.start.x * k, station, delta=0.01)
                self.assertAlmostEqual(-along[0].dxf.start.y * k, leading, delta=0.01)
                self.assertAlmostEqual(-along[0].dxf.end.y * k, leading + mac, delta=0.01)
                # The cross: two diagonals, meeting at the balance point.
                diagonals = [e for e in lines if abs(e.dxf.start.x - e.dxf.end.x) > 1e-9 and
                             abs(e.dxf.start.y - e.dxf.end.y) > 1e-9]
                self.assertEqual(len(diagonals), 2)
                a, b = (shapely.geometry.LineString([tuple(e.dxf.start)[:2], tuple(e.dxf.end)[:2]]) for e in diagonals)
                meet = a.intersection(b)
                self.assertAlmostEqual(meet.x * k, station, delta=0.01)
                self.assertAlmostEqual(-meet.y * k, balance, delta=0.01)
                shown = "mm" if unit == "mm" else "in"
                decimals = 1 if unit == "mm" else 3
                label = (f"MAC {mac / k:.{decimals}f} {shown} \\U+00B7 Schwerpunkt {balance / k:.{decimals}f} {shown} "
                         "hinter der Nase der Wurzelrippe").replace(".", ",")
                self.assertIn(label, [e.dxf.text for e in doc.modelspace().query("TEXT")])

    def test_materials_measured_on_the_drawings(self):
        """The three-panel wing's materials as --info --json gives them against its written drawings: the
        ribs' wood the sum of the areas Shapely finds in the ribs' DXF, the spar as long as its two edges on
        the plan (their mean), the leading-edge stock as long as the ribs' noses' line, within 0.1 %."""
        with open(self.path("three.toml"), "w") as f:
            f.write(self.THREE)
        r = convert("--ribs", self.path("three.toml"), "--info", "--json")
        self.assertEqual(r.returncode, 0, r.stderr)
        info = json.loads(r.stdout)
        items = {i["item"]: i for i in info["materials"]["items"]}
        r = convert("--ribs", self.path("three.toml"), "--to", "dxf", "-o", self.path("ribs"))
        self.assertEqual(r.returncode, 0, r.stderr)
        doc = ezdxf.readfile(r.stdout.strip())
        area = 0
        for e in doc.modelspace().query("LWPOLYLINE"):
            if e.dxf.layer.startswith("rib"):
                area += shapely.geometry.Polygon([tuple(p) for p in e.get_points("xy")]).area
        self.assertAlmostEqual(items["ribs"]["area"], area, delta=area * 0.001)
        self.assertAlmostEqual(items["ribs"]["volume"], 3 * items["ribs"]["area"], delta=1e-6 * area)
        plan = ezdxf.readfile(self.plan(self.path("three.toml"), "dxf")).modelspace()
        edges = [shapely.geometry.LineString([tuple(p) for p in e.get_points("xy")])
                 for e in plan.query("LWPOLYLINE") if e.dxf.layer == "Holme"]
        self.assertEqual(len(edges), 2)
        spar = (edges[0].length + edges[1].length) / 2
        self.assertAlmostEqual(info["materials"]["spars"][0], spar, delta=spar * 0.001)
        ribs = sorted((e for e in plan.query("LINE") if e.dxf.layer == "Rippen"), key=lambda e: e.dxf.start.x)
        noses = shapely.geometry.LineString([(e.dxf.start.x, e.dxf.start.y) for e in ribs])
        self.assertAlmostEqual(items["le_stock"]["length"], noses.length, delta=noses.length * 0.001)
        # The weights from the stated densities: kg/m³ times mm³, in grams.
        for item in items.values():
            self.assertAlmostEqual(item["weight"], item["volume"] * 1e-9 * item["density"] * 1000, delta=1e-9)
        self.assertAlmostEqual(info["materials"]["weight_half"], sum(i["weight"] for i in items.values()), delta=1e-9)

    def test_layer_names_are_the_same_in_every_language(self):
        """The layers of every drawing (a single section, a rib set, the plan; DXF and SVG) have the same names
        in German, English and French, what CAM programs match on; the texts in them are the language's."""
        with open(self.path("three.toml"), "w") as f:
            f.write(self.THREE)
        layers, said = {}, {}
        for language, locale in (("de", "de_DE.UTF-8"), ("en", "en_US.UTF-8"), ("fr", "fr_FR.UTF-8")):
            env = dict(os.environ, LC_ALL=locale, LANGUAGE=language)
            names, texts = [], []
            for args in (("--to", "dxf", "-o", "section", SECTION), ("--to", "svg", "-o", "section", SECTION),
                         ("--ribs", "three.toml", "--to", "dxf", "-o", "ribs"),
                         ("--ribs", "three.toml", "--to", "svg", "-o", "ribs"),
                         ("--ribs", "three.toml", "--plan", "--to", "dxf", "-o", "plan"),
                         ("--ribs", "three.toml", "--plan", "--to", "svg", "-o", "plan")):
                r = subprocess.run([CONVERT, *args], capture_output=True, text=True, check=False, cwd=self.dir, env=env)
                self.assertEqual(r.returncode, 0, r.stderr)
                written = os.path.join(self.dir, r.stdout.split()[-1])
                if written.endswith(".DXF"):
                    doc = ezdxf.readfile(written)
                    names.append(sorted(l.dxf.name for l in doc.layers))
                    texts += [e.dxf.text for e in doc.modelspace().query("TEXT")]
                else:
                    root = xml.etree.ElementTree.parse(written).getroot()
                    label = "{http://www.inkscape.org/namespaces/inkscape}label"
                    names.append([(g.get("id"), g.get(label)) for g in root.iter("{http://www.w3.org/2000/svg}g")
                                  if g.get(label) is not None])
                    texts += ["".join(t.itertext()) for t in root.iter("{http://www.w3.org/2000/svg}text")]
            layers[language], said[language] = names, texts
        self.assertIn(("rib01", "Rippe 1"), layers["de"][3])
        self.assertIn("Beschriftung", layers["de"][4])
        for language in ("en", "fr"):
            self.assertEqual(layers[language], layers["de"], language)
            # The language did speak: the labels in the drawings are its own.
            self.assertNotEqual(said[language], said["de"], language)
        self.assertTrue(any("Chord" in t for t in said["en"]), said["en"][:20])

    def test_pdf_prints_every_rib_at_its_station(self):
        # A small wing on one A3 page across: at 254 dpi, ten pixels a millimetre.
        set_file, stations = self.wing("small", spans=(100, 150), chords=(80, 50), thickness=0)
        pdf = self.plan(set_file, "pdf", "--page", "a3")
        info = subprocess.run(["pdfinfo", pdf], capture_output=True, text=True, check=True).stdout
        self.assertIn("Pages:           1", info)
        text = subprocess.run(["pdftotext", pdf, "-"], capture_output=True, text=True, check=True).stdout
        self.assertIn("bei 100 % / tatsächlicher Größe drucken", text)
        self.assertIn("V-Form 6°: Ende 15,7 mm hoch", text)
        subprocess.run(["pdftoppm", "-r", "254", "-gray", "-singlefile", pdf, self.path("plan")], check=True)
        width, height, pixels = read_pgm(self.path("plan.pgm"))
        self.assertAlmostEqual(Workshop.ruler(self, width, height, pixels), 100, delta=0.2)
        # The ribs: columns below the header dark over more than 30 mm (the rib lines only).
        columns = []
        for x in range(width):
            run = longest = 0
            for y in range(400, height):
                run = run + 1 if pixels[y * width + x] < 128 else 0
                longest = max(longest, run)
            if longest > 300:
                columns.append(x)
        groups = []
        for x in columns:
            if groups and x - groups[-1][-1] <= 1:
                groups[-1].append(x)
            else:
                groups.append([x])
        middles = [(g[0] + g[-1]) / 2 / 10 for g in groups]
        # The MAC's line is a column of its own, at its station on the plan, where no rib stands.
        mac = json.loads(convert("--ribs", set_file, "--info", "--json").stdout)["mac"]["plan_station"]
        self.assertGreater(min(abs(mac - s) for s in stations), 0.3)
        at = min(middles[1:], key=lambda m: abs(m - middles[0] - mac))
        self.assertAlmostEqual(at - middles[0], mac, delta=0.15)
        middles.remove(at)
        # The rib at the break and the break line lie on one column.
        self.assertEqual(len(middles), len(stations), middles)
        # Within a pixel and a half: the raster's own resolution (the DXF and the SVG hold 0.01 mm).
        for middle, station in zip(middles, stations):
            self.assertAlmostEqual(middle - middles[0], station, delta=0.15)

    def test_one_core_per_panel_in_linuxcnc(self):
        set_file, stations = self.wing("wing")
        out = os.path.join(self.dir, "cores")
        os.mkdir(out)
        r = convert("--ribs", set_file, "--to", "gcode", "-d", out)
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(sorted(os.listdir(out)), ["panel1.gcode", "panel2.gcode"])
        for n, span in ((1, 300), (2, 400)):
            path = os.path.join(out, f"panel{n}.gcode")
            with open(path) as f:
                text = f.read()
            self.assertTrue(text.startswith(f"(Velmora: Schaumkern des Rippensatzes wing.toml, Abschnitt {n})\n"))
            self.assertIn(f"Endseite an der letzten Rippe {200 + span} mm", text)
            canon = LinuxCncCanon(0x1C3, self.dir)
            result, _ = gcode.parse(path, canon, "G21", "", "")
            self.assertLess(result, gcode.MIN_ERROR, gcode.strerror(result))
            self.assertGreater(len(canon.moves), 100)
        # With -o: the panel's number in each name.
        r = convert("--ribs", set_file, "--to", "gcode", "-o", self.path("core.gcode"))
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(r.stdout.split(), [self.path("core-panel1.gcode"), self.path("core-panel2.gcode")])

    def test_a_bad_panel_is_refused_and_nothing_written(self):
        set_file, _ = self.wing("bad")
        with open(set_file) as f:
            text = f.read().replace("dihedral = 6", "dihedral = 95")
        with open(set_file, "w") as f:
            f.write(text)
        line = text.splitlines().index("dihedral = 95") + 1
        for args in (("--plan", "--to", "dxf", "-o", self.path("plan")), ("--to", "gcode", "-o", self.path("core"))):
            r = convert("--ribs", set_file, *args)
            self.assertEqual(r.returncode, 1)
            self.assertIn(f"bad.toml:{line}: \"dihedral\" muss ein Winkel von -90 bis 90 Grad sein", r.stderr)
        self.assertEqual(sorted(n for n in os.listdir(self.dir) if not n.endswith((".dat", ".toml"))), [])


if __name__ == "__main__":
    unittest.main(verbosity=2)
