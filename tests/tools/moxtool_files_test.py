#!/usr/bin/python3
"""moxtool on real files: round trips through CSV, JSON and XLSX, the same
bytes as the menu's sort, merge and split, and the faults `check` names.

usage: moxtool_files_test.py MOXTOOL MODAON_DRIVE
"""
import csv
import json
import os
import shutil
import stat
import struct
import subprocess
import sys
import tempfile
import unittest

MOXTOOL, DRIVE = sys.argv[1], sys.argv[2]

# name, type (1 character .. 5 computed), width
FIELDS = [("이름", 1, 10), ("나이", 2, 4), ("결혼", 3, 1), ("생일", 4, 8), ("점수", 5, 6)]


def johab(text):
    """A text's Johab bytes; bytes are taken as they are."""
    return text if isinstance(text, bytes) else text.encode("johab")


def table(rows, fields=FIELDS, title="시험", count=None, tail=b"", formulas=None):
    """A current-layout .MOX file; rows are (deleted, [values as stored text]);
    formulas maps a field index to (operands, operators, constants)."""
    length = sum(w + 4 for _, _, w in fields)
    # A bytearray grows in place: tables of 100,000 records are built here.
    out = bytearray(b"MOA Data File V1.5\x1a" + johab(title).ljust(30, b"\0") + b"\0" * 32)
    out += struct.pack("<HhhI", length, len(fields), 0, len(rows) if count is None else count)
    out += b"\0" * 20
    offset = 0
    for i, (name, ftype, width) in enumerate(fields):
        operands, operators, constants = (formulas or {}).get(i, ([], [], []))
        pad = lambda values: struct.pack("<10h", *(list(values) + [27] * 10)[:10])
        d = struct.pack("<H", offset) + struct.pack("<10h", *(list(constants) + [0] * 10)[:10])
        d += struct.pack("<h", ftype) + pad(operators) + pad(operands)
        d += johab(name).ljust(13, b"\0") + b"\0" * 7 + struct.pack("<h", width) + b"\0" * 4
        d += struct.pack("<h", 0)
        out += d
        offset += width + 4
    out += b"\0" * 9
    for deleted, values in rows:
        record = b""
        for (name, ftype, width), v in zip(fields, values):
            text = johab(v)
            if ftype in (2, 5) and v:
                text = text.rjust(width)
            record += text.ljust(width + 4, b"\0")
        out += (b"*" if deleted else b"\0") + record[:-1]
    return bytes(out + b"\0" + tail)


ROWS = [
    (False, ["홍길동", "42", "T", "83/05/17", "100"]),
    (True, ["Kim, \"J\"", "7", "F", "24/12/31", "-3"]),
    (False, ["", "", "", "  /  /  ", ""]),
    (False, ["이순신", "100", "T", "45/04/28", "999999"]),
]


def run(*args, cwd=None, check=True):
    result = subprocess.run(args, cwd=cwd, capture_output=True, text=True)
    if check and result.returncode != 0:
        raise AssertionError(f"{args}: {result.returncode}\n{result.stdout}\n{result.stderr}")
    return result


class ScratchDirectory(unittest.TestCase):
    """A test with a directory of its own, removed after it."""

    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()

    def tearDown(self):
        self.dir.cleanup()

    def path(self, name):
        return os.path.join(self.dir.name, name)

    def write(self, name, data):
        with open(self.path(name), "wb") as f:
            f.write(data)
        return self.path(name)

    def read(self, name):
        with open(self.path(name), "rb") as f:
            return f.read()


class Files(ScratchDirectory):
    def test_csv_round_trip_keeps_every_byte(self):
        original = table(ROWS)
        src = self.write("T.MOX", original)
        run(MOXTOOL, "export", src, "--deleted", "include", "-o", self.path("t.csv"))
        with open(self.path("t.csv"), newline="", encoding="utf-8") as f:
            lines = list(csv.reader(f))
        self.assertEqual(lines[0], ["_deleted", "이름", "나이", "결혼", "생일", "점수"])
        self.assertEqual(lines[2], ["true", "Kim, \"J\"", "7", "false", "2024-12-31", "-3"])
        self.assertEqual(lines[4][4], "2045-04-28")
        run(MOXTOOL, "import", self.path("t.csv"), "--like", src, "-o", self.path("B.MOX"))
        self.assertEqual(self.read("B.MOX"), original)
        # - is standard output.
        piped = subprocess.run([MOXTOOL, "export", src, "--deleted", "include", "-o", "-"],
                               capture_output=True, check=True).stdout
        self.assertEqual(piped, self.read("t.csv"))

    def test_dbf_round_trip_keeps_every_record(self):
        # dBASE keeps fixed-width fields, so an empty number comes back as
        # blanks: these records have all their numbers and truth values.
        rows = [r for r in ROWS if r[1][1]]
        original = table(rows)
        src = self.write("T.MOX", original)
        for encoding in ("cp949", "utf-8"):
            run(MOXTOOL, "convert", src, self.path("T.DBF"), "--encoding", encoding)
            info = run(MOXTOOL, "info", self.path("T.DBF")).stdout
            self.assertIn("records:   3 (1 marked deleted)", info)
            self.assertIn("text:      " + encoding.upper(), info)
            run(MOXTOOL, "convert", self.path("T.DBF"), self.path("B.MOX"), "--title", "시험")
            start = 121 + 92 * len(FIELDS) - 1
            self.assertEqual(self.read("B.MOX")[start:], original[start:], encoding)
            self.assertIn("records:   3 (1 marked deleted)",
                          run(MOXTOOL, "info", self.path("B.MOX")).stdout)

    def test_dbf_conversion_of_many_pieces_keeps_order_and_names_the_first_bad_record(self):
        # 100,000 records take more than one piece and several threads.
        rows = [r for r in ROWS if r[1][1]] * 33334
        rows = rows[:100000]
        original = table(rows)
        src = self.write("T.MOX", original)
        run(MOXTOOL, "convert", src, self.path("T.DBF"), "--encoding", "utf-8")
        run(MOXTOOL, "convert", self.path("T.DBF"), self.path("B.MOX"), "--title", "시험")
        start = 121 + 92 * len(FIELDS) - 1
        self.assertEqual(self.read("B.MOX")[start:], original[start:])
        # A stored date that is no date cannot go into a dBASE date.
        for bad in (99999, 90000, 3):
            rows[bad] = (False, ["홍길동", "1", "T", "9x/03/15", "1"])
        src = self.write("T.MOX", table(rows))
        os.remove(self.path("T.DBF"))
        result = run(MOXTOOL, "convert", src, self.path("T.DBF"), "--encoding", "utf-8",
                     check=False)
        self.assertNotEqual(result.returncode, 0)
        self.assertIn("record 4:", result.stderr)
        self.assertFalse(os.path.exists(self.path("T.DBF")))
        rows[3] = rows[4]
        src = self.write("T.MOX", table(rows))
        result = run(MOXTOOL, "convert", src, self.path("T.DBF"), "--encoding", "utf-8",
                     check=False)
        self.assertIn("record 90001:", result.stderr)
        self.assertFalse(os.path.exists(self.path("T.DBF")))

    def test_numbers_with_a_fraction_go_out_as_numbers_and_come_back(self):
        rows = [(False, ["A", "2.5", "T", "  /  /  ", "1"]), (False, ["B", "-.75", "F", "  /  /  ", "2"])]
        original = table(rows)
        src = self.write("D.MOX", original)
        run(MOXTOOL, "export", src, "--format", "json", "-o", self.path("d.json"))
        with open(self.path("d.json"), encoding="utf-8") as f:
            self.assertEqual([r["나이"] for r in json.load(f)], [2.5, -0.75])
        run(MOXTOOL, "export", src, "-o", self.path("d.csv"))
        run(MOXTOOL, "import", self.path("d.csv"), "--like", src, "-o", self.path("E.MOX"))
        self.assertEqual(self.read("E.MOX"), original)

    def test_json_has_numbers_dates_and_truth_values(self):
        src = self.write("T.MOX", table(ROWS))
        run(MOXTOOL, "export", src, "--format", "json", "--century-pivot", "1930",
            "-o", self.path("t.json"))
        with open(self.path("t.json"), encoding="utf-8") as f:
            records = json.load(f)
        self.assertEqual(len(records), 3)  # the deleted record left out
        self.assertEqual(records[0], {"이름": "홍길동", "나이": 42, "결혼": True,
                                      "생일": "1983-05-17", "점수": 100})
        self.assertEqual(records[1], {"이름": "", "나이": None, "결혼": None, "생일": None,
                                      "점수": None})
        self.assertEqual(records[2]["생일"], "1945-04-28")

    def test_xlsx_cells_read_back_by_openpyxl(self):
        import openpyxl
        src = self.write("T.MOX", table(ROWS))
        run(MOXTOOL, "export", src, "--format", "xlsx", "--deleted", "only",
            "-o", self.path("t.xlsx"))
        sheet = openpyxl.load_workbook(self.path("t.xlsx")).active
        rows = list(sheet.iter_rows(values_only=True))
        self.assertEqual(rows[0], ("이름", "나이", "결혼", "생일", "점수"))
        self.assertEqual(rows[1][:3], ("Kim, \"J\"", 7, False))
        self.assertEqual(rows[1][3].date().isoformat(), "2024-12-31")
        self.assertEqual(rows[1][4], -3)

    def test_an_overflow_marker_exports_empty_with_a_warning(self):
        rows = [(False, ["A", "1", "T", "  /  /  ", "******"])]
        src = self.write("T.MOX", table(rows))
        result = run(MOXTOOL, "export", src, "-o", self.path("t.csv"))
        self.assertIn("did not fit", result.stderr)
        with open(self.path("t.csv"), encoding="utf-8") as f:
            self.assertTrue(f.read().splitlines()[1].endswith(","))

    def test_import_reports_bad_values_and_writes_nothing(self):
        src = self.write("T.MOX", table([]))
        with open(self.path("bad.csv"), "w", encoding="utf-8") as f:
            f.write("이름,나이\nA,12345\nB,x\nC,3\n")
        result = run(MOXTOOL, "import", self.path("bad.csv"), "--like", src,
                     "-o", self.path("N.MOX"), check=False)
        self.assertNotEqual(result.returncode, 0)
        self.assertIn("line 2, column 2", result.stderr)
        self.assertIn("line 3, column 2", result.stderr)
        self.assertFalse(os.path.exists(self.path("N.MOX")))
        run(MOXTOOL, "import", self.path("bad.csv"), "--like", src, "-o", self.path("N.MOX"),
            "--skip-bad")
        run(MOXTOOL, "export", self.path("N.MOX"), "-o", self.path("n.csv"))
        with open(self.path("n.csv"), encoding="utf-8") as f:
            self.assertEqual(f.read().splitlines()[1:], ["C,3,,,"])

    def test_import_with_a_field_list(self):
        with open(self.path("in.csv"), "w", encoding="utf-8") as f:
            f.write("NAME,AGE,BORN\n김,3,1999-01-02\n")
        run(MOXTOOL, "import", self.path("in.csv"), "--fields", "NAME:C:6,AGE:N:3,BORN:D",
            "--title", "새 표", "-o", self.path("F.MOX"))
        info = run(MOXTOOL, "info", self.path("F.MOX")).stdout
        self.assertIn("title:     새 표", info)
        self.assertIn("records:   1", info)
        # Widths the structure editor refuses are refused here too: a number
        # holds 1 to 8 characters, a text 1 to 60.
        for item in ("AGE:N:9", "AGE:N:0", "NAME:C:61", "BORN:D:9"):
            result = run(MOXTOOL, "import", self.path("in.csv"), "--fields", item,
                         "-o", self.path("W.MOX"), check=False)
            self.assertNotEqual(result.returncode, 0, item)
            self.assertIn("the width is not allowed for the type (C 1 to 60, N 1 to 8, L 1, D 8)",
                          result.stderr, item)
            self.assertFalse(os.path.exists(self.path("W.MOX")), item)

    def drive(self, files, keys, output):
        """Runs the program in a directory of its own holding only `files`,
        and gives back the bytes of the file the keys made."""
        with tempfile.TemporaryDirectory() as d:
            for name, data in files.items():
                with open(os.path.join(d, name), "wb") as f:
                    f.write(data)
            run(DRIVE, "--cwd", d, "--key-text", "<Esc> <Alt-O> <Enter> <Enter> " + keys)
            with open(os.path.join(d, output), "rb") as f:
                return f.read()

    def test_sort_merge_and_split_write_what_the_menu_writes(self):
        fields = [("KEY", 1, 6), ("NUM", 2, 4)]
        rows = [(i % 3 == 0, [k, str(n)]) for i, (k, n) in
                enumerate([("B", 5), ("A", 7), ("B", 1), ("C", 2), ("A", 7), ("B", 3)])]
        files = {"WORK.MOX": table(rows, fields),
                 "ZOTHER.MOX": table([(False, ["B", "9"]), (True, ["D", "1"])], fields)}
        # Sort on KEY then NUM; merge with ZOTHER unconditionally; split KEY = B.
        menu_sort = self.drive(files, "<Alt-S> <Enter> <Down> <Enter> <Shift-Space> MS <Enter>",
                               "MS.MOX")
        menu_merge = self.drive(files, "<Alt-M> <Right> <Enter> <Shift-Space> MM <Enter> <Enter>",
                                "MM.MOX")
        menu_split = self.drive(
            files, "<Ctrl-S> <Enter> <Enter> <Shift-Space> B <Enter> <Enter> MP <Enter>", "MP.MOX")
        # A condition on the last field: NUM >= 3.
        menu_last = self.drive(
            files, "<Ctrl-S> <Down> <Enter> <Down> <Down> <Down> <Enter> 3 <Enter> <Enter> <Shift-Space> ML <Enter>",
            "ML.MOX")
        w = self.write("WORK.MOX", files["WORK.MOX"])
        z = self.write("ZOTHER.MOX", files["ZOTHER.MOX"])
        run(MOXTOOL, "sort", w, "-k", "KEY,2", "-o", self.path("TS.MOX"))
        run(MOXTOOL, "sort", w, "-k", "KEY,2", "--memory", "64K", "-o", self.path("TS64.MOX"))
        refused = run(MOXTOOL, "sort", w, "-k", "1", "--memory", "10", "-o", self.path("X.MOX"),
                      check=False)
        self.assertNotEqual(refused.returncode, 0)
        self.assertIn("--memory", refused.stderr)
        self.assertFalse(os.path.exists(self.path("X.MOX")))
        run(MOXTOOL, "merge", w, z, "-o", self.path("TM.MOX"))
        run(MOXTOOL, "split", w, "--where", "KEY = B", "-o", self.path("TP.MOX"))
        run(MOXTOOL, "split", w, "--where", "NUM >= 3", "-o", self.path("TL.MOX"))
        self.assertEqual(self.read("TL.MOX"), menu_last)
        self.assertEqual(struct.unpack_from("<I", menu_last, 87)[0], 4)
        self.assertEqual(self.read("TS.MOX"), menu_sort)
        self.assertEqual(self.read("TS64.MOX"), menu_sort)
        self.assertEqual(self.read("TM.MOX"), menu_merge)
        self.assertEqual(self.read("TP.MOX"), menu_split)
        self.assertEqual(self.read("WORK.MOX"), files["WORK.MOX"])

    @unittest.skipUnless(shutil.which("strace"), "strace counts the writes and syncs")
    def test_delete_by_condition_writes_in_large_pieces_and_syncs_once(self):
        """Half of 70,000 records (1.26 MB) deleted by the menu: the marks go
        to the file in one write for each piece of a megabyte the scan reads,
        with one sync of the table; every matching mark set, no other."""
        fields = [("KEY", 1, 6), ("NUM", 2, 4)]
        n = 70000
        rows = [(False, ["B" if i % 2 else "A", str(i % 10000)]) for i in range(n)]
        with tempfile.TemporaryDirectory() as d:
            with open(os.path.join(d, "T.MOX"), "wb") as f:
                f.write(table(rows, fields))
            trace = os.path.join(self.dir.name, "trace")
            subprocess.run(["strace", "-f", "-y", "-o", trace, "-e",
                            "trace=write,pwrite64,fsync,fdatasync", DRIVE, "--cwd", d,
                            "--key-text", "<Esc> <Alt-O> <Enter> <Enter> "
                            "<Alt-D> <Enter> <Enter> <Shift-Space> B <Enter> <Enter> <Esc>"],
                           check=True, capture_output=True)
            with open(os.path.join(d, "T.MOX"), "rb") as f:
                data = f.read()
        with open(trace) as f:
            calls = [line for line in f if "T.MOX>" in line]
        syncs = [c for c in calls if "sync(" in c]
        writes = [c for c in calls if "write" in c and "sync(" not in c]
        self.assertEqual(len(syncs), 1, syncs)
        self.assertEqual(len(writes), 2, writes)
        start = len(table([], fields)) - 1
        marks = [data[start + i * 18] for i in range(n)]
        self.assertEqual(marks, [ord("*") if i % 2 else 0 for i in range(n)])

    def test_a_dbase_table_is_told_by_its_extension_under_a_hangul_name(self):
        # The UTF-8 bytes of 한 read as Johab would swallow the dot.
        run(MOXTOOL, "convert", self.write("T.MOX", table(ROWS)), self.path("한.DBF"))
        info = run(MOXTOOL, "info", self.path("한.DBF")).stdout
        self.assertIn("layout:    dBASE", info)
        self.assertIn("records:   4 (1 marked deleted)", info)
        run(MOXTOOL, "check", self.path("한.DBF"))
        run(MOXTOOL, "export", self.path("한.DBF"), "-o", self.path("t.csv"))
        with open(self.path("t.csv"), newline="", encoding="utf-8") as f:
            self.assertEqual(list(csv.reader(f))[1][0], "홍길동")

    def test_check_names_each_fault_and_repair_saves_the_complete_records(self):
        good = table(ROWS)
        cases = {
            "HEAD.MOX": (good[:100], "truncated header"),
            "TORN.MOX": (good + b"\x01" * 20, "torn append"),
            "COUNT.MOX": (table(ROWS, count=6), "shorter than its 6 counted records"),
            "VALUE.MOX": (table([(False, ["A", "x1", "T", "99/13/01", "5"])]), "not a number"),
        }
        for name, (data, fault) in cases.items():
            path = self.write(name, data)
            result = run(MOXTOOL, "check", path, check=False)
            self.assertEqual(result.returncode, 1, name)
            self.assertIn(fault, result.stdout, name)
        self.assertIn("'99/13/01' is not a date", run(MOXTOOL, "check", self.path("VALUE.MOX"),
                                                      check=False).stdout)
        self.assertEqual(run(MOXTOOL, "check", self.write("GOOD.MOX", good)).returncode, 0)
        # A year with a blank digit, as the editor lets through.
        blank_year = table([(False, ["A", "1", "T", " 9/12/31", "5"])])
        self.assertEqual(run(MOXTOOL, "check", self.write("YEAR.MOX", blank_year)).returncode, 0)
        # Numbers with a fraction, as a dBASE table's conversion copies them.
        fractions = table([(False, ["A", "2.5", "T", "99/12/01", "5"]),
                           (False, ["B", "-.75", "F", "99/12/02", "6"])])
        self.assertEqual(run(MOXTOOL, "check", self.write("FRACTION.MOX", fractions)).returncode, 0)
        points = table([(False, ["A", "1.2.", "T", "99/12/01", "5"])])
        self.assertIn("'1.2.' is not a number",
                      run(MOXTOOL, "check", self.write("POINTS.MOX", points), check=False).stdout)
        for name in ("TORN.MOX", "COUNT.MOX"):
            run(MOXTOOL, "repair", self.path(name), "-o", self.path("R" + name))
            self.assertEqual(self.read("R" + name), good, name)
            self.assertEqual(run(MOXTOOL, "check", self.path("R" + name)).returncode, 0)

    def test_pack_and_recalc_replace_the_file_keeping_a_backup(self):
        original = table(ROWS)
        src = self.write("T.MOX", original)
        run(MOXTOOL, "pack", src)
        self.assertEqual(self.read("T.BAK"), original)
        kept = [r for r in ROWS if not r[0]]
        self.assertEqual(self.read("T.MOX"), table(kept))
        # 점수 = 나이 * 2 (operands 나이 and a constant, the operator *).
        doubled = {4: ([1, 25], [2], [0, 2])}
        rows = [(False, ["A", "21", "T", "  /  /  ", "0"]), (True, ["B", "5", "F", "  /  /  ", ""])]
        src = self.write("C.MOX", table(rows, formulas=doubled))
        run(MOXTOOL, "recalc", src)
        self.assertEqual(self.read("C.BAK"), table(rows, formulas=doubled))
        expected = [(False, ["A", "21", "T", "  /  /  ", "42"]), (True, ["B", "5", "F", "  /  /  ", "10"])]
        self.assertEqual(self.read("C.MOX"), table(expected, formulas=doubled))

    def test_pack_and_recalc_refuse_a_symbolic_link_and_change_nothing(self):
        # The new file would take the link's place, not its file's.
        original = table(ROWS, formulas={4: ([1, 25], [2], [0, 2])})
        self.write("T.MOX", original)
        os.symlink("T.MOX", self.path("L.MOX"))
        for command in ("pack", "recalc"):
            with self.subTest(command):
                result = run(MOXTOOL, command, self.path("L.MOX"), check=False)
                self.assertEqual(result.returncode, 1)
                self.assertIn("L.MOX: a symbolic link (to T.MOX); give the file itself",
                              result.stderr)
                self.assertEqual(os.readlink(self.path("L.MOX")), "T.MOX")
                self.assertEqual(self.read("T.MOX"), original)
                self.assertEqual(sorted(os.listdir(self.dir.name)), ["L.MOX", "T.MOX"])

    @unittest.skipUnless(shutil.which("strace"), "strace injects the failures")
    def test_a_failed_write_or_a_kill_leaves_every_file_as_it_was(self):
        """Each writing subcommand, its writes failing (a full disk) or killed at
        the rename that would put its output in place: the files under their
        names stay exactly as they were."""
        original = table(ROWS)
        old_output = b"an older file of the output's name"
        runs = [
            ["sort", "{src}", "-k", "1", "-o", "{out}"],
            ["split", "{src}", "--where", "나이 >= 1", "-o", "{out}"],
            ["export", "{src}", "-o", "{out}"],
            ["import", "{csv}", "--like", "{src}", "-o", "{out}"],
            ["convert", "{src}", "{dbf}"],
            ["pack", "{src}"],
            ["recalc", "{src}"],
        ]
        for faults in ("inject=write,pwrite64:error=ENOSPC", "inject=renameat,renameat2,rename:signal=SIGKILL"):
            for words in runs:
                src = self.write("T.MOX", original)
                with open(self.path("t.csv"), "w", encoding="utf-8") as f:
                    f.write("이름,나이\nA,1\n")
                out = self.write("OUT.DAT", old_output)
                dbf = self.write("OUT.DBF", old_output)
                args = [w.format(src=src, out=out, csv=self.path("t.csv"), dbf=dbf) for w in words]
                if words[0] == "recalc":
                    # A computed field to recalculate.
                    src = self.write("T.MOX", table(ROWS, formulas={4: ([1, 25], [2], [0, 2])}))
                before = self.read("T.MOX")
                result = subprocess.run(["strace", "-f", "-o", "/dev/null", "-e", faults, MOXTOOL] + args,
                                        capture_output=True)
                self.assertNotEqual(result.returncode, 0, (faults, words))
                self.assertEqual(self.read("T.MOX"), before, (faults, words))
                self.assertEqual(self.read("OUT.DAT"), old_output, (faults, words))
                self.assertEqual(self.read("OUT.DBF"), old_output, (faults, words))

    def xlsx_rows(self, name):
        import openpyxl
        return list(openpyxl.load_workbook(self.path(name)).active.iter_rows(values_only=True))

    @unittest.skipUnless(shutil.which("strace"), "strace injects the failures")
    def test_xlsx_export_under_each_failed_write_is_whole_or_refused(self):
        """One write failing with ENOSPC, at each write of an export in turn
        (the library's own temporary files included): either the workbook is
        whole, or the exit status is 1 with a message on standard error and
        the older file of the name is as it was. Nothing else is left."""
        src = self.write("T.MOX", table([(False, [f"이름{i}", str(i), "T", "83/05/17", "1"])
                                         for i in range(150)]))
        args = [MOXTOOL, "export", src, "--format", "xlsx", "-o", self.path("OUT.xlsx")]
        run(*args)
        whole = self.xlsx_rows("OUT.xlsx")
        self.assertEqual(len(whole), 151)
        trace = self.path("trace")
        subprocess.run(["strace", "-f", "-o", trace, "-e", "trace=write"] + args, check=True,
                       capture_output=True)
        with open(trace) as f:
            writes = sum(1 for line in f if " write(" in line)
        os.remove(trace)
        for k in range(1, writes + 1):
            self.write("OUT.xlsx", b"older")
            result = subprocess.run(["strace", "-f", "-o", "/dev/null", "-e",
                                     f"inject=write:error=ENOSPC:when={k}"] + args,
                                    capture_output=True, text=True)
            if result.returncode == 0:
                self.assertEqual(self.xlsx_rows("OUT.xlsx"), whole, k)
            else:
                self.assertEqual(result.returncode, 1, k)
                self.assertIn("nothing was written", result.stderr, k)
                self.assertEqual(self.read("OUT.xlsx"), b"older", k)
            self.assertEqual(sorted(os.listdir(self.dir.name)), ["OUT.xlsx", "T.MOX"], k)

    def test_xlsx_export_needs_no_room_in_tmp(self):
        """/tmp full (a tiny tmpfs over it in a user namespace): the library's
        temporary files go beside the output, so the workbook is whole."""
        with tempfile.TemporaryDirectory(dir=os.path.dirname(MOXTOOL)) as d:
            if os.path.realpath(d).startswith("/tmp/"):
                self.skipTest("the build is under /tmp")
            rows = [(False, [f"이름{i}", str(i), "T", "83/05/17", "1"]) for i in range(500)]
            with open(os.path.join(d, "T.MOX"), "wb") as f:
                f.write(table(rows))
            script = ('mount -t tmpfs -o size=8k tmpfs /tmp || exit 99; '
                      '"$1" export "$2/T.MOX" --format xlsx -o "$2/OUT.xlsx"')
            result = subprocess.run(["unshare", "-rm", "sh", "-c", script, "sh", MOXTOOL, d],
                                    capture_output=True, text=True)
            if result.returncode == 99:
                self.skipTest("no tmpfs can be mounted here: " + result.stderr.strip())
            self.assertEqual(result.returncode, 0, result.stderr)
            import openpyxl
            sheet = openpyxl.load_workbook(os.path.join(d, "OUT.xlsx")).active
            self.assertEqual(len(list(sheet.iter_rows(values_only=True))), 501)
            self.assertEqual(sorted(os.listdir(d)), ["OUT.xlsx", "T.MOX"])

    def test_xlsx_export_onto_a_full_disk_is_refused(self):
        """A small disk of its own (a tmpfs in a user namespace): the workbook
        does not fit, so nothing is left on it but the table."""
        src = table([(False, [f"이름{i}", str(i), "T", "83/05/17", "1"]) for i in range(3000)])
        self.write("T.MOX", src)
        disk = self.path("disk")
        os.mkdir(disk)
        script = (f'mount -t tmpfs -o size={len(src) + 40960} tmpfs "$1" || exit 99; '
                  'cp "$2" "$1/T.MOX"; '
                  f'"$3" export "$1/T.MOX" --format xlsx -o "$1/OUT.xlsx"; echo "status $?"; '
                  'ls -a "$1"')
        result = subprocess.run(["unshare", "-rm", "sh", "-c", script, "sh", disk,
                                 self.path("T.MOX"), MOXTOOL], capture_output=True, text=True)
        if result.returncode == 99 or "status" not in result.stdout:
            self.skipTest("no tmpfs can be mounted here: " + result.stderr.strip())
        self.assertIn("status 1", result.stdout)
        self.assertIn("nothing was written", result.stderr)
        self.assertEqual(result.stdout.split()[2:], [".", "..", "T.MOX"])

    @unittest.skipUnless(shutil.which("strace"), "strace injects the failures")
    def test_pack_whose_reopen_fails_says_the_file_is_packed(self):
        """The open of the packed file after its rename fails: the file is
        packed and the old one is FILE.BAK, and moxtool says so."""
        original = table(ROWS)
        for name in ("T.MOX", "T.DBF"):
            self.write("T.MOX", original)
            if name == "T.DBF":
                run(MOXTOOL, "convert", self.path("T.MOX"), self.path("T.DBF"))
            before = self.read(name)
            trace = self.path("trace")
            subprocess.run(["strace", "-o", trace, "-e", "trace=openat2,renameat,rename",
                            MOXTOOL, "pack", self.path(name)], check=True, capture_output=True)
            self.write(name, before)
            os.remove(self.path("T.BAK"))
            # Files are opened beneath their drive's directory (openat2); the
            # first open of the name after its rename reopens it.
            with open(trace) as f:
                calls = [line for line in f if line.startswith(("openat2", "rename"))]
            os.remove(trace)
            renamed = next(i for i, line in enumerate(calls) if line.startswith("rename")
                           and f'"{name}"' in line)
            reopen = sum(1 for line in calls[:renamed] if line.startswith("openat2")) + 1
            self.assertIn(f'"{name}"', calls[renamed + 1])
            result = subprocess.run(["strace", "-o", "/dev/null", "-e",
                                     f"inject=openat2:error=EACCES:when={reopen}",
                                     MOXTOOL, "pack", self.path(name)],
                                    capture_output=True, text=True)
            self.assertEqual(result.returncode, 1, name)
            self.assertIn("packed (3 of 4 records kept; the old file is " + self.path("T.BAK"),
                          result.stderr, name)
            self.assertIn("cannot be opened again: Permission denied", result.stderr, name)
            self.assertEqual(self.read("T.BAK"), before, name)
            self.assertNotEqual(self.read(name), before, name)

    def on_full_disk(self, words, disk_files=(), room=0):
        """Runs moxtool with its output on a small disk of its own (a tmpfs in
        a user namespace) holding `disk_files` and `room` bytes more →
        (status, standard error, the files left on the disk)."""
        disk = self.path("disk")
        os.makedirs(disk, exist_ok=True)
        size = sum(len(self.read(n)) for n in disk_files) + room
        script = (f'mount -t tmpfs -o size={max(size, 4096)} tmpfs "$1" || exit 99; '
                  f'for f in {" ".join(disk_files)}; do cp "$2/$f" "$1/"; done; '
                  'shift 2; "$@" >/dev/null; echo "status $?"; cd "$OLDPWD"; ls -A "$0"')
        args = [w.format(dir=self.dir.name, disk=disk) for w in words]
        result = subprocess.run(["unshare", "-rm", "sh", "-c", script.replace('"$0"', '"' + disk + '"'),
                                 "sh", disk, self.dir.name, MOXTOOL] + args,
                                capture_output=True, text=True)
        if result.returncode == 99 or "status" not in result.stdout:
            self.skipTest("no tmpfs can be mounted here: " + result.stderr.strip())
        out = result.stdout.split()
        return int(out[1]), result.stderr, sorted(out[2:])

    def test_a_full_disk_is_reported_with_its_reason(self):
        big = table([(False, [f"이름{i}", str(i), "T", "83/05/17", "1"]) for i in range(2000)])
        self.write("T.MOX", big)
        with open(self.path("t.csv"), "w", encoding="utf-8") as f:
            f.write("이름,나이\n" + "".join(f"이름{i},{i}\n" for i in range(2000)))
        cases = [
            ["import", "{dir}/t.csv", "--like", "{dir}/T.MOX", "-o", "{disk}/OUT.MOX"],
            ["convert", "{dir}/T.MOX", "{disk}/OUT.DBF"],
            ["repair", "{dir}/T.MOX", "-o", "{disk}/OUT.MOX"],
            ["export", "{dir}/T.MOX", "-o", "{disk}/OUT.csv"],
            ["export", "{dir}/T.MOX", "--format", "xlsx", "-o", "{disk}/OUT.xlsx"],
            ["sort", "{dir}/T.MOX", "-k", "1", "-o", "{disk}/OUT.MOX"],
        ]
        for words in cases:
            status, errors, left = self.on_full_disk(words, room=16384)
            self.assertEqual(status, 1, words)
            self.assertRegex(errors, r"OUT\.\w+: .*No space left on device; nothing was written",
                             words)
            self.assertEqual(left, [], words)
        status, errors, left = self.on_full_disk(["pack", "{disk}/T.MOX"], ["T.MOX"], 16384)
        self.assertEqual(status, 1)
        self.assertIn("packing failed (writing the new file failed: No space left on device); "
                      "the file is as it was", errors)
        self.assertEqual(left, ["T.MOX"])

    def test_a_dbase_table_and_its_code_page_file_go_in_place_together(self):
        """A disk with room for the table but not for NAME.CPG beside it
        leaves neither; a failed rename of NAME.CPG alone, after the
        table's, says that the table is written."""
        self.write("T.MOX", table(ROWS * 40))
        run(MOXTOOL, "convert", self.path("T.MOX"), self.path("T.DBF"))
        pages = -(-len(self.read("T.DBF")) // 4096) * 4096
        status, errors, left = self.on_full_disk(["convert", "{dir}/T.MOX", "{disk}/OUT.DBF"],
                                                 room=pages)
        self.assertEqual(status, 1)
        self.assertIn("No space left on device; nothing was written", errors)
        self.assertEqual(left, [])
        if not shutil.which("strace"):
            return
        result = subprocess.run(["strace", "-f", "-o", "/dev/null", "-e",
                                 "inject=renameat,renameat2,rename:error=EIO:when=2", MOXTOOL,
                                 "convert", self.path("T.MOX"), self.path("OUT.DBF")],
                                capture_output=True, text=True)
        self.assertEqual(result.returncode, 1)
        self.assertIn("OUT.DBF is written, but not the code page file beside it", result.stderr)

    @unittest.skipUnless(shutil.which("strace"), "strace holds the job at its sync")
    def test_a_stopped_job_removes_its_temporary_file(self):
        """SIGTERM, Ctrl-C or a closed pipe while a sort's output is being
        written: the temporary file goes and the exit status is 128 + the
        signal."""
        import signal
        import time
        self.write("T.MOX", table(ROWS * 50))
        for sig, status in ((signal.SIGTERM, 143), (signal.SIGINT, 130), (signal.SIGPIPE, 141)):
            # strace holds the job at the sync of its output for a second.
            job = subprocess.Popen(["strace", "-f", "-o", "/dev/null", "-e", "trace=fsync", "-e",
                                    "inject=fsync:delay_enter=1000000", MOXTOOL, "sort",
                                    self.path("T.MOX"), "-k", "1", "-o", self.path("S.MOX")],
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            children = f"/proc/{job.pid}/task/{job.pid}/children"
            deadline = time.monotonic() + 10
            while time.monotonic() < deadline:
                with open(children) as f:
                    pids = f.read().split()
                if pids and any(n.startswith(".S.MOX.") for n in os.listdir(self.dir.name)):
                    break
                time.sleep(0.01)
            os.kill(int(pids[0]), sig)
            self.assertEqual(job.wait(timeout=30), status)
            self.assertEqual(sorted(os.listdir(self.dir.name)), ["T.MOX"])

    @unittest.skipUnless(shutil.which("strace"), "strace injects the failures")
    def test_the_backup_leaves_no_temporary_file_when_unlink_fails(self):
        original = table(ROWS)
        self.write("T.MOX", original)
        result = subprocess.run(["strace", "-f", "-o", "/dev/null", "-e",
                                 "inject=unlink,unlinkat:error=EIO", MOXTOOL, "pack",
                                 self.path("T.MOX")], capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(sorted(os.listdir(self.dir.name)), ["T.BAK", "T.MOX"])
        self.assertEqual(self.read("T.BAK"), original)

    def test_a_table_held_by_another_program_is_not_written(self):
        """The program has T.MOX loaded for writing (here: a write lock held by
        this test): the subcommands that would change or replace it refuse."""
        import fcntl
        original = table(ROWS, formulas={4: ([1, 25], [2], [0, 2])})
        self.write("T.MOX", original)
        self.write("O.MOX", table(ROWS))
        with open(self.path("T.MOX"), "r+b") as held:
            # The lock of an open file, as the program takes it (struct flock:
            # a write lock over the whole file).
            fcntl.fcntl(held, fcntl.F_OFD_SETLK, struct.pack("@hhqqixxxx", fcntl.F_WRLCK, 0, 0, 0, 0))
            for words in (["pack", "{t}"], ["recalc", "{t}"], ["sort", "{o}", "-k", "1", "-o", "{t}"],
                          ["export", "{o}", "--format", "xlsx", "-o", "{t}"]):
                args = [w.format(t=self.path("T.MOX"), o=self.path("O.MOX")) for w in words]
                result = run(MOXTOOL, *args, check=False)
                self.assertEqual(result.returncode, 1, words)
                self.assertIn("T.MOX: in use: another program has it loaded for writing",
                              result.stderr, words)
                self.assertEqual(self.read("T.MOX"), original, words)
        self.assertEqual(sorted(os.listdir(self.dir.name)), ["O.MOX", "T.MOX"])

    def test_a_table_loaded_by_two_instances_keeps_every_append(self):
        """Instance A loads WORK.MOX and runs the DOS shell; in it, instance B
        loads the same table (read only, saying why), tries to append, and
        moxtool tries to pack it. Back in A, A appends and ends the form with
        ESC and 예: the file holds A's record, and no one wrote behind A's
        back."""
        d = self.dir.name
        self.write("WORK.MOX", table([(False, ["A", "1", "T", "83/05/17", "1"])]))
        append = "<Alt-A> {} <Enter> 1 <Enter> T <Enter> 83/05/17 <Enter> 5 <Enter> <Esc>"
        b_keys = "<Esc> <Alt-O> <Enter> <Enter> <Esc> " + append.format("22") + " <Esc> <Esc>"
        child = self.write("child.sh", (
            "#!/bin/sh\n"
            f"'{DRIVE}' --key-text '{b_keys}' --trace b.txt >/dev/null\n"
            f"'{MOXTOOL}' pack WORK.MOX 2>pack.txt; echo $? >>pack.txt\n").encode())
        os.chmod(child, 0o755)
        env = dict(os.environ, COMSPEC=child)
        subprocess.run([DRIVE, "--cwd", d, "--key-text",
                        "<Esc> <Alt-O> <Enter> <Enter> <Alt-G> " + append.format("11") + " <Enter>"],
                       env=env, check=True, capture_output=True)
        with open(self.path("b.txt"), encoding="utf-8") as f:
            self.assertIn("다른 곳에서 사용 중인 화일입니다.", f.read())
        self.assertIn("in use: another program has it loaded for writing", self.read("pack.txt").decode())
        self.assertTrue(self.read("pack.txt").endswith(b"1\n"))
        exported = run(MOXTOOL, "export", self.path("WORK.MOX"), "-o", "-").stdout
        self.assertEqual([line.split(",")[0] for line in exported.splitlines()[1:]], ["A", "11"])
        self.assertFalse(os.path.exists(self.path("WORK.BAK")))

    def test_a_dbase_header_length_that_does_not_fit_its_fields_is_refused(self):
        run(MOXTOOL, "convert", self.write("T.MOX", table(ROWS * 600)), self.path("T.DBF"))
        data = bytearray(self.read("T.DBF"))
        self.assertGreater(len(data), 0xFFFF)
        struct.pack_into("<H", data, 8, 0xFFFF)
        self.write("BAD.DBF", bytes(data))
        for words in (["info", "{bad}"], ["convert", "{bad}", "{out}"]):
            args = [w.format(bad=self.path("BAD.DBF"), out=self.path("OUT.MOX")) for w in words]
            result = run(MOXTOOL, *args, check=False)
            self.assertEqual(result.returncode, 1, words)
            self.assertIn("its header does not agree with its fields", result.stderr, words)
        self.assertFalse(os.path.exists(self.path("OUT.MOX")))

    def test_a_data_file_is_not_written_under_a_dbase_name(self):
        # It would be read as a dBASE table by its name, and be none.
        src = self.write("T.MOX", table(ROWS))
        with open(self.path("t.csv"), "w", encoding="utf-8") as f:
            f.write("이름\nA\n")
        runs = [["sort", "{src}", "-k", "1", "-o", "{out}"],
                ["split", "{src}", "--where", "나이 >= 1", "-o", "{out}"],
                ["merge", "{src}", "{src}", "-o", "{out}"],
                ["repair", "{src}", "-o", "{out}"],
                ["import", "{csv}", "--like", "{src}", "-o", "{out}"]]
        for words in runs:
            for name in ("OUT.DBF", "out.dbf"):
                with self.subTest(words[0], name=name):
                    args = [w.format(src=src, csv=self.path("t.csv"), out=self.path(name))
                            for w in words]
                    result = run(MOXTOOL, *args, check=False)
                    self.assertEqual(result.returncode, 1)
                    self.assertIn(name + ": a dBASE table's name, but this command writes a data "
                                  "file (.MOX)", result.stderr)
                    self.assertFalse(os.path.exists(self.path(name)))

    def test_a_directory_as_the_output_is_refused_by_its_name(self):
        src = self.write("T.MOX", table(ROWS))
        os.mkdir(self.path("sub"))
        outputs = [self.path("sub"), self.path("sub") + "/", self.dir.name]
        runs = [["export", src, "-o"], ["export", src, "--format", "xlsx", "-o"],
                ["sort", src, "-k", "1", "-o"]]
        for words in runs:
            for output in outputs:
                with self.subTest(words[0], output=output):
                    result = run(MOXTOOL, *words, output, check=False)
                    self.assertEqual(result.returncode, 1)
                    self.assertIn(output + ": a directory; give the new file's name",
                                  result.stderr)
                    self.assertEqual(sorted(os.listdir(self.dir.name)), ["T.MOX", "sub"])
                    self.assertEqual(os.listdir(self.path("sub")), [])

    def test_a_pipe_as_the_output_is_refused_and_left_in_place(self):
        # The new file would take the place of the pipe (of /dev/null, were
        # it named), not be written into it.
        src = self.write("T.MOX", table(ROWS))
        os.mkfifo(self.path("pipe"))
        os.symlink("pipe", self.path("link"))
        runs = [["export", src, "-o"], ["export", src, "--format", "xlsx", "-o"],
                ["sort", src, "-k", "1", "-o"]]
        for words in runs:
            for name in ("pipe", "link"):
                with self.subTest(words[0], name=name):
                    result = run(MOXTOOL, *words, self.path(name), check=False)
                    self.assertEqual(result.returncode, 1)
                    self.assertIn(name + ": a device, a pipe or a socket, which a new file would "
                                  "replace (give - for standard output)", result.stderr)
                    self.assertTrue(stat.S_ISFIFO(os.stat(self.path("pipe")).st_mode))
                    self.assertEqual(os.readlink(self.path("link")), "pipe")
                    self.assertEqual(sorted(os.listdir(self.dir.name)), ["T.MOX", "link", "pipe"])

    def test_an_input_that_cannot_be_read_is_named_with_its_reason(self):
        os.mkdir(self.path("D.MOX"))
        cases = [(["info", "{dir}/NONE.MOX"], "NONE.MOX: not a readable file: No such file"),
                 (["export", "{dir}/D.MOX", "-o", "-"], "D.MOX: not a readable file: a directory"),
                 (["import", "{dir}/none.csv", "--fields", "A:C:5", "-o", "{dir}/O.MOX"],
                  "none.csv: cannot be read: No such file"),
                 (["import", "{dir}/D.MOX", "--fields", "A:C:5", "-o", "{dir}/O.MOX"],
                  "D.MOX: cannot be read: Is a directory")]
        for words, message in cases:
            with self.subTest(words[0], message=message):
                result = run(MOXTOOL, *[w.format(dir=self.dir.name) for w in words], check=False)
                self.assertEqual(result.returncode, 1)
                self.assertIn(message, result.stderr)
                self.assertEqual(sorted(os.listdir(self.dir.name)), ["D.MOX"])

    @unittest.skipUnless(os.path.exists("/dev/full"), "/dev/full is the full disk")
    def test_standard_output_that_cannot_be_written_fails_with_its_reason(self):
        # A table large enough that the export's writes fail before its end.
        src = self.write("T.MOX", table(ROWS * 2000))
        cases = [(["info", src], "No space left on device"),
                 (["check", src], "No space left on device"),
                 (["export", src, "-o", "-"], "No space left on device"),
                 (["export", src, "--format", "json", "-o", "-"], "No space left on device"),
                 (["--help"], "No space left on device"),
                 (["export", src, "-o", "-"], "Bad file descriptor")]
        for words, reason in cases:
            with self.subTest(words=words[:1] + words[2:], reason=reason):
                if reason == "Bad file descriptor":
                    result = subprocess.run([MOXTOOL, *words], stdout=subprocess.DEVNULL,
                                            stderr=subprocess.PIPE, text=True,
                                            preexec_fn=lambda: os.close(1))
                else:
                    with open("/dev/full", "w") as full:
                        result = subprocess.run([MOXTOOL, *words], stdout=full,
                                                stderr=subprocess.PIPE, text=True)
                self.assertEqual(result.returncode, 1)
                self.assertEqual(result.stderr.count("writing failed"), 1, result.stderr)
                self.assertIn("moxtool: standard output: writing failed: " + reason,
                              result.stderr)

    def test_sort_keys_that_name_no_field_are_refused(self):
        src = self.write("T.MOX", table(ROWS))
        for keys, message in (("9", "-k: no field is called '9'"),
                              ("1,,2", "-k: no field is called ''"),
                              ("", "-k: no key field given")):
            with self.subTest(keys=keys):
                result = run(MOXTOOL, "sort", src, "-k", keys, "-o", self.path("S.MOX"),
                             check=False)
                self.assertEqual(result.returncode, 1)
                self.assertIn(message, result.stderr)
                self.assertFalse(os.path.exists(self.path("S.MOX")))

    def test_where_errors_point_at_the_column(self):
        src = self.write("T.MOX", table(ROWS))
        result = run(MOXTOOL, "split", src, "--where", "나이 >= 30 and 주소 = 1",
                     "-o", self.path("S.MOX"), check=False)
        self.assertNotEqual(result.returncode, 0)
        self.assertIn("column 14: no field is called '주소'", result.stderr)
        self.assertFalse(os.path.exists(self.path("S.MOX")))

    def test_a_password_is_asked_for(self):
        data = bytearray(table(ROWS))
        length = struct.unpack_from("<H", data, 81)[0]
        struct.pack_into("<H", data, 49, (ord("k") + length) % 65536)
        src = self.write("P.MOX", bytes(data))
        self.assertNotEqual(run(MOXTOOL, "export", src, "-o", self.path("p.csv"),
                                check=False).returncode, 0)
        run(MOXTOOL, "export", src, "--password", "k", "-o", self.path("p.csv"))


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]], verbosity=1)
