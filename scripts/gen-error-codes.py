#!/usr/bin/env python3
"""Writes the error-code list of common/errors/error_codes.json as C++ and as the page's list.

The back end, the engine and the compute core read the C++ enum `kovra::ErrorCode` with
`error_code_text` (`<out>/kovra/error_code.hpp`, written by the build); the page reads
`ui/src/errors/generated/errorCodes.ts`, committed, which `--check` compares with the list.
"""

import pathlib
import re
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from generated_text import read_json, run_generator, wrapped_comment  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parents[1]
LIST = ROOT / "common" / "errors" / "error_codes.json"
TS_OUT = ROOT / "ui" / "src" / "errors" / "generated" / "errorCodes.ts"

SOURCES = ("back end", "engine", "compute core", "web service")
CODE = re.compile(r"^[A-Z][A-Z0-9]*(_[A-Z0-9]+)*(\.[A-Z][A-Z0-9]*(_[A-Z0-9]+)*)?$")
NAME = re.compile(r"^[A-Z][A-Za-z0-9]*$")
KEYS = {"code", "name", "from", "use", "page"}


class ListError(Exception):
    pass


def check_entry(i, e):
    where = f"entry {i + 1}"
    if not isinstance(e, dict):
        raise ListError(f"{where}: not an object")
    code = e.get("code")
    if not isinstance(code, str) or not CODE.match(code):
        raise ListError(f"{where}: code {code!r} is not upper-case words joined by '_' and '.'")
    where = f"{where} ({code})"
    unknown = sorted(set(e) - KEYS)
    if unknown:
        raise ListError(f"{where}: unknown keys {', '.join(unknown)}")
    if not isinstance(e.get("name"), str) or not NAME.match(e["name"]):
        raise ListError(f"{where}: name must be a CamelCase identifier")
    sources = e.get("from")
    if (not isinstance(sources, list) or not sources or
            any(s not in SOURCES for s in sources) or len(set(sources)) != len(sources)):
        raise ListError(f"{where}: from must list some of {', '.join(SOURCES)}, each once")
    if not isinstance(e.get("use"), str) or not e["use"].strip():
        raise ListError(f"{where}: use must say when the code is used")
    if not isinstance(e.get("page", False), bool):
        raise ListError(f"{where}: page must be true or false")


def load_list(path=LIST):
    data = read_json(path, ListError)
    codes = data.get("codes") if isinstance(data, dict) else None
    if not isinstance(codes, list) or not codes:
        raise ListError(f"{path}: no codes")
    seen_codes, seen_names = set(), set()
    for i, e in enumerate(codes):
        check_entry(i, e)
        if e["code"] in seen_codes:
            raise ListError(f"{path}: code {e['code']} listed twice")
        if e["name"] in seen_names:
            raise ListError(f"{path}: name {e['name']} given twice")
        seen_codes.add(e["code"])
        seen_names.add(e["name"])
    return codes


def page_key(code):
    return "errors.code." + code.lower().replace(".", "_")



def cxx_header(codes):
    out = [
        "// Written by scripts/gen-error-codes.py from common/errors/error_codes.json; edit the list.",
        "// Every error code of the back end, the engine and the compute core, each with when to use",
        "// it; the code strings are what callers and stored records read.",
        "#pragma once",
        "",
        "#include <array>",
        "#include <optional>",
        "#include <string_view>",
        "",
        "namespace kovra {",
        "",
        "enum class ErrorCode {",
    ]
    for e in codes:
        out += wrapped_comment(e["use"], "  ")
        out.append(f"  {e['name']},")
    out += [
        "};",
        "",
        f"inline constexpr std::array<ErrorCode, {len(codes)}> kErrorCodes = {{",
    ]
    out += [f"    ErrorCode::{e['name']}," for e in codes]
    out += [
        "};",
        "",
        "// The code as it goes on the wire (\"RPC.TIMEOUT\").",
        "constexpr std::string_view error_code_text(ErrorCode code) {",
        "  switch (code) {",
    ]
    for e in codes:
        out += [f"    case ErrorCode::{e['name']}:", f"      return \"{e['code']}\";"]
    out += [
        "  }",
        "  return \"INTERNAL\";",
        "}",
        "",
        "// The code of a wire text; none for a text the list lacks (a peer's own code passed on).",
        "constexpr std::optional<ErrorCode> error_code_from_text(std::string_view text) {",
        "  for (ErrorCode code : kErrorCodes)",
        "    if (error_code_text(code) == text) return code;",
        "  return std::nullopt;",
        "}",
        "",
        "}  // namespace kovra",
        "",
    ]
    return "\n".join(out)


def ts_list(codes):
    out = [
        "// Written by scripts/gen-error-codes.py from common/errors/error_codes.json; edit the list and",
        "// run `python3 scripts/gen-error-codes.py`. The UI's build fails while this file is stale.",
        "",
        "// Every error code of the back end, the engine and the web service, by its name in the list.",
        "export const ErrorCode = {",
    ]
    out += [f"  {e['name']}: \"{e['code']}\"," for e in codes]
    out += [
        "} as const;",
        "export type ErrorCode = (typeof ErrorCode)[keyof typeof ErrorCode];",
        "",
        "// The codes the page has its own text for, under errors.code.<code in lower case, dots as",
        "// underscores>.",
        "export const PAGE_ERROR_CODES: readonly ErrorCode[] = [",
    ]
    out += [f"  ErrorCode.{e['name']}," for e in codes if e.get("page")]
    out += ["];", ""]
    return "\n".join(out)


def write_cxx(directory, codes):
    header = directory / "kovra" / "error_code.hpp"
    header.parent.mkdir(parents=True, exist_ok=True)
    header.write_text(cxx_header(codes), encoding="utf-8")


def main(argv):
    return run_generator(argv, __doc__, "gen-error-codes", "list", load_list, ListError,
                         write_cxx, ts_list,
                         {"source_default": LIST, "source_what": "the list",
                          "cxx": "include directory for kovra/error_code.hpp",
                          "ts_default": TS_OUT, "ts_what": "the page's list"})


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
