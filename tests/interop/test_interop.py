#!/usr/bin/python3
"""Files written by Velmora, read by the programs users feed them to.

DXF: ezdxf (read and audit), GDAL's ogrinfo and LibreCAD (rendered to PDF). Selig: XFOIL, both ways.
Run by ctest with the system Python; the paths come from the environment:
  VELMORA_CONVERT   the velmora-convert program
  XFOIL_SHIM        the library preloaded into XFOIL
  VELMORA_SOURCE    the project folder (test sections in tests/data, the shared corpus beside it)
A program that is not installed is skipped with the reason; with VELMORA_INTEROP_REQUIRED=1 (the test
command, which installs them all) its tests fail instead, so that a missing package cannot pass as a skip.
"""
import os
import re
import shutil
import subprocess
import tempfile
import unittest
import zipfile

try:
    import ezdxf
except ImportError:  # reported per test
    ezdxf = None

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


@needs(ezdxf is None, "python3-ezdxf is not installed")
class Database(Tool):
    def test_every_file_reads_in_ezdxf(self):
        if not os.path.exists(DATABASE):
            self.skipTest(f"no database at {DATABASE}")
        src = self.path("db")
        with zipfile.ZipFile(DATABASE) as z:
            z.extractall(src)
        files = sorted(os.path.join(d, f) for d, _, fs in os.walk(src) for f in fs)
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


if __name__ == "__main__":
    unittest.main(verbosity=2)
