#!/usr/bin/python3
"""moxtool reads dBASE tables directly: every real table in the fixtures is
either exported with the values dbfread reads from it or refused with the
program's reason, and `check` names a value the table cannot mean.

usage: moxtool_dbase_test.py MOXTOOL FIXTURE_DIRECTORY
"""
import datetime
import glob
import json
import os
import struct
import subprocess
import sys
import tempfile
import unittest

import dbfread
from dbfread import FieldParser

MOXTOOL, FIXTURES = sys.argv[1], sys.argv[2]

# The tables the program refuses, by the end of their names, and its reason.
REFUSED = {
    "clipper5-cars-cars": "it has memo fields",
    "dbase3plus-cars_del-cars": "it has memo fields",
    "dbase4-cars-cars": "it has memo fields",
    "foxpro26-FPROALL": "it has memo fields",
    "russian_foxpro-rus": "it has memo fields",
    "infused__dbf__dbase_83": "it has memo fields",
    "infused__dbf__dbase_8b": "it has memo fields",
    "dbase3plus-types-CHARACTE": "a field wider than 60: field CHAR2, type C",
    "continents_no_header_record_terminator": "a field wider than 60: field name, type C",
    "harbour__core__test": "a field wider than 60: field NOTES, type C",
    "skorea-provinces-2011": "a field wider than 60: field code, type C",
    "SheetJS__test_files__vfp3": "a field of a type other than C, N, F, L, D: field CURRENCY8, type Y",
    "infused__dbf__dbase_31": "a field of a type other than C, N, F, L, D: field PRODUCTID, type I",
    "yortus__DBFFile__vfp9_30": "a field of a type other than C, N, F, L, D: field FIELD3, type T",
    "infused__dbf__dbase_03": "more than 14 fields",
    "infused__dbf__dbase_30": "more than 14 fields",
    "yortus__DBFFile__PYACFL": "more than 14 fields",
    "dbase_not_latin1": "text in neither CP949 nor UTF-8",
}


class BlankNumbers(FieldParser):
    """Blanks and a point alone are an empty number (dbfread raises)."""

    def parseN(self, field, data):
        return None if data.strip(b" .\0") == b"" else super().parseN(field, data)

    def parseF(self, field, data):
        return None if data.strip(b" .\0") == b"" else super().parseF(field, data)


def run(*args):
    return subprocess.run([MOXTOOL, *args], capture_output=True, text=True)


def dbf(fields, records):
    """A dBASE III table: fields (name, letter, width), records of texts."""
    length = 1 + sum(w for _, _, w in fields)
    out = struct.pack("<B3xIHH20x", 3, len(records), 32 + 32 * len(fields) + 1, length)
    for name, letter, width in fields:
        out += name.encode().ljust(11, b"\0") + letter.encode() + b"\0" * 4 + bytes([width]) + b"\0" * 15
    out += b"\r"
    for values in records:
        out += b" " + b"".join(v.encode().ljust(w) for v, (_, _, w) in zip(values, fields))
    return out + b"\x1a"


class Dbase(unittest.TestCase):
    def test_every_real_table_is_exported_as_dbfread_reads_it_or_refused(self):
        tables = sorted(glob.glob(os.path.join(FIXTURES, "*.dbf")))
        self.assertTrue(tables)
        for path in tables:
            name = os.path.basename(path)[:-4]
            with self.subTest(name):
                reason = next((r for end, r in REFUSED.items() if name.endswith(end)), None)
                out = run("export", path, "--format", "json", "-o", "-")
                if reason is not None:
                    self.assertNotEqual(out.returncode, 0)
                    self.assertIn(f"({reason})", out.stderr)
                    self.assertIn(f"({reason})", run("info", path).stderr)
                    continue
                self.assertEqual(out.returncode, 0, out.stderr)
                encoding = "utf-8" if "text:      UTF-8" in run("info", path).stdout else "cp949"
                theirs = dbfread.DBF(path, encoding=encoding, char_decode_errors="strict",
                                     parserclass=BlankNumbers)
                ours = json.loads(out.stdout)
                self.assertEqual(len(ours), len(list(theirs)))
                for k, (record, exported) in enumerate(zip(theirs, ours)):
                    for field, value in record.items():
                        got = exported[field]
                        if isinstance(value, datetime.date):
                            value = value.isoformat()
                        if isinstance(got, str) and isinstance(value, (int, float)):
                            # Beyond what JSON holds exactly: the digits, with a warning.
                            self.assertEqual(float(got), value)
                            self.assertIn(f"record {k + 1}, field", out.stderr)
                            self.assertIn(f"'{got}' is beyond", out.stderr)
                        else:
                            self.assertEqual(got, value, (k, field))
                self.assertEqual(run("check", path).returncode, 0)

    def test_values_read_from_a_table_of_our_own(self):
        with tempfile.TemporaryDirectory() as d:
            path = os.path.join(d, "T.DBF")
            fields = [("D", "D", 8), ("L", "L", 1), ("N", "N", 6)]
            with open(path, "wb") as f:
                f.write(dbf(fields, [["19090318", "Y", "  12.5"], ["", "?", ""],
                                      ["20230230", "x", "1-2"]]))
            out = run("export", path, "--format", "json", "-o", "-")
            self.assertEqual(json.loads(out.stdout), [
                {"D": "1909-03-18", "L": True, "N": 12.5},
                {"D": None, "L": None, "N": None},
                {"D": "20230230", "L": "x", "N": "1-2"}])
            for warning in ("record 3, field 1: '20230230' is no date",
                            "record 3, field 2: 'x' is not true or false",
                            "record 3, field 3: '1-2' is not a number"):
                self.assertIn(warning, out.stderr)
            check = run("check", path)
            self.assertEqual(check.returncode, 1)
            self.assertEqual([line.split(": ", 1)[1] for line in check.stdout.splitlines()], [
                "record 3: field 1: '20230230' is not a date",
                "record 3: field 2: 'x' is not true or false",
                "record 3: field 3: '1-2' is not a number"])
            # 1909 would read back as 2009 from a .MOX file's two-digit year:
            # counted, and with --strict refused.
            mox = os.path.join(d, "T.MOX")
            for extra, status in (["--strict"], 1), ([], 0):
                convert = run("convert", path, mox, *extra)
                self.assertEqual(convert.returncode, status, convert.stderr)
                self.assertIn("1 dates lie outside 1950-2049", convert.stderr)
                self.assertEqual(os.path.exists(mox), status == 0)
            # A command that works on .MOX records says so.
            sort = run("sort", path, "--keys", "1", "-o", os.path.join(d, "S.MOX"))
            self.assertNotEqual(sort.returncode, 0)
            self.assertIn("convert it first", sort.stderr)


    def test_a_name_cut_to_ten_bytes_by_the_conversion_is_told(self):
        with tempfile.TemporaryDirectory() as d:
            path, mox = os.path.join(d, "T.DBF"), os.path.join(d, "T.MOX")
            fields = [("VALUE_OF_A", "C", 2), ("VALUE_OF_AB", "C", 2), ("VALUE_OF_CD", "C", 2)]
            with open(path, "wb") as f:
                f.write(dbf(fields, [["a", "b", "c"]]))
            convert = run("convert", path, mox)
            self.assertEqual(convert.returncode, 0, convert.stderr)
            self.assertEqual([line for line in convert.stderr.splitlines() if "warning" in line], [
                "moxtool: warning: field 2: the dBASE name 'VALUE_OF_AB' is 'VALUE_OF_A' in the "
                "data file, whose names hold 10 bytes; field 1 has that name too",
                "moxtool: warning: field 3: the dBASE name 'VALUE_OF_CD' is 'VALUE_OF_C' in the "
                "data file, whose names hold 10 bytes"])


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
