#!/usr/bin/python3
"""NumPy reference for the engine's dashboard pack ("packs.core") benchmark.

Reads the trades the benchmark wrote (see basic_metrics_reference.py) and computes the members of
the pack vectorised: the basic metrics, the session tables (by weekday, by hour of entry, by entry
session), the monthly return matrix with the autocorrelation of the monthly returns, the 50-bin
profit histogram with its summary statistics, and the drawdown analysis (the underwater curve
thinned to its deepest point per stride of at most 5000 points, every drawdown period with its
peak, trough and recovery, the deepest 100 carried as the pack carries them, and the count).
The reply object is then written as JSON text, as the engine writes its reply line.

Prints the best and the median time in milliseconds over the repetitions, then the net profit and
the number of drawdown periods.
Usage: packs_core_reference.py TRADES_FILE TRADE_COUNT INITIAL_BALANCE REPETITIONS
"""
import json
import sys

import numpy as np

from basic_metrics_reference import metrics, read_trades, timed

MAX_UNDERWATER_POINTS = 5000
CARRIED_PERIODS = 100
SESSIONS = ["asia", "london", "overlap_lon_ny", "ny", "off_hours"]


def iso(seconds):
    return np.datetime_as_string(seconds.astype("datetime64[s]"), unit="s").astype(object) + "Z"


def bucket_rows(keys, profit, size):
    count = np.bincount(keys, minlength=size)
    wins = np.bincount(keys, weights=(profit > 0), minlength=size)
    net = np.bincount(keys, weights=profit, minlength=size)
    gross_win = np.bincount(keys, weights=np.where(profit > 0, profit, 0.0), minlength=size)
    gross_loss = -np.bincount(keys, weights=np.where(profit < 0, profit, 0.0), minlength=size)
    safe = np.maximum(count, 1)
    pf = np.where(gross_loss > 0, gross_win / np.where(gross_loss > 0, gross_loss, 1.0), 0.0)
    return [
        {"key": k, "count": int(count[k]), "wins": int(wins[k]), "net_profit": float(net[k]),
         "expectancy": float(net[k] / safe[k]), "win_rate": float(wins[k] / safe[k] * 100.0),
         "profit_factor": float(pf[k])}
        for k in range(size)
    ]


def sessions(open_t, profit):
    hour = (open_t // 3600) % 24
    weekday = ((open_t // 86400) + 3) % 7  # 1970-01-01 was a Thursday; 0 = Monday
    session = np.select([hour < 7, hour < 12, hour < 16, hour < 21], [0, 1, 2, 3], 4)
    rows = bucket_rows(session, profit, 5)
    for r in rows:
        r["key"] = SESSIONS[r["key"]]
    return {"by_weekday": bucket_rows(weekday, profit, 7), "by_hour": bucket_rows(hour, profit, 24),
            "by_session": rows}


def monthly(close_t, profit, balance, max_lag=3):
    months = close_t.astype("datetime64[s]").astype("datetime64[M]").astype(np.int64)
    first = months.min()
    pnl = np.bincount(months - first, weights=profit)
    start = balance + np.concatenate(([0.0], np.cumsum(pnl)[:-1]))
    ret = np.where(start > 0, pnl / np.where(start > 0, start, 1.0) * 100.0, 0.0)
    years = (np.arange(pnl.size) + first) // 12 + 1970
    month_of = (np.arange(pnl.size) + first) % 12 + 1
    matrix = []
    for y in np.unique(years):
        pick = years == y
        matrix.append({
            "year": int(y),
            "cells": [{"month": int(m), "pnl": float(p), "return_pct": float(r)}
                      for m, p, r in zip(month_of[pick], pnl[pick], ret[pick])],
            "year_pnl": float(pnl[pick].sum()),
            "year_return_pct": float(pnl[pick].sum() / start[pick][0] * 100.0),
        })
    centred = ret - ret.mean()
    denom = (centred**2).sum()
    acf = [float((centred[:-lag] * centred[lag:]).sum() / denom) if denom > 0 else None
           for lag in range(1, max_lag + 1)]
    return {"matrix": matrix, "autocorrelation": acf}


def distribution(values, bins=50):
    counts, edges = np.histogram(values, bins=bins)
    mean = values.mean()
    sd = values.std(ddof=1)
    z = (values - mean) / sd
    stats = {"mean": float(mean), "std": float(sd), "median": float(np.median(values)),
             "skew": float((z**3).mean()), "kurtosis": float((z**4).mean() - 3.0),
             "p05": float(np.percentile(values, 5)), "p95": float(np.percentile(values, 95))}
    return {"bins": [{"from": float(a), "to": float(b), "count": int(c)}
                     for a, b, c in zip(edges[:-1], edges[1:], counts)],
            "stats": stats}


def drawdown(open_t, close_t, profit, balance):
    n = profit.size
    equity = balance + np.cumsum(profit)
    peak = np.maximum(np.maximum.accumulate(equity), balance)
    dd = peak - equity
    dd_pct = np.where(peak > 0, dd / np.where(peak > 0, peak, 1.0) * 100.0, 0.0)
    stride = max(1, -(-n // MAX_UNDERWATER_POINTS))
    pad = (-n) % stride
    strided = np.concatenate((dd_pct, np.full(pad, -1.0))).reshape(-1, stride)
    worst = strided.argmax(axis=1) + np.arange(strided.shape[0]) * stride
    underwater = [{"time": t, "drawdown_pct": -float(v)} for t, v in
                  zip(iso(close_t[worst]), dd_pct[worst])]

    # A period starts where the balance first falls below its peak and ends where it regains it.
    under = dd > 0
    edges = np.diff(np.concatenate(([0], under.astype(np.int8), [0])))
    starts = np.flatnonzero(edges == 1)
    ends = np.flatnonzero(edges == -1)  # first row back at the peak, or n when still under
    run = np.repeat(np.arange(starts.size), ends - starts)
    rows = np.flatnonzero(under)
    depth = np.zeros(starts.size)
    np.maximum.at(depth, run, dd[rows])
    is_trough = dd[rows] == depth[run]
    trough = np.full(starts.size, n)
    np.minimum.at(trough, run[is_trough], rows[is_trough])
    peak_at = peak[starts]
    depth_pct = depth / peak_at * 100.0
    peak_time = np.where(starts > 0, close_t[np.maximum(starts - 1, 0)], open_t[0])
    recovered = ends < n
    end_time = np.where(recovered, close_t[np.minimum(ends, n - 1)], close_t[-1])
    days = (end_time - peak_time) / 86400.0
    order = np.argsort(-depth, kind="stable")
    carried = order[:CARRIED_PERIODS]
    periods = []
    for k, pt, tt, rt in zip(carried, iso(peak_time[carried]), iso(close_t[trough[carried]]),
                             iso(end_time[carried])):
        row = {"peak_time": pt, "trough_time": tt, "depth_abs": float(depth[k]),
               "depth_pct": float(depth_pct[k]), "duration_days": float(days[k]),
               "recovered": bool(recovered[k])}
        if recovered[k]:
            row["recovery_time"] = rt
        periods.append(row)
    return {"max_drawdown_abs": float(dd.max()), "max_drawdown_pct": float(dd_pct.max()),
            "avg_drawdown_pct": float(depth_pct.mean()) if starts.size else 0.0,
            "longest_drawdown_days": float(days.max()) if starts.size else 0.0,
            "current_drawdown_pct": float(dd_pct[-1]), "drawdown_count": int(starts.size),
            "underwater": underwater, "drawdowns": periods}


def pack(open_t, close_t, profit, r_mult, balance):
    return {"metrics": metrics(open_t, close_t, profit, r_mult, balance),
            "sessions": sessions(open_t, profit),
            "monthly": monthly(close_t, profit, balance),
            "distribution": distribution(profit),
            "drawdown": drawdown(open_t, close_t, profit, balance),
            "trade_count": int(profit.size), "initial_balance": balance}


def main():
    path, n, balance, reps = sys.argv[1], int(sys.argv[2]), float(sys.argv[3]), int(sys.argv[4])
    open_t, close_t, profit, r_mult = read_trades(path, n)

    def work():
        result = pack(open_t, close_t, profit, r_mult, balance)
        return result, json.dumps(result, default=float)

    best, median, (result, text) = timed(work, reps)
    print(f"{best:.3f} {median:.3f} {result['metrics']['net_profit']:.6f} "
          f"{result['drawdown']['drawdown_count']} {len(text)}")


if __name__ == "__main__":
    main()
