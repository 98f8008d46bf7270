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
    "args": [
        {"name": "accountId", "type": "text"},
        {"name": "bins", "type": "uint32", "default": 50},
    ],
    "forward": {
        "method": "things.get",
        "params": [{"key": "account_id", "arg": "accountId"}, {"key": "bins", "arg": "bins"}],
        "timeout": 30,
    },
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


def run_on(groups):
    """Loads the given {group: [commands]} as manifests; the error text, or None."""
    with tempfile.TemporaryDirectory() as d:
        for group, commands in groups.items():
            m = {"group": group, "about": "test", "commands": commands}
            (pathlib.Path(d) / f"{group}.json").write_text(json.dumps(m))
        try:
            gen.load_manifests(pathlib.Path(d))
        except gen.ManifestError as e:
            return str(e)
    return None


class Manifests(unittest.TestCase):
    def test_faults_are_refused_with_their_reason(self):
        cases = [
            ("unknown command key", with_changes(GOOD, ["colour"], 1), "unknown key 'colour'"),
            ("unknown argument key", with_changes(GOOD, ["args", 0, "optional"], True),
             "unknown key 'optional'"),
            ("param naming a missing argument",
             with_changes(GOOD, ["forward", "params", 0, "arg"], "acountId"),
             "no argument named 'acountId'"),
            ("no body at all", with_changes(GOOD, ["forward"], KeyError), "exactly one of"),
            ("body and forward", with_changes(GOOD, ["body"], "thing"), "exactly one of"),
            ("bad type", with_changes(GOOD, ["args", 0, "type"], "string"), "bad type"),
            ("default of the wrong type", with_changes(GOOD, ["args", 1, "default"], "50"),
             "default does not fit"),
            ("negative unsigned default", with_changes(GOOD, ["args", 1, "default"], -1),
             "default does not fit"),
            ("only_when_true on text",
             with_changes(GOOD, ["forward", "params", 0, "only_when_true"], True),
             "needs a bool argument"),
            ("missing time-out", with_changes(GOOD, ["forward", "timeout"], KeyError),
             "missing key 'timeout'"),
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

    def test_positional_indexes_come_from_the_argument_names(self):
        command = with_changes(GOOD, ["forward", "params"],
                               [{"key": "bins", "arg": "bins"},
                                {"key": "account_id", "arg": "accountId"}])
        rows = gen.cxx_rows([{"group": "things", "commands": [command]}])
        self.assertIn('ForwardParam{"bins", 1, Fill::Integer, 50.0}', rows)
        self.assertIn('ForwardParam{"account_id", 0}', rows)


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
