#!/usr/bin/env python3
"""Keeps the const wall: a write through a const document part must not compile.

Every file tests/*/const_wall_rows.txt holds rows separated by a line "---". A row starts with a
comment line "// <route>", then includes and one function that names its document part through
the macro PTL_CONST. Each row is compiled alone (syntax only) twice, with the build's compiler and
flags: with PTL_CONST empty it must compile (so that a typo cannot pass), with PTL_CONST const it
must fail, and fail for constness. A failing row is reported by its route, file and line.

usage: const_wall_check.py --compiler CXX --flags FILE --rows-root DIR [--jobs N]
"""

import argparse
import concurrent.futures
import glob
import os
import re
import subprocess
import sys
import tempfile

ROW_SEPARATOR = "---"
ROUTE_PREFIX = "// "
# What the compiler says when a write meets a const part: a qualifier dropped, a read-only place
# written, a const object passed where a writable one is needed.
CONSTNESS = re.compile(r"const|read-only|qualifier", re.IGNORECASE)


class Row:
    def __init__(self, path, line, route, text):
        self.path = path
        self.line = line
        self.route = route
        self.text = text

    def where(self):
        return f"{os.path.relpath(self.path)}:{self.line}"


def read_rows(path):
    """The rows of one file, each with the line it starts on; raises ValueError for a row that
    does not name its route or does not use PTL_CONST."""
    rows = []
    lines = []
    start = 1
    with open(path, encoding="utf-8") as f:
        numbered = list(enumerate(f.read().split("\n"), start=1))
    numbered.append((len(numbered) + 1, ROW_SEPARATOR))
    for number, line in numbered:
        if line.strip() != ROW_SEPARATOR:
            if not lines and not line.strip():
                start = number + 1
                continue
            lines.append(line)
            continue
        if lines:
            if not lines[0].startswith(ROUTE_PREFIX) or not lines[0][len(ROUTE_PREFIX):].strip():
                raise ValueError(f"{path}:{start}: a row starts with '// <route>'")
            text = "\n".join(lines) + "\n"
            if "PTL_CONST" not in text:
                raise ValueError(f"{path}:{start}: the row does not use PTL_CONST")
            rows.append(Row(path, start, lines[0][len(ROUTE_PREFIX):].strip(), text))
        lines = []
        start = number + 1
    return rows


def compile_row(compiler, flags, row, constness):
    """The compiler's exit code and its messages for the row with PTL_CONST defined as given."""
    command = [compiler, *flags, "-w", "-fsyntax-only", f"-DPTL_CONST={constness}", "-x", "c++",
               "-"]
    # Run from a folder of no sources: a quoted include of the row resolves through the flags'
    # folders only, never beside the folder the check was started in.
    done = subprocess.run(command, input=row.text, capture_output=True, text=True,
                          cwd=tempfile.gettempdir())
    return done.returncode, done.stderr


def check_row(compiler, flags, row):
    """None when the row keeps the wall, else what is wrong with it."""
    code, messages = compile_row(compiler, flags, row, "")
    if code != 0:
        return f"does not compile through a writable part:\n{first_errors(messages)}"
    code, messages = compile_row(compiler, flags, row, "const")
    if code == 0:
        return "the write compiles through a const part"
    errors = [line for line in messages.splitlines() if "error" in line]
    if not any(CONSTNESS.search(line) for line in errors):
        return f"fails through a const part, but not for constness:\n{first_errors(messages)}"
    return None


def first_errors(messages, limit=6):
    lines = [line for line in messages.splitlines() if "error" in line]
    return "\n".join("    " + line for line in (lines or messages.splitlines())[:limit])


def read_flags(path):
    """The flags of the file, each once, in their first order (a target's folders repeat)."""
    with open(path, encoding="utf-8") as f:
        lines = [line.strip() for line in f]
    return list(dict.fromkeys(line for line in lines if line and line not in ("-I", "-D")))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--compiler", required=True)
    parser.add_argument("--flags", required=True, help="one compiler flag a line")
    parser.add_argument("--rows-root", required=True, help="the tests folder")
    parser.add_argument("--jobs", type=int, default=min(6, os.cpu_count() or 1))
    args = parser.parse_args()

    flags = read_flags(args.flags)
    files = sorted(glob.glob(os.path.join(args.rows_root, "*", "const_wall_rows.txt")))
    try:
        rows = [row for path in files for row in read_rows(path)]
    except ValueError as error:
        print(error, file=sys.stderr)
        return 2
    if not rows:
        print(f"no rows in {args.rows_root}/*/const_wall_rows.txt", file=sys.stderr)
        return 2

    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        results = list(pool.map(lambda row: check_row(args.compiler, flags, row), rows))
    failed = [(row, result) for row, result in zip(rows, results) if result]
    for row, result in failed:
        print(f"FAILED {row.route} ({row.where()}): {result}")
    print(f"{len(rows) - len(failed)} of {len(rows)} rows keep the const wall")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
