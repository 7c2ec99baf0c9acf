#!/usr/bin/python3
"""The print preview and the document viewer write their pages only
complete: a write that fails (a full disk) or a kill at the rename that
would put a page in place leaves no page file and an older one whole; a
print job's files (a PDF and PNG pages) are all left or none of them.

usage: viewers_files_test.py MODAON_PRINT MODAON_HWP HWP_DAT
"""
import fcntl
import os
import re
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

    def job_files(self):
        """The job's files and temporary files in the directory, by name."""
        found = {}
        for root, _, names in os.walk(self.dir.name):
            for name in names:
                if name != "job.prn":
                    with open(os.path.join(root, name), "rb") as f:
                        # The PDF's creation time is no part of its contents.
                        found[os.path.relpath(os.path.join(root, name), self.dir.name)] = \
                            re.sub(rb"/CreationDate \(D:\d+Z\)", b"", f.read())
        return found

    def test_a_print_job_leaves_all_its_files_or_none(self):
        # Two pages as a PDF and as PNG pages; each call that writes, syncs,
        # creates or renames a file fails in turn (a sample of the calls
        # where they are many). The job then fails and leaves nothing, or (a
        # failed write to standard error) it succeeds whole.
        with open(self.path("job.prn"), "wb") as f:
            f.write(STREAM * 2)
        os.mkdir(self.path("png"))
        args = [PRINT, "--pdf", self.path("listing.pdf"), "--png", self.path("png"),
                self.path("job.prn")]
        subprocess.run(["strace", "-f", "-c", "-o", self.path("calls"),
                        "-e", "trace=write,fsync,openat,renameat2"] + args,
                       check=True, capture_output=True)
        with open(self.path("calls"), encoding="utf-8") as f:
            rows = [line.split() for line in f]
        counts = {row[-1]: int(row[3]) for row in rows if len(row) >= 5 and row[3].isdigit()}
        os.remove(self.path("calls"))
        whole = self.job_files()
        self.assertEqual(sorted(whole), ["listing-1.pdf", "png/job-1-page-1.png",
                                         "png/job-1-page-2.png"])
        for name in whole:
            os.remove(self.path(name))
        for call in ("write", "fsync", "openat", "renameat2"):
            step = max(1, counts[call] // 8)
            for k in sorted(set(range(1, counts[call] + 1, step)) | {counts[call]}):
                fault = f"inject={call}:error=ENOSPC:when={k}"
                result = self.failing(fault, args)
                left = self.job_files()
                self.assertEqual(sorted(left), sorted(whole) if result.returncode == 0 else [],
                                 fault)
                self.assertTrue(all(left[name] == whole[name] for name in left), fault)
                for name in left:
                    os.remove(self.path(name))

    def test_the_next_job_finishes_an_interrupted_one_from_its_journal(self):
        # A job killed between its renames leaves its journal: the
        # temporary files still there take their names when the next job
        # starts; a journal cut short, or an entry that is no temporary file
        # beside its name, renames nothing; a journal a living job holds is
        # left alone.
        png, other = self.path("png"), self.path("other")
        os.mkdir(png)
        os.mkdir(other)
        cases = [
            ("whole", "{t}\t{png}/job-1-page-2.png\nend\n", True, False),
            ("cut short", "{t}\t{png}/job-1-page-2.png\n", False, False),
            ("elsewhere", "{t}\t{other}/job-1-page-2.png\nend\n", False, False),
            ("no temporary", "{png}/kept.png\t{png}/job-1-page-2.png\nend\n", False, False),
            ("held", "{t}\t{png}/job-1-page-2.png\nend\n", False, True),
        ]
        for name, lines, renamed, held in cases:
            temporary = os.path.join(png, ".job-1-page-2.png.ABCDEF~")
            for path, text in ((temporary, "page 2"), (os.path.join(png, "kept.png"), "kept")):
                with open(path, "w", encoding="utf-8") as f:
                    f.write(text)
            journal = os.path.join(png, ".modaon-print.journal.ABCDEF~")
            with open(journal, "w", encoding="utf-8") as f:
                f.write("modaon-print job\n" + lines.format(t=temporary, png=png, other=other))
            with open(journal, encoding="utf-8") as lock:
                if held:
                    fcntl.flock(lock, fcntl.LOCK_EX)
                subprocess.run([PRINT, "--png", png, "/dev/null"], check=True, capture_output=True)
            self.assertEqual(os.path.exists(os.path.join(png, "job-1-page-2.png")), renamed, name)
            self.assertEqual(os.path.exists(temporary), not renamed, name)
            self.assertEqual(os.path.exists(journal), held, name)
            self.assertEqual(sorted(os.listdir(other)), [], name)
            for left in os.listdir(png):
                os.remove(os.path.join(png, left))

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
