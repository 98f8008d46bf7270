#!/usr/bin/env python3
"""The command generator refuses faulty manifests and keeps the client table in step."""

import importlib.machinery
import json
import pathlib
import subprocess
import sys
import tempfile
import types
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
SCRIPT = ROOT / "scripts" / "gen-commands.py"
# The script's file name has a hyphen, so it is loaded by path rather than imported by name.
loader = importlib.machinery.SourceFileLoader("gen_commands", str(SCRIPT))
gen = types.ModuleType(loader.name)
gen.__file__ = str(SCRIPT)
loader.exec_module(gen)

GOOD = {
    "name": "kovra_get_thing",
    "client": "getThing",
    "form": "cached",
    "selection": True,
    "args": [
        {"name": "bins", "type": "uint32", "default": 50},
        {"name": "weekends", "type": "bool"},
    ],
    "forward": {"method": "things.get", "params": {"weekends": {"only_when_true": True}}},
}


def with_changes(base, path, value):
    c = json.loads(json.dumps(base))
    node = c
    for k in path[:-1]:
        node = node[k]
    if value is KeyError:
        del node[path[-1]]
    else:
        node[path[-1]] = value
    return c


def run_on(groups, result_types=frozenset({"ThingResult"})):
    """Loads the given {group: [commands]} as manifests; the error text, or None."""
    with tempfile.TemporaryDirectory() as d:
        for group, commands in groups.items():
            m = {"group": group, "about": "test", "commands": commands}
            (pathlib.Path(d) / f"{group}.json").write_text(json.dumps(m))
        try:
            gen.load_manifests(pathlib.Path(d), result_types)
        except gen.ManifestError as e:
            return str(e)
    return None


def expanded(command):
    with tempfile.TemporaryDirectory() as d:
        m = {"group": "things", "about": "test", "commands": [command]}
        (pathlib.Path(d) / "things.json").write_text(json.dumps(m))
        return gen.load_manifests(pathlib.Path(d), {"ThingResult"})


class Manifests(unittest.TestCase):
    def test_faults_are_refused_with_their_reason(self):
        cases = [
            ("unknown command key", with_changes(GOOD, ["colour"], 1), "unknown key 'colour'"),
            ("unknown argument key", with_changes(GOOD, ["args", 0, "optional"], True),
             "unknown key 'optional'"),
            ("override naming a missing argument",
             with_changes(GOOD, ["forward", "params"], {"weekend": {"only_when_true": True}}),
             "param 'weekend': no argument named 'weekend'"),
            ("params written as the old list",
             with_changes(GOOD, ["forward", "params"], [{"key": "bins", "arg": "bins"}]),
             "params: an object of overrides keyed by argument name"),
            ("override with an unknown key",
             with_changes(GOOD, ["forward", "params", "bins"], {"default": 1}),
             "param 'bins': unknown key 'default'"),
            ("empty override", with_changes(GOOD, ["forward", "params", "bins"], {}),
             "leave it out otherwise"),
            ("override repeating the derived key",
             with_changes(GOOD, ["forward", "params", "bins"], {"key": "bins"}),
             "is the default one"),
            ("override key not snake_case",
             with_changes(GOOD, ["forward", "params", "bins"], {"key": "Bins"}),
             "snake_case"),
            ("two arguments sent under one key",
             with_changes(GOOD, ["forward", "params", "bins"], {"key": "account_id"}),
             "duplicate parameter key 'account_id'"),
            ("no body at all", with_changes(GOOD, ["forward"], KeyError), "exactly one of"),
            ("body and forward", with_changes(GOOD, ["body"], "thing"), "exactly one of"),
            ("bad type", with_changes(GOOD, ["args", 0, "type"], "string"), "bad type"),
            ("default of the wrong type", with_changes(GOOD, ["args", 0, "default"], "50"),
             "default does not fit"),
            ("negative unsigned default", with_changes(GOOD, ["args", 0, "default"], -1),
             "default does not fit"),
            ("only_when_true on a number",
             with_changes(GOOD, ["forward", "params", "bins"], {"only_when_true": True}),
             "needs a bool argument"),
            ("only_when_true written false",
             with_changes(GOOD, ["forward", "params", "weekends", "only_when_true"], False),
             "only_when_true is written as true"),
            ("a time-out beside the method", with_changes(GOOD, ["forward", "timeout"], 30),
             "the engine call applies the time-out of the method name"),
            ("selection written as a word", with_changes(GOOD, ["selection"], "yes"),
             'selection is written as true or as {"after": "<argument>"}'),
            ("selection after a missing argument", with_changes(GOOD, ["selection"],
                                                                {"after": "binz"}),
             "selection after 'binz': no argument of that name"),
            ("selection with an unknown key", with_changes(GOOD, ["selection"],
                                                           {"after": "bins", "at": 1}),
             "unknown key 'at'"),
            ("selection beside its own argument",
             with_changes(GOOD, ["args", 1], {"name": "filter", "type": "json"}),
             "argument 'filter': already given by selection"),
            ("result that is not a type name", with_changes(GOOD, ["result"], "thing result"),
             "the name of a type"),
            ("result no decoder exports", with_changes(GOOD, ["result"], "OtherResult"),
             "'OtherResult' is not a type exported by"),
            ("result without a client", with_changes(
                with_changes(GOOD, ["client"], KeyError), ["form"], KeyError) | {
                    "result": "ThingResult"}, "result needs a client method"),
            ("client parameter naming a missing argument",
             with_changes(GOOD, ["client_params"], ["bins", "binz"]), "no argument named 'binz'"),
            ("client parameters of an options call",
             with_changes(GOOD, ["client_params"], ["bins"]) | {"call": "options"},
             "only a positional client method lists its parameters"),
            ("client parameters leaving out a required argument",
             with_changes(with_changes(GOOD, ["args", 0, "required"], True), ["args", 0, "default"],
                          KeyError) | {"client_params": ["weekends"]},
             "the required argument 'bins' is not among them"),
            ("client parameters in the body's order",
             with_changes(GOOD, ["client_params"],
                          ["accountId", "projectId", "filter", "bins", "weekends"]),
             "the same as the arguments; leave it out"),
            ("client-only parameter that is an argument",
             with_changes(GOOD, ["client_params"], [{"name": "bins", "type": "number"}]),
             "'bins' is an argument: name it as a text"),
            ("bad wire name", with_changes(GOOD, ["name"], "kovra_Get"), "bad command name"),
            ("form without client", with_changes(GOOD, ["client"], KeyError),
             "form needs a client method"),
            ("record taken whole with fields",
             with_changes(GOOD, ["args", 0], {"name": "payload", "type": "record", "record": {
                 "name": "Whole", "whole": True, "fields": [{"key": "a", "type": "text"}]}}),
             "a record taken whole has no fields"),
            ("record taken whole in array form",
             with_changes(GOOD, ["args", 0], {"name": "payload", "type": "record", "record": {
                 "name": "Whole", "whole": True, "array_form": True}}),
             "a record taken whole has no fields"),
            ("record without fields", with_changes(GOOD, ["args", 0], {
                "name": "payload", "type": "record", "record": {"name": "Bare"}}),
             "missing key 'fields'"),
            ("file rule on a missing argument",
             with_changes(GOOD, ["forward", "file"],
                          {"arg": "path", "extensions": ["csv"], "max_bytes": 1}),
             "no text argument named 'path'"),
        ]
        for label, command, reason in cases:
            with self.subTest(label):
                err = run_on({"things": [command]})
                self.assertIsNotNone(err)
                self.assertIn(reason, err)
                self.assertIn(f"things.json {command['name']!r}", err)

    def test_duplicates_across_groups_are_refused(self):
        twin = with_changes(GOOD, ["client"], "getOther")
        self.assertIn("also in", run_on({"a": [GOOD], "b": [twin]}))
        other = with_changes(GOOD, ["name"], "kovra_get_other")
        self.assertIn("client method 'getThing' also in", run_on({"a": [GOOD], "b": [other]}))

    def test_group_must_match_the_file(self):
        with tempfile.TemporaryDirectory() as d:
            m = {"group": "other", "about": "x", "commands": [GOOD]}
            (pathlib.Path(d) / "things.json").write_text(json.dumps(m))
            with self.assertRaises(gen.ManifestError):
                gen.load_manifests(pathlib.Path(d))

    def test_the_good_command_loads(self):
        self.assertIsNone(run_on({"things": [GOOD, with_changes(
            GOOD, ["name"], "kovra_get_other") | {"client": "getOther"}]}))


class Shorthand(unittest.TestCase):
    """The selection and the derived parameters write the rows the long form wrote."""

    def test_rows_of_the_shorthand(self):
        sel = ['ParamSpec{"accountId", ArgKind::Optional, ArgType::Text}',
               'ParamSpec{"projectId", ArgKind::Optional, ArgType::Text}',
               'ParamSpec{"filter", ArgKind::Optional, ArgType::Json}']
        bins = 'ParamSpec{"bins", ArgKind::Optional, ArgType::UInt32}'
        cases = [
            ("selection first, overrides", GOOD,
             sel + [bins, 'ParamSpec{"weekends", ArgKind::Optional, ArgType::Bool}'],
             ['{"account_id", 0}', '{"project_id", 1}', '{"filter", 2}',
              '{"bins", 3, Fill::Integer, 50.0}', '{"weekends", 4, Fill::OnlyWhenTrue}']),
            ("selection after an argument, a renamed key",
             with_changes(GOOD, ["selection"], {"after": "bins"}) | {
                 "forward": {"method": "things.get", "params": {"bins": {"key": "n_bins"}}}},
             [bins] + sel + ['ParamSpec{"weekends", ArgKind::Optional, ArgType::Bool}'],
             ['{"n_bins", 0, Fill::Integer, 50.0}', '{"account_id", 1}', '{"project_id", 2}',
              '{"filter", 3}', '{"weekends", 4}']),
            ("no selection", with_changes(GOOD, ["selection"], KeyError),
             [bins, 'ParamSpec{"weekends", ArgKind::Optional, ArgType::Bool}'],
             ['{"bins", 0, Fill::Integer, 50.0}', '{"weekends", 1, Fill::OnlyWhenTrue}']),
        ]
        for label, command, specs, params in cases:
            with self.subTest(label):
                rows = gen.cxx_rows(expanded(command))
                self.assertIn("{{" + ", ".join(specs) + "}}", rows)
                self.assertIn("{{" + ", ".join("ForwardParam" + p for p in params) + "}}", rows)

    def test_a_row_says_whether_its_command_writes(self):
        # Only reads leave what the back end shares between requests in place.
        no_client = with_changes(GOOD, ["client"], KeyError)
        for form, writes in (("cached", "false"), ("plain", "false"), ("write", "true"),
                             (KeyError, "true")):
            with self.subTest(form):
                # A command the page never sends has no form: it may write.
                base = no_client if form is KeyError else GOOD
                rows = gen.cxx_rows(expanded(with_changes(base, ["form"], form)))
                self.assertIn(", &forward_body<kGetThingForward>, " + writes + "},", rows)

    def test_shapes_without_parameters_send_none(self):
        for shape, args in (("null", []), ("argument", [{"name": "payload", "type": "json"}])):
            with self.subTest(shape):
                command = {"name": "kovra_make_thing", "args": args,
                           "forward": {"method": "things.make", "shape": shape}}
                rows = gen.cxx_rows(expanded(command))
                self.assertIn(f'{{"things.make", {{}}, ParamsShape::{shape.capitalize()}, '
                              'nullptr}', rows)

    def test_the_client_method_answers_its_named_result(self):
        ts = gen.ts_client(expanded(GOOD | {"result": "ThingResult"}))
        self.assertIn('import type { ThingResult } from "../decode";', ts)
        self.assertIn("getThing(accountId?: string | null, projectId?: string | null, "
                      "filter?: unknown, bins?: number | null, weekends?: boolean | null): "
                      "Promise<ThingResult>;", ts)
        self.assertIn('params: ["accountId", "projectId", "filter", "bins", "weekends"]', ts)

    def test_client_parameters_order_the_client_method_only(self):
        command = GOOD | {"client_params": ["bins", {"name": "initialBalance", "type": "number"},
                                            "accountId", "projectId", "filter"]}
        groups = expanded(command)
        ts = gen.ts_client(groups)
        self.assertIn("getThing(bins?: number | null, initialBalance?: number | null, "
                      "accountId?: string | null, projectId?: string | null, filter?: unknown)",
                      ts)
        self.assertIn('params: ["bins", "initialBalance", "accountId", "projectId", "filter"]', ts)
        # the body still reads, and the engine still receives, the arguments in their own order
        self.assertEqual(gen.cxx_rows(groups), gen.cxx_rows(expanded(GOOD)))

    def test_every_named_result_is_exported_by_the_decoders(self):
        exported = gen.exported_types()
        self.assertIn("DrawdownResult", exported)
        for g in gen.load_manifests():
            for c in g["commands"]:
                if "result" in c:
                    self.assertIn(c["result"], exported, c["name"])


class ClientTable(unittest.TestCase):
    def test_the_committed_client_table_matches_the_manifests(self):
        done = subprocess.run([sys.executable, str(SCRIPT), "--check"], capture_output=True,
                              text=True)
        self.assertEqual(done.returncode, 0, done.stderr)

    def test_a_stale_client_table_fails_the_check(self):
        with tempfile.TemporaryDirectory() as d:
            stale = pathlib.Path(d) / "commands.ts"
            stale.write_text(gen.TS_OUT.read_text().replace("getMetrics", "getMetric", 1))
            done = subprocess.run([sys.executable, str(SCRIPT), "--check", "--ts", str(stale)],
                                  capture_output=True, text=True)
            self.assertEqual(done.returncode, 1)
            self.assertIn("differs from the manifests", done.stderr)


if __name__ == "__main__":
    unittest.main()
