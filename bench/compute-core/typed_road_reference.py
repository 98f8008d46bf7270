#!/usr/bin/python3
"""Vectorised NumPy versions of the figures of three core methods, timed on the history file that
typed_road_bench writes. Prints "<method> <median ms>" per method, like the C++ side.

Run with Debian's interpreter: /usr/bin/python3 typed_road_reference.py FILE
"""
import sys
import time

import numpy as np


def read_history(path):
    raw = open(path, "rb").read()
    n, m = np.frombuffer(raw, dtype=np.int64, count=2)
    n, m = int(n), int(m)
    off = 16

    def take(dtype, count):
        nonlocal off
        a = np.frombuffer(raw, dtype=dtype, count=count, offset=off)
        off += 8 * count
        return a

    profits = take(np.float64, n)
    close = take(np.int64, n)
    opened = take(np.int64, n)
    durations = take(np.float64, n)
    r = take(np.float64, n)
    daily = take(np.float64, m)
    return profits, close, opened, durations, r, daily


def longest_run(mask, values):
    """Length and sum of the longest run of True in mask."""
    if not mask.any():
        return 0, 0.0
    edges = np.diff(np.concatenate(([0], mask.astype(np.int8), [0])))
    starts = np.flatnonzero(edges == 1)
    ends = np.flatnonzero(edges == -1)
    lengths = ends - starts
    csum = np.concatenate(([0.0], np.cumsum(values)))
    sums = csum[ends] - csum[starts]
    best = lengths.max()
    pick = np.flatnonzero(lengths == best)
    return int(best), float(sums[pick[np.argmax(np.abs(sums[pick]))]])


def basic_metrics(profits, close, opened, durations, r, initial=10000.0):
    n = profits.size
    wins = profits > 0
    losses = profits < 0
    win_sum = profits[wins].sum()
    loss_sum = profits[losses].sum()
    net = profits.sum()
    equity = initial + np.concatenate(([0.0], np.cumsum(profits)))
    peak = np.maximum.accumulate(equity)
    dd = peak - equity
    dd_pct = np.where(peak > 0, dd / np.where(peak > 0, peak, 1.0) * 100.0, 0.0)
    days = close // 86400
    lo = days.min()
    per_day = np.bincount(days - lo, weights=profits)
    balance = initial + np.concatenate(([0.0], np.cumsum(per_day)[:-1]))
    balance = np.where(balance == 0, initial, balance)
    ret = per_day / balance
    sharpe = ret.mean() / ret.std(ddof=1) * np.sqrt(252.0)
    downside = np.sqrt(np.mean(np.minimum(ret, 0.0) ** 2))
    sortino = ret.mean() / downside * np.sqrt(252.0)
    span_days = (close.max() - opened.min()) / 86400.0
    final = equity[-1]
    cagr = ((final / initial) ** (1.0 / (span_days / 365.25)) - 1.0) * 100.0
    finite_r = r[np.isfinite(r)]
    return {
        "trade_count": n,
        "wins": int(wins.sum()),
        "losses": int(losses.sum()),
        "win_rate": wins.mean() * 100.0,
        "gross_profit": win_sum,
        "gross_loss": -loss_sum,
        "net_profit": net,
        "profit_factor": win_sum / -loss_sum,
        "avg_win": win_sum / max(wins.sum(), 1),
        "avg_loss": loss_sum / max(losses.sum(), 1),
        "largest_win": profits.max(),
        "largest_loss": profits.min(),
        "expectancy": net / n,
        "max_drawdown_abs": dd.max(),
        "max_drawdown_pct": dd_pct.max(),
        "sharpe": sharpe,
        "sortino": sortino,
        "win_streak": longest_run(wins, profits),
        "loss_streak": longest_run(losses, profits),
        "avg_duration_hours": durations[np.isfinite(durations)].mean() / 3600.0,
        "avg_r_multiple": finite_r.mean(),
        "r_multiple_coverage": finite_r.size / n,
        "cagr": cagr,
        "calmar": cagr / dd_pct.max(),
        "final_balance": final,
    }


def distribution(values, bins=50):
    p1, p25, p50, p75, p99 = np.percentile(values, [1, 25, 50, 75, 99])
    trimmed = values[(values >= p1) & (values <= p99)]
    counts, edges = np.histogram(trimmed, bins=bins)
    centers = (edges[:-1] + edges[1:]) * 0.5
    n = values.size
    mean = values.mean()
    d = values - mean
    m2 = np.mean(d * d)
    skew = np.sqrt((n - 1.0) * n) / (n - 2.0) * (np.mean(d * d * d) / m2**1.5)
    s = values.std(ddof=1)
    z = d / s
    s4 = np.sum((z * z) * (z * z))
    kurt = ((n - 1.0) ** 2 * -3.0) / ((n - 3.0) * (n - 2.0)) + (
        (1.0 + n) * n / ((n - 1.0) * (n - 2.0) * (n - 3.0))
    ) * s4
    return {
        "bins": np.round(centers, 4),
        "counts": counts,
        "edges": np.round(edges, 4),
        "min": values.min(),
        "max": values.max(),
        "mean": mean,
        "median": p50,
        "p25": p25,
        "p75": p75,
        "std": s,
        "skew": skew,
        "kurtosis": kurt,
    }


def hurst(x):
    n = x.size
    log_w, log_rs = [], []
    for w in range(2, min(n // 2, 100) + 1):
        blocks = x[: (n // w) * w].reshape(-1, w)
        dev = blocks - blocks.mean(axis=1, keepdims=True)
        y = np.cumsum(dev, axis=1)
        rng = y.max(axis=1) - y.min(axis=1)
        s = blocks.std(axis=1, ddof=1)
        ok = s > 0
        if ok.any():
            log_w.append(np.log(w))
            log_rs.append(np.log((rng[ok] / s[ok]).mean()))
    return min(max(np.polyfit(log_w, log_rs, 1)[0], 0.0), 1.0)


def fractal_dimension(b):
    lo, hi = b.min(), b.max()
    z = (b - lo) / (hi - lo)
    m = z.size
    log_inv_k, log_len = [], []
    for k in range(1, 11):
        lengths = []
        for s in range(k):
            sub = z[s::k]
            if sub.size < 2:
                continue
            lengths.append(np.abs(np.diff(sub)).sum() * (m - 1) / ((sub.size - 1) * k))
        log_inv_k.append(np.log(1.0 / k))
        log_len.append(np.log(np.mean(lengths)))
    return min(max(np.polyfit(log_inv_k, log_len, 1)[0], 1.0), 2.0)


def risk_metrics(profits, r, close_ns, daily, initial=10000.0, years=9.0):
    out = {}
    finite_r = r[np.isfinite(r)]
    out["sqn"] = np.sqrt(min(finite_r.size, 100)) * finite_r.mean() / finite_r.std(ddof=1)
    signs = np.sign(profits)
    signs = signs[signs != 0]
    runs = 1 + np.count_nonzero(np.diff(signs))
    w = np.count_nonzero(signs > 0)
    l = signs.size - w
    g = 2.0 * w * l
    expected = g / signs.size + 1.0
    var = (g - signs.size) * g / ((signs.size - 1.0) * signs.size**2)
    out["z_score"] = (runs - expected) / np.sqrt(var)
    balance = initial + np.concatenate(([0.0], np.cumsum(profits)))
    peak = np.maximum.accumulate(balance)
    dd = (balance - peak) / np.where(peak > 0, peak, 1.0) * 100.0
    ulcer = np.sqrt(np.mean(dd * dd))
    out["ulcer"] = (ulcer, abs(dd.mean()), (balance[-1] / balance[0] - 1.0) * 100.0 / ulcer)
    t = np.log(balance[balance > 0])
    x = np.arange(t.size, dtype=np.float64)
    slope, intercept = np.polyfit(x, t, 1)
    resid = t - (x * slope + intercept)
    se = np.sqrt(np.sum(resid**2) / (t.size - 2.0)) / np.sqrt(np.sum((x - x.mean()) ** 2))
    out["k_ratio"] = slope / se / np.sqrt(t.size)
    under = balance < peak
    edges = np.diff(np.concatenate(([0], under.astype(np.int8), [0])))
    starts, ends = np.flatnonzero(edges == 1), np.flatnonzero(edges == -1)
    lengths = ends - starts
    out["stagnation"] = (lengths.max(), np.sort(lengths)[::-1][:10])
    gaps = np.diff(close_ns).astype(np.float64) / 1e9
    e = balance[1:]
    pk = peak[1:]
    out["time_under_water"] = gaps[(pk > e)[:-1]].sum() / gaps.sum() * 100.0
    new_peak = np.flatnonzero(e >= pk)
    out["recovery_days"] = np.diff(close_ns[new_peak]).astype(np.float64) / 1e9 / 86400.0
    out["hurst"] = hurst(profits)
    a = np.sort(np.abs(profits))
    running = np.cumsum(a)
    nf = float(a.size)
    out["gini"] = ((nf + 1.0) - (running.sum() / running[-1]) * 2.0) / nf
    out["fractal_dimension"] = fractal_dimension(balance)
    falls = (peak - balance) / peak
    cagr = (balance[-1] / balance[0]) ** (1.0 / years) - 1.0
    top = np.sort(falls[falls > 0])[-5:]
    out["sterling"] = cagr / top.mean()
    out["burke"] = cagr / np.sqrt(np.sum(falls[falls > 0] ** 2))
    out["information_ratio"] = daily.mean() / daily.std(ddof=1) * np.sqrt(252.0)
    return out


def median_ms(runs, fn):
    times = []
    for _ in range(runs):
        t0 = time.perf_counter()
        fn()
        times.append((time.perf_counter() - t0) * 1000.0)
    times.sort()
    return times[len(times) // 2]


def main():
    profits, close, opened, durations, r, daily = read_history(sys.argv[1])
    close_ns = close * 1_000_000_000
    runs = 21
    with np.errstate(all="ignore"):
        print("basic.compute_metrics %.3f"
              % median_ms(runs, lambda: basic_metrics(profits, close, opened, durations, r)))
        print("distribution.compute %.3f" % median_ms(runs, lambda: distribution(profits)))
        print("risk_metrics.compute %.3f"
              % median_ms(runs, lambda: risk_metrics(profits, r, close_ns, daily)))


if __name__ == "__main__":
    main()
