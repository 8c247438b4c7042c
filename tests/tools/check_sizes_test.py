#!/usr/bin/env python3
"""The size check of the tree's layout rules: which functions it finds, how long it counts them,
and which files and functions it refuses."""

import io
import sys
import tempfile
import unittest
from contextlib import redirect_stderr, redirect_stdout
from pathlib import Path

sys.dont_write_bytecode = True  # the test writes nothing into the source tree
sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tools" / "layout_check"))
import check_sizes  # noqa: E402


def body(lines):
    return "\n".join(f"    int v{i} = {i};" for i in range(lines))


class FunctionsFound(unittest.TestCase):
    def found(self, text):
        return [(first, length) for first, length, _ in check_sizes.functions(text)]

    def test_each_kind_of_definition_is_one_function_counted_from_brace_to_brace(self):
        cases = [
            ("a free function", "int f(int a) {\n    return a;\n}\n", [(1, 3)]),
            ("a member defined in its class",
             "struct S {\n    int f() const {\n        return 1;\n    }\n};\n", [(2, 3)]),
            ("a member defined outside",
             "namespace n {\nvoid S::f() noexcept\n{\n}\n} // namespace n\n", [(3, 2)]),
            ("a constructor with braced member initialisers",
             "S::S() : a{1}, b(2), c{3} {\n    x();\n}\n", [(1, 3)]),
            ("a trailing return type", "auto f() -> int {\n    return 1;\n}\n", [(1, 3)]),
            ("a test macro", "TEST(Suite, Name) {\n    EXPECT_TRUE(true);\n}\n", [(1, 3)]),
            ("an operator", "bool operator==(A a, A b) {\n    return true;\n}\n", [(1, 3)]),
            ("a template",
             "template <typename T = int> T f() {\n    return T{};\n}\n", [(1, 3)]),
            ("lambdas and local classes count to their function",
             "void f() {\n    auto g = [] {\n        struct L {\n            void h() {}\n"
             "        };\n    };\n}\n", [(1, 7)]),
            ("data is no function",
             "const int t[] = {1, 2};\nenum class E { A, B };\nstruct P { int x; } p{1};\n"
             "std::function<void()> cb{nullptr};\nauto l = [](int) {\n    return 1;\n};\n", []),
        ]
        for name, text, expected in cases:
            with self.subTest(name):
                self.assertEqual(self.found(text), expected)

    def test_braces_in_comments_literals_and_preprocessor_lines_do_not_count(self):
        text = ('void f() {\n'
                '    // }\n'
                '    /* } { */\n'
                '    const char* s = "}\\" {";\n'
                '    char c = \'}\';\n'
                '    const char* r = R"x(} ")" {)x";\n'
                '    int n = 1\'000;\n'
                '#define CLOSE }\n'
                '}\n'
                'void g() {\n'
                '}\n')
        self.assertEqual(self.found(text), [(1, 9), (10, 2)])


class TreeChecked(unittest.TestCase):
    def run_check(self, files):
        with tempfile.TemporaryDirectory() as folder:
            for name, text in files.items():
                path = Path(folder) / name
                path.parent.mkdir(parents=True, exist_ok=True)
                path.write_text(text)
            out, err = io.StringIO(), io.StringIO()
            with redirect_stdout(out), redirect_stderr(err):
                code = check_sizes.main(["check_sizes.py", folder])
            return code, err.getvalue()

    def test_a_function_over_150_lines_fails_and_one_of_150_passes(self):
        code, report = self.run_check({"a.cpp": "void f() {\n" + body(148) + "\n}\n"})
        self.assertEqual((code, report), (0, ""))
        code, report = self.run_check({"a.cpp": "void f() {\n" + body(149) + "\n}\n"})
        self.assertEqual(code, 1)
        self.assertIn("a.cpp:1: a function of 151 lines", report)

    def test_a_file_over_1000_lines_fails_whatever_its_kind(self):
        for name in ("a.h", "t/a_test.cpp", "s.py", "CMakeLists.txt"):
            with self.subTest(name):
                self.assertEqual(self.run_check({name: "x\n" * 1000})[0], 0)
                code, report = self.run_check({name: "x\n" * 1001})
                self.assertEqual(code, 1)
                self.assertIn(f"{name}: 1001 lines", report)

    def test_prose_and_data_files_are_not_looked_at(self):
        self.assertEqual(self.run_check({"a.md": "x\n" * 2000, "b.txt": "{\n" * 2000})[0], 0)


if __name__ == "__main__":
    unittest.main()
