#!/usr/bin/python3
"""Vectorised NumPy versions of the Monte Carlo paths and the risk-of-ruin estimate, timed on the
trade list that simulation_bench writes, with the same draws. Prints "<case> <median ms> <check>"
per case, like the C++ side.

Run with Debian's interpreter: /usr/bin/python3 simulation_reference.py FILE
"""
import sys
import time

import numpy as np

BLOCK = 1024


def durations(e):
    """Longest drawdown and recovery of every row of e, walking the columns together."""
    rows, m = e.shape
    peak = e[:, 0].copy()
    low = e[:, 0].copy()
    low_i = np.zeros(rows, dtype=np.int64)
    under = np.zeros(rows, dtype=bool)
    run = np.ones(rows, dtype=np.int64)
    dd = np.zeros(rows, dtype=np.int64)
    rec = np.zeros(rows, dtype=np.int64)
    for k in range(1, m):
        v = e[:, k]
        up = v >= peak
        rec = np.where(up & under, np.maximum(rec, k - low_i), rec)
        new_low = ~up & (~under | (v <= low))
        low = np.where(up | new_low, v, low)
        low_i = np.where(up | new_low, k, low_i)
        dd = np.where(up, dd, np.maximum(dd, run))
        run = np.where(up, 1, run + 1)
        peak = np.where(up, v, peak)
        under = ~up
    rec = np.where(under, np.maximum(rec, (m - 1) - low_i), rec)
    return dd, rec


def montecarlo(profits, mode, iterations=5000, ib=10000.0, seed=42):
    rng = np.random.default_rng(seed)
    n = profits.size
    dd_pct = np.empty(iterations)
    final = np.empty(iterations)
    for first in range(0, iterations, BLOCK):
        rows = min(BLOCK, iterations - first)
        if mode == "reshuffle":
            # permuted shuffles row after row, the same stream as one permutation per path.
            idx = rng.permuted(np.tile(np.arange(n), (rows, 1)), axis=1)
        else:
            idx = rng.integers(0, n, size=(rows, n))
        e = np.empty((rows, n + 1))
        e[:, 0] = ib
        e[:, 1:] = np.cumsum(profits[idx], axis=1) + ib
        peak = np.maximum.accumulate(e, axis=1)
        d = peak - e
        dd_pct[first:first + rows] = 100 * (d / np.where(peak > 0, peak, 1.0)).max(axis=1)
        final[first:first + rows] = e[:, -1]
        durations(e)
    return float(np.percentile(dd_pct, 50))


def risk_of_ruin(r, paths=10000, steps=2000, x=10000.0, target=20000.0, u=0.02, floor=100.0,
                 seed=42):
    rng = np.random.default_rng(seed)
    finals = np.empty(paths)
    batch = min(paths, max(1, 2048000 // steps), 512)
    j = np.arange(steps)
    big = steps + 1
    for first in range(0, paths, batch):
        rows = min(batch, paths - first)
        idx = rng.integers(0, r.size, size=(rows, steps))
        with np.errstate(all="ignore"):
            c = x * np.cumprod(r[idx] * u + 1.0, axis=1)
        c[~np.isfinite(c)] = 0.0
        ruin_at = np.where(c <= floor, j, big).min(axis=1)
        target_at = np.where(c >= target, j, big).min(axis=1)
        ruined = (ruin_at < big) & ((target_at == big) | (ruin_at <= target_at))
        stop = np.minimum(ruin_at, target_at)
        f = np.where(stop < big, c[np.arange(rows), np.minimum(stop, steps - 1)], c[:, -1])
        finals[first:first + rows] = np.where(ruined, np.maximum(f, 0.0), f)
    return float(np.add.accumulate(np.concatenate([[0.0], finals]))[-1]) / paths


def median_ms(fn):
    times, out = [], None
    for _ in range(3):
        t0 = time.perf_counter()
        out = fn()
        times.append((time.perf_counter() - t0) * 1000)
    return sorted(times)[1], out


def main():
    raw = open(sys.argv[1], "rb").read()
    n = int(np.frombuffer(raw, dtype=np.int64, count=1)[0])
    profits = np.frombuffer(raw, dtype=np.float64, count=n, offset=8).copy()
    for mode in ("reshuffle", "bootstrap"):
        ms, check = median_ms(lambda: montecarlo(profits, mode))
        print("montecarlo_%s %.3f %.17g" % (mode, ms, check))
    losses = profits[profits < 0]
    avg_loss = -float(np.add.accumulate(losses)[-1]) / losses.size
    r = np.clip(profits / avg_loss, -20.0, 20.0)
    ms, check = median_ms(lambda: risk_of_ruin(r))
    print("risk_of_ruin %.3f %.17g" % (ms, check))


if __name__ == "__main__":
    main()
