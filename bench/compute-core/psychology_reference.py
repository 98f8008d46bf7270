#!/usr/bin/python3
"""Vectorised NumPy version of the psychology summary's main figures (revenge and overconfidence
flags, holding-time medians, win rates by gap, place in the day, hour, weekday and month period),
timed on the history file that psychology_bench writes. Prints
"psychology.summary <median ms> <overconfidence flags>", like the C++ side.

Run with Debian's interpreter: /usr/bin/python3 psychology_reference.py FILE
"""
import sys
import time

import numpy as np
from numpy.lib.stride_tricks import sliding_window_view


def read_history(path):
    raw = open(path, "rb").read()
    n = int(np.frombuffer(raw, dtype=np.int64, count=1)[0])
    cols = []
    for k in range(8):
        dtype = np.float64 if k < 4 else np.int64
        cols.append(np.frombuffer(raw, dtype=dtype, count=n, offset=8 + 8 * n * k))
    return cols


def group_rates(keys, profits, size):
    counts = np.bincount(keys, minlength=size)
    wins = np.bincount(keys, weights=(profits > 0).astype(np.float64), minlength=size)
    sums = np.bincount(keys, weights=profits, minlength=size)
    with np.errstate(invalid="ignore", divide="ignore"):
        return counts, np.round(wins / counts * 100.0, 2), np.round(sums / counts, 2)


def summary(p, s, d, g, h, w, m, o, streak=3, jump=1.5):
    wins = p > 0
    overall = wins.mean() * 100.0
    # Revenge: a jump in size soon after a loss beyond 50.
    prev_s = s[:-1]
    ratio = np.divide(s[1:], prev_s, out=np.zeros_like(prev_s), where=prev_s > 0)
    gap_ok = np.isfinite(g[1:]) & (g[1:] >= 0) & (g[1:] <= 30)
    revenge = (p[:-1] < -50) & gap_ok & (prev_s > 0) & (ratio >= jump)
    revenge_rate = wins[1:][revenge].mean() * 100.0 if revenge.any() else np.nan
    # Overconfidence: a size well above the mean of the last `streak` sizes after as many wins.
    won = sliding_window_view(wins[:-1], streak).all(axis=1)
    means = sliding_window_view(s[:-1], streak).sum(axis=1) / streak
    cand = s[streak:]
    over = won & (means > 0) & (cand >= jump * np.where(means > 0, means, np.inf))
    over_rate = wins[streak:][over].mean() * 100.0 if over.any() else np.nan
    # Loss aversion: median holding times of winners and losers.
    held = d > 0
    med_w = np.median(d[held & wins])
    med_l = np.median(d[held & (p < 0)])
    # Decision cooling: win rates by the gap since the previous trade.
    gg, pp = g[1:], p[1:]
    keep = np.isfinite(gg) & (gg >= 0)
    bucket = np.searchsorted(np.array([5.0, 30.0, 120.0]), gg[keep], side="left")
    cooling = group_rates(bucket, pp[keep], 4)
    # Fatigue and the calendar groups.
    intraday = group_rates(np.clip(o, 1, 5) - 1, p, 5)
    late = group_rates((h >= 6).astype(np.int64), p, 2)
    weekly = group_rates(w, p, 7)
    period = np.where(m <= 7, 0, np.where(m <= 21, 1, 2))
    monthly = group_rates(period, p, 3)
    return {
        "overall": overall,
        "revenge": (int(revenge.sum()), revenge_rate),
        "overconfidence": (int(over.sum()), over_rate),
        "loss_aversion": med_l / med_w,
        "groups": (cooling, intraday, late, weekly, monthly),
    }


def main():
    cols = read_history(sys.argv[1])
    times = []
    out = None
    for _ in range(21):
        t0 = time.perf_counter()
        out = summary(*cols)
        times.append((time.perf_counter() - t0) * 1000.0)
    times.sort()
    print("psychology.summary %.3f %d" % (times[len(times) // 2], out["overconfidence"][0]))


if __name__ == "__main__":
    main()
