#!/usr/bin/env python3
"""What run_under_window_manager.py makes of a run: a filter that matches no
test fails everywhere; on CI (CI=true) a missing Xvfb or openbox and a test
that skips itself fail instead of skipping."""

import contextlib
import io
import os
import sys
import tempfile
import unittest
from unittest import mock

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import run_under_window_manager as wm  # noqa: E402


def fake_tests(lines, status=0):
    """A program that prints a GoogleTest run's last lines."""
    return [sys.executable, "-c",
            "import sys; print(%r); sys.exit(%d)" % ("\n".join(lines), status)]


RAN_3 = "[==========] 3 tests from 2 test suites ran. (1200 ms total)"
RAN_0 = "[==========] 0 tests from 0 test suites ran. (0 ms total)"


class RunUnderWindowManager(unittest.TestCase):
    def run_quietly(self, call):
        with contextlib.redirect_stdout(io.TextIOWrapper(io.BytesIO())):
            return call()

    def test_a_run_passes_only_when_its_tests_ran(self):
        cases = [
            # (what the program printed, its status, CI, status of the entry)
            ([RAN_3, "[  PASSED  ] 3 tests."], 0, None, 0),
            ([RAN_0, "[  PASSED  ] 0 tests."], 0, None, 1),
            ([RAN_0, "[  PASSED  ] 0 tests."], 0, "true", 1),
            (["no summary at all"], 0, None, 1),
            ([RAN_3, "[  PASSED  ] 2 tests.", "[  SKIPPED ] 1 test."], 0, None, 0),
            ([RAN_3, "[  PASSED  ] 2 tests.", "[  SKIPPED ] 1 test, listed below:"], 0, "true", 1),
            ([RAN_3, "[  FAILED  ] 1 test, listed below:"], 1, None, 1),
            ([RAN_3, "[  FAILED  ] 1 test, listed below:"], 1, "true", 1),
        ]
        for printed, status, ci, expected in cases:
            with self.subTest(printed=printed[-1], ci=ci):
                env = dict(os.environ)
                env.pop("CI", None)
                if ci:
                    env["CI"] = ci
                with mock.patch.dict(os.environ, env, clear=True):
                    got = self.run_quietly(lambda: wm.run_tests(fake_tests(printed, status), env))
                self.assertEqual(got, expected)

    def test_a_machine_without_the_window_manager_skips_except_on_ci(self):
        with tempfile.TemporaryDirectory() as empty:
            for ci, expected in ((None, wm.SKIP), ("true", 1)):
                with self.subTest(ci=ci):
                    env = {"PATH": empty}
                    if ci:
                        env["CI"] = ci
                    with mock.patch.dict(os.environ, env, clear=True):
                        got = self.run_quietly(lambda: wm.main(["wm", sys.executable]))
                    self.assertEqual(got, expected)


if __name__ == "__main__":
    unittest.main()
