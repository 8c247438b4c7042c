#!/usr/bin/env python3
"""The const wall check on row tables of its own: a row that keeps the wall passes, one whose
write compiles through a const part or that does not compile at all is reported by its route,
and a table not of the rows' form is refused.

usage: const_wall_check_test.py CXX
"""

import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

CHECK = Path(__file__).resolve().parent / "const_wall_check.py"
COMPILER = "c++"

KEPT = """// a const holder's value
struct Holder { int Value = 0; };
void row(PTL_CONST Holder& h) { h.Value = 1; }
"""
LEAKING = """// a const holder's pointee
struct Holder { int* Value = nullptr; };
void row(PTL_CONST Holder& h) { *h.Value = 1; }
"""
MISTYPED = """// a misspelt member
struct Holder { int Value = 0; };
void row(PTL_CONST Holder& h) { h.Valeu = 1; }
"""


def run_check(tables):
    """The check's exit code and output over a tests folder holding the tables by folder."""
    with tempfile.TemporaryDirectory() as folder:
        root = Path(folder)
        for library, text in tables.items():
            (root / library).mkdir()
            (root / library / "const_wall_rows.txt").write_text(text, encoding="utf-8")
        flags = root / "flags.txt"
        flags.write_text("-std=c++20\n", encoding="utf-8")
        done = subprocess.run([sys.executable, str(CHECK), "--compiler", COMPILER, "--flags",
                               str(flags), "--rows-root", str(root)],
                              capture_output=True, text=True)
        return done.returncode, done.stdout + done.stderr


class ConstWallCheck(unittest.TestCase):
    def test_rows_that_keep_the_wall_pass_from_every_table(self):
        code, output = run_check({"one": KEPT, "two": KEPT + "---\n" + KEPT})
        self.assertEqual(code, 0, output)
        self.assertIn("3 of 3 rows", output)

    def test_each_failing_row_is_named_by_its_route(self):
        cases = [
            ("a write through const that compiles", LEAKING, "a const holder's pointee",
             "compiles through a const part"),
            ("a row that does not compile as written", MISTYPED, "a misspelt member",
             "does not compile through a writable part"),
        ]
        for name, row, route, said in cases:
            with self.subTest(name):
                code, output = run_check({"lib": KEPT + "---\n" + row})
                self.assertEqual(code, 1, output)
                failed = [line for line in output.splitlines() if line.startswith("FAILED")]
                self.assertEqual(len(failed), 1, output)
                self.assertIn(route, failed[0])
                self.assertIn(said, failed[0])
                self.assertIn("1 of 2 rows", output)

    def test_a_table_not_of_the_rows_form_is_refused(self):
        cases = [
            ("a row without its route", "struct S {};\nvoid row(PTL_CONST S&) {}\n"),
            ("a row without PTL_CONST", "// a route\nvoid row() {}\n"),
            ("no rows at all", "\n"),
        ]
        for name, text in cases:
            with self.subTest(name):
                code, output = run_check({"lib": text})
                self.assertEqual(code, 2, output)


if __name__ == "__main__":
    if len(sys.argv) > 1:
        COMPILER = sys.argv.pop(1)
    unittest.main()
