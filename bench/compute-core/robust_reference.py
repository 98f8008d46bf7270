#!/usr/bin/python3
"""Vectorised NumPy/SciPy versions of the main figures of the extended distribution summary, the
robustness suite and walk-forward at their work caps, and the degradation warning, timed on the
history file that robust_bench writes. Prints "<method> <median ms>" per method, like the C++
side.

Run with Debian's interpreter: /usr/bin/python3 robust_reference.py FILE
"""
import sys
import time

import numpy as np
from scipy import stats

MAX_VISITS = 50_000_000


def read_history(path):
    raw = open(path, "rb").read()
    n = int(np.frombuffer(raw, dtype=np.int64, count=1)[0])
    off = 8
    out = []
    for dtype in (np.float64, np.float64, np.float64, np.int64):
        out.append(np.frombuffer(raw, dtype=dtype, count=n, offset=off))
        off += 8 * n
    return out


def runs(mask):
    edges = np.diff(np.concatenate(([0], mask.astype(np.int8), [0])))
    return np.flatnonzero(edges == -1) - np.flatnonzero(edges == 1)


def metrics(p, balance):
    n = p.size
    if n == 0:
        return np.zeros(6)
    wins = p > 0
    loss = p[p < 0].sum()
    equity = balance + np.cumsum(p)
    peak = np.maximum(np.maximum.accumulate(equity), balance)
    dd = ((peak - equity) / np.where(peak > 0, peak, 1.0) * 100.0).max()
    net = p.sum()
    s = p.std(ddof=1) if n > 1 else 0.0
    return np.array([net, wins.mean() * 100.0, max(dd, 0.0),
                     p[wins].sum() / abs(loss) if loss != 0 else 0.0, net / n,
                     net / n / s if s > 0 else 0.0])


def summarize(samples):
    x = np.array(samples)
    return (x.mean(axis=0), np.percentile(x, [50, 5, 25, 75, 95], axis=0), x.std(axis=0, ddof=1))


def distribution_summary(p, durations, lots, hours):
    sorted_p = np.sort(p)
    jb = stats.jarque_bera(p)
    skew, kurt = stats.skew(p), stats.kurtosis(p)
    n = p.size
    theoretical = stats.norm.ppf((np.arange(n) + 0.5) / n)
    standardised = (sorted_p - sorted_p.mean()) / sorted_p.std(ddof=1)
    lift = np.cumsum(sorted_p[::-1]) / p.sum() * 100.0
    a = np.sort(np.abs(p))
    c = np.cumsum(a)
    gini = (n + 1 - 2 * c.sum() / c[-1]) / n
    win_runs, loss_runs = runs(p > 0), runs(p < 0)
    w = p >= 0
    transitions = np.bincount(w[:-1] * 2 + w[1:], minlength=4)
    lr = stats.linregress(durations / 3600.0, p)
    q = np.percentile(durations / 3600.0, [0, 25, 50, 75, 100])
    r = np.corrcoef(lots, p)[0, 1]
    lq = np.percentile(lots, [0, 25, 50, 75, 100])
    h = np.bincount(hours, weights=p, minlength=24)
    return (jb, skew, kurt, theoretical[::200], standardised[::200], lift[::200], gini,
            np.bincount(win_runs), np.bincount(loss_runs), transitions, lr, q, r, lq, h)


def robustness_suite(p, lots, hours, balance=10000.0):
    n = min(p.size, 500_000)
    p, lots, hours = p[:n], lots[:n], hours[:n]
    iterations = MAX_VISITS // n
    g = np.random.default_rng(42)
    skip = [metrics(p[g.random(n) > 0.1], balance) for _ in range(iterations)]
    g = np.random.default_rng(42)
    blackout = []
    for _ in range(iterations):
        blocked = g.choice(24, size=4, replace=False)
        kept = p[~np.isin(hours, blocked)]
        if kept.size:
            blackout.append(metrics(kept, balance))
    base = metrics(p, balance)
    slip = metrics(p - 10.0 * lots, balance)
    rev = metrics(p[::-1], balance)
    return summarize(skip), summarize(blackout), base, slip, rev


def walk_forward(p, balance=10000.0, k=100, ratio=0.7):
    n = min(p.size, 250_000)
    p = p[:n]
    size = n // k
    out = []
    for i in range(k):
        start, end = i * size, (n if i == k - 1 else (i + 1) * size)
        split = start + int((end - start) * ratio)
        out.append((metrics(p[:split], balance), metrics(p[split:end], balance)))
    e = np.array([o[1][4] for o in out])
    return e.mean(), e.std(ddof=1)


def window(p, start):
    equity = start + np.concatenate(([0.0], np.cumsum(p)))
    peak = np.maximum.accumulate(equity)
    return (p.sum(), (p > 0).mean(), p[p > 0].sum() / max(abs(p[p < 0].sum()), 1e-12),
            ((peak - equity) / peak).max(), (peak - equity).max(),
            runs(p < 0).max(initial=0))


def degradation(p, balance=10000.0, w=10, k=3):
    n = p.size
    recent = min(w * k, n // 2)
    base = window(p[:n - recent], balance)
    last = window(p[n - recent:], balance + p[:n - recent].sum())
    blocks = p[: n // w * w].reshape(-1, w)
    starts = balance + np.concatenate(([0.0], np.cumsum(blocks.sum(axis=1))[:-1]))
    equity = starts[:, None] + np.cumsum(blocks, axis=1)
    peak = np.maximum(np.maximum.accumulate(equity, axis=1), starts[:, None])
    block_dd = ((peak - equity) / peak).max(axis=1)
    return base, last, blocks.mean(axis=1), (blocks > 0).mean(axis=1), block_dd


def median_ms(runs_count, fn):
    ms = []
    for _ in range(runs_count):
        t0 = time.perf_counter()
        fn()
        ms.append((time.perf_counter() - t0) * 1000.0)
    return sorted(ms)[len(ms) // 2]


def main():
    p, durations, lots, hours = read_history(sys.argv[1])
    print("distribution_plus.summary %.3f" %
          median_ms(5, lambda: distribution_summary(p, durations, lots, hours)))
    print("robustness.run_suite %.3f" % median_ms(3, lambda: robustness_suite(p, lots, hours)))
    print("robustness.walk_forward_plus %.3f" % median_ms(5, lambda: walk_forward(p)))
    print("strategy_degradation.warning %.3f" % median_ms(5, lambda: degradation(p)))


if __name__ == "__main__":
    main()
