#!/usr/bin/env python3
"""The error-code generator refuses a faulty list and writes every listed code."""

import importlib
import json
import pathlib
import re
import sys
import tempfile
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "scripts"))
gen = importlib.import_module("gen-error-codes")

GOOD = {"code": "TASK.CANCELLED", "name": "TaskCancelled", "from": ["engine"],
        "use": "A task stopped because the user cancelled it.", "page": True}
OTHER = {"code": "NOT_FOUND", "name": "NotFound", "from": ["engine"],
         "use": "The record a request names does not exist."}


def load(codes):
    with tempfile.TemporaryDirectory() as d:
        path = pathlib.Path(d) / "codes.json"
        path.write_text(json.dumps({"codes": codes}), encoding="utf-8")
        return gen.load_list(path)


class Refusals(unittest.TestCase):
    CASES = [
        ("a code listed twice", [GOOD, dict(OTHER, code="TASK.CANCELLED")], "listed twice"),
        ("a name given twice", [GOOD, dict(OTHER, name="TaskCancelled")], "given twice"),
        ("a lower-case code", [dict(GOOD, code="task.cancelled")], "upper-case"),
        ("a code ending in a dot", [dict(GOOD, code="TASK.")], "upper-case"),
        ("a name that is no identifier", [dict(GOOD, name="task-cancelled")], "CamelCase"),
        ("an unknown key", [dict(GOOD, text="x")], "unknown keys text"),
        ("no use", [{k: v for k, v in GOOD.items() if k != "use"}], "when the code is used"),
        ("a blank use", [dict(GOOD, use="  ")], "when the code is used"),
        ("an unknown source", [dict(GOOD, **{"from": ["page"]})], "from must list"),
        ("no source", [dict(GOOD, **{"from": []})], "from must list"),
        ("a source twice", [dict(GOOD, **{"from": ["engine", "engine"]})], "each once"),
        ("a page flag that is no boolean", [dict(GOOD, page="yes")], "true or false"),
        ("no codes", [], "no codes"),
    ]

    def test_each_fault_is_refused_with_its_reason(self):
        for what, codes, reason in self.CASES:
            with self.subTest(what), self.assertRaises(gen.ListError) as caught:
                load(codes)
            self.assertIn(reason, str(caught.exception), what)


class Outputs(unittest.TestCase):
    def test_the_header_spells_every_code_under_its_name(self):
        codes = gen.load_list()
        header = gen.cxx_header(codes)
        for c in codes:
            self.assertIn(f"    case ErrorCode::{c['name']}:\n      return \"{c['code']}\";", header)
        self.assertIn(f"std::array<ErrorCode, {len(codes)}> kErrorCodes", header)

    def test_the_page_list_holds_only_the_codes_with_a_page_text(self):
        page = gen.ts_list([GOOD, OTHER])
        self.assertIn('  NotFound: "NOT_FOUND",', page)
        tail = page[page.index("PAGE_ERROR_CODES"):]
        self.assertIn("ErrorCode.TaskCancelled", tail)
        self.assertNotIn("ErrorCode.NotFound", tail)

    def test_check_fails_on_a_stale_page_list(self):
        with tempfile.TemporaryDirectory() as d:
            ts = pathlib.Path(d) / "errorCodes.ts"
            ts.write_text("stale\n", encoding="utf-8")
            self.assertEqual(gen.main(["--ts", str(ts), "--check"]), 1)
            self.assertEqual(gen.main(["--ts", str(ts)]), 0)
            self.assertEqual(gen.main(["--ts", str(ts), "--check"]), 0)


# A dotted upper-case string literal: how the back end, the engine, the core and the page spell a
# code ("TASK.CANCELLED").
CODE_LITERAL = re.compile(r'"([A-Z][A-Z0-9_]*\.[A-Z][A-Z0-9_]*)"')
SOURCES = [("src", (".cpp", ".hpp")), ("engine", (".cpp", ".hpp")),
           ("compute-core", (".cpp", ".hpp")), ("ui/src", (".ts", ".tsx"))]


def source_files(root):
    """The sources below `root`; tests, generated files and the page's text tables are not
    sources of codes."""
    for folder, endings in SOURCES:
        for path in sorted((root / folder).rglob("*")):
            if (path.suffix in endings and ".test." not in path.name and
                    not {"node_modules", "generated", "locales"} & set(path.parts)):
                yield path


def unlisted_codes(root, listed):
    """The code literals of the sources below `root` that the list lacks, with a file each."""
    found = {}
    for path in source_files(root):
        for m in CODE_LITERAL.finditer(path.read_text(encoding="utf-8", errors="replace")):
            if m.group(1) not in listed:
                found.setdefault(m.group(1), str(path.relative_to(root)))
    return found


BLOCK_COMMENT = re.compile(r"/\*.*?\*/", re.S)


def without_comments(text):
    """The text with its /* */ blocks and the // rest of each line cut (a // inside a string
    stays), so that what is left is code."""
    kept = []
    for line in BLOCK_COMMENT.sub("", text).splitlines():
        quote, i = None, 0
        while i < len(line):
            ch = line[i]
            if quote:
                if ch == "\\":
                    i += 1
                elif ch == quote:
                    quote = None
            elif ch in "\"'`":
                quote = ch
            elif line.startswith("//", i):
                line = line[:i]
                break
            i += 1
        kept.append(line)
    return "\n".join(kept)


def spelt_codes(root, listed):
    """The listed codes the sources below `root` spell as a string in their code, with a file
    each: the sources name them through the generated `ErrorCode` instead, so each code's text
    is written once, in the list."""
    literal = re.compile(r'"(' + "|".join(re.escape(c) for c in sorted(listed)) + r')"')
    found = {}
    for path in source_files(root):
        for m in literal.finditer(without_comments(path.read_text(encoding="utf-8",
                                                                  errors="replace"))):
            found.setdefault(m.group(1), str(path.relative_to(root)))
    return found


class Spellings(unittest.TestCase):
    def test_no_source_spells_a_listed_code(self):
        listed = {c["code"] for c in gen.load_list()}
        self.assertEqual(spelt_codes(ROOT, listed), {})

    def test_the_code_scan_skips_comments_but_not_strings(self):
        cases = [
            ('return Failure{"TASK.CANCELLED", "x"};', {"TASK.CANCELLED"}),
            ('// fails with "TASK.CANCELLED"', set()),
            ('x = 1;  // then "INTERNAL"', set()),
            ('/* "INTERNAL"\n "NOT_FOUND" */ y;', set()),
            ('url = "http://a"; c = "INTERNAL";', {"INTERNAL"}),
            ("t = 'a//b'; c = \"NOT_FOUND\";", {"NOT_FOUND"}),
            ('"TASK.CANCELLED_TOO"', set()),
        ]
        listed = {"TASK.CANCELLED", "INTERNAL", "NOT_FOUND"}
        for text, expected in cases:
            with self.subTest(text), tempfile.TemporaryDirectory() as d:
                root = pathlib.Path(d)
                (root / "engine").mkdir()
                (root / "engine" / "a.cpp").write_text(text, encoding="utf-8")
                self.assertEqual(set(spelt_codes(root, listed)), expected)

    def test_every_code_the_sources_spell_is_listed(self):
        listed = {c["code"] for c in gen.load_list()}
        self.assertEqual(unlisted_codes(ROOT, listed), {})

    def test_the_scan_finds_a_code_the_list_lacks(self):
        with tempfile.TemporaryDirectory() as d:
            root = pathlib.Path(d)
            (root / "engine").mkdir()
            (root / "engine" / "a.cpp").write_text(
                'return Failure{"TASK.CANCELLED", "x"}; return Failure{"TASK.GONE", "y"};\n',
                encoding="utf-8")
            (root / "ui" / "src").mkdir(parents=True)
            (root / "ui" / "src" / "b.test.ts").write_text('"TASK.ALSO_GONE"\n', encoding="utf-8")
            self.assertEqual(unlisted_codes(root, {"TASK.CANCELLED"}), {"TASK.GONE": "engine/a.cpp"})


if __name__ == "__main__":
    unittest.main()
