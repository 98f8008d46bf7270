// What the dashboard derives from the scope, its loaded data and its snapshots.
import type { DashboardData } from "./snapshots";

import { formatFixed } from "../../lib/format";
type Rec = Record<string, unknown>;

/** Which scope a dashboard snapshot belongs to, and the account keys it may be found under. */
export interface ScopeDescriptor {
  scopeKey: string;
  scopeKind: "project" | "account";
  scopeId: string;
  label: string;
  accountIds: string[];
}

export function scopeDescriptor(scope: {
  projectId?: string | null;
  accountId?: string | null;
  label: string;
  accountIds: string[];
}): ScopeDescriptor | null {
  const { label, accountIds } = scope;
  if (scope.projectId)
    return {
      scopeKey: `project:${scope.projectId}`,
      scopeKind: "project",
      scopeId: scope.projectId,
      label,
      accountIds,
    };
  if (scope.accountId)
    return {
      scopeKey: `account:${scope.accountId}`,
      scopeKind: "account",
      scopeId: scope.accountId,
      label,
      accountIds,
    };
  return null;
}

/** The snapshot keys a scope reads: its own first, then each of its accounts'. */
export const lookupKeys = (d: { scopeKey: string; accountIds: string[] }): string[] => [
  ...new Set([d.scopeKey, ...d.accountIds.map((id) => `account:${id}`)]),
];

/** A snapshot on screen and where it came from. */
export interface Shown {
  data: DashboardData;
  storedAt: number;
  source: "localStorage" | "file";
  scopeKey: string;
}

/** Of the snapshot on screen and the file's, the one stored later; the file's wins a tie. */
export const newerShown = (prev: Shown | null, next: Shown): Shown =>
  prev && prev.storedAt > next.storedAt ? prev : next;

/** What the page shows: fresh data, else the last snapshot, and the state it is in. */
export function dashboardView(r: {
  data: DashboardData | null;
  loading: boolean;
  error: string | null;
  fallback: boolean;
  shown: Shown | null;
  engineReady: boolean;
}) {
  const data = r.data ?? r.shown?.data ?? null;
  const loadingEmpty = r.loading && !data;
  return {
    data,
    metrics: data?.metrics ?? null,
    loadingEmpty,
    error: !data ? r.error : null,
    preparing: !r.engineReady && loadingEmpty,
    fallbackShown: r.fallback || (!r.data && !!r.shown),
  };
}

/** A drawdown strip entry's text key or value, and its colour. */
export function stripValue(
  item: { available: boolean; pct: number },
  preparing: boolean,
): { key: string | null; value: string; className: string } {
  if (preparing)
    return { key: "dashboard.dd.preparing_badge", value: "", className: "text-accent" };
  if (item.available)
    return { key: null, value: `${formatFixed(item.pct, 2)}%`, className: "font-mono text-danger" };
  return { key: "dashboard.dd.missing", value: "", className: "text-text-muted" };
}

export function recentTrade(r: Rec) {
  return {
    symbol: String(r.symbol ?? ""),
    buy: r.side === "buy",
    profit: Number(r.profit_net),
    // Month, day, hour and minute of the close, the date and time apart as people write them.
    time: String(r.close_time_utc ?? "")
      .slice(5, 16)
      .replace("T", " "),
  };
}

export const recentEmptyKey = (preparing: boolean, fallbackShown: boolean) =>
  preparing
    ? "dashboard.preparing_recent"
    : fallbackShown
      ? "dashboard.recent_after_refresh"
      : "dashboard.no_recent";

/** Whether a curve's start or end balance is a figure worth showing. */
export const isBalance = (v: unknown) => v !== null && Number.isFinite(Number(v));

export const CALIBER_KINDS = ["standardized", "report", "account"] as const;
