#!/usr/bin/python3
"""A vectorised NumPy version of the main figures of "position_sizing.compare_all" (each model's
final equity, return and deepest drawdown, ranked by return), timed on the file sizing_bench
writes. Prints "time <median ms>" and then "<model> <final equity> <max drawdown %>".

Equity-proportional sizes make a replay a product of growth factors until the lot size reaches
one of its caps, and a running sum while it stays there: each stretch is one cumprod or cumsum.

Run with Debian's interpreter: /usr/bin/python3 sizing_reference.py FILE
"""
import sys
import time

import numpy as np

LO, HI = 0.01, 1000000.0


def read_profits(path):
    raw = open(path, "rb").read()
    n = int(np.frombuffer(raw, dtype=np.int64, count=1)[0])
    return np.frombuffer(raw, dtype=np.float64, count=n, offset=8)


def drawdown_pct(e):
    peak = np.maximum.accumulate(e)
    return float(np.max((peak - e) / np.where(peak > 0, peak, 1.0) * 100.0, initial=0.0))


def additive(e, sizes, x):
    """Equity after each trade at the given sizes, cut at the first that is <= 0."""
    path = e + np.cumsum(sizes * x)
    ruin = np.flatnonzero(path <= 0)
    return (path[: ruin[0] + 1], True) if ruin.size else (path, False)


def stretches(x, e0, step):
    """Replays x from e0 in stretches: step(k, e, end) gives the equity path over trades k..end-1
    under the sizing regime of trade k, the sizes' regime change flags (False at k) and whether
    the regime holds. A stretch runs to the first change or ruin; stretches start short and
    double while no change comes, so a path that changes regime often stays cheap."""
    parts, k, e, n, width = [np.array([e0])], 0, e0, len(x), 1024
    while k < n:
        end = min(n, k + width)
        path, change = step(k, e, end)
        hit = np.flatnonzero(change | (path <= 0))
        if hit.size == 0:
            parts.append(path)
            k, e, width = end, path[-1], width * 2
            continue
        j = hit[0]
        width = max(width // 4, 256)
        if change[j]:
            parts.append(path[:j])
            k, e = k + j, (path[j - 1] if j > 0 else e)
            continue
        parts.append(path[: j + 1])
        return np.concatenate(parts), True
    return np.concatenate(parts), False


def proportional(a, x, e0):
    """Trades sized clamp(a[i] * equity before trade i, LO, HI): a product of growth factors
    between the caps, a running sum at a cap."""

    def step(k, e, end):
        s = a[k] * e
        mult = LO <= s <= HI
        if mult:
            path = e * np.cumprod(1.0 + a[k:end] * x[k:end])
        else:
            path = e + np.cumsum((HI if s > HI else LO) * x[k:end])
        size = a[k:end] * np.concatenate(([e], path[:-1]))
        inside = (size >= LO) & (size <= HI)
        change = ~inside if mult else inside
        change[0] = False
        return path, change

    return stretches(x, e0, step)


def progression(x, b, base, m, steps, grows):
    """Martingale-style sizes: base * m^k after k growing outcomes in a row, k below steps."""
    g = grows(x)
    idx = np.arange(len(x))
    last_reset = np.maximum.accumulate(np.where(~g, idx, -1))
    run_through = np.where(g, idx - last_reset, 0)
    run_before = np.concatenate(([0], run_through[:-1])) % steps
    path, _ = additive(b, base * np.power(m, run_before), x)
    return np.concatenate(([b], path))


def fixed_ratio(x, b, delta=5000.0, base=0.1):
    """Sizes step up one base unit per profit rung: constant between rung crossings."""

    def size_of(e):
        profit = np.asarray(e) - b
        units = np.floor((np.sqrt(np.maximum(profit, 0.0) * 8.0 / delta + 1.0) + 1.0) * 0.5)
        return np.where(profit > 0, base * np.maximum(units, 1.0), base)

    def step(k, e, end):
        s = size_of(e)
        path = e + np.cumsum(s * x[k:end])
        change = size_of(np.concatenate(([e], path[:-1]))) != s
        change[0] = False
        return path, change

    return stretches(x, b, step)[0]


def compare_all(profits, b=10000.0):
    x = profits / 0.1
    n = len(x)
    results = {}

    e = np.concatenate(([b], b + np.cumsum(0.1 * x)))
    ruin = np.flatnonzero(e <= 0)
    results["fixed_lots"] = (e[ruin[0]] if ruin.size else e[-1], drawdown_pct(e))

    def prop(name, a):
        path = proportional(a, x, b)[0]
        results[name] = (path[-1], drawdown_pct(path))

    prop("fixed_fractional", np.full(n, 0.01 / 500.0))
    path = fixed_ratio(x, b)
    results["fixed_ratio"] = (path[-1], drawdown_pct(path))

    wins, losses = x[x > 0], x[x < 0]
    k = 0.0
    if wins.size and losses.size:
        ratio = wins.mean() / abs(losses.mean())
        k = min(max(wins.size / n - (losses.size / n) / ratio, 0.0), 1.0)
    prop("kelly", np.full(n, k / max(abs(losses.mean()), 1.0)))

    d = abs(x.min())
    best, best_f = -np.inf, 0.01
    scaled = x / d
    for i in range(1, 100):
        f = i * 0.01
        h = scaled * f + 1.0
        if (h <= 0).any():
            continue
        s = np.log(h).sum()
        if s > best:
            best, best_f = s, f
    prop("optimal_f", np.full(n, best_f / d))
    prop("larry_williams", np.full(n, 0.1 / d))

    for name, base, m, steps, grows in (
        ("martingale", 0.01, 2.0, 6, lambda v: ~(v > 0)),
        ("anti_martingale", 0.1, 1.5, 4, lambda v: ~(v < 0)),
    ):
        path = progression(x, b, base, m, steps, grows)
        results[name] = (path[-1], drawdown_pct(path))

    lookback, t = 20, 0.15 / np.sqrt(252.0)
    c1 = np.concatenate(([0.0], np.cumsum(x)))
    c2 = np.concatenate(([0.0], np.cumsum(x * x)))
    j = np.arange(lookback, n)
    s, q = c1[j] - c1[j - lookback], c2[j] - c2[j - lookback]
    sigma = np.sqrt(np.maximum((q - s * s / lookback) / (lookback - 1), 0.0))
    first = b + np.cumsum(0.1 * x[:lookback])
    path = proportional(t / sigma, x[lookback:], first[-1])[0]
    path = np.concatenate(([b], first, path[1:]))
    results["vol_targeted"] = (path[-1], drawdown_pct(path))

    ranked = sorted(results.items(), key=lambda kv: -(kv[1][0] / b - 1.0))
    return ranked


def main():
    profits = read_profits(sys.argv[1])
    times = []
    for _ in range(5):
        t0 = time.perf_counter()
        ranked = compare_all(profits)
        times.append((time.perf_counter() - t0) * 1000.0)
    print("time %.3f" % sorted(times)[len(times) // 2])
    for name, (final, dd) in ranked:
        print("%s %.17g %.17g" % (name, final, dd))


if __name__ == "__main__":
    main()
