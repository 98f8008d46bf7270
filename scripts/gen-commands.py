#!/usr/bin/env python3
"""Writes the command tables from the manifests in src/commands/*.json.

One manifest per command group lists each command once: wire name, client method, call form,
arguments, and either the engine method it forwards to, the hand-written body it runs, or that
it is not built yet. From them this script writes

  * the back end's rows (`--cxx DIR`: command_rows.cpp and command_bodies.hpp), and
  * the page's client table with its typed interface (ui/src/api/generated/commands.ts).

`--check` writes nothing and fails when the committed client table differs from what the
manifests give. Every manifest fault (unknown key, duplicate name, a parameter naming a missing
argument, ...) stops the script with a message naming the file and the command.
"""

import json
import pathlib
import re
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from generated_text import run_generator  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parent.parent
MANIFEST_DIR = ROOT / "src" / "commands"
TS_OUT = ROOT / "ui" / "src" / "api" / "generated" / "commands.ts"

ARG_TYPES = {
    "text": ("Text", "string"),
    "number": ("Number", "number"),
    "int32": ("Int32", "number"),
    "int64": ("Int64", "number"),
    "uint32": ("UInt32", "number"),
    "uint64": ("UInt64", "number"),
    "bool": ("Bool", "boolean"),
    "json": ("Json", "unknown"),
    "text_list": ("TextList", "string[]"),
    "number_list": ("NumberList", "number[]"),
    "int64_list": ("Int64List", "number[]"),
    "json_list": ("JsonList", "unknown[]"),
    "record": ("Record", None),
}
INTEGER_TYPES = {"int32", "int64", "uint32", "uint64"}
FORMS = {"plain", "cached", "write"}
CALLS = {"positional", "options", "spread", "fields"}
SHAPES = {"object": "Object", "argument": "Argument", "null": "Null"}

COMMAND_KEYS = {"name", "client", "form", "long_lived", "call", "aliases", "state", "selection",
                "args", "client_params", "result", "forward", "body", "built"}
ARG_KEYS = {"name", "type", "required", "default", "client_default", "record"}
RECORD_KEYS = {"name", "fields", "array_form", "whole"}
FIELD_KEYS = {"key", "type", "required", "client_default"}
FORWARD_KEYS = {"method", "shape", "params", "file"}
PARAM_KEYS = {"key", "only_when_true"}
SELECTION_KEYS = {"after"}
FILE_KEYS = {"arg", "extensions", "max_bytes"}

NAME_RE = re.compile(r"^kovra_[a-z]+(_[a-z]+)*$")
CAMEL_RE = re.compile(r"^[a-z][A-Za-z0-9]*$")
SNAKE_RE = re.compile(r"^[a-z][a-z0-9_]*$")
METHOD_RE = re.compile(r"^[a-z][a-z0-9_]*(\.[a-z][a-z0-9_]*)+$")
IDENT_RE = re.compile(r"^[a-z][a-z0-9_]*$")
TYPE_NAME_RE = re.compile(r"^[A-Z][A-Za-z0-9]*$")

# The selection triple almost every analysis command takes, sent on as `account_id`,
# `project_id` and `filter`; `"selection": true` in a command stands for these three arguments.
SELECTION = [
    {"name": "accountId", "type": "text"},
    {"name": "projectId", "type": "text"},
    {"name": "filter", "type": "json"},
]
DECODE_INDEX = ROOT / "ui" / "src" / "api" / "decode" / "index.ts"


class ManifestError(Exception):
    pass


def fail(where, message):
    raise ManifestError(f"{where}: {message}")


def check_keys(where, obj, allowed, required=()):
    if not isinstance(obj, dict):
        fail(where, "expected an object")
    for k in obj:
        if k not in allowed:
            fail(where, f"unknown key {k!r}")
    for k in required:
        if k not in obj:
            fail(where, f"missing key {k!r}")


def value_fits(type_name, value):
    if type_name == "text":
        return isinstance(value, str)
    if type_name == "bool":
        return isinstance(value, bool)
    if type_name == "number":
        return isinstance(value, (int, float)) and not isinstance(value, bool)
    if type_name in INTEGER_TYPES:
        if not isinstance(value, int) or isinstance(value, bool):
            return False
        return value >= 0 or not type_name.startswith("u")
    if type_name == "json":
        return True
    if type_name.endswith("_list"):
        element = {"text_list": "text", "number_list": "number", "int64_list": "int64",
                   "json_list": "json"}[type_name]
        return isinstance(value, list) and all(value_fits(element, v) for v in value)
    return False


def check_record(where, record):
    whole = record.get("whole", False)
    if not isinstance(whole, bool):
        fail(where, "whole must be true or false")
    check_keys(where, record, RECORD_KEYS, ("name",) if whole else ("name", "fields"))
    if not re.match(r"^[A-Z][A-Za-z0-9]*$", str(record["name"])):
        fail(where, f"bad record name {record['name']!r}")
    if whole:
        # An object taken whole, every member as it came: no fields, no array form.
        if "fields" in record or record.get("array_form", False):
            fail(where, "a record taken whole has no fields and no array form")
        return
    if not isinstance(record["fields"], list) or not record["fields"]:
        fail(where, "a record needs fields")
    seen = set()
    for f in record["fields"]:
        fw = f"{where} field {f.get('key')!r}" if isinstance(f, dict) else where
        check_keys(fw, f, FIELD_KEYS, ("key", "type"))
        if f["key"] in seen:
            fail(fw, "duplicate field")
        seen.add(f["key"])
        if f["type"] not in ARG_TYPES or f["type"] == "record":
            fail(fw, f"bad type {f['type']!r}")
        if "client_default" in f and not value_fits(f["type"], f["client_default"]) \
                and f["client_default"] is not None:
            fail(fw, "client_default does not fit the type")
    if not isinstance(record.get("array_form", True), bool):
        fail(where, "array_form must be true or false")


def check_arg(where, arg):
    check_keys(where, arg, ARG_KEYS, ("name", "type"))
    if not CAMEL_RE.match(str(arg["name"])):
        fail(where, f"argument name {arg['name']!r} is not camelCase")
    if arg["type"] not in ARG_TYPES:
        fail(where, f"bad type {arg['type']!r}")
    if not isinstance(arg.get("required", False), bool):
        fail(where, "required must be true or false")
    if (arg["type"] == "record") != ("record" in arg):
        fail(where, "a record argument, and only one, carries its record")
    if arg["type"] == "record":
        check_record(f"{where} record", arg["record"])
    if "default" in arg:
        if arg.get("required"):
            fail(where, "a required argument has no default")
        if arg["type"] == "record":
            fail(where, "a record argument has no default")
        if arg["default"] is None:
            fail(where, "a default of null is no default; leave it out")
        if not value_fits(arg["type"], arg["default"]):
            fail(where, "default does not fit the type")
    if "client_default" in arg and not value_fits(arg["type"], arg["client_default"]):
        fail(where, "client_default does not fit the type")


def snake_case(name):
    return re.sub(r"[A-Z]", lambda m: "_" + m.group(0).lower(), name)


def check_forward(where, fwd, args):
    """Checks a forward block as written; its `params` are overrides keyed by argument name."""
    if isinstance(fwd, dict) and "timeout" in fwd:
        fail(where, "no timeout here: the engine call applies the time-out of the method name")
    check_keys(where, fwd, FORWARD_KEYS, ("method",))
    if not METHOD_RE.match(str(fwd["method"])):
        fail(where, f"bad engine method {fwd['method']!r}")
    shape = fwd.get("shape", "object")
    if shape not in SHAPES:
        fail(where, f"bad shape {shape!r}")
    by_name = {a["name"]: a for a in args}
    overrides = fwd.get("params", {})
    if not isinstance(overrides, dict):
        fail(where, "params: an object of overrides keyed by argument name")
    if shape != "object" and overrides:
        fail(where, f"a {shape} shape takes no params")
    if shape == "argument" and not args:
        fail(where, "the argument shape needs an argument")
    for name, o in overrides.items():
        pw = f"{where} param {name!r}"
        if name not in by_name:
            fail(pw, f"no argument named {name!r}")
        check_keys(pw, o, PARAM_KEYS)
        if not o:
            fail(pw, "an override changes the key or the rule; leave it out otherwise")
        if "key" in o:
            if not SNAKE_RE.match(str(o["key"])):
                fail(pw, "parameter keys are snake_case")
            if o["key"] == snake_case(name):
                fail(pw, f"the key {o['key']!r} is the default one; leave it out")
        if "only_when_true" in o:
            if o["only_when_true"] is not True:
                fail(pw, "only_when_true is written as true")
            if by_name[name]["type"] != "bool":
                fail(pw, "only_when_true needs a bool argument")
    keys = set()
    for p in forward_params(fwd, args):
        if p["key"] in keys:
            fail(f"{where} param {p['arg']!r}", f"duplicate parameter key {p['key']!r}")
        keys.add(p["key"])
    if "file" in fwd:
        fr = fwd["file"]
        fw = f"{where} file"
        check_keys(fw, fr, FILE_KEYS, FILE_KEYS)
        if fr["arg"] not in by_name or by_name[fr["arg"]]["type"] != "text":
            fail(fw, f"no text argument named {fr['arg']!r}")
        if shape != "object":
            fail(fw, "the checked file is not sent")
        ext = fr["extensions"]
        if not isinstance(ext, list) or not ext or not all(
                isinstance(e, str) and re.match(r"^[a-z0-9]+$", e) for e in ext):
            fail(fw, "extensions: a list of lower-case extensions without dots")
        mb = fr["max_bytes"]
        if not isinstance(mb, int) or isinstance(mb, bool) or mb <= 0:
            fail(fw, "max_bytes must be a positive whole number")


def forward_params(fwd, args):
    """The engine parameters of a forward block: every argument in order under its snake_case
    key, as the overrides change it; none for the argument and null shapes."""
    if fwd.get("shape", "object") != "object":
        return []
    overrides = fwd.get("params", {})
    out = []
    for a in args:
        o = overrides.get(a["name"], {})
        p = {"key": o.get("key", snake_case(a["name"])), "arg": a["name"]}
        if o.get("only_when_true"):
            p["only_when_true"] = True
        out.append(p)
    return out


def check_client_params(where, c, args):
    """The client method's positional parameters where they differ from the body's arguments:
    argument names in the client's order, and {name, type} for one the body does not read."""
    if c.get("call", "positional") != "positional":
        fail(where, "only a positional client method lists its parameters")
    params = c["client_params"]
    if not isinstance(params, list):
        fail(where, "a list of argument names")
    by_name = {a["name"]: a for a in args}
    out, seen = [], set()
    for p in params:
        if isinstance(p, str):
            if p not in by_name:
                fail(where, f"no argument named {p!r}; one the body does not read is "
                            '{"name": ..., "type": ...}')
            item = by_name[p]
        else:
            check_keys(where, p, {"name", "type"}, ("name", "type"))
            if p["name"] in by_name:
                fail(where, f"{p['name']!r} is an argument: name it as a text")
            if not CAMEL_RE.match(str(p["name"])) or p["type"] not in ARG_TYPES \
                    or p["type"] == "record":
                fail(where, f"bad parameter {p!r}")
            item = p
        if item["name"] in seen:
            fail(where, f"duplicate parameter {item['name']!r}")
        seen.add(item["name"])
        out.append(item)
    for a in args:
        if a.get("required") and a["name"] not in seen:
            fail(where, f"the required argument {a['name']!r} is not among them")
    if [p["name"] for p in out] == [a["name"] for a in args]:
        fail(where, "the same as the arguments; leave it out")
    return out


def check_selection(where, selection, args):
    if selection is True:
        return
    if not isinstance(selection, dict):
        fail(where, 'selection is written as true or as {"after": "<argument>"}')
    check_keys(where, selection, SELECTION_KEYS, ("after",))
    if not any(isinstance(a, dict) and a.get("name") == selection["after"] for a in args):
        fail(where, f"selection after {selection['after']!r}: no argument of that name")


def expand_args(c):
    """The command's arguments with the selection triple in its place."""
    args = list(c.get("args", []))
    selection = c.get("selection")
    if selection is None:
        return args
    at = 0 if selection is True else 1 + next(
        i for i, a in enumerate(args) if a["name"] == selection["after"])
    return args[:at] + [dict(a) for a in SELECTION] + args[at:]


def exported_types(index=DECODE_INDEX):
    """The type names the decoders' index exports, which a command's `result` may name."""
    if not index.exists():
        return set()
    text = index.read_text(encoding="utf-8")
    names = set(re.findall(r"\btype\s+([A-Z][A-Za-z0-9]*)", text))
    for block in re.findall(r"export\s+type\s*\{([^}]*)\}", text):
        names.update(re.findall(r"\b([A-Z][A-Za-z0-9]*)\b", block))
    return names


def check_command(where, c, result_types):
    """Checks one command as written and returns it expanded: the selection triple among its
    arguments and its forward block's parameters written out."""
    check_keys(where, c, COMMAND_KEYS, ("name",))
    name = c["name"]
    if not isinstance(name, str) or not NAME_RE.match(name) or not 9 <= len(name) <= 44:
        fail(where, f"bad command name {name!r}")
    kinds = [k for k in ("forward", "body", "built") if k in c]
    if len(kinds) != 1:
        fail(where, "give exactly one of forward, body or \"built\": false")
    if "built" in c and c["built"] is not False:
        fail(where, "built is only written as false")
    if "body" in c and not IDENT_RE.match(str(c["body"])):
        fail(where, f"bad body name {c['body']!r}")
    if "state" in c and (not isinstance(c["state"], bool) or "forward" in c and not c["state"]):
        fail(where, "state is true or false, and forwarding always takes the state")
    if "client" in c:
        if not CAMEL_RE.match(str(c["client"])):
            fail(where, f"client method {c['client']!r} is not camelCase")
        if c.get("form") not in FORMS:
            fail(where, f"form must be one of {sorted(FORMS)}")
    else:
        for k in ("form", "long_lived", "call", "aliases", "result", "client_params"):
            if k in c:
                fail(where, f"{k} needs a client method")
    if "long_lived" in c and (c["long_lived"] is not True or c.get("form") != "cached"):
        fail(where, "long_lived is written as true, on cached reads only")
    call = c.get("call", "positional")
    if call not in CALLS:
        fail(where, f"call must be one of {sorted(CALLS)}")
    if not isinstance(c.get("args", []), list):
        fail(where, "args must be a list")
    if "selection" in c:
        check_selection(f"{where} selection", c["selection"], c.get("args", []))
    if "result" in c:
        if not isinstance(c["result"], str) or not TYPE_NAME_RE.match(c["result"]):
            fail(where, f"result {c['result']!r}: the name of a type, such as DrawdownResult")
        if c["result"] not in result_types:
            fail(where, f"result {c['result']!r} is not a type exported by "
                        f"{DECODE_INDEX.relative_to(ROOT)}")
    for a in c.get("args", []):
        if isinstance(a, dict) and "name" in a and "selection" in c and \
                any(a["name"] == s["name"] for s in SELECTION):
            fail(f"{where} argument {a['name']!r}", "already given by selection")
    args = expand_args(c)
    names = set()
    for a in args:
        aw = f"{where} argument {a.get('name')!r}" if isinstance(a, dict) else where
        check_arg(aw, a)
        if a["name"] in names:
            fail(aw, "duplicate argument")
        names.add(a["name"])
    if call == "fields" and (len(args) != 1 or args[0]["type"] != "record"):
        fail(where, "the fields call needs exactly one record argument")
    aliases = c.get("aliases", [])
    if not isinstance(aliases, list) or not all(CAMEL_RE.match(str(a)) for a in aliases):
        fail(where, "aliases: a list of camelCase method names")
    out = {k: v for k, v in c.items() if k != "selection"}
    if args:
        out["args"] = args
    if "client_params" in c:
        out["client_params"] = check_client_params(f"{where} client_params", c, args)
    if "forward" in c:
        check_forward(f"{where} forward", c["forward"], args)
        out["forward"] = dict(c["forward"], params=forward_params(c["forward"], args))
        if not out["forward"]["params"]:
            del out["forward"]["params"]
    return out


def load_manifests(directory=MANIFEST_DIR, result_types=None):
    """The manifests of `directory`, checked, with every command expanded."""
    if result_types is None:
        result_types = exported_types()
    groups = []
    names, methods = {}, {}
    for path in sorted(directory.glob("*.json")):
        where = path.relative_to(ROOT) if path.is_relative_to(ROOT) else path
        try:
            m = json.loads(path.read_text(encoding="utf-8"))
        except json.JSONDecodeError as e:
            fail(where, f"not JSON: {e}")
        check_keys(where, m, {"group", "about", "commands"}, ("group", "about", "commands"))
        if m["group"] != path.stem:
            fail(where, f"group {m['group']!r} differs from the file name")
        if not isinstance(m["commands"], list) or not m["commands"]:
            fail(where, "commands must be a non-empty list")
        expanded = []
        for c in m["commands"]:
            cw = f"{where} {c.get('name')!r}" if isinstance(c, dict) else str(where)
            c = check_command(cw, c, result_types)
            expanded.append(c)
            if c["name"] in names:
                fail(cw, f"command also in {names[c['name']]}")
            names[c["name"]] = where
            for method in [c["client"]] + c.get("aliases", []) if "client" in c else []:
                if method in methods:
                    fail(cw, f"client method {method!r} also in {methods[method]}")
                methods[method] = cw
        groups.append(dict(m, commands=expanded))
    if not groups:
        fail(directory, "no manifests")
    return groups


def commands_with(groups, key):
    """(group, command) for every command holding `key`, in manifest order."""
    for g in groups:
        for c in g["commands"]:
            if key in c:
                yield g, c


# --- the back end's rows --------------------------------------------------------------------


def cxx_id(name):
    return "k" + "".join(part.capitalize() for part in name[len("kovra_"):].split("_"))


def cxx_string(s):
    return json.dumps(s, ensure_ascii=False)


def cxx_double(v):
    return repr(float(v))


def cxx_param(p, args):
    index = next(i for i, a in enumerate(args) if a["name"] == p["arg"])
    arg = args[index]
    head = f'{cxx_string(p["key"])}, {index}'
    if p.get("only_when_true"):
        return f"{{{head}, Fill::OnlyWhenTrue}}"
    if "default" not in arg:
        return f"{{{head}}}"
    d = arg["default"]
    t = arg["type"]
    if t == "number":
        return f"{{{head}, Fill::Float, {cxx_double(d)}}}"
    if t in INTEGER_TYPES:
        return f"{{{head}, Fill::Integer, {cxx_double(d)}}}"
    if t == "text":
        return f"{{{head}, Fill::Text, 0.0, {cxx_string(d)}}}"
    if t == "bool":
        return f"{{{head}, Fill::Boolean, 0.0, {{}}, {'true' if d else 'false'}}}"
    # JSON values and lists: the default is written as JSON text and read when it is needed.
    literal = json.dumps(d, ensure_ascii=False, separators=(",", ":"))
    return f"{{{head}, Fill::JsonText, 0.0, {cxx_string(literal)}}}"


def cxx_rows(groups):
    out = []
    w = out.append
    w("// Written by scripts/gen-commands.py from src/commands/*.json; edit the manifests.")
    w("#include <array>")
    w("")
    w('#include "app/command_table.hpp"')
    w('#include "commands/command_bodies.hpp"')
    w('#include "commands/forwarding.hpp"')
    w("")
    w("namespace kovra::commands {")
    w("namespace {")
    w("")
    w("using Fill = ForwardParam::Fill;")
    spans = []
    for g in groups:
        rows = []
        for c in g["commands"]:
            if c.get("built") is False:
                continue
            cid = cxx_id(c["name"])
            args = c.get("args", [])
            w("")
            w(f"// {c['name']}")
            for a in args:
                if a["type"] != "record":
                    continue
                r = a["record"]
                if r.get("whole"):
                    w(f"constexpr RecordSpec {cid}Record{{{cxx_string(r['name'])}, {{}}, false, true}};")
                    continue
                fields = ", ".join(
                    f'FieldSpec{{{cxx_string(f["key"])}, ArgType::{ARG_TYPES[f["type"]][0]}, '
                    f'{"true" if f.get("required") else "false"}}}' for f in r["fields"])
                w(f"constexpr std::array<FieldSpec, {len(r['fields'])}> {cid}Fields{{{{{fields}}}}};")
                w(f"constexpr RecordSpec {cid}Record{{{cxx_string(r['name'])}, {cid}Fields, "
                  f"{'true' if r.get('array_form', True) else 'false'}}};")
            args_ref = "{}"
            if args:
                specs = []
                for a in args:
                    kind = "Required" if a.get("required") else "Optional"
                    rec = f", &{cid}Record" if a["type"] == "record" else ""
                    specs.append(f'ParamSpec{{{cxx_string(a["name"])}, ArgKind::{kind}, '
                                 f'ArgType::{ARG_TYPES[a["type"]][0]}{rec}}}')
                w(f"constexpr std::array<ParamSpec, {len(args)}> {cid}Args{{{{{', '.join(specs)}}}}};")
                args_ref = f"{cid}Args"
            state = "true" if c.get("state", True) else "false"
            if "forward" in c:
                f = c["forward"]
                params = f.get("params", [])
                params_ref = "{}"
                if params:
                    ps = ", ".join("ForwardParam" + cxx_param(p, args) for p in params)
                    w(f"constexpr std::array<ForwardParam, {len(params)}> {cid}Params{{{{{ps}}}}};")
                    params_ref = f"{cid}Params"
                file_ref = "nullptr"
                if "file" in f:
                    fr = f["file"]
                    exts = ", ".join(cxx_string(e) for e in fr["extensions"])
                    index = next(i for i, a in enumerate(args) if a["name"] == fr["arg"])
                    w(f"constexpr std::array<std::string_view, {len(fr['extensions'])}> "
                      f"{cid}Extensions{{{exts}}};")
                    w(f"constexpr InputFileRule {cid}File{{{index}, {fr['max_bytes']}, "
                      f"{cid}Extensions}};")
                    file_ref = f"&{cid}File"
                shape = SHAPES[f.get("shape", "object")]
                w(f"constexpr ForwardRow {cid}Forward{{{cxx_string(f['method'])}, {params_ref}, "
                  f"ParamsShape::{shape}, {file_ref}}};")
                body = f"&forward_body<{cid}Forward>"
            else:
                body = f"&{c['body']}"
            writes = "true" if c.get("form") not in ("plain", "cached") else "false"
            rows.append(f"    CommandRow{{{cxx_string(c['name'])}, {state}, {args_ref}, {body}, "
                        f"{writes}}},")
        if not rows:
            continue
        gid = cxx_id("kovra_" + g["group"])
        w("")
        w(f"constexpr std::array<CommandRow, {len(rows)}> {gid}Group{{{{")
        out.extend(rows)
        w("}};")
        spans.append(f"{gid}Group")
    w("")
    w("}  // namespace")
    w("")
    w("std::vector<std::span<const CommandRow>> builtin_command_groups() {")
    w("  return {" + ", ".join(f"std::span<const CommandRow>({s})" for s in spans) + "};")
    w("}")
    w("")
    w("}  // namespace kovra::commands")
    return "\n".join(out) + "\n"


def cxx_bodies(groups):
    out = [
        "// Written by scripts/gen-commands.py from src/commands/*.json; edit the manifests.",
        "// The hand-written bodies the manifests name; each is defined beside its group's code.",
        "#pragma once",
        "",
        "#include <nlohmann/json.hpp>",
        "",
        '#include "app/command_row.hpp"',
        "",
        "namespace kovra::commands {",
        "",
    ]
    for g, c in commands_with(groups, "body"):
        out.append(f"// {c['name']} ({g['group']})")
        out.append(f"Result<CommandValue> {c['body']}(const CommandContext& ctx);")
    out += ["", "}  // namespace kovra::commands"]
    return "\n".join(out) + "\n"


# --- the page's client table ----------------------------------------------------------------


def ts_value(v):
    return json.dumps(v, ensure_ascii=False)


def ts_optional(t):
    return t if t == "unknown" else f"{t} | null"


def ts_type(type_name, record=None):
    if type_name == "record" and record.get("whole"):
        return "Record<string, unknown>"
    if type_name == "record":
        members = "; ".join(
            f'{f["key"]}: {ts_type(f["type"])}' if f.get("required") else
            f'{f["key"]}?: {ts_optional(ts_type(f["type"]))}' for f in record["fields"])
        return "{ " + members + " }"
    return ARG_TYPES[type_name][1]


def ts_params(items):
    """Positional parameters: an optional one before a required one is written `T | undefined`."""
    out = []
    last_required = max((i for i, (_, _, req) in enumerate(items) if req), default=-1)
    for i, (name, t, req) in enumerate(items):
        if req:
            out.append(f"{name}: {t}")
        elif i < last_required:
            out.append(f"{name}: {ts_optional(t)} | undefined")
        else:
            out.append(f"{name}?: {ts_optional(t)}")
    return ", ".join(out)


def ts_options_type(args):
    members = [f'{a["name"]}?: {ts_optional(ts_type(a["type"], a.get("record")))}' for a in args]
    return "{ " + "; ".join(members + ["[key: string]: unknown"]) + " }"


def ts_signature(c):
    args = c.get("args", [])
    call = c.get("call", "positional")
    if call == "fields":
        fields = args[0]["record"]["fields"]
        return ts_params([(f["key"], ts_type(f["type"]),
                           f.get("required", False) and "client_default" not in f) for f in fields])
    if call in ("options", "spread"):
        required = any(a.get("required") for a in args)
        return f"options{'' if required else '?'}: {ts_options_type(args)}"
    return ts_params([(a["name"], ts_type(a["type"], a.get("record")),
                       a.get("required", False) and "client_default" not in a)
                      for a in c.get("client_params", args)])


def ts_entry(c):
    args = c.get("args", [])
    call = c.get("call", "positional")
    if call == "fields":
        items = args[0]["record"]["fields"]
        params = [f["key"] for f in items]
    else:
        items = c.get("client_params", args)
        params = [a["name"] for a in items]
    parts = [f"method: {ts_value(c['client'])}", f"command: {ts_value(c['name'])}",
             f"form: {ts_value(c['form'])}", f"shape: {ts_value(call)}",
             f"params: {ts_value(params)}"]
    defaults = {(a.get("name") or a.get("key")): a["client_default"]
                for a in items if "client_default" in a}
    if defaults:
        parts.append(f"defaults: {ts_value(defaults)}")
    if call == "fields":
        parts.append(f"wrap: {ts_value(args[0]['name'])}")
    if c.get("long_lived"):
        parts.append("longLived: true")
    if c.get("aliases"):
        parts.append(f"aliases: {ts_value(c['aliases'])}")
    return "  { " + ", ".join(parts) + " },"


def result_import(groups):
    names = sorted({c["result"] for _, c in commands_with(groups, "result")})
    if not names:
        return []
    return ["", f'import type {{ {", ".join(names)} }} from "../decode";']


def ts_client(groups):
    out = [
        "// Written by scripts/gen-commands.py from src/commands/*.json; edit the manifests and run",
        "// `python3 scripts/gen-commands.py`. The UI's build fails while this file is stale.",
        "/* eslint-disable @typescript-eslint/no-explicit-any */",
        *result_import(groups),
        "",
        'export type CallForm = "plain" | "cached" | "write";',
        "",
        "// How a method's arguments become the command's argument object: positional values under",
        "// the parameter names, members picked from one options object, a copy of that object, or",
        "// the fields of one record argument wrapped under its key.",
        'export type ArgShape = "positional" | "options" | "spread" | "fields";',
        "",
        "export interface CommandEntry {",
        "  readonly method: string;",
        "  readonly command: string;",
        "  readonly form: CallForm;",
        "  readonly shape: ArgShape;",
        "  readonly params: readonly string[];",
        "  // Values sent for parameters the caller leaves out (or gives as null).",
        "  readonly defaults?: Readonly<Record<string, unknown>>;",
        "  readonly wrap?: string;",
        "  readonly longLived?: boolean;",
        "  readonly aliases?: readonly string[];",
        "}",
        "",
        "export const commandTable: readonly CommandEntry[] = [",
    ]
    out += [ts_entry(c) for _, c in commands_with(groups, "client")]
    out += ["];", "",
            "// One method per command the page sends. A command that names its result answers",
            "// that type (declared beside its decoder); the others answer what their callers read.",
            "export interface CommandApi {"]
    for _, c in commands_with(groups, "client"):
        sig = ts_signature(c)
        result = c.get("result", "any")
        for method in [c["client"]] + c.get("aliases", []):
            out.append(f"  {method}({sig}): Promise<{result}>;")
    out += ["}", ""]
    return "\n".join(out)


def write_cxx(directory, groups):
    (directory / "command_rows.cpp").write_text(cxx_rows(groups), encoding="utf-8")
    (directory / "command_bodies.hpp").write_text(cxx_bodies(groups), encoding="utf-8")


def main(argv):
    return run_generator(argv, __doc__, "gen-commands", "manifests", load_manifests,
                         ManifestError, write_cxx, ts_client,
                         {"source_default": MANIFEST_DIR, "source_what": "the manifests",
                          "cxx": "directory for the back end's rows", "ts_default": TS_OUT,
                          "ts_what": "the client table file"})


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
