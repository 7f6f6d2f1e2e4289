#!/usr/bin/env python3
"""scripts/format.sh formats C++ sources only: handed a Markdown, CMake or
script file it refuses, names it and changes nothing (clang-format would
rewrite such a file as C++); handed sources it formats them."""

import os
import stat
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SCRIPT = os.path.join(ROOT, "scripts", "format.sh")

# Stands in for clang-format: a file it is asked to rewrite gets a mark.
FAKE_FORMAT = """#!/bin/sh
for a in "$@"; do
  case "$a" in -*) ;; *) printf 'formatted\\n' >> "$a" ;; esac
done
"""

NOTES = "# Architecture\n\n## Layers\n\nIn `cmake/Layers.cmake`: one library per subsystem.\n"


class FormatScript(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.addCleanup(self.dir.cleanup)
        fake = os.path.join(self.dir.name, "fake-clang-format")
        with open(fake, "w") as f:
            f.write(FAKE_FORMAT)
        os.chmod(fake, os.stat(fake).st_mode | stat.S_IXUSR)
        self.env = dict(os.environ, CLANG_FORMAT=fake, PP_JOBS="1")

    def write(self, name, text):
        path = os.path.join(self.dir.name, name)
        with open(path, "w") as f:
            f.write(text)
        return path

    def read(self, path):
        with open(path) as f:
            return f.read()

    def run_format(self, *files):
        return subprocess.run(["bash", SCRIPT, *files], env=self.env,
                              capture_output=True, text=True)

    def test_other_files_are_refused_and_left_unchanged(self):
        for name in ["architecture.md", "CMakeLists.txt", "build.sh", "Layers.cmake"]:
            with self.subTest(name=name):
                other = self.write(name, NOTES)
                source = self.write("Kept.cpp", "int x;\n")
                run = self.run_format(source, other)
                self.assertEqual(run.returncode, 2, run.stderr)
                self.assertIn(other, run.stderr)
                self.assertEqual(self.read(other), NOTES)
                # Nothing at all is formatted when one file is refused.
                self.assertEqual(self.read(source), "int x;\n")

    def test_sources_are_formatted(self):
        sources = [self.write("A.cpp", "int a;\n"), self.write("A.h", "int b;\n")]
        run = self.run_format(*sources)
        self.assertEqual(run.returncode, 0, run.stderr)
        for path in sources:
            self.assertTrue(self.read(path).endswith("formatted\n"), path)


if __name__ == "__main__":
    sys.exit(unittest.main())
