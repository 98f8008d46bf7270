#!/usr/bin/python3
"""Vectorised NumPy version of the portfolio search's main figures at its combination cap, timed
on the file that portfolio_bench writes: the seeded sample of 10000 four-account combinations
(Floyd's method on Generator.integers), equal or capped inverse-volatility weights, the
compounded portfolio equity, drawdown, Sharpe, average correlation, score and ranking.
Prints "<case> <median ms>" per case on stdout and the best portfolio on stderr.

Run with Debian's interpreter: /usr/bin/python3 portfolio_reference.py FILE
"""
import itertools
import math
import sys
import time

import numpy as np

K, CAP, SEED, WEIGHT_CAP = 4, 10000, 42, 0.6


def read(path):
    raw = open(path, "rb").read()
    n, t = (int(x) for x in np.frombuffer(raw, dtype=np.int64, count=2))
    cells = np.frombuffer(raw, dtype=np.float64, count=n * t, offset=16).reshape(n, t)
    balances = np.frombuffer(raw, dtype=np.float64, count=n, offset=16 + 8 * n * t)
    return cells, balances


def sample(n):
    total = math.comb(n, K)
    rng = np.random.default_rng(SEED)
    chosen = set()
    for i in range(CAP):
        d = total - CAP + i
        t = int(rng.integers(0, d + 1))
        chosen.add(d if t in chosen else t)
    ranks = np.array(sorted(chosen))
    every = np.array(list(itertools.combinations(range(n), K)), dtype=np.int64)
    return every[ranks]


def capped(raw):
    """Shares of each row summing to 1, none above the cap (capped shares fixed, rest rescaled)."""
    w = np.zeros_like(raw)
    active = np.ones(raw.shape, dtype=bool)
    remaining = np.ones(raw.shape[0])
    for _ in range(raw.shape[1]):
        u = np.where(active, raw, 0.0).sum(axis=1)
        share = np.where(active, raw * (remaining / u)[:, None], 0.0)
        over = active & (share > WEIGHT_CAP + 1e-15)
        done = ~over.any(axis=1)
        w = np.where(active & done[:, None], share, w)
        w = np.where(over, WEIGHT_CAP, w)
        active = active & ~over & ~done[:, None]
        remaining = remaining - over.sum(axis=1) * WEIGHT_CAP
        if not active.any():
            break
    return w


def search(cells, balances, method):
    n, t = cells.shape
    combos = sample(n)
    if method == "equal":
        w = np.full(combos.shape, 1.0 / K)
    else:
        vol = cells.std(axis=1, ddof=1)
        w = capped(1.0 / np.maximum(vol[combos], 1e-9))
    capital = np.maximum(balances[combos].sum(axis=1), 1.0)
    port = np.einsum("ck,ckt->ct", w, cells[combos])
    equity = capital[:, None] * np.cumprod(1.0 + port, axis=1)
    equity = np.concatenate((capital[:, None], equity), axis=1)
    peak = np.maximum.accumulate(equity, axis=1)
    max_dd = ((peak - equity) / peak).max(axis=1) * 100.0
    sd = port.std(axis=1, ddof=1)
    sharpe = np.where(sd > 0, port.mean(axis=1) / np.where(sd > 0, sd, 1.0) * math.sqrt(252), 0.0)
    corr = np.corrcoef(cells)
    a, b = np.triu_indices(K, 1)
    avg_corr = corr[combos[:, a], combos[:, b]].mean(axis=1)
    ret = equity[:, -1] / capital - 1.0
    f = max_dd / 100.0
    score = ((ret + sharpe) + np.maximum(avg_corr, 0.0) * -0.25) - f
    order = np.argsort(-np.round(score, 4), kind="stable")
    return combos[order[:20]], score[order[:20]]


def main():
    cells, balances = read(sys.argv[1])
    for method in ("equal", "inverse_vol"):
        times = []
        for _ in range(7):
            t0 = time.perf_counter()
            top, scores = search(cells, balances, method)
            times.append((time.perf_counter() - t0) * 1000.0)
        times.sort()
        print("portfolio_search.%s %.3f" % (method, times[len(times) // 2]))
        members = ",".join("A%d" % m for m in top[0])
        sys.stderr.write("top.%s %s %.4f\n" % (method, members, scores[0]))


if __name__ == "__main__":
    main()
