#!/usr/bin/python3
"""The engine's answers on real MetaTrader exports, to compare before and after a change.

Imports each export into its own fresh workspace, then calls every method of the engine's bench
table (`ANALYZER --bench-table`, read from its method rows) on its account and writes the replies
(one JSON document per line, in the table's order) to OUT, with the account's id (new at each
import) written as "$ACCOUNT". `compare` pairs the answers by export, method and parameters, so a
recording made before rows moved compares with one made after.
Two runs of the same engine give the same answers apart from the members that read the clock or
draw a key (VOLATILE); `compare` lists every other member that differs.

  record_fixture_answers.py ANALYZER FIXTURES_DIR OUT
  record_fixture_answers.py compare BEFORE AFTER
"""
import json
import os
import pathlib
import subprocess
import sys
import tempfile

EXPORTS = [
    "mt4_html/startrader-gbk-magic-comment-rows.htm",
    "mt4_html/tradeslide-eur-api-deposit-commission.htm",
    "mt5_strategy_tester_html/metaquotes-demo-1001-trades-hedge.html",
    "mt4_tester_html/ukrgasbank-russian-cp1251.htm",
    "csv/mql5-signal-891349-history-semicolon.csv",
]


# Members that read the clock or a fresh key, by their path's last names.
VOLATILE = {"updated_at", "as_of", "html", "qr_payload", "license_id", "public_key", "timestamp",
            "signature"}


class Engine:
    def __init__(self, analyzer, workspace):
        env = {k: v for k, v in os.environ.items() if not k.startswith("KOVRA_")}
        env["KOVRA_WORKSPACE_DIR"] = workspace
        self.proc = subprocess.Popen([analyzer], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=subprocess.DEVNULL, env=env, text=True)
        self.proc.stdout.readline()  # system.ready
        self.next_id = 0

    def call(self, method, params):
        self.next_id += 1
        line = {"jsonrpc": "2.0", "id": self.next_id, "method": method, "params": params}
        self.proc.stdin.write(json.dumps(line) + "\n")
        self.proc.stdin.flush()
        while True:
            reply = json.loads(self.proc.stdout.readline())
            if reply.get("id") == self.next_id:
                return reply

    def close(self):
        self.proc.stdin.close()
        self.proc.wait()


def table_rows(analyzer):
    text = subprocess.run([analyzer, "--bench-table"], check=True, capture_output=True,
                          text=True).stdout
    for line in text.splitlines():
        if not line or line.startswith("#"):
            continue
        method, _kind, params = line.split("\t", 2)
        yield method, json.loads(params)


def substituted(value, names):
    if isinstance(value, str):
        return names.get(value, value)
    if isinstance(value, list):
        return [substituted(v, names) for v in value]
    if isinstance(value, dict):
        return {k: substituted(v, names) for k, v in value.items()}
    return value


def differences(a, b, path=""):
    if type(a) is not type(b):
        return [path]
    if isinstance(a, dict):
        out = []
        for k in sorted(set(a) | set(b)):
            if k in VOLATILE:
                continue
            if k not in a or k not in b:
                out.append(path + "/" + k)
            else:
                out += differences(a[k], b[k], path + "/" + k)
        return out
    if isinstance(a, list):
        if len(a) != len(b):
            return [path + "#length"]
        return [d for i, (x, y) in enumerate(zip(a, b)) for d in differences(x, y, f"{path}/{i}")]
    return [] if a == b else [path]


def compare(before, after):
    a = [json.loads(line) for line in open(before)]
    b = [json.loads(line) for line in open(after)]
    def key(answer):
        return answer["export"], answer["method"], json.dumps(answer["params"], sort_keys=True)

    after = {key(y): y for y in b}
    missing = [key(x) for x in a if key(x) not in after]
    if missing:
        print(f"{len(a)} answers before, {len(b)} after; not answered after: {missing[:5]}")
        return 1
    # A method added since the first recording answers only after; it has nothing to differ from.
    earlier = {key(x) for x in a}
    added = sorted({y["method"] for y in b if key(y) not in earlier})
    if added:
        print(f"{len(b) - len(a)} answers of methods not recorded before: {' '.join(added)}")
    differing = 0
    for x in a:
        y = after[key(x)]
        found = differences(x["reply"], y["reply"])
        if found:
            differing += 1
            print(x["export"], x["method"], " ".join(found[:5]))
    print(f"{differing} of {len(a)} answers differ")
    return 1 if differing else 0


def main():
    if sys.argv[1] == "compare":
        return compare(sys.argv[2], sys.argv[3])
    analyzer, fixtures, out = sys.argv[1:4]
    rows = list(table_rows(analyzer))
    rows.insert(0, ("metrics.basic", {}))
    with open(out, "w") as sink:
        for export in EXPORTS:
            with tempfile.TemporaryDirectory() as work:
                engine = Engine(analyzer, work)
                imported = engine.call("imports.run", {"file_path": str(pathlib.Path(fixtures) / export)})
                account = imported["result"]["account_id"]
                for method, params in rows:
                    text = json.dumps(params)
                    if "$OPT_" in text:
                        continue  # the optimiser methods read a file of their own, not the trades
                    call = {"account_id": account, "initial_balance": 10000.0}
                    call.update(substituted(params, {"$ACCOUNT": account}))
                    reply = engine.call(method, call)
                    reply.pop("id", None)
                    line = json.dumps({"export": export, "method": method, "params": params,
                                       "reply": reply}, sort_keys=True)
                    sink.write(line.replace(account, "$ACCOUNT") + "\n")
                engine.close()


if __name__ == "__main__":
    sys.exit(main())
