#!/usr/bin/python3
"""The document viewer hands its page to the browser through xdg-open: one
page file for each document however often it is shown, a failing xdg-open
said (exit status 4, no page left), and an xdg-open that stays with the
browser it started does not hold the viewer.

usage: viewer_browser_test.py MODAON_HWP HWP_DAT
"""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import unittest

VIEWER, TEMPLATE = sys.argv[1], sys.argv[2]


class Browser(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.runtime = os.path.join(self.dir.name, "run")
        self.bin = os.path.join(self.dir.name, "bin")
        os.mkdir(self.runtime)
        os.mkdir(self.bin)
        # The export's template is a document without text.
        self.documents = []
        for name in ("one.hwp", "two.hwp"):
            path = os.path.join(self.dir.name, name)
            shutil.copy(TEMPLATE, path)
            self.documents.append(path)

    def tearDown(self):
        self.dir.cleanup()

    def xdg_open(self, body):
        path = os.path.join(self.bin, "xdg-open")
        with open(path, "w", encoding="utf-8") as f:
            f.write("#!/bin/sh\n" + body)
        os.chmod(path, 0o755)

    def show(self, document):
        env = dict(os.environ, PATH=self.bin + ":/usr/bin:/bin", DISPLAY=":99",
                   XDG_RUNTIME_DIR=self.runtime)
        return subprocess.run([VIEWER, document], env=env, capture_output=True, text=True,
                              timeout=60)

    def pages(self):
        return sorted(n for n in os.listdir(self.runtime) if n.startswith("modaon-hwp-"))

    def test_one_page_for_each_document(self):
        opened = os.path.join(self.dir.name, "opened.txt")
        self.xdg_open('echo "$1" >> %s\n' % opened)
        for document in self.documents + self.documents:
            self.assertEqual(self.show(document).returncode, 0)
        self.assertEqual(len(self.pages()), 2, self.pages())
        with open(opened, encoding="utf-8") as f:
            shown = f.read().split()
        self.assertEqual(len(shown), 4)
        self.assertEqual(shown[0], shown[2])
        self.assertNotEqual(shown[0], shown[1])
        self.assertTrue(all(p.endswith(".html") for p in self.pages()))

    def test_a_failing_xdg_open_is_said(self):
        self.xdg_open("exit 3\n")
        result = self.show(self.documents[0])
        self.assertEqual(result.returncode, 4)
        self.assertIn("xdg-open could not open", result.stderr)
        self.assertEqual(self.pages(), [])

    def test_an_xdg_open_that_stays_with_the_browser_does_not_hold_the_viewer(self):
        pid_file = os.path.join(self.dir.name, "browser.pid")
        self.xdg_open('echo $$ > %s\nexec sleep 600 >/dev/null 2>&1\n' % pid_file)
        try:
            result = self.show(self.documents[0])
            self.assertEqual(result.returncode, 0, result.stderr)
            self.assertEqual(len(self.pages()), 1)
        finally:
            if os.path.exists(pid_file):
                with open(pid_file, encoding="utf-8") as f:
                    os.kill(int(f.read()), signal.SIGTERM)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]], verbosity=1)
