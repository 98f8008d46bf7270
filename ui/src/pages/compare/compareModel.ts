// The account comparison page's pure logic: which accounts are offered and chosen, each one's own
// starting balance and colour, the matrix cells by figure key and the correlation cells. Every
// figure is the engine's; the page only formats and colours it.
import { figureOf, recordOf, recordsOf } from "../../api/decode/shape";
import type { QualityItem, Translate } from "../../components/analysis/types";
import { accountInitialBalance, DEFAULT_BALANCE } from "../../stores/analysisBasis";
import type { AccountRow } from "../../stores/types";
import { accountDisplayName, accountName } from "../../i18n/engineLabels";
import { t } from "../../i18n";
import {
  formatMoney,
  formatNumber,
  getDefaultCurrency,
  isFiniteNumber,
  formatFixed,
} from "../../lib/format";
import { currenciesOf } from "../../stores/analysisScope";
import { engineText } from "../engineText";

const k = "compare.";

/** The engine's reasons for a correlation it cannot give, in the reader's words. */
export const compareText = engineText({
  至少需要两个账户才能计算相关性: "compare.need_two",
  "账户的每日盈亏没有足够的共同变化，无法计算相关性": "compare.engine_no_overlap",
});

// The figures of the matrix that the page names in the reader's words; another keeps the
// engine's label.
const METRIC_KEYS = new Set([
  "net_profit",
  "trade_count",
  "win_rate",
  "profit_factor",
  "expectancy",
  "avg_win",
  "avg_loss",
  "max_drawdown_pct",
  "sharpe",
  "sortino",
  "cagr",
  "recovery_factor",
  "max_consecutive_wins",
  "max_consecutive_losses",
]);

export const metricLabel = (key: string, engineLabel: string): string =>
  METRIC_KEYS.has(key) ? t(`compare.metric_${key}`) : engineText({})(engineLabel);
export type CompareTab = "matrix" | "curves" | "heatmap";
export const TABS: CompareTab[] = ["matrix", "curves", "heatmap"];

export const PALETTE = [
  "#3b82f6",
  "#10b981",
  "#f59e0b",
  "#ef4444",
  "#8b5cf6",
  "#ec4899",
  "#06b6d4",
  "#84cc16",
  "#6366f1",
  "#f97316",
];

/** An account's colour: its place in the choice (0 when not chosen), round the palette. */
export function colourOf(id: string, selected: readonly string[]): string {
  const at = selected.indexOf(id);
  return PALETTE[Math.max(0, at) % PALETTE.length];
}

/** Clicking an offered account: a chosen one leaves, another joins at the end. */
export const toggled = (selected: readonly string[], id: string): string[] =>
  selected.includes(id) ? selected.filter((x) => x !== id) : [...selected, id];

export interface ScopeLike {
  isProject: boolean;
  accountId?: string;
  accountIds: readonly string[];
  accountCount: number;
}

/** The choice a scope starts with: the project's accounts, the one account, or none. */
export const startChoice = (scope: ScopeLike): string[] =>
  scope.isProject ? [...scope.accountIds] : scope.accountId ? [scope.accountId] : [];

/** The accounts offered: the project's (in the store's order), else every stored account. */
export const offeredAccounts = (scope: ScopeLike, accounts: readonly AccountRow[]): AccountRow[] =>
  scope.isProject ? accounts.filter((a) => scope.accountIds.includes(a.id)) : [...accounts];

export const displayName = accountDisplayName;

/**
 * Each chosen account's own starting balance. Without one of its own, an account of a project
 * whose balance was typed by hand gets an equal share of it; otherwise the default balance.
 */
export function balancesFor(
  selected: readonly string[],
  accounts: readonly AccountRow[],
  scope: ScopeLike,
  basis: { initialBalance: number; source: string },
): Record<string, number> {
  const share =
    scope.isProject && basis.source === "manual" && scope.accountCount > 0
      ? basis.initialBalance / scope.accountCount
      : DEFAULT_BALANCE;
  const fallback = Number.isFinite(share) && share > 0 ? share : DEFAULT_BALANCE;
  return Object.fromEntries(
    selected.map((id) => [
      id,
      accountInitialBalance(
        accounts.find((a) => a.id === id),
        fallback,
      ),
    ]),
  );
}

export function qualityItem(scope: ScopeLike, n: number, t: Translate): QualityItem {
  return {
    label: t(`${k}quality_label`),
    level: n >= 2 ? "ok" : n === 1 ? "estimated" : "missing",
    detail: scope.isProject
      ? t(`${k}quality_project`, { n })
      : n > 0
        ? t(`${k}quality_selected`, { n })
        : t(`${k}quality_none`),
  };
}

const MONEY = new Set(["net_profit", "expectancy", "avg_win", "avg_loss"]);
const PERCENT = new Set(["win_rate", "max_drawdown_pct", "cagr"]);

/** The currency of a compared account's amounts: its own, the scope's when it is not listed. */
export const columnCurrency = (id: string, accounts: readonly AccountRow[]): string =>
  currenciesOf([id], accounts)[0] ?? getDefaultCurrency();

/**
 * A matrix cell by its figure's key, amounts in `code` (the column's account's currency); "—"
 * where the engine has no value for that account.
 */
export function matrixText(key: string, value: unknown, code?: string): string {
  if (!isFiniteNumber(value)) return "—";
  if (MONEY.has(key)) return formatMoney(value, { code });
  if (PERCENT.has(key)) return `${formatNumber(value, 2)}%`;
  if (key === "trade_count" || key.startsWith("max_consecutive_"))
    return formatNumber(Math.round(value), 0);
  return formatNumber(value, 2);
}

export type CellTone = "good" | "bad" | null;

export function matrixTone(key: string, value: unknown): CellTone {
  if (!isFiniteNumber(value)) return null;
  if (key === "net_profit" || key === "expectancy") return value >= 0 ? "good" : "bad";
  if (key === "max_drawdown_pct" || key === "avg_loss" || key === "max_consecutive_losses")
    return value > 0 ? "bad" : null;
  return null;
}

export interface MatrixView {
  accounts: { id: string; name: string }[];
  rows: { key: string; metric: string; values: unknown[] }[];
}

export function matrixView(result: unknown): MatrixView {
  const r = recordOf(result);
  return {
    accounts: recordsOf(r.accounts).map((a) => ({
      id: String(a.id ?? ""),
      name: accountName(a.name),
    })),
    rows: recordsOf(r.rows).map((row) => ({
      key: String(row.key ?? ""),
      metric: typeof row.metric === "string" ? row.metric : String(row.key ?? ""),
      values: Array.isArray(row.values) ? row.values : [],
    })),
  };
}

export interface CurveSeries {
  accountId: string;
  name: string;
  points: { time: unknown; value: unknown }[];
}

export function curveSeries(result: unknown): { base: number | null; series: CurveSeries[] } {
  const r = recordOf(result);
  return {
    base: figureOf(r.base_value),
    series: recordsOf(r.series).map((s) => ({
      accountId: String(s.account_id ?? ""),
      name: accountName(s.name),
      points: recordsOf(s.points).map((p) => ({ time: p.time, value: p.value })),
    })),
  };
}

export interface HeatView {
  accounts: string[];
  message: string | null;
  best: { a: string; b: string; rho: number | null } | null;
  worst: { a: string; b: string; rho: number | null } | null;
  rho: (a: string, b: string) => number | null;
}

const pairOf = (v: unknown) => {
  const p = recordOf(v);
  return typeof p.a === "string" && typeof p.b === "string"
    ? { a: p.a, b: p.b, rho: figureOf(p.rho) }
    : null;
};

export function heatView(result: unknown): HeatView {
  const r = recordOf(result);
  const cells = new Map<string, number>();
  for (const m of recordsOf(r.matrix)) {
    const v = figureOf(m.rho);
    if (v !== null) cells.set(`${String(m.account_a)}\u0000${String(m.account_b)}`, v);
  }
  return {
    accounts: Array.isArray(r.accounts) ? r.accounts.map(String) : [],
    message: typeof r.message === "string" && r.message !== "" ? r.message : null,
    best: pairOf(r.best_pair),
    worst: pairOf(r.worst_pair),
    rho: (a, b) => cells.get(`${a}\u0000${b}`) ?? null,
  };
}

/**
 * A correlation cell's background: grey on the diagonal, red for positive, blue otherwise, the
 * stronger the correlation the deeper. A pair the engine gave no value for is grey.
 */
export function heatBackground(value: number | null, diagonal: boolean): string {
  if (diagonal || value === null) return "rgba(148,163,184,0.2)";
  const a = (0.1 + 0.55 * Math.min(1, Math.abs(value))).toFixed(3);
  return value > 0 ? `rgba(244,63,94,${a})` : `rgba(59,130,246,${a})`;
}

export const heatText = (value: number | null): string =>
  value === null ? "—" : formatFixed(value, 2);
