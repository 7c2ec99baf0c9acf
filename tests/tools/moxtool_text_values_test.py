#!/usr/bin/python3
"""moxtool's text formats on values that need care: quotes, separators, line
ends and control bytes inside values, Hangul, leading blanks, the widest
character field, a single column, and quoted line ends in a file the import
reads in many pieces, with bad rows among them.

usage: moxtool_text_values_test.py MOXTOOL MODAON_DRIVE
"""
import json
import os
import re
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from moxtool_files_test import MOXTOOL, ScratchDirectory, run, table  # noqa: E402

WIDE = "한" * 30  # 60 bytes in Johab: as wide as a character field gets

# value stored, its CSV cell as RFC 4180 writes it
CARE = [
    ('say "hi"', '"say ""hi"""'),
    ("a,b", '"a,b"'),
    ("cr\rhere", '"cr\rhere"'),
    ("lf\nhere", '"lf\nhere"'),
    ("\r\n", '"\r\n"'),
    ('"', '""""'),
    ("unit\x1fsep", "unit\x1fsep"),
    ("  leading", "  leading"),
    ("한글, \"인용\"", '"한글, ""인용"""'),
    (WIDE, WIDE),
]
FIELDS = [("값", 1, 60), ("끝", 1, 1)]
MANY = [("NAME", 1, 12), ("AGE", 2, 4)]


class TextValues(ScratchDirectory):
    def round_trip(self, original, csv_name="t.csv"):
        """Exports the table to CSV and imports it back like itself."""
        src = self.write("T.MOX", original)
        run(MOXTOOL, "export", src, "-o", self.path(csv_name))
        run(MOXTOOL, "import", self.path(csv_name), "--like", src, "-o", self.path("B.MOX"))
        return self.read("B.MOX")

    def test_csv_quotes_as_rfc4180_and_imports_the_same_bytes(self):
        original = table([(False, [v, "z"]) for v, _ in CARE], fields=FIELDS)
        self.assertEqual(self.round_trip(original), original)
        expected = "값,끝\r\n" + "".join(cell + ",z\r\n" for _, cell in CARE)
        self.assertEqual(self.read("t.csv").decode("utf-8"), expected)

    def test_json_is_read_back_by_a_json_parser(self):
        src = self.write("T.MOX", table([(False, [v, "z"]) for v, _ in CARE], fields=FIELDS))
        run(MOXTOOL, "export", src, "--format", "json", "-o", self.path("t.json"))
        with open(self.path("t.json"), encoding="utf-8") as f:
            records = json.load(f)  # strict: a raw control byte in a string fails
        self.assertEqual(records, [{"값": v, "끝": "z"} for v, _ in CARE])

    def test_the_widest_field_is_imported_with_a_field_list(self):
        with open(self.path("in.csv"), "w", encoding="utf-8", newline="") as f:
            f.write("NAME\r\n" + WIDE + "\r\n" + WIDE + "x\r\n")
        result = run(MOXTOOL, "import", self.path("in.csv"), "--fields", "NAME:C:60",
                     "-o", self.path("W.MOX"), check=False)
        self.assertNotEqual(result.returncode, 0, "61 bytes do not fit 60")
        self.assertIn("line 3", result.stderr)
        run(MOXTOOL, "import", self.path("in.csv"), "--fields", "NAME:C:60",
            "-o", self.path("W.MOX"), "--skip-bad")
        run(MOXTOOL, "export", self.path("W.MOX"), "-o", self.path("w.csv"))
        self.assertEqual(self.read("w.csv").decode("utf-8"), "NAME\r\n" + WIDE + "\r\n")

    def test_one_column_keeps_its_empty_values(self):
        original = table([(False, [v]) for v in ["x", "", "y", ""]], fields=[("값", 1, 5)])
        self.assertEqual(self.round_trip(original), original)

    def many_pieces(self, ages):
        """A CSV of rows "r<k>" + quoted line end + "x" with the given ages,
        several MiB, so that the import reads it in many pieces (about a
        quarter MiB each) and reads of the file end inside quoted values;
        every row spans two lines. Gives the --like file."""
        with open(self.path("in.csv"), "w", encoding="utf-8", newline="") as f:
            f.write("NAME,AGE\r\n")
            f.write("".join('"r%d\r\nx",%s\r\n' % (k, age) for k, age in enumerate(ages)))
        return self.write("LIKE.MOX", table([], fields=MANY))

    def test_quoted_line_ends_across_many_pieces(self):
        rows = [(False, ["r%d\r\nx" % k, str(k % 1000)]) for k in range(150000)]
        original = table(rows, fields=MANY)
        self.assertEqual(self.round_trip(original), original)

    def test_skip_bad_over_many_pieces_keeps_exactly_the_good_rows(self):
        bad = {0, 1, 9973, 77777, 77778, 149999}
        ages = ["x" if k in bad else str(k % 1000) for k in range(150000)]
        like = self.many_pieces(ages)
        result = run(MOXTOOL, "import", self.path("in.csv"), "--like", like,
                     "-o", self.path("B.MOX"), "--skip-bad")
        self.assertIn("(6 rows left out)", result.stdout)
        lines = [int(n) for n in re.findall(r"line (\d+), column 2: 'x' is not a number",
                                            result.stderr)]
        self.assertEqual(lines, [2 + 2 * k for k in sorted(bad)])
        good = [(False, ["r%d\r\nx" % k, age]) for k, age in enumerate(ages) if k not in bad]
        self.assertEqual(self.read("B.MOX"), table(good, fields=MANY))

    def test_cp949_over_many_pieces(self):
        """Hangul in every row, read piece by piece with --encoding cp949;
        without it, a file whose Hangul comes only in its last piece is
        refused from there, naming CP949, and nothing is left."""
        like = self.write("LIKE.MOX", table([], fields=MANY))

        def write_cp949(rows):
            with open(self.path("in.csv"), "w", encoding="cp949", newline="") as f:
                f.write("NAME,AGE\r\n" + "".join('"%s",%s\r\n' % tuple(v) for _, v in rows))

        rows = [(False, ["가%d\r\n나" % k, str(k % 1000)]) for k in range(150000)]
        write_cp949(rows)
        run(MOXTOOL, "import", self.path("in.csv"), "--like", like, "-o", self.path("B.MOX"),
            "--encoding", "cp949")
        self.assertEqual(self.read("B.MOX"), table(rows, fields=MANY))
        write_cp949([(False, ["r%d" % k, "1"]) for k in range(150000)] + rows[-1:])
        before = sorted(os.listdir(self.dir.name))
        result = run(MOXTOOL, "import", self.path("in.csv"), "--like", like,
                     "-o", self.path("N.MOX"), check=False)
        self.assertNotEqual(result.returncode, 0)
        self.assertIn("the file is not UTF-8; give --encoding cp949", result.stderr)
        self.assertEqual(sorted(os.listdir(self.dir.name)), before)

    def test_a_quote_left_open_for_over_a_mib_is_one_bad_row(self):
        """The row runs on to the quote that closes it, more than a MiB
        later: it is passed over as one bad row without being held, and the
        rows after it are read, their lines counted across it."""
        filler = "".join("r%d,%d\r\n" % (k, k % 1000) for k in range(150000))
        with open(self.path("in.csv"), "w", encoding="utf-8", newline="") as f:
            f.write('NAME,AGE\r\nfirst,1\r\n"open,1\r\n' + filler + 'closed",2\r\nlast,x\r\nend,3\r\n')
        like = self.write("LIKE.MOX", table([], fields=MANY))
        result = run(MOXTOOL, "import", self.path("in.csv"), "--like", like,
                     "-o", self.path("B.MOX"), "--skip-bad")
        self.assertIn("line 3: the row runs on past 1 MiB", result.stderr)
        self.assertIn("line 150005, column 2: 'x' is not a number", result.stderr)
        self.assertIn("(2 rows left out)", result.stdout)
        self.assertEqual(self.read("B.MOX"),
                         table([(False, ["first", "1"]), (False, ["end", "3"])], fields=MANY))

    def test_a_bad_last_row_of_many_pieces_leaves_every_file_as_it_was(self):
        like = self.many_pieces([str(k % 1000) for k in range(149999)] + ["1.5"])
        self.write("B.MOX", b"an older file of the output's name")
        before = sorted(os.listdir(self.dir.name))
        result = run(MOXTOOL, "import", self.path("in.csv"), "--like", like,
                     "-o", self.path("B.MOX"), check=False)
        self.assertNotEqual(result.returncode, 0)
        self.assertIn("line 300000, column 2: '1.5' has a fraction", result.stderr)
        self.assertIn("nothing was written", result.stderr)
        self.assertEqual(sorted(os.listdir(self.dir.name)), before)
        self.assertEqual(self.read("B.MOX"), b"an older file of the output's name")

if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]], verbosity=1)
