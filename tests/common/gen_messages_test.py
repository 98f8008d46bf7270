#!/usr/bin/env python3
"""The message generator refuses a faulty catalogue and writes every entry where it belongs."""

import importlib
import json
import pathlib
import re
import sys
import tempfile
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "scripts"))
gen = importlib.import_module("gen-messages")

VERDICT = {"code": "daily.target.behind", "name": "DailyTargetBehind",
           "zh": "落后于目标：还差 {{remaining_money}}。", "en": "Behind target: {{remaining_money}} to go.",
           "tone": "bad"}
COUNTED = {"code": "import.warning.rows_skipped", "name": "ImportRowsSkipped",
           "zh": "{{n}} 行无法识别，已跳过。", "en": "{{n}} rows could not be read and were skipped.",
           "en_one": "{{n}} row could not be read and was skipped.",
           "impact": {"zh": "影响", "en": "Impact"}}
PAGE_ONLY = {"code": "core.work.stop_replay", "zh": "工作量过大（{{limit}}）",
             "en": "Too much work ({{limit}})"}


def catalogue(*entries, about="Notes."):
    return {"groups": [{"about": about, "messages": list(entries)}]}


def load(data):
    with tempfile.TemporaryDirectory() as d:
        path = pathlib.Path(d) / "messages.json"
        path.write_text(json.dumps(data, ensure_ascii=False), encoding="utf-8")
        return gen.load_catalogue(path)


def without(entry, key):
    return {k: v for k, v in entry.items() if k != key}


class Refusals(unittest.TestCase):
    CASES = [
        ("a code listed twice", catalogue(VERDICT, dict(COUNTED, code=VERDICT["code"])),
         "listed twice"),
        ("a code clashing with a singular key",
         catalogue(COUNTED, dict(PAGE_ONLY, code=COUNTED["code"] + "_one")), "listed twice"),
        ("a name given twice", catalogue(VERDICT, dict(COUNTED, name=VERDICT["name"])),
         "given twice"),
        ("an upper-case code", catalogue(dict(VERDICT, code="Daily.Target")), "lower-case"),
        ("a code of one word", catalogue(dict(VERDICT, code="daily")), "lower-case"),
        ("a name that is no identifier", catalogue(dict(VERDICT, name="daily-target")),
         "CamelCase"),
        ("an unknown key", catalogue(dict(VERDICT, fr="x")), "unknown keys fr"),
        ("no Simplified text", catalogue(without(VERDICT, "zh")), "zh must hold"),
        ("a blank English text", catalogue(dict(VERDICT, en=" ")), "en must hold"),
        ("English with other placeholders", catalogue(dict(VERDICT, en="Behind by {{gap}}.")),
         "en names other placeholders"),
        ("a singular with other placeholders", catalogue(dict(COUNTED, en_one="One row.")),
         "en_one names other placeholders"),
        ("an impact without English", catalogue(dict(COUNTED, impact={"zh": "影响"})),
         "impact must hold"),
        ("an unknown tone", catalogue(dict(VERDICT, tone="warm")), "tone must be one of"),
        ("a group without its about", {"groups": [{"messages": [VERDICT]}]}, "about"),
        ("an empty group", catalogue(), "no messages"),
        ("no groups", {"groups": []}, "no groups"),
    ]

    def test_each_fault_is_refused_with_its_reason(self):
        for what, data, reason in self.CASES:
            with self.subTest(what), self.assertRaises(gen.CatalogueError) as caught:
                load(data)
            self.assertIn(reason, str(caught.exception), what)


class Outputs(unittest.TestCase):
    def test_the_header_spells_every_engine_code_and_tone(self):
        groups = gen.load_catalogue()
        header = gen.cxx_header(groups)
        entries = [e for g in groups for e in g["messages"]]
        for e in entries:
            if "name" not in e:
                self.assertNotIn(f'"{e["code"]}"', header)
                continue
            self.assertIn(f'    case MessageCode::{e["name"]}:\n      return "{e["code"]}";', header)
        tones = header[header.index("message_code_tone"):]
        for e in entries:
            if "name" in e:
                self.assertEqual(f'MessageCode::{e["name"]}:' in tones, "tone" in e, e["code"])

    def test_a_tone_is_returned_for_its_own_codes_only(self):
        header = gen.cxx_header(load(catalogue(VERDICT, COUNTED, PAGE_ONLY)))
        tones = header[header.index("message_code_tone"):]
        self.assertIn('    case MessageCode::DailyTargetBehind:\n      return "bad";', tones)
        self.assertNotIn("ImportRowsSkipped", tones)
        self.assertIn("enum class MessageCode {\n  // Notes.\n  DailyTargetBehind,\n"
                      "  ImportRowsSkipped,\n};", header)

    def test_the_tables_hold_each_text_under_its_key(self):
        groups = load(catalogue(VERDICT, COUNTED, PAGE_ONLY))
        zh, en = gen.ts_table(groups, "zh"), gen.ts_table(groups, "en")
        self.assertIn('  "messages.import.warning.rows_skipped_impact": "影响",', zh)
        self.assertNotIn("_one", zh)
        self.assertIn('  "messages.import.warning.rows_skipped_one": '
                      '"{{n}} row could not be read and was skipped.",', en)
        self.assertIn('  "messages.core.work.stop_replay": "Too much work ({{limit}})",', en)

    def test_a_line_too_wide_for_the_page_breaks_after_its_key(self):
        # Forty ideographs are eighty columns wide, which with the key passes a hundred.
        wide = dict(PAGE_ONLY, zh="宽" * 40, en="w")
        zh = gen.ts_table(load(catalogue(wide)), "zh")
        self.assertIn('  "messages.core.work.stop_replay":\n    "' + "宽" * 40 + '",', zh)
        narrow = dict(PAGE_ONLY, zh="宽", en="w" * 40)
        self.assertIn('  "messages.core.work.stop_replay": "' + "w" * 40 + '",',
                      gen.ts_table(load(catalogue(narrow)), "en"))

    def test_check_fails_on_stale_tables(self):
        with tempfile.TemporaryDirectory() as d:
            out = pathlib.Path(d)
            self.assertEqual(gen.main(["--ts-dir", str(out), "--check"]), 1)
            self.assertEqual(gen.main(["--ts-dir", str(out)]), 0)
            self.assertEqual(gen.main(["--ts-dir", str(out), "--check"]), 0)
            (out / "messages.en.ts").write_text("stale\n", encoding="utf-8")
            self.assertEqual(gen.main(["--ts-dir", str(out), "--check"]), 1)

    def test_the_committed_tables_are_the_catalogues(self):
        self.assertEqual(gen.main(["--check"]), 0)


# A message code of the compute core's work refusals, as its sources spell it.
WORK_CODE = re.compile(r'"(core\.work\.[a-z_]+)"')


class Spellings(unittest.TestCase):
    def test_every_work_refusal_of_the_core_is_in_the_catalogue(self):
        listed = {e["code"] for g in gen.load_catalogue() for e in g["messages"]}
        spelt = {m.group(1) for path in (ROOT / "compute-core" / "src").rglob("*.cpp")
                 for m in WORK_CODE.finditer(path.read_text(encoding="utf-8"))}
        self.assertGreater(len(spelt), 5)
        self.assertEqual(sorted(spelt - listed), [])


# A note made with its code and its text written out whole: `message(MessageCode::X, "…" "…")`,
# or with a verdict's marker (`bad_note`, `good_note`); adjacent literals are one text.
WHOLE_NOTE = re.compile(r'(?:message|bad_note|good_note)\(\s*MessageCode::(\w+),\s*'
                        r'((?:"(?:[^"\\]|\\.)*"\s*)+)[,)]')
LITERAL = re.compile(r'"((?:[^"\\]|\\.)*)"')
HAN = re.compile(r"[\u3400-\u9fff]")


def whole_notes(root):
    """(name, Simplified text, file) of each note the engine's sources write out whole."""
    for path in sorted((root / "engine").rglob("*")):
        if path.suffix not in (".cpp", ".hpp"):
            continue
        for m in WHOLE_NOTE.finditer(path.read_text(encoding="utf-8")):
            text = "".join(json.loads(f'"{l}"') for l in LITERAL.findall(m.group(2)))
            if HAN.search(text):
                yield m.group(1), text, str(path.relative_to(root))


class EngineTexts(unittest.TestCase):
    def test_a_note_without_figures_is_written_as_the_catalogue_words_it(self):
        zh = {e["name"]: e["zh"] for g in gen.load_catalogue() for e in g["messages"]
              if "name" in e and not gen.placeholders(e["zh"])}
        found = [(name, text, where) for name, text, where in whole_notes(ROOT) if name in zh]
        self.assertGreater(len(found), 50)
        self.assertEqual([f for f in found if f[1] != zh[f[0]]], [])

    def test_an_impact_is_written_as_the_catalogue_words_it(self):
        quality = (ROOT / "engine" / "import_store" / "import_quality.cpp").read_text(
            encoding="utf-8")
        impacts = [e["impact"]["zh"] for g in gen.load_catalogue() for e in g["messages"]
                   if "impact" in e]
        self.assertEqual([i for i in impacts if f'"{i}"' not in quality], [])

    def test_the_scan_reads_a_text_split_over_lines(self):
        with tempfile.TemporaryDirectory() as d:
            root = pathlib.Path(d)
            (root / "engine").mkdir()
            (root / "engine" / "a.cpp").write_text(
                'bad_note(MessageCode::A, "前段"\n   "后段", figures);\n'
                'message(MessageCode::B, "English only");\n'
                'message(MessageCode::C, "有 " + n + " 笔");\n', encoding="utf-8")
            self.assertEqual(list(whole_notes(root)), [("A", "前段后段", "engine/a.cpp")])


if __name__ == "__main__":
    unittest.main()
