#!/usr/bin/python3
"""moxtool changes no value on the way in or out without a message naming
its line and column (import) or record and field (export): each case is a
CSV imported, or a .MOX exported, and what comes out of it.

usage: moxtool_values_test.py MOXTOOL MODAON_DRIVE
"""
import json
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from moxtool_files_test import MOXTOOL, ScratchDirectory, johab, run, table  # noqa: E402

# Import: (what, CSV bytes, field list, extra arguments,
#          the CSV moxtool exports again or None, text the refusal holds)
IMPORTS = [
    ("a title longer than the header holds, not cut short", b"A\nx\n", "A:C:5",
     ["--title", "가" * 16], None, "--title: '" + "가" * 16 + "' takes 32 bytes; a data file's "
     "title holds 30"),
    ("a title that fills the header", b"A\nx\n", "A:C:5", ["--title", "가" * 15], "A\r\nx\r\n",
     None),
    ("a field list naming a field twice", b"A\nx\n", "A:C:5,A:C:5", [], None,
     "two fields with one name"),
    ("a heading naming a field twice", b"A,A\nx,y\n", "A:C:5", [], None,
     "line 1, column 2: 'A' names a field that column 1 fills already"),
    ("a date before the century window", b"D\n1949-12-31\n", "D:D", [], None,
     "line 2, column 1: '1949-12-31' lies outside the years 1950 to 2049"),
    ("a date after the century window", b"D\n2050-01-01\n", "D:D", [], None,
     "line 2, column 1: '2050-01-01' lies outside"),
    ("a date moved into the window by the pivot", b"D\n1949-12-31\n", "D:D",
     ["--century-pivot", "1940"], "D\r\n1949-12-31\r\n", None),
    ("a day the month does not have", b"D\n2023-02-29\n", "D:D", [], None,
     "line 2, column 1: '2023-02-29' is not a date"),
    ("a leap day of a year outside the window, whose two digits are no leap year in it",
     b"D\n2000-02-29\n", "D:D", ["--century-pivot", "1900"], None,
     "line 2, column 1: '2000-02-29' lies outside the years 1900 to 1999"),
    ("a date written day first", b"D\n01/01/1950\n", "D:D", [], None,
     "line 2, column 1: '01/01/1950' is not a date"),
    ("a fraction in a field of whole numbers", b"N\n-12.5\n", "N:N:8", [], None,
     "line 2, column 1: '-12.5' has a fraction"),
    ("truth values as spreadsheets write them",
     b"A,B,C,D,E,F\nTRUE,false,Y,no,1,0\n", "A:L,B:L,C:L,D:L,E:L,F:L", [],
     "A,B,C,D,E,F\r\ntrue,false,true,false,true,false\r\n", None),
    ("deleted marks as an export or a spreadsheet writes them",
     b"_deleted,A\ntrue,a\nTRUE,b\n1,c\n*,d\nFALSE,e\n0,f\n,g\n", "A:C:5", [],
     "A\r\ne\r\nf\r\ng\r\n", None),
    ("a deleted mark that is no truth value", b"_deleted,A\nfalse,a\nmaybe,b\n", "A:C:5", [],
     None, "line 3, column 1: 'maybe' is not true or false"),
    ("the won sign kept as the full-width won sign", "W\n₩100\n".encode(), "W:C:10", [],
     "W\r\n￦100\r\n", None),
    ("a character no data file holds, named", "W\n가😀\n".encode(), "W:C:10", [], None,
     "line 2, column 1: '가😀': a data file cannot hold '😀' (U+1F600)"),
    ("decomposed Hangul composed", "W\n\u1112\u1161\u11ab\n".encode(), "W:C:10", [],
     "W\r\n한\r\n", None),
    ("a CP949 file without --encoding", "W\n한글\n".encode("cp949"), "W:C:10", [], None,
     "the file is not UTF-8; give --encoding cp949"),
    ("a UTF-8 file with its byte order mark, given --encoding cp949",
     "\ufeffW\n한글\n".encode(), "W:C:10", ["--encoding", "cp949"], None,
     "the file begins with the UTF-8 byte order mark; leave out --encoding cp949"),
    ("lines ended by CR alone", b"W\rx\ry\r", "W:C:10", [], None,
     "its lines end in CR alone; write them with CR LF or LF"),
    ("a CP949 file with --encoding cp949", "W\n한글\n".encode("cp949"), "W:C:10",
     ["--encoding", "cp949"], "W\r\n한글\r\n", None),
]

# Export: (what, fields, stored values of one record, format, extra arguments,
#          the exported record, text the warning holds or None)
LOGICAL = [("L", 3, 1)]
IMPOSSIBLE = [("D", 4, 8)]
EXPORTS = [
    ("an impossible date as text", IMPOSSIBLE, ["99/02/30"], "csv", [], "99/02/30",
     "record 1, field 1: '99/02/30' is no date"),
    ("dBASE truth letters", [("A", 3, 1), ("B", 3, 1), ("C", 3, 1)], ["Y", "N", "?"], "json",
     [], {"A": True, "B": False, "C": None}, None),
    ("an empty text, number and date in JSON", [("T", 1, 5), ("N", 2, 4), ("D", 4, 8)],
     ["", "", "  /  /  "], "json", [], {"T": "", "N": None, "D": None}, None),
    ("a blank decimal", [("N", 2, 7)], ["   .   "], "json", [], {"N": None}, None),
    ("an integer beyond 2^53 in JSON", [("N", 2, 19)], ["9007199254740993"], "json", [],
     {"N": "9007199254740993"}, "record 1, field 1: '9007199254740993' is beyond"),
    ("19 digits in JSON", [("N", 2, 19)], ["1234567890123456789"], "json", [],
     {"N": "1234567890123456789"}, "is beyond the numbers"),
    ("19 digits in CSV, as stored", [("N", 2, 19)], ["-1234567890123456789"], "csv", [],
     "-1234567890123456789", None),
    ("2^53 itself as a number", [("N", 2, 19)], ["9007199254740992"], "json", [],
     {"N": 9007199254740992}, None),
    ("two fields of one name in JSON, of which a reader keeps one", [("A", 1, 2), ("A", 1, 2)],
     ["a", "b"], "json", [], {"A": "b"},
     "fields 1 and 2 are both named 'A'; a JSON reader keeps only one of their values"),
    ("a code no Unicode character stands for", [("W", 1, 6)], [b"a\xff\xff"], "csv", [],
     "a\ufffd", "record 1, field 1: 'a\ufffd' holds the code 0xFFFF, which no Unicode"),
]

# MOX → DBF: (what, fields, stored values of the records, extra arguments,
#             the records dbfread reads with the code page file's text, or
#             the text the refusal holds)
CONVERTS = [
    ("decimals the values carry", [("N", 2, 8)], [["2.5"], ["-.75"], ["3"]], [],
     ([{"N": 2.5}, {"N": -0.75}, {"N": 3}], "949"), None),
    ("a UTF-8 text too wide for its field", [("이름", 1, 6)], [["홍길동"]],
     ["--encoding", "utf-8"], None, "field 1 (이름): its longest text needs 9 bytes in utf-8"),
    ("the field widened", [("이름", 1, 6)], [["홍길동"], ["ab"]], ["--encoding", "utf-8", "--widen"],
     ([{"이름": "홍길동"}, {"이름": "ab"}], "UTF-8"), None),
    ("a syllable with a fill initial, which CP949 has no code for", [("W", 1, 6)],
     [[b"\x87\x69"]], [], None, "field 1 (W): a text holds a character cp949 cannot hold"),
    ("an all-ASCII UTF-8 table says its code page", [("A", 1, 4)], [["ab"]],
     ["--encoding", "utf-8"], ([{"A": "ab"}], "UTF-8"), None),
]


class Values(ScratchDirectory):
    def test_imports(self):
        for what, data, fields, extra, exported, refusal in IMPORTS:
            with self.subTest(what):
                with open(self.path("in.csv"), "wb") as f:
                    f.write(data)
                out = self.path("N.MOX")
                if os.path.exists(out):
                    os.remove(out)
                result = run(MOXTOOL, "import", self.path("in.csv"), "--fields", fields,
                             "-o", out, *extra, check=False)
                if refusal is not None:
                    self.assertNotEqual(result.returncode, 0)
                    self.assertIn(refusal, result.stderr)
                    self.assertFalse(os.path.exists(out))
                    continue
                self.assertEqual(result.returncode, 0, result.stderr)
                pivot = extra[extra.index("--century-pivot"):][:2] if "--century-pivot" in extra else []
                text = run(MOXTOOL, "export", out, "-o", "-", *pivot).stdout
                self.assertEqual(text, exported.replace("\r\n", "\n"))

    def test_exports(self):
        for what, fields, values, fmt, extra, record, warning in EXPORTS:
            with self.subTest(what):
                src = self.path("T.MOX")
                with open(src, "wb") as f:
                    f.write(table([(False, values)], fields=fields))
                result = run(MOXTOOL, "export", src, "--format", fmt, "-o", "-", *extra)
                if fmt == "json":
                    self.assertEqual(json.loads(result.stdout), [record])
                else:
                    self.assertEqual(result.stdout.splitlines()[1], record)
                if warning is None:
                    self.assertEqual(result.stderr, "")
                else:
                    self.assertIn(warning, result.stderr)

    def test_conversions_to_dbase(self):
        import dbfread
        for what, fields, rows, extra, read, refusal in CONVERTS:
            with self.subTest(what):
                src = self.path("T.MOX")
                with open(src, "wb") as f:
                    f.write(table([(False, r) for r in rows], fields=fields))
                for name in ("T.DBF", "T.CPG"):
                    if os.path.exists(self.path(name)):
                        os.remove(self.path(name))
                result = run(MOXTOOL, "convert", src, self.path("T.DBF"), *extra, check=False)
                if refusal is not None:
                    self.assertNotEqual(result.returncode, 0)
                    self.assertIn(refusal, result.stderr)
                    self.assertFalse(os.path.exists(self.path("T.DBF")))
                    continue
                self.assertEqual(result.returncode, 0, result.stderr)
                records, code_page = read
                with open(self.path("T.CPG")) as f:
                    self.assertEqual(f.read(), code_page)
                encoding = "utf-8" if code_page == "UTF-8" else "cp949"
                self.assertEqual([dict(r) for r in dbfread.DBF(self.path("T.DBF"),
                                                                encoding=encoding)], records)
                # The program's loader takes the table in the code page said.
                self.assertIn("text:      " + code_page.replace("949", "CP949"),
                              run(MOXTOOL, "info", self.path("T.DBF")).stdout)

    def test_the_header_holds_the_widths_and_decimals_the_records_need(self):
        # Widened, the records are written a second time: the decimals found
        # on the way still go into the header.
        import dbfread
        src = self.path("T.MOX")
        with open(src, "wb") as f:
            f.write(table([(False, ["홍길동", "2.5"]), (False, ["ab", "-.75"])],
                          fields=[("이름", 1, 6), ("N", 2, 8)]))
        for extra, width in (([], 6), (["--widen"], 6), (["--encoding", "utf-8", "--widen"], 9)):
            with self.subTest(extra=extra):
                if os.path.exists(self.path("T.DBF")):
                    os.remove(self.path("T.DBF"))
                run(MOXTOOL, "convert", src, self.path("T.DBF"), *extra)
                encoding = "utf-8" if "utf-8" in extra else "cp949"
                t = dbfread.DBF(self.path("T.DBF"), encoding=encoding)
                self.assertEqual([(f.name, f.type, f.length, f.decimal_count) for f in t.fields],
                                 [("이름", "C", width, 0), ("N", "N", 8, 2)])
                self.assertEqual([dict(r) for r in t], [{"이름": "홍길동", "N": 2.5},
                                                        {"이름": "ab", "N": -0.75}])

    def test_check_takes_what_the_editor_lets_through_and_no_more(self):
        # A day its month does not have is named; a number the editor's
        # digit-and-minus rule lets through, blanks and all, is not.
        fields = [("D", 4, 8), ("N", 2, 6)]
        rows = [(False, ["99/02/30", "-  250"]), (False, ["96/02/29", "12-3"]),
                (False, ["  /  /  ", "1 2a"])]
        src = self.path("T.MOX")
        with open(src, "wb") as f:
            f.write(table(rows, fields=fields))
        result = run(MOXTOOL, "check", src, check=False)
        self.assertNotEqual(result.returncode, 0)
        self.assertEqual([line.split(": ", 1)[1] for line in result.stdout.splitlines()],
                         ["record 1: field 1: '99/02/30' is not a date",
                          "record 3: field 2: '  1 2a' is not a number"])

    def test_partial_syllables_export_and_import_to_the_same_bytes(self):
        # Fill initial, ㅡ, ㄹ (2-beolsik "m f"); ㄱ, fill medial, ㅅ; a lone
        # initial ㄱ; a lone final ㄱ: conjoining jamo where Unicode has no
        # one character.
        cases = [(b"\x87\x69", "\u115f\u1173\u11af"), (b"\x88\x55", "\u1100\u1160\u11ba"),
                 (b"\x88\x41", "\u3131"), (b"\x84\x42", "\u115f\u1160\u11a8")]
        fields = [("W", 1, 6)]
        src, csv, back = self.path("T.MOX"), self.path("T.CSV"), self.path("B.MOX")
        stored = table([(False, [code]) for code, _ in cases], fields=fields)
        with open(src, "wb") as f:
            f.write(stored)
        self.assertEqual(run(MOXTOOL, "check", src).stdout, src + ": sound, 4 records\n")
        result = run(MOXTOOL, "export", src, "-o", csv)
        self.assertEqual(result.stderr, "")
        with open(csv, encoding="utf-8", newline="") as f:
            self.assertEqual(f.read(), "W\r\n" + "".join(t + "\r\n" for _, t in cases))
        run(MOXTOOL, "import", csv, "--fields", "W:C:6", "-o", back)
        with open(back, "rb") as f:
            records = len(cases) * (6 + 4) + 1
            self.assertEqual(f.read()[-records:], stored[-records:])

    def test_check_names_a_code_export_cannot_write(self):
        src = self.path("T.MOX")
        with open(src, "wb") as f:
            f.write(table([(False, ["가"]), (False, [b"\xff\xff"])], fields=[("W", 1, 6)]))
        result = run(MOXTOOL, "check", src, check=False)
        self.assertNotEqual(result.returncode, 0)
        self.assertIn(": record 2: field 1: its text holds the code 0xFFFF", result.stdout)

    def test_bom_leads_a_csv_only_when_asked(self):
        src = self.path("T.MOX")
        with open(src, "wb") as f:
            f.write(table([(False, ["한"])], fields=[("이름", 1, 4)]))
        for args, head in (([], "이름".encode()), (["--bom"], b"\xef\xbb\xbf" + "이름".encode())):
            run(MOXTOOL, "export", src, "-o", self.path("t.csv"), *args)
            with open(self.path("t.csv"), "rb") as f:
                self.assertTrue(f.read().startswith(head + b"\r\n"), args)
        # The import reads it back past the mark.
        run(MOXTOOL, "import", self.path("t.csv"), "--like", src, "-o", self.path("B.MOX"))
        with open(self.path("B.MOX"), "rb") as f, open(src, "rb") as g:
            self.assertEqual(f.read(), g.read())

    def test_xlsx_keeps_a_record_with_every_field_empty(self):
        import openpyxl
        rows = [(False, ["A", "1"]), (False, ["", ""]), (False, ["B", "2"]), (False, ["", ""])]
        src = self.path("T.MOX")
        with open(src, "wb") as f:
            f.write(table(rows, fields=[("T", 1, 3), ("N", 2, 3)]))
        run(MOXTOOL, "export", src, "--format", "xlsx", "-o", self.path("t.xlsx"))
        sheet = openpyxl.load_workbook(self.path("t.xlsx")).active
        self.assertEqual(sheet.max_row, 5)
        self.assertEqual([r[0] for r in sheet.iter_rows(min_row=2, values_only=True)],
                         ["A", None, "B", None])

    def test_xlsx_refuses_more_records_than_a_sheet_holds(self):
        # A sheet has 1,048,576 rows, the heading one of them.
        rows = 1048576
        src = self.path("T.MOX")
        with open(src, "wb") as f:
            f.write(table([], fields=[("L", 3, 1)], count=rows)[:-1] + b"\0T\0\0\0" * rows + b"\0")
        result = run(MOXTOOL, "export", src, "--format", "xlsx", "-o", self.path("t.xlsx"),
                     check=False)
        self.assertEqual(result.returncode, 1)
        self.assertIn("1048576 records are more than the 1048575 rows a sheet holds", result.stderr)
        self.assertFalse(os.path.exists(self.path("t.xlsx")))

if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
