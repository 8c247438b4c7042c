#!/usr/bin/env python3
"""Fails when a source file of the tree is longer than 1,000 lines or a function in it longer
than 150 lines.

check_sizes.py <source folder> [--list N]

The files are the C and C++ sources and headers, scripts and build files git tracks (every such
file below the folder outside a git checkout), tests, tools, benchmarks and fuzz targets
included. A function's length is the lines from the one of its opening brace to the one of its
closing brace; what a function holds (lambdas, local classes) counts to it. --list N also prints
the N longest functions.

Functions are found by matching braces in the text with its comments, string and character
literals and preprocessor lines blanked: a brace at namespace or class level opens a function
body when the text before it, back to the last ';', '{' or '}' there, ends in a parameter list
(with qualifiers, a trailing return type or a constructor's initialiser list after it).
"""

import re
import subprocess
import sys
from pathlib import Path

MAX_FILE_LINES = 1000
MAX_FUNCTION_LINES = 150

SOURCE_ENDINGS = (".c", ".cc", ".cpp", ".h", ".hpp")
OTHER_ENDINGS = (".py", ".sh", ".cmake")

# Files and functions that may be longer because they are data, not code, each with the reason.
LONG_DATA_FILES = {}
LONG_DATA_FUNCTIONS = {
    ("mainwin/window/command_states.cpp", "Rows()"):
        "the table of command states: one row of command names and their rule a group",
}


def tracked_files(root):
    try:
        out = subprocess.run(["git", "-C", str(root), "ls-files", "-z"], check=True,
                             capture_output=True).stdout.decode()
        names = [n for n in out.split("\0") if n]
    except (OSError, subprocess.CalledProcessError):
        names = [str(p.relative_to(root)) for p in root.rglob("*")
                 if p.is_file() and not p.relative_to(root).parts[0].startswith("build")]
    return [n for n in names
            if n.endswith(SOURCE_ENDINGS + OTHER_ENDINGS) or Path(n).name == "CMakeLists.txt"]


def quoted_end(text, i):
    """The end of the string or character literal that opens at i: after its closing quote, or
    at the end of its line when it has none."""
    quote, j, n = text[i], i + 1, len(text)
    while j < n and text[j] != quote and text[j] != "\n":
        j += 2 if text[j] == "\\" else 1
    return min(j + 1, n) if j < n and text[j] == quote else min(j, n)


def blank(text):
    """The text with comments, literals and preprocessor lines replaced by spaces (newlines
    kept), so that every brace left is one of the code."""
    out = []
    i, n = 0, len(text)
    line_start = True
    while i < n:
        c = text[i]
        if line_start and c == "#":
            # A preprocessor line, with its continuations.
            while i < n and text[i] != "\n":
                if text[i] == "\\" and i + 1 < n and text[i + 1] == "\n":
                    out.append(" \n")
                    i += 2
                    continue
                out.append(" ")
                i += 1
            continue
        if c == "\n":
            line_start = True
            out.append(c)
            i += 1
            continue
        if c not in " \t":
            line_start = False
        if text.startswith("//", i):
            while i < n and text[i] != "\n":
                out.append(" ")
                i += 1
            continue
        if text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            out.append(re.sub(r"[^\n]", " ", text[i:end]))
            i = end
            continue
        if c == '"':
            raw = re.search(r'(?:u8|[uUL])?R$', text[max(0, i - 3):i])
            if raw:
                m = re.match(r'"([^()\\\s]{0,16})\(', text[i:])
                if m:
                    end = text.find(")" + m.group(1) + '"', i)
                    end = n if end < 0 else end + len(m.group(1)) + 2
                    out.append(re.sub(r"[^\n]", " ", text[i:end]))
                    i = end
                    continue
            end = quoted_end(text, i)
            out.append(" " * (end - i))
            i = end
            continue
        if c == "'":
            # A digit separator (1'000) or a character literal.
            k = i
            while k > 0 and (text[k - 1].isalnum() or text[k - 1] in "_.'"):
                k -= 1
            if k < i and text[k].isdigit():
                out.append(c)
                i += 1
                continue
            end = quoted_end(text, i)
            out.append(" " * (end - i))
            i = end
            continue
        out.append(c)
        i += 1
    return "".join(out)


def top_level(head):
    """The head with everything inside (), [] and <> of a template parameter list removed."""
    head = re.sub(r"\btemplate\s*<", "template<", head)
    out, depth = [], 0
    i = 0
    while i < len(head):
        c = head[i]
        if head.startswith("template<", i):
            # Skip the template parameter list by its angle brackets.
            j, angle = i + len("template<"), 1
            while j < len(head) and angle:
                angle += {"<": 1, ">": -1}.get(head[j], 0)
                j += 1
            i = j
            continue
        if c in "([":
            if depth == 0:
                out.append(c)
            depth += 1
        elif c in ")]":
            depth = max(0, depth - 1)
            if depth == 0:
                out.append(c)
        elif depth == 0:
            out.append(c)
        i += 1
    return "".join(out)


QUALIFIERS = re.compile(
    r"^(\s|const\b|volatile\b|&|noexcept\b|override\b|final\b|mutable\b|constexpr\b|try\b)*"
    r"(->.*|requires\b.*)?$", re.S)
INITIALISERS = re.compile(r"\)\s*(?:noexcept\s*(?:\(\))?\s*)?:(?!:)(.*)$", re.S)


def kind_of(head):
    """What a brace at namespace or class level opens, by the text before it: "scope" (a
    namespace or extern block), "class", "function", "member-init" (a member's braced
    initialiser in a constructor's initialiser list) or "other" (initialisers, enumerations)."""
    top = top_level(re.sub(r"\boperator\s*(\(\)|[^\s(]+)", "operator_", head))
    if re.search(r"\bnamespace\b", top) or re.fullmatch(r"\s*extern\s*", top):
        return "scope"
    if re.search(r"\benum\b", top) or "=" in top:
        return "other"
    last = top.rfind(")")
    if last >= 0 and QUALIFIERS.match(top[last + 1:]):
        return "function"
    initialisers = INITIALISERS.search(top)
    if initialisers:
        item = initialisers.group(1).split(",")[-1].strip()
        if re.fullmatch(r"[\w:]+(<.*>)?", item):
            return "member-init"
        if item.endswith("}"):
            return "function"
    if re.search(r"\b(class|struct|union)\b", top):
        return "class"
    return "other"


# Kinds whose braces hold code or data only: what they hold is not looked at for functions.
NESTING = ("function", "other", "member-init")


def functions(text):
    """(first line, line count, name) of each function body in the source text."""
    code = blank(text)
    found = []
    # Each open brace: (kind, line of the brace, head).
    stack = []
    head_start = 0
    line = 1
    for i, c in enumerate(code):
        if c == "\n":
            line += 1
            continue
        if c not in "{};":
            continue
        inside = any(kind in NESTING for kind, _, _ in stack)
        if c == ";":
            if not inside:
                head_start = i + 1
            continue
        if c == "{":
            if inside:
                stack.append(("nested", line, ""))
            else:
                head = code[head_start:i]
                kind = kind_of(head)
                stack.append((kind, line, head))
                if kind != "member-init":
                    head_start = i + 1
            continue
        # A closing brace.
        if not stack:
            head_start = i + 1
            continue
        kind, first, head = stack.pop()
        if kind == "function":
            name = " ".join(head.split())
            name = name[-90:] if len(name) > 90 else name
            found.append((first, line - first + 1, name))
        if kind != "member-init" and not any(k in NESTING for k, _, _ in stack):
            head_start = i + 1
    return found


def main(argv):
    args = [a for a in argv[1:] if not a.startswith("--")]
    listed = 0
    if "--list" in argv:
        listed = int(argv[argv.index("--list") + 1])
        args = [a for a in args if a != str(listed)]
    root = Path(args[0] if args else ".").resolve()
    problems = []
    lengths = []
    for name in tracked_files(root):
        path = root / name
        try:
            text = path.read_text(encoding="utf-8", errors="replace")
        except OSError:
            continue
        count = text.count("\n") + (0 if text.endswith("\n") or not text else 1)
        if count > MAX_FILE_LINES and name not in LONG_DATA_FILES:
            problems.append(f"{name}: {count} lines, more than {MAX_FILE_LINES}")
        if not name.endswith(SOURCE_ENDINGS):
            continue
        for first, length, function in functions(text):
            lengths.append((length, name, first, function))
            if length > MAX_FUNCTION_LINES and not any(
                    file == name and function.endswith(tail)
                    for file, tail in LONG_DATA_FUNCTIONS):
                problems.append(f"{name}:{first}: a function of {length} lines, more than "
                                f"{MAX_FUNCTION_LINES}: {function}")
    for length, name, first, function in sorted(lengths, reverse=True)[:listed]:
        print(f"{length:5} {name}:{first}: {function}")
    for problem in problems:
        print(problem, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
