#!/usr/bin/python3
"""NumPy reference for the engine's mixed-calls memory benchmark.

Holds the columns the engine's trade frame holds for the benchmark's trades, each a NumPy array
of the same element type: ids, open and close times, magic and the epoch-day columns (int64), the
money figures, prices, stop, target, pips and excursions (float64; absent ones as NaN, as NumPy
holds an optional figure), the symbol, account and side codes and the ticket ends (uint32), the
sell mark (uint8), the flags (uint16) and the ticket texts; beside them the work columns the
engine keeps with a frame (holding seconds, R multiples, calendar fields, close nanoseconds).
The times, net profit and R multiple come from the file the benchmark wrote (see
basic_metrics_reference.py), the other columns are filled as the generator fills them.

Then answers CALLS analysis calls cycling through the basic metrics and the dashboard pack
(packs_core_reference.py), writing each reply as JSON text, and reads its own resident size.

Prints the resident bytes after call 10, after the last call, and the process's peak.
Usage: mixed_memory_reference.py TRADES_FILE TRADE_COUNT INITIAL_BALANCE CALLS
"""
import json
import resource
import sys

import numpy as np

from basic_metrics_reference import metrics, read_trades
from packs_core_reference import pack


def resident_bytes():
    with open("/proc/self/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) * 1024
    return 0


def frame_columns(open_t, close_t, profit_net, r_mult):
    n = profit_net.size
    rng = np.random.default_rng(7)
    tickets = np.char.mod("%d", np.arange(1, n + 1))
    ticket_bytes = "".join(tickets.tolist()).encode()
    cols = {
        "id": np.arange(1, n + 1, dtype=np.int64),
        "open_time": open_t.copy(),
        "close_time": close_t.copy(),
        "lots": np.full(n, 0.1),
        "commission": np.full(n, -0.7),
        "swap": np.zeros(n),
        "profit": profit_net + 0.7,
        "profit_net": profit_net.copy(),
        "open_price": np.full(n, 1.1),
        "close_price": 1.1 + (rng.integers(0, 200, n) - 95.0) * 1e-5,
        "sl": np.full(n, 1.095),
        "tp": np.full(n, np.nan),
        "pips": np.full(n, np.nan),
        "mfe": np.full(n, np.nan),
        "mae": np.full(n, np.nan),
        "magic": rng.integers(0, 4, n, dtype=np.int64),
        "symbol": rng.integers(0, 5, n, dtype=np.uint32),
        "account": np.zeros(n, dtype=np.uint32),
        "side": rng.integers(0, 2, n, dtype=np.uint32),
        "flags": np.full(n, 0b100111, dtype=np.uint16),
        "ticket_text": np.frombuffer(ticket_bytes, dtype=np.uint8).copy(),
        "ticket_end": np.cumsum(np.char.str_len(tickets)).astype(np.uint32),
    }
    cols["sell"] = (cols["side"] == 1).astype(np.uint8)
    days = close_t // 86400
    civil = close_t.astype("datetime64[s]")
    cols.update({
        "holding_seconds": (close_t - open_t).astype(np.float64),
        "r_multiples": r_mult.copy(),
        "open_weekdays": (((open_t // 86400) + 3) % 7).astype(np.int8),
        "open_hours": ((open_t // 3600) % 24).astype(np.int8),
        "entry_sessions": np.zeros(n, dtype=np.int8),
        "close_years": (civil.astype("datetime64[Y]").astype(np.int64) + 1970).astype(np.int32),
        "close_months": (civil.astype("datetime64[M]").astype(np.int64) % 12 + 1).astype(np.int8),
        "close_week_mondays": days - (days + 3) % 7,
        "close_nanoseconds": close_t * 1000000000,
    })
    return cols


def main():
    path, n, balance, calls = sys.argv[1], int(sys.argv[2]), float(sys.argv[3]), int(sys.argv[4])
    open_t, close_t, profit, r_mult = read_trades(path, n)
    cols = frame_columns(open_t, close_t, profit, r_mult)
    del open_t, close_t, profit, r_mult
    at_10 = 0
    for k in range(1, calls + 1):
        args = (cols["open_time"], cols["close_time"], cols["profit_net"], cols["r_multiples"])
        reply = pack(*args, balance) if k % 2 else metrics(*args, balance)
        text = json.dumps(reply, default=float)
        del reply, text
        if k == 10:
            at_10 = resident_bytes()
    peak = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss * 1024
    print(f"{at_10} {resident_bytes()} {peak}")


if __name__ == "__main__":
    main()
