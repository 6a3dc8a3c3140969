#!/usr/bin/python3
"""The Debian package, read as Debian's tools read it.

  VELMORA_DEB      the package made by 'cmake --build BUILD --target package'
  VELMORA_SOURCE   the project folder (test sections in tests/data)

Its contents (both programs, the desktop entry, the icons, the MIME file, the manual pages, the
copyright), the dependencies dpkg-shlibdeps computed, no error or warning from lintian, the desktop
entry that opens a file, the MIME types as GLib sees them once the package's file is installed, and the
converter running from the unpacked package. Missing tools skip, or fail under the test command
(VELMORA_INTEROP_REQUIRED=1), which installs them.
"""
import os
import pathlib
import shutil
import subprocess
import tempfile
import unittest

DEB = os.environ.get("VELMORA_DEB", "")
SOURCE = os.environ.get("VELMORA_SOURCE", os.path.join(os.path.dirname(__file__), "..", ".."))
REQUIRED = os.environ.get("VELMORA_INTEROP_REQUIRED") == "1"


def run(*args, **kwargs):
    return subprocess.run(args, capture_output=True, text=True, check=True, **kwargs).stdout


class Package(unittest.TestCase):
    def need(self, *programs):
        for p in programs:
            if shutil.which(p) is None:
                if REQUIRED:
                    self.fail(f"{p} is missing; the test command installs it (scripts/deps.sh test)")
                self.skipTest(f"{p} is not installed")

    def setUp(self):
        if not os.path.isfile(DEB):
            if REQUIRED:
                self.fail(f"no package at {DEB!r}: the test command builds it first")
            self.skipTest("VELMORA_DEB names no package")
        self.need("dpkg-deb")
        self.dir = tempfile.mkdtemp(prefix="velmora-deb-")
        self.addCleanup(shutil.rmtree, self.dir, True)

    def unpack(self):
        root = os.path.join(self.dir, "root")
        run("dpkg-deb", "-x", DEB, root)
        return root

    def test_name_contents_and_dependencies(self):
        self.assertRegex(os.path.basename(DEB), r"^velmora_\d+\.\d+\.\d+_amd64\.deb$")
        files = {line.split()[-1].lstrip(".") for line in run("dpkg-deb", "-c", DEB).splitlines()}
        for want in ["/usr/bin/velmora", "/usr/bin/velmora-convert", "/usr/share/applications/velmora.desktop",
                     "/usr/share/mime/packages/velmora.xml", "/usr/share/man/man1/velmora-convert.1.gz",
                     "/usr/share/man/man1/velmora.1.gz", "/usr/share/man/fr/man1/velmora-convert.1.gz",
                     "/usr/share/man/fr/man1/velmora.1.gz", "/usr/share/doc/velmora/copyright",
                     "/usr/share/icons/hicolor/scalable/apps/velmora.svg"] + \
                    [f"/usr/share/icons/hicolor/{s}x{s}/apps/velmora.png" for s in (16, 32, 48, 64, 128, 256)]:
            self.assertIn(want, files)
        self.assertFalse([f for f in files if "/test" in f or f.startswith("/usr/local")])
        depends = run("dpkg-deb", "-f", DEB, "Depends")
        for lib in ("libqt6widgets6", "libqt6charts6", "libqt6core6", "libc6", "libstdc++6"):
            self.assertIn(lib, depends)

    def test_lintian_finds_no_error_or_warning(self):
        self.need("lintian")
        r = subprocess.run(["lintian", "--allow-root", DEB], capture_output=True, text=True, check=False)
        problems = [l for l in r.stdout.splitlines() if l.startswith(("E:", "W:"))]
        self.assertEqual(problems, [], r.stdout + r.stderr)

    def test_desktop_entry_opens_files(self):
        with open(os.path.join(self.unpack(), "usr/share/applications/velmora.desktop"), encoding="utf-8") as f:
            entry = f.read().splitlines()
        self.assertIn("Exec=velmora %f", entry)
        self.assertIn("MimeType=application/x-wiechers-airfoil;application/x-airfoil-coordinates;", entry)
        self.need("desktop-file-validate")
        run("desktop-file-validate", os.path.join(self.dir, "root/usr/share/applications/velmora.desktop"))

    def test_mime_types_by_name_and_content(self):
        self.need("update-mime-database", "gio")
        root = self.unpack()
        share = os.path.join(root, "usr/share")
        run("update-mime-database", os.path.join(share, "mime"))
        env = dict(os.environ, XDG_DATA_DIRS=share + ":/usr/share", XDG_DATA_HOME=os.path.join(self.dir, "home"))
        files = {
            "wing.dat": pathlib.Path(SOURCE, "tests/data/naca2412.dat").read_bytes(),
            "crlf.dat": b"E387\r\n  1.00000  0.00000\r\n  0.99677  0.00043\r\n",
            "konopka.dat": b"100.00000,0.00000\r\n50.00000,6.00000\r\n",
            "lednicer.dat": b"CLARK Y\n  61.  61.\n\n 0.0000000 0.0000000\n",
            "wing.koo": b"NACA , 1\n100 0\n0 0\n",
            "notes.dat": b"shopping list\nmilk, eggs\nflour 1 kg\n",
        }
        want = {"wing.dat": "application/x-airfoil-coordinates", "crlf.dat": "application/x-airfoil-coordinates",
                "konopka.dat": "application/x-airfoil-coordinates",
                "lednicer.dat": "application/x-airfoil-coordinates", "wing.koo": "application/x-wiechers-airfoil",
                "notes.dat": "text/plain"}
        for name, data in files.items():
            path = os.path.join(self.dir, name)
            with open(path, "wb") as f:
                f.write(data)
            out = run("gio", "info", "-a", "standard::content-type", path, env=env)
            self.assertIn("standard::content-type: " + want[name], out, name)

    def test_converter_runs_from_the_package(self):
        root = self.unpack()
        out = run(os.path.join(root, "usr/bin/velmora-convert"), "--version")
        self.assertEqual(out, "Velmora , Vers.1.01 , 24.11.2017 , Dastrel\n")


if __name__ == "__main__":
    unittest.main()
