#!/usr/bin/python3
"""NumPy reference for the engine's basic metrics benchmark.

Reads the trades the benchmark wrote (int64 open and close times in Unix seconds, float64 net
profit and R multiple, NaN where a trade has none, one column after the other) and computes the
scalar trade metrics the engine reports: counts, gross figures, profit factor, payoff, expectancy,
the balance curve and its maximum drawdown, daily realised returns with Sharpe and Sortino,
win and loss streaks, average duration and R multiple, and the annualisation figures.

Prints the best and the median time in milliseconds over the repetitions, then the net profit and
the maximum drawdown so that the caller can see both computed the same trades. Given the engine's
reply to "metrics.basic" on the same trades, it then checks each figure beside the engine's.
Usage: basic_metrics_reference.py TRADES_FILE TRADE_COUNT INITIAL_BALANCE REPETITIONS [REPLY]
"""
import sys
import time

import numpy as np


def streaks(mask, profits):
    """The engine's longest run of True in mask: its length, and of the runs of that length the
    result of largest magnitude (the first such)."""
    if not mask.any():
        return 0, 0.0
    padded = np.concatenate(([False], mask, [False]))
    edges = np.flatnonzero(np.diff(padded.astype(np.int8)))
    starts, ends = edges[0::2], edges[1::2]
    lengths = ends - starts
    longest = int(lengths.max())
    total = np.concatenate(([0.0], np.cumsum(profits)))
    sums = (total[ends] - total[starts])[lengths == longest]
    return longest, float(sums[int(np.argmax(np.abs(sums)))])


def metrics(open_t, close_t, profit, r_mult, balance):
    """The scalar figures of the engine's "metrics.basic", by the engine's definitions."""
    n = profit.size
    wins = profit > 0
    losses = profit < 0
    gross_profit = profit[wins].sum()
    gross_loss = -profit[losses].sum()
    net = profit.sum()
    out = {
        "trade_count": n,
        "wins": int(wins.sum()),
        "losses": int(losses.sum()),
        "breakeven": int(n - wins.sum() - losses.sum()),
        "net_profit": float(net),
        "gross_profit": float(gross_profit),
        "gross_loss": float(gross_loss),
        "profit_factor": float(gross_profit / gross_loss) if gross_loss > 0 else np.inf,
        "win_rate": float(wins.mean() * 100.0),
    }
    avg_win = profit[wins].mean() if wins.any() else 0.0
    avg_loss = profit[losses].mean() if losses.any() else 0.0
    out["avg_win"] = float(avg_win)
    out["avg_loss"] = float(avg_loss)
    if avg_loss != 0:
        ratio = abs(avg_win / avg_loss)
        out["payoff_ratio"] = float(np.sign(ratio) * np.floor(abs(ratio) * 1e4 + 0.5) / 1e4)
    out["expectancy"] = float(net / n)
    out["largest_win"] = float(profit.max())
    out["largest_loss"] = float(profit.min())

    equity = np.concatenate(([balance], balance + np.cumsum(profit)))
    peaks = np.maximum.accumulate(equity)
    dd = peaks - equity
    out["max_drawdown_abs"] = float(dd.max())
    # The deepest fall as a share of its own peak, at whichever point it is deepest (a balance at
    # or below zero has fallen by all of it).
    with np.errstate(divide="ignore", invalid="ignore"):
        fall = np.where(equity <= 0, 1.0, dd / peaks)
    fall = np.where(peaks > 0, fall, 0.0)
    out["max_drawdown_pct"] = float(fall.max() * 100.0)
    out["recovery_factor"] = float(net / dd.max()) if dd.max() > 0 else 0.0
    out["final_balance"] = float(equity[-1])

    days = close_t // 86400
    first, last = days[0], days[-1]
    day_pnl = np.bincount(days - first, weights=profit, minlength=int(last - first + 1))
    day_balance = balance + np.concatenate(([0.0], np.cumsum(day_pnl)[:-1]))
    returns = np.where(day_balance > 0, day_pnl / day_balance, 0.0)
    sd = returns.std(ddof=1) if returns.size > 1 else 0.0
    out["sharpe"] = float(returns.mean() / sd * np.sqrt(252)) if sd > 0 else 0.0
    downside = np.minimum(returns, 0.0)
    dsd = np.sqrt((downside**2).mean())
    out["sortino"] = float(returns.mean() / dsd * np.sqrt(252)) if dsd > 0 else 0.0

    out["max_win_streak"], out["max_win_streak_pnl"] = streaks(wins, profit)
    out["max_loss_streak"], out["max_loss_streak_pnl"] = streaks(losses, profit)
    out["avg_duration_hours"] = float((close_t - open_t).mean() / 3600.0)
    finite = np.isfinite(r_mult)
    out["avg_r_multiple"] = float(r_mult[finite].mean()) if finite.any() else 0.0
    out["r_multiple_coverage"] = float(finite.mean())

    # Annualised over the earliest open to the latest close, from 90 days on, in percent.
    span_days = (close_t.max() - open_t.min()) / 86400.0
    final = equity[-1]
    out["analysis_span_days"] = float(span_days)
    if span_days >= 90.0 and final > 0:
        out["cagr"] = float((np.power(final / balance, 1.0 / (span_days / 365.25)) - 1.0) * 100.0)
        if out["max_drawdown_pct"] > 0:
            out["calmar"] = out["cagr"] / out["max_drawdown_pct"]
    return out


def check_figures(ours, reply_path):
    """Each figure beside the engine's own in its reply: the count compared and those that
    differ beyond rounding (relative 1e-9)."""
    import json

    with open(reply_path) as f:
        engine = json.load(f)["result"]
    differing = []
    for key, value in ours.items():
        theirs = engine.get(key)
        if theirs is None or value is None:
            if theirs is not value:
                differing.append(f"{key} {value} engine {theirs}")
            continue
        a, b = float(value), float(theirs)
        if not (a == b or abs(a - b) <= 1e-9 * max(abs(a), abs(b))):
            differing.append(f"{key} {a!r} engine {b!r}")
    return len(ours), differing


def read_trades(path, n):
    """The four columns the benchmark wrote: open and close times, net profit, R multiple."""
    raw = np.fromfile(path, dtype=np.uint8)
    return (raw[0 : 8 * n].view(np.int64), raw[8 * n : 16 * n].view(np.int64),
            raw[16 * n : 24 * n].view(np.float64), raw[24 * n : 32 * n].view(np.float64))


def timed(work, reps):
    """The best and the median time of `work()` in milliseconds, and its last result."""
    times = []
    result = None
    for _ in range(reps):
        t0 = time.perf_counter()
        result = work()
        times.append((time.perf_counter() - t0) * 1000.0)
    return min(times), float(np.median(times)), result


def main():
    path, n, balance, reps = sys.argv[1], int(sys.argv[2]), float(sys.argv[3]), int(sys.argv[4])
    open_t, close_t, profit, r_mult = read_trades(path, n)
    best, median, result = timed(lambda: metrics(open_t, close_t, profit, r_mult, balance), reps)
    print(f"{best:.3f} {median:.3f} {result['net_profit']:.6f} {result['max_drawdown_abs']:.6f}")
    if len(sys.argv) > 5:
        compared, differing = check_figures(result, sys.argv[5])
        print(f"figures beside the engine's: {compared} compared, {len(differing)} differ")
        for line in differing:
            print(f"  differs: {line}")


if __name__ == "__main__":
    main()
