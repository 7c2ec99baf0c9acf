#!/usr/bin/python3
"""The print preview and the document viewer write their pages only
complete: a write that fails (a full disk) or a kill at the rename that
would put a page in place leaves no page file and an older one whole.

usage: viewers_files_test.py MODAON_PRINT MODAON_HWP HWP_DAT
"""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

PRINT, VIEWER, TEMPLATE = sys.argv[1], sys.argv[2], sys.argv[3]

# One ESC/P line: a bit image of eight dot columns, then a form feed.
STREAM = b"\x1b@\x1b*\x27\x08\x00" + b"\xff" * 24 + b"\r\n\x0c"
FAULTS = ("inject=write,pwrite64:error=ENOSPC", "inject=renameat,renameat2,rename:signal=SIGKILL")


@unittest.skipUnless(shutil.which("strace"), "strace injects the failures")
class Viewers(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.path = lambda name: os.path.join(self.dir.name, name)

    def tearDown(self):
        self.dir.cleanup()

    def failing(self, faults, args, stdin=None):
        return subprocess.run(["strace", "-f", "-o", "/dev/null", "-e", faults] + args,
                              input=stdin, capture_output=True)

    def test_the_print_preview_leaves_no_page_behind(self):
        for faults in FAULTS:
            result = self.failing(faults, [PRINT, "--pdf", self.path("listing.pdf")], STREAM)
            self.assertNotEqual(result.returncode, 0, faults)
            self.assertEqual([n for n in os.listdir(self.dir.name) if n.endswith(".pdf")], [],
                             faults)
        # Unhindered, the page is written.
        subprocess.run([PRINT, "--pdf", self.path("listing.pdf")], input=STREAM, check=True,
                       capture_output=True)
        self.assertTrue(os.path.exists(self.path("listing-1.pdf")))

    def test_the_viewer_keeps_an_older_page(self):
        page = self.path("doc.html")
        for faults in FAULTS:
            with open(page, "w", encoding="utf-8") as f:
                f.write("older")
            result = self.failing(faults, [VIEWER, "--html", page, TEMPLATE])
            self.assertNotEqual(result.returncode, 0, faults)
            with open(page, encoding="utf-8") as f:
                self.assertEqual(f.read(), "older", faults)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]], verbosity=1)
