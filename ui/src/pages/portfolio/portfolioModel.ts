// The portfolio view of the scope's accounts: one row of engine metrics per account, their
// combined equity curve and the correlation of their daily returns.
import type { QualityItem, Translate } from "../../components/analysis/types";
import { isFiniteNumber } from "../../lib/format";

export interface EquityPoint {
  time: unknown;
  equity: unknown;
}

export interface PortfolioRow {
  id: string;
  name: string;
  broker: string;
  net_profit: unknown;
  win_rate: unknown;
  sharpe: unknown;
  max_dd: unknown;
  trades: unknown;
  equity_curve: EquityPoint[];
}

type Rec = Record<string, unknown>;

export function portfolioRow(
  account: { id: string; name?: unknown; broker?: unknown },
  m: Rec,
): PortfolioRow {
  return {
    id: account.id,
    name: typeof account.name === "string" ? account.name : account.id,
    broker: typeof account.broker === "string" ? account.broker : "",
    net_profit: m.net_profit,
    win_rate: m.win_rate,
    sharpe: m.sharpe,
    max_dd: m.max_drawdown_pct,
    trades: m.trade_count,
    equity_curve: Array.isArray(m.equity_curve)
      ? (m.equity_curve as unknown[]).filter(
          (p): p is EquityPoint => p !== null && typeof p === "object",
        )
      : [],
  };
}

export interface CurvePoint {
  ms: number;
  equity: number;
}

const timeMs = (v: unknown): number | null => {
  if (typeof v === "number") return Number.isFinite(v) ? v : null;
  if (typeof v !== "string" || v.trim() === "") return null;
  const ms = Date.parse(v);
  return Number.isFinite(ms) ? ms : null;
};

/** Points with a time and a finite equity, one per instant (the later one wins), in time order. */
export function normalisedCurve(points: readonly EquityPoint[]): CurvePoint[] {
  const byTime = new Map<number, number>();
  for (const p of points) {
    const ms = timeMs(p.time);
    if (ms === null || !isFiniteNumber(p.equity)) continue;
    byTime.set(ms, p.equity);
  }
  return [...byTime].map(([ms, equity]) => ({ ms, equity })).sort((a, b) => a.ms - b.ms);
}

/** At each instant of any account, the sum of every account's last equity at or before it; an
 * account's first point stands in before it starts. */
export function combinedCurve(curves: readonly CurvePoint[][]): CurvePoint[] {
  const used = curves.filter((c) => c.length > 0);
  const instants = [...new Set(used.flatMap((c) => c.map((p) => p.ms)))].sort((a, b) => a - b);
  const at = used.map(() => 0);
  return instants.map((ms) => {
    let sum = 0;
    used.forEach((c, k) => {
      while (at[k] + 1 < c.length && c[at[k] + 1].ms <= ms) at[k]++;
      sum += c[at[k]].equity;
    });
    return { ms, equity: sum };
  });
}

/** Returns by UTC day: each day's last equity against the day before's. */
export function dailyReturns(curve: readonly CurvePoint[]): Map<string, number> {
  const lastOfDay = new Map<string, number>();
  for (const p of curve) lastOfDay.set(new Date(p.ms).toISOString().slice(0, 10), p.equity);
  const days = [...lastOfDay.keys()].sort();
  const out = new Map<string, number>();
  for (let i = 1; i < days.length; i++) {
    const prev = lastOfDay.get(days[i - 1])!;
    if (Math.abs(prev) > 1e-9) out.set(days[i], (lastOfDay.get(days[i])! - prev) / Math.abs(prev));
  }
  return out;
}

/** Pearson's coefficient over the days both accounts have; none with fewer than 2 such days. */
export function correlation(a: Map<string, number>, b: Map<string, number>): number | null {
  const xs: number[] = [];
  const ys: number[] = [];
  for (const [day, x] of a) {
    const y = b.get(day);
    if (y !== undefined) {
      xs.push(x);
      ys.push(y);
    }
  }
  if (xs.length < 2) return null;
  const mx = xs.reduce((s, v) => s + v, 0) / xs.length;
  const my = ys.reduce((s, v) => s + v, 0) / ys.length;
  let sxy = 0;
  let sxx = 0;
  let syy = 0;
  for (let i = 0; i < xs.length; i++) {
    const dx = xs[i] - mx;
    const dy = ys[i] - my;
    sxy += dx * dy;
    sxx += dx * dx;
    syy += dy * dy;
  }
  const denom = Math.sqrt(sxx * syy);
  return denom > 1e-12 ? sxy / denom : null;
}

export function correlationMatrix(rows: readonly PortfolioRow[]): (number | null)[][] {
  const returns = rows.map((r) => dailyReturns(normalisedCurve(r.equity_curve)));
  return rows.map((_, i) =>
    rows.map((__, j) => (i === j ? 1 : correlation(returns[i], returns[j]))),
  );
}

export function cellBackground(rho: number | null, diagonal: boolean): string {
  if (rho === null) return "rgba(148,163,184,0.08)";
  if (diagonal) return "rgba(148,163,184,0.18)";
  const alpha = 0.1 + 0.5 * Math.min(1, Math.abs(rho));
  return rho >= 0 ? `rgba(244,63,94,${alpha})` : `rgba(59,130,246,${alpha})`;
}

export interface PortfolioTotals {
  accounts: number;
  trades: number;
  netProfit: number;
  finalEquity: number | null;
}

export function portfolioTotals(
  rows: readonly PortfolioRow[],
  combined: readonly CurvePoint[],
): PortfolioTotals {
  const sum = (pick: (r: PortfolioRow) => unknown) =>
    rows.reduce((s, r) => s + (isFiniteNumber(pick(r)) ? (pick(r) as number) : 0), 0);
  return {
    accounts: rows.length,
    trades: sum((r) => r.trades),
    netProfit: sum((r) => r.net_profit),
    finalEquity: combined.length > 0 ? combined[combined.length - 1].equity : null,
  };
}

export function portfolioQualityItem(
  isProject: boolean,
  covered: number,
  t: Translate,
): QualityItem {
  if (isProject && covered >= 2)
    return {
      label: t("portfolio.q_label"),
      level: "ok",
      detail: t("portfolio.q_project", { n: covered }),
    };
  if (covered === 1)
    return { label: t("portfolio.q_label"), level: "estimated", detail: t("portfolio.q_single") };
  return { label: t("portfolio.q_label"), level: "missing", detail: t("portfolio.q_none") };
}

/** A project with a manual basis spreads its balance over its accounts; else the usual 10000. */
export function defaultAccountBalance(
  isProject: boolean,
  basis: { initialBalance: number; source: string },
  projectAccounts: number,
): number {
  if (isProject && basis.source === "manual" && projectAccounts > 0)
    return basis.initialBalance / projectAccounts;
  return 10000;
}
