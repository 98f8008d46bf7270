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


def unlisted_codes(root, listed):
    """The code literals of the sources below `root` that the list lacks, with a file each;
    tests, generated files and the page's text tables are not sources of codes."""
    found = {}
    for folder, endings in SOURCES:
        for path in sorted((root / folder).rglob("*")):
            if (path.suffix not in endings or ".test." in path.name or
                    {"node_modules", "generated", "locales"} & set(path.parts)):
                continue
            for m in CODE_LITERAL.finditer(path.read_text(encoding="utf-8", errors="replace")):
                if m.group(1) not in listed:
                    found.setdefault(m.group(1), str(path.relative_to(root)))
    return found


class Spellings(unittest.TestCase):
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
