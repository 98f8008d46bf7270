#!/usr/bin/env python3
"""Writes the message catalogue of common/messages/messages.json as C++ and as the page's tables.

The engine reads the C++ enum `kovra::engine::MessageCode` with `message_code_text` and
`message_code_tone` (`<out>/kovra/message_code.hpp`, written by the build); the page reads
`ui/src/i18n/generated/messages.zh.ts` and `messages.en.ts`, committed, which `--check` compares
with the catalogue. A coded note is one entry: its code, its Simplified and English wording with
the same placeholders, and for a verdict the tone the pages colour it by.
"""

import argparse
import json
import pathlib
import re
import sys
import unicodedata

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from generated_text import check_or_write, read_json, wrapped_comment  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parents[1]
CATALOGUE = ROOT / "common" / "messages" / "messages.json"
TS_DIR = ROOT / "ui" / "src" / "i18n" / "generated"
TONES = ("good", "bad", "neutral")
CODE = re.compile(r"^[a-z][a-z0-9_]*(\.[a-z][a-z0-9_]*)+$")
NAME = re.compile(r"^[A-Z][A-Za-z0-9]*$")
PLACEHOLDER = re.compile(r"\{\{(\w+)\}\}")
KEYS = {"code", "name", "zh", "en", "en_one", "impact", "tone"}
TOOL = "gen-messages"


class CatalogueError(Exception):
    pass


def text(value):
    return isinstance(value, str) and value.strip() != ""


def placeholders(s):
    return sorted(set(PLACEHOLDER.findall(s)))


def check_entry(where, e):
    if not isinstance(e, dict):
        raise CatalogueError(f"{where}: not an object")
    code = e.get("code")
    if not isinstance(code, str) or not CODE.match(code):
        raise CatalogueError(f"{where}: code {code!r} is not lower-case words joined by '.'")
    where = f"{where} ({code})"
    unknown = sorted(set(e) - KEYS)
    if unknown:
        raise CatalogueError(f"{where}: unknown keys {', '.join(unknown)}")
    if "name" in e and (not isinstance(e["name"], str) or not NAME.match(e["name"])):
        raise CatalogueError(f"{where}: name must be a CamelCase identifier")
    for lang in ("zh", "en"):
        if not text(e.get(lang)):
            raise CatalogueError(f"{where}: {lang} must hold the wording")
    if "en_one" in e and not text(e["en_one"]):
        raise CatalogueError(f"{where}: en_one must hold the singular English wording")
    figures = placeholders(e["zh"])
    for key in ("en", "en_one"):
        if key in e and placeholders(e[key]) != figures:
            raise CatalogueError(f"{where}: {key} names other placeholders than zh")
    impact = e.get("impact")
    if impact is not None and (not isinstance(impact, dict) or set(impact) != {"zh", "en"} or
                               not text(impact["zh"]) or not text(impact["en"])):
        raise CatalogueError(f"{where}: impact must hold its zh and en wording")
    if "tone" in e and e["tone"] not in TONES:
        raise CatalogueError(f"{where}: tone must be one of {', '.join(TONES)}")


def load_catalogue(path=CATALOGUE):
    data = read_json(path, CatalogueError)
    groups = data.get("groups") if isinstance(data, dict) else None
    if not isinstance(groups, list) or not groups:
        raise CatalogueError(f"{path}: no groups")
    seen_codes, seen_names = set(), set()
    for gi, g in enumerate(groups):
        where = f"group {gi + 1}"
        if not isinstance(g, dict) or set(g) != {"about", "messages"} or not text(g["about"]):
            raise CatalogueError(f"{where}: must hold only its about and its messages")
        if not isinstance(g["messages"], list) or not g["messages"]:
            raise CatalogueError(f"{where}: no messages")
        for i, e in enumerate(g["messages"]):
            check_entry(f"{where}, entry {i + 1}", e)
            # A singular and an impact are keys of the page's tables too.
            keys = [e["code"]] + [e["code"] + suffix for suffix, member in
                                  (("_one", "en_one"), ("_impact", "impact")) if member in e]
            for key in keys:
                if key in seen_codes:
                    raise CatalogueError(f"{path}: code {key} listed twice")
                seen_codes.add(key)
            if "name" in e:
                if e["name"] in seen_names:
                    raise CatalogueError(f"{path}: name {e['name']} given twice")
                seen_names.add(e["name"])
    return groups



def named(groups):
    return [(g, [e for e in g["messages"] if "name" in e]) for g in groups]


def cxx_header(groups):
    out = [
        "// Written by scripts/gen-messages.py from common/messages/messages.json; edit the catalogue.",
        "// Every note the engine writes for people to read, by its code; the page translates the",
        "// code with its figures into the reader's language.",
        "#pragma once",
        "",
        "#include <string_view>",
        "",
        "namespace kovra::engine {",
        "",
        "enum class MessageCode {",
    ]
    for g, entries in named(groups):
        if not entries:
            continue
        out += wrapped_comment(g["about"], "  ")
        out += [f"  {e['name']}," for e in entries]
    out += [
        "};",
        "",
        "// The code as the page reads it: the page's translation key is \"messages.\" and the code.",
        "constexpr std::string_view message_code_text(MessageCode code) {",
        "  switch (code) {",
    ]
    for _, entries in named(groups):
        for e in entries:
            out += [f"    case MessageCode::{e['name']}:", f"      return \"{e['code']}\";"]
    out += [
        "  }",
        "  return \"\";",
        "}",
        "",
        "// A verdict's tone (\"good\", \"bad\" or \"neutral\"), which the pages colour it by; empty",
        "// for a note that is no verdict.",
        "constexpr std::string_view message_code_tone(MessageCode code) {",
        "  switch (code) {",
    ]
    by_tone = {}
    for _, entries in named(groups):
        for e in entries:
            by_tone.setdefault(e.get("tone", ""), []).append(e["name"])
    for tone in TONES:
        if tone not in by_tone:
            continue
        out += [f"    case MessageCode::{n}:" for n in by_tone[tone]]
        out.append(f"      return \"{tone}\";")
    out += [
        "    default:",
        "      return \"\";",
        "  }",
        "}",
        "",
        "}  // namespace kovra::engine",
        "",
    ]
    return "\n".join(out)


def width(s):
    # The page's formatter counts a wide character as two columns.
    return sum(2 if unicodedata.east_asian_width(c) in "WF" else 1 for c in s)


def ts_string(s):
    return json.dumps(s, ensure_ascii=False)


def ts_entry(key, value):
    line = f"  {ts_string(key)}: {ts_string(value)},"
    if width(line) <= 100:
        return [line]
    return [f"  {ts_string(key)}:", f"    {ts_string(value)},"]


def table_rows(e, lang):
    key = "messages." + e["code"]
    rows = [(key, e[lang])]
    if lang == "en" and "en_one" in e:
        rows.append((key + "_one", e["en_one"]))
    if "impact" in e:
        rows.append((key + "_impact", e["impact"][lang]))
    return rows


def ts_table(groups, lang):
    var = f"{lang}Messages"
    language = {"zh": "Simplified Chinese", "en": "English"}[lang]
    out = [
        "// Written by scripts/gen-messages.py from common/messages/messages.json; edit the catalogue",
        "// and run `python3 scripts/gen-messages.py`. The UI's build fails while this file is stale.",
        "",
        f"// The {language} wording of the engine's coded notes, under \"messages.\" and the code.",
        f"const {var}: Record<string, string> = {{",
    ]
    for g in groups:
        out += wrapped_comment(g["about"], "  ")
        for e in g["messages"]:
            for key, value in table_rows(e, lang):
                out += ts_entry(key, value)
    out += ["};", f"export default {var};", ""]
    return "\n".join(out)


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--catalogue", type=pathlib.Path, default=CATALOGUE)
    ap.add_argument("--cxx", type=pathlib.Path, help="include directory for kovra/message_code.hpp")
    ap.add_argument("--ts-dir", type=pathlib.Path, default=TS_DIR, help="the page's tables")
    ap.add_argument("--no-ts", action="store_true", help="leave the page's tables alone")
    ap.add_argument("--check", action="store_true", help="fail when the page's tables are stale")
    opts = ap.parse_args(argv)
    try:
        groups = load_catalogue(opts.catalogue)
    except CatalogueError as e:
        print(f"{TOOL}: {e}", file=sys.stderr)
        return 1
    if opts.cxx:
        # Always written: the build runs this only when the catalogue changed, and the header
        # must be newer than the catalogue it came from.
        header = opts.cxx / "kovra" / "message_code.hpp"
        header.parent.mkdir(parents=True, exist_ok=True)
        header.write_text(cxx_header(groups), encoding="utf-8")
    if opts.no_ts:
        return 0
    failed = 0
    for lang in ("zh", "en"):
        failed |= check_or_write(opts.ts_dir / f"messages.{lang}.ts", ts_table(groups, lang),
                                 opts.check, TOOL, "the catalogue")
    return failed


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
