#!/usr/bin/env python3
"""The error-code generator refuses a faulty list and writes every listed code."""

import importlib
import json
import pathlib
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


if __name__ == "__main__":
    unittest.main()
