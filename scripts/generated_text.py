"""A generated file that is committed: written only when its text changed, or checked against it."""

import argparse
import json
import pathlib
import sys


def read_json(path, fault):
    """The JSON document at `path`, or `fault` naming the file and why it cannot be read."""
    try:
        return json.loads(pathlib.Path(path).read_text(encoding="utf-8"))
    except (OSError, json.JSONDecodeError) as err:
        raise fault(f"{path}: {err}") from err


def wrapped_comment(text, indent):
    """`text` as `//` comment lines of at most 100 columns, indented by `indent`."""
    lines, line = [], ""
    for word in text.split():
        if line and len(indent) + 3 + len(line) + 1 + len(word) > 100:
            lines.append(line)
            line = word
        else:
            line = f"{line} {word}" if line else word
    lines.append(line)
    return [f"{indent}// {l}" for l in lines]


def write_if_changed(path, text):
    path = pathlib.Path(path)
    path.parent.mkdir(parents=True, exist_ok=True)
    if path.exists() and path.read_text(encoding="utf-8") == text:
        return
    path.write_text(text, encoding="utf-8")


def check_or_write(path, text, check, tool, source):
    """With `check`, fails (1) while the file at `path` differs from `text`; else writes it."""
    path = pathlib.Path(path)
    if check:
        current = path.read_text(encoding="utf-8") if path.exists() else ""
        if current != text:
            print(f"{tool}: {path} differs from {source}; run `python3 scripts/{tool}.py`",
                  file=sys.stderr)
            return 1
        return 0
    write_if_changed(path, text)
    return 0



def run_generator(argv, doc, tool, source, load, fault, write_cxx, ts_text, help):
    """A generator's run: reads its source (`--<source>`, refused with `fault` naming why), writes
    the C++ files into `--cxx` when given, then writes or (`--check`) checks the page file.
    `help` holds the source's default path and what it is ("source_default", "source_what"), the
    C++ directory's meaning ("cxx") and the page file's path and name ("ts_default", "ts_what")."""
    ap = argparse.ArgumentParser(description=doc.splitlines()[0])
    ap.add_argument(f"--{source}", type=pathlib.Path, default=help["source_default"])
    ap.add_argument("--cxx", type=pathlib.Path, help=help["cxx"])
    ap.add_argument("--ts", type=pathlib.Path, default=help["ts_default"], help=help["ts_what"])
    ap.add_argument("--no-ts", action="store_true", help=f"leave {help['ts_what']} alone")
    ap.add_argument("--check", action="store_true", help=f"fail when {help['ts_what']} is stale")
    opts = ap.parse_args(argv)
    try:
        data = load(getattr(opts, source))
    except fault as e:
        print(f"{tool}: {e}", file=sys.stderr)
        return 1
    if opts.cxx:
        # Always written: the build runs this only when the source changed, and the files must
        # be newer than the source they came from.
        opts.cxx.mkdir(parents=True, exist_ok=True)
        write_cxx(opts.cxx, data)
    if opts.no_ts:
        return 0
    return check_or_write(opts.ts, ts_text(data), opts.check, tool, help["source_what"])
