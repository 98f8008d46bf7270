#!/usr/bin/python3
"""NumPy reference for the engine's dashboard pack ("packs.core") benchmark.

Reads the trades the benchmark wrote (see basic_metrics_reference.py) and computes the members of
the pack vectorised, by the engine's definitions: the basic metrics, the session tables (by
weekday, by hour of entry, by entry session as the markets' local hours with their summer
times), the monthly return matrix (every month of each year with trades), the 50-bin histogram of
the results between their 1st and 99th percentiles with the summary statistics (sample deviation,
adjusted skewness and excess kurtosis), and the drawdown analysis (the underwater curve thinned
to its deepest point per stride of at most 5000 points, every drawdown period with its peak,
trough and recovery, the deepest 100 carried as the pack carries them, and the count).
The reply object is then written as JSON text, as the engine writes its reply line.

Prints the best and the median time in milliseconds over the repetitions, then the net profit and
the number of drawdown periods. Given the engine's reply to "packs.core" on the same trades, it
then checks each of its figures beside the engine's.
Usage: packs_core_reference.py TRADES_FILE TRADE_COUNT INITIAL_BALANCE REPETITIONS [REPLY]
"""
import json
import sys

import numpy as np

from basic_metrics_reference import metrics, read_trades, timed

MAX_UNDERWATER_POINTS = 5000
CARRIED_PERIODS = 100
SESSIONS = ["asia", "london", "overlap_lon_ny", "ny", "off_hours"]
SESSION_LABELS = ["亚洲", "伦敦", "伦纽重叠", "纽约", "非主时段"]
WEEKDAY_LABELS = ["周一", "周二", "周三", "周四", "周五", "周六", "周日"]


def iso(seconds):
    return np.datetime_as_string(seconds.astype("datetime64[s]"), unit="s").astype(object) + "Z"


def bucket_rows(keys, profit, size, labels):
    count = np.bincount(keys, minlength=size)
    wins = np.bincount(keys, weights=(profit > 0), minlength=size)
    net = np.bincount(keys, weights=profit, minlength=size)
    gross_win = np.bincount(keys, weights=np.where(profit > 0, profit, 0.0), minlength=size)
    gross_loss = -np.bincount(keys, weights=np.where(profit < 0, profit, 0.0), minlength=size)
    safe = np.maximum(count, 1)
    # A bucket with gains and no losses has an infinite profit factor, one without either 0.
    with np.errstate(divide="ignore", invalid="ignore"):
        pf = np.where(gross_loss > 0, gross_win / gross_loss,
                      np.where(gross_win > 0, np.inf, 0.0))
    return [
        {"key": str(k), "label": labels[k], "count": int(count[k]), "wins": int(wins[k]),
         "net_profit": float(net[k]), "expectancy": float(net[k] / safe[k]),
         "win_rate": float(wins[k] / safe[k] * 100.0), "profit_factor": float(pf[k])}
        for k in range(size)
    ]


def sundays(years, month, n, hour_utc):
    """Unix seconds of the n-th (5 = last) Sunday of `month` in each year, at hour_utc."""
    if n == 5:
        nxt = np.where(month == 12, (years + 1 - 1970) * 12, (years - 1970) * 12 + month)
        day = nxt.astype("datetime64[M]").astype("datetime64[D]").astype(np.int64) - 1
        day = day - (day + 4) % 7  # back to a Sunday (1970-01-01 was a Thursday)
    else:
        first = ((years - 1970) * 12 + month - 1).astype("datetime64[M]")
        day = first.astype("datetime64[D]").astype(np.int64)
        day = day + (-(day + 4)) % 7 + 7 * (n - 1)
    return day * 86400 + hour_utc * 3600


def local_minutes(t, offset_hours):
    return ((t + offset_hours * 3600) % 86400) // 60


def market_sessions(open_t):
    """The entry session as the markets' own local hours read it, with their summer times: London
    08-16 (summer from the last Sunday of March to the last of October, 01:00 UTC), New York
    08-17 (second Sunday of March 07:00 UTC to the first of November 06:00 UTC), Tokyo 09-15."""
    years = open_t.astype("datetime64[s]").astype("datetime64[Y]").astype(np.int64) + 1970
    eu = (open_t >= sundays(years, 3, 5, 1)) & (open_t < sundays(years, 10, 5, 1))
    us = (open_t >= sundays(years, 3, 2, 7)) & (open_t < sundays(years, 11, 1, 6))
    london = local_minutes(open_t, np.where(eu, 1, 0))
    new_york = local_minutes(open_t, np.where(us, -4, -5))
    tokyo = local_minutes(open_t, 9)
    lon = (london >= 8 * 60) & (london < 16 * 60)
    ny = (new_york >= 8 * 60) & (new_york < 17 * 60)
    asia = (tokyo >= 9 * 60) & (tokyo < 15 * 60)
    # In the pack's order: asia, london, overlap_lon_ny, ny, off_hours.
    return np.select([lon & ny, lon, ny, asia], [2, 1, 3, 0], 4)


def sessions(open_t, profit):
    hour = (open_t // 3600) % 24
    weekday = ((open_t // 86400) + 3) % 7  # 1970-01-01 was a Thursday; 0 = Monday
    rows = bucket_rows(market_sessions(open_t), profit, 5, SESSION_LABELS)
    for r, key in zip(rows, SESSIONS):
        r["key"] = key
    return {"by_weekday": bucket_rows(weekday, profit, 7, WEEKDAY_LABELS),
            "by_hour": bucket_rows(hour, profit, 24, [f"{h:02d}:00" for h in range(24)]),
            "by_session": rows}


def month_return(pnl, balance):
    """The return of a month on a balance that may have turned negative; 0 on a vanished one."""
    if balance > 0:
        return pnl / balance * 100.0
    return pnl / abs(balance) * 100.0 if abs(balance) > 1e-9 else 0.0


def monthly(close_t, profit, balance):
    """Every month of each year that has trades (12 cells a year) on the running balance."""
    months = close_t.astype("datetime64[s]").astype("datetime64[M]").astype(np.int64)
    first = months.min()
    pnl = np.bincount(months - first, weights=profit)
    years = sorted(set(((np.unique(months)) // 12 + 1970).tolist()))
    matrix, ytd = [], []
    for y in years:
        start = balance
        cells = []
        for m in range(1, 13):
            k = (y - 1970) * 12 + m - 1 - first
            p = float(pnl[k]) if 0 <= k < pnl.size else 0.0
            cells.append({"month": m, "pnl": p, "return_pct": month_return(p, balance)})
            balance += p
        year_pnl = sum(c["pnl"] for c in cells)
        year_return = (balance - start) / abs(start) * 100.0 if abs(start) > 1e-9 else 0.0
        matrix.append({"cells": cells, "year": y, "year_pnl": year_pnl,
                       "year_return_pct": year_return})
        ytd.append({"pnl": year_pnl, "return_pct": year_return, "year": y})
    return {"matrix": matrix, "months": list(range(1, 13)), "years": years, "ytd": ytd}


def round4(x):
    """Rounded to 4 decimals, halves away from zero (np.round takes halves to even)."""
    y = x * 1e4
    r = np.rint(y)
    tie = np.abs(y - np.trunc(y)) == 0.5
    return np.where(tie, np.trunc(y) + np.sign(y), r) / 1e4


def distribution(values, bins=50):
    """The 50-bin histogram of the results between their 1st and 99th percentiles (centres and
    edges rounded to 4 decimals) and the summary: sample deviation, and the adjusted (unbiased)
    skewness and excess kurtosis."""
    n = values.size
    p1, p25, median, p75, p99 = np.percentile(values, [1, 25, 50, 75, 99])
    trimmed = values[(values >= p1) & (values <= p99)]
    counts, edges = np.histogram(trimmed if trimmed.size else values, bins=bins)
    centres = (edges[:-1] + edges[1:]) * 0.5
    mean = values.mean()
    sd = values.std(ddof=1)
    d = values - mean
    m2 = (d * d).mean()
    skew = np.sqrt((n - 1.0) * n) / (n - 2.0) * (d**3).mean() / m2**1.5 if m2 > 0 else 0.0
    z4 = ((d / sd) ** 4).sum() if sd > 0 else 0.0
    kurt = ((n - 1.0) ** 2 * -3.0 / ((n - 3.0) * (n - 2.0)) +
            (1.0 + n) * n / ((n - 1.0) * (n - 2.0) * (n - 3.0)) * z4) if sd > 0 else 0.0
    stat = {"count": int(n), "kurtosis": float(kurt), "max": float(values.max()),
            "mean": float(mean), "median": float(median), "min": float(values.min()),
            "p25": float(p25), "p75": float(p75), "skew": float(skew), "std": float(sd)}
    return {"bins": round4(centres).tolist(), "by": "profit", "counts": counts.tolist(),
            "edges": round4(edges).tolist(), "stat": stat, "stats": stat}


def drawdown(open_t, close_t, profit, balance):
    n = profit.size
    # Accumulated from the balance one trade at a time, as the engine adds them: the depths of
    # periods that tie to the cent are ordered by their last bits.
    equity = np.cumsum(np.concatenate(([balance], profit)))[1:]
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


def differences(ours, theirs, path=""):
    """Where the engine's reply differs from ours: numbers beyond rounding (relative 1e-9), other
    values, lengths and members missing from the reply; members only the reply has are not
    compared."""
    if isinstance(ours, dict):
        if not isinstance(theirs, dict):
            return [f"{path} engine {theirs!r}"]
        out = []
        for k, v in ours.items():
            out += (differences(v, theirs[k], f"{path}/{k}") if k in theirs
                    else [f"{path}/{k} missing from the engine's reply"])
        return out
    if isinstance(ours, list):
        if not isinstance(theirs, list) or len(ours) != len(theirs):
            return [f"{path} length {len(ours)} engine "
                    f"{len(theirs) if isinstance(theirs, list) else theirs!r}"]
        return [d for i, (a, b) in enumerate(zip(ours, theirs))
                for d in differences(a, b, f"{path}/{i}")]
    if isinstance(ours, (bool, str)) or ours is None:
        return [] if ours == theirs else [f"{path} {ours!r} engine {theirs!r}"]
    # JSON writes an infinite figure as null.
    a = float(ours)
    if theirs is None:
        return [] if not np.isfinite(a) else [f"{path} {a!r} engine null"]
    b = float(theirs)
    if a == b or abs(a - b) <= 1e-9 * max(abs(a), abs(b)):
        return []
    return [f"{path} {a!r} engine {b!r}"]


def count_figures(value):
    if isinstance(value, dict):
        return sum(count_figures(v) for v in value.values())
    if isinstance(value, list):
        return sum(count_figures(v) for v in value)
    return 1


def main():
    path, n, balance, reps = sys.argv[1], int(sys.argv[2]), float(sys.argv[3]), int(sys.argv[4])
    open_t, close_t, profit, r_mult = read_trades(path, n)

    def work():
        result = pack(open_t, close_t, profit, r_mult, balance)
        return result, json.dumps(result, default=float)

    best, median, (result, text) = timed(work, reps)
    print(f"{best:.3f} {median:.3f} {result['metrics']['net_profit']:.6f} "
          f"{result['drawdown']['drawdown_count']} {len(text)}")
    if len(sys.argv) > 5:
        with open(sys.argv[5]) as f:
            engine = json.load(f)["result"]
        differing = differences(json.loads(text), engine)
        print(f"figures beside the engine's: {count_figures(result)} compared, "
              f"{len(differing)} differ")
        for line in differing[:40]:
            print(f"  differs: {line}")


if __name__ == "__main__":
    main()
