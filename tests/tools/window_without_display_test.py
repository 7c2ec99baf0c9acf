#!/usr/bin/python3
"""With no display to reach (none named, or one that does not answer) the
window program says so on standard error and ends with status 1 at once,
writing nothing, instead of running on in a window nobody sees.

usage: window_without_display_test.py MODAON
"""
import os
import subprocess
import sys
import tempfile
import unittest

PROGRAM = sys.argv[1]


class WithoutDisplay(unittest.TestCase):
    def test_ends_saying_why(self):
        for display in (None, ":9876"):
            with self.subTest(display=display), tempfile.TemporaryDirectory() as drive:
                env = {k: v for k, v in os.environ.items()
                       if k not in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER")}
                if display is not None:
                    env["DISPLAY"] = display
                run = subprocess.run([PROGRAM], cwd=drive, env=env, stdin=subprocess.DEVNULL,
                                     capture_output=True, text=True, timeout=30)
                self.assertEqual(run.returncode, 1, run.stdout + run.stderr)
                self.assertIn("modaon: cannot open the window: no display", run.stderr)
                self.assertEqual(os.listdir(drive), [])


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
