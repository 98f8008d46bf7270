// The periodic snapshot: the UTC calendar windows of the last 7, 30 or 90 days and the one just
// before, the fallback to a longer window when the chosen one has no trades, the changes against
// the previous window and the Markdown text. Formatting only; every figure is the engine's.
import type { Translate } from "../../components/analysis/types";
import { shownDailyRatio, standardizedSharpe } from "../../features/metric-views";
import {
  formatCurrency,
  formatNumber,
  formatNumberOrDash,
  formatPercent,
  isFiniteNumber,
  formatFixed,
} from "../../lib/format";

export type Rec = Record<string, unknown>;

export const WINDOWS = [
  { id: "7d", labelKey: "periodic_snapshot.range_7d", days: 7 },
  { id: "30d", labelKey: "periodic_snapshot.range_30d", days: 30 },
  { id: "90d", labelKey: "periodic_snapshot.range_90d", days: 90 },
] as const;
export type WindowId = (typeof WINDOWS)[number]["id"];

export const windowOf = (id: WindowId) => WINDOWS.find((w) => w.id === id)!;

export interface WindowBounds {
  from: string;
  to: string;
  prevFrom: string;
  prevTo: string;
}

const DAY_MS = 86_400_000;
const ymd = (ms: number) => new Date(ms).toISOString().slice(0, 10);

/** Both ends included: the window ends today (UTC), the previous one the day before it starts. */
export function windowBounds(days: number, now: Date = new Date()): WindowBounds {
  const end = Date.UTC(now.getUTCFullYear(), now.getUTCMonth(), now.getUTCDate());
  const start = end - (days - 1) * DAY_MS;
  const prevEnd = start - DAY_MS;
  return {
    from: ymd(start),
    to: ymd(end),
    prevFrom: ymd(prevEnd - (days - 1) * DAY_MS),
    prevTo: ymd(prevEnd),
  };
}

// Where the windows end. Today, as the page starts; an imported history usually ended long before,
// so the windows can also end on the day of the scope's latest closed trade.
export type Anchor = "today" | "last-trade";

/** The closing time of the first row of a trade page sorted by closing time, newest first. */
export function latestCloseTime(page: unknown): Date | null {
  const rows = (page as { rows?: unknown } | null)?.rows;
  const first = Array.isArray(rows) ? (rows[0] as { close_time_utc?: unknown } | undefined) : null;
  const text = first?.close_time_utc;
  if (typeof text !== "string") return null;
  const ms = Date.parse(/[zZ]|[+-]\d\d:?\d\d$/.test(text) ? text : `${text}Z`);
  return Number.isFinite(ms) ? new Date(ms) : null;
}

/** The scope's filter with the window's dates in place of its own. */
export const windowFilter = (filter: Rec | undefined, from: string, to: string): Rec => ({
  ...(filter ?? {}),
  date_from: from,
  date_to: to,
});

export interface SnapshotValue {
  current: Rec;
  previous: Rec | null;
  requestedRange: WindowId;
  effectiveRange: WindowId;
  dateFrom: string;
  dateTo: string;
  prevFrom: string;
  prevTo: string;
  fallbackUsed: boolean;
}

const hasTrades = (m: Rec | null) =>
  isFiniteNumber(m?.trade_count) && (m!.trade_count as number) > 0;

/**
 * Loads the chosen window; when it has no trades, each longer window in turn. The previous
 * window counts only with trades, and failing to load it fails nothing.
 */
export async function loadSnapshot(
  requested: WindowId,
  load: (from: string, to: string) => Promise<Rec>,
  now: Date = new Date(),
): Promise<SnapshotValue> {
  const chosen = windowOf(requested);
  const withPrevious = async (id: WindowId, current: Rec, fallbackUsed: boolean) => {
    const b = windowBounds(windowOf(id).days, now);
    const previous = await load(b.prevFrom, b.prevTo).catch(() => null);
    return {
      current,
      previous: hasTrades(previous) ? previous : null,
      requestedRange: requested,
      effectiveRange: id,
      dateFrom: b.from,
      dateTo: b.to,
      prevFrom: b.prevFrom,
      prevTo: b.prevTo,
      fallbackUsed,
    };
  };
  const b = windowBounds(chosen.days, now);
  const first = await load(b.from, b.to);
  if (hasTrades(first)) return withPrevious(requested, first, false);
  for (const w of WINDOWS) {
    if (w.days <= chosen.days) continue;
    const wb = windowBounds(w.days, now);
    const m = await load(wb.from, wb.to);
    if (hasTrades(m)) return withPrevious(w.id, m, true);
  }
  return {
    current: first,
    previous: null,
    requestedRange: requested,
    effectiveRange: requested,
    dateFrom: b.from,
    dateTo: b.to,
    prevFrom: b.prevFrom,
    prevTo: b.prevTo,
    fallbackUsed: false,
  };
}

export const snapshotHasTrades = (v: SnapshotValue | null | undefined) =>
  hasTrades(v?.current ?? null);

export interface Change {
  pct: number;
  good: boolean;
}

/** The relative change against the previous window; none below half a percent. */
export function changeOf(current: unknown, previous: unknown, inverted = false): Change | null {
  if (!isFiniteNumber(previous) || previous === 0 || !isFiniteNumber(current)) return null;
  const pct = ((current - previous) / Math.abs(previous)) * 100;
  if (Math.abs(pct) < 0.5) return null;
  return { pct, good: inverted ? pct < 0 : pct > 0 };
}

export const changeText = (c: Change) =>
  `${c.pct >= 0 ? "▲" : "▼"} ${c.pct > 0 ? "+" : ""}${formatFixed(c.pct, 1)}%`;

export type Colour = "good" | "bad" | "plain";

export interface SnapshotCard {
  key: string;
  label: string;
  value: string;
  colour: Colour;
  change: Change | null;
}

// A Sharpe that cannot be computed (none given, or a one-day sample) reads "—", never 0.
const sharpeOf = (m: Rec | null) => (m ? shownDailyRatio(m, standardizedSharpe(m)) : null);

export function snapshotCards(v: SnapshotValue, t: Translate): SnapshotCard[] {
  const c = v.current;
  const p = v.previous;
  const signColour = (x: unknown): Colour => (isFiniteNumber(x) && x >= 0 ? "good" : "bad");
  const change = (key: string, inverted = false) => (p ? changeOf(c[key], p[key], inverted) : null);
  return [
    {
      key: "net_profit",
      label: t("periodic_snapshot.kpi_net_profit"),
      value: formatCurrency(c.net_profit),
      colour: signColour(c.net_profit),
      change: change("net_profit"),
    },
    {
      key: "win_rate",
      label: t("periodic_snapshot.kpi_win_rate"),
      value: formatPercent(c.win_rate),
      colour: isFiniteNumber(c.win_rate) && c.win_rate >= 50 ? "good" : "bad",
      change: change("win_rate"),
    },
    {
      key: "profit_factor",
      label: t("periodic_snapshot.kpi_profit_factor"),
      value:
        isFiniteNumber(c.profit_factor) && c.profit_factor > 0
          ? formatNumber(c.profit_factor)
          : "N/A",
      colour: "plain",
      change: change("profit_factor"),
    },
    {
      key: "sharpe",
      label: t("periodic_snapshot.kpi_standardized_sharpe"),
      value: formatNumberOrDash(sharpeOf(c)),
      colour: "plain",
      change: p ? changeOf(sharpeOf(c), sharpeOf(p)) : null,
    },
    {
      key: "max_drawdown_pct",
      label: t("periodic_snapshot.kpi_max_dd"),
      value: formatPercent(c.max_drawdown_pct),
      colour: "bad",
      change: change("max_drawdown_pct", true),
    },
    {
      key: "trade_count",
      label: t("periodic_snapshot.kpi_trades"),
      value: formatNumber(c.trade_count, 0),
      colour: "plain",
      change: change("trade_count"),
    },
    {
      key: "expectancy",
      label: t("periodic_snapshot.kpi_expectancy"),
      value: formatCurrency(c.expectancy),
      colour: signColour(c.expectancy),
      change: change("expectancy"),
    },
    {
      key: "sortino",
      label: t("periodic_snapshot.kpi_sortino"),
      value: formatNumber(c.sortino),
      colour: "plain",
      change: change("sortino"),
    },
  ];
}

export function snapshotMarkdown(
  v: SnapshotValue,
  scopeLabel: string,
  balanceLabel: string,
  siteName: string,
  t: Translate,
): string {
  const c = v.current;
  const label = t(windowOf(v.effectiveRange).labelKey);
  const row = (key: string, value: string) => `| ${t(key)} | ${value} |`;
  const lines = [
    `## ${label}${t("periodic_snapshot.snapshot_suffix")}`,
    `**${t("periodic_snapshot.md_scope")}**: ${scopeLabel || "—"}`,
    `**${t("periodic_snapshot.md_basis")}**: ${balanceLabel}`,
    `**${t("periodic_snapshot.md_period")}**: ${v.dateFrom} ~ ${v.dateTo}`,
  ];
  if (v.fallbackUsed)
    lines.push(
      `**${t("periodic_snapshot.md_fallback_label")}**: ${t("periodic_snapshot.md_fallback_value", {
        requested: t(windowOf(v.requestedRange).labelKey),
        effective: label,
      })}`,
    );
  lines.push(
    "",
    `| ${t("periodic_snapshot.md_metric")} | ${t("periodic_snapshot.md_value")} |`,
    "|------|-----|",
    row("periodic_snapshot.md_net_profit", formatCurrency(c.net_profit)),
    row("periodic_snapshot.md_win_rate", formatPercent(c.win_rate)),
    row("periodic_snapshot.md_profit_factor", formatNumber(c.profit_factor)),
    row("periodic_snapshot.md_standardized_sharpe", formatNumberOrDash(sharpeOf(c))),
    row("periodic_snapshot.md_max_dd", formatPercent(c.max_drawdown_pct)),
    row("periodic_snapshot.md_trades", String(c.trade_count ?? 0)),
    row("periodic_snapshot.md_expectancy", formatCurrency(c.expectancy)),
    "",
    t("periodic_snapshot.md_generated_by", { site: siteName }),
  );
  return lines.join("\n");
}
