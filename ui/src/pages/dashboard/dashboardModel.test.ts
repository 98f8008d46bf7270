// @vitest-environment jsdom
import { describe, expect, it } from "vitest";
import {
  dashboardView,
  isBalance,
  lookupKeys,
  newerShown,
  recentEmptyKey,
  recentTrade,
  scopeDescriptor,
  stripValue,
  type Shown,
} from "./dashboardModel";
import type { DashboardData } from "./snapshots";

const data = (net: number): DashboardData => ({
  metrics: { net_profit: net },
  monthly: null,
  recentTrades: [],
  partialError: null,
});
const shown = (storedAt: number, source: Shown["source"] = "file"): Shown => ({
  data: data(storedAt),
  storedAt,
  source,
  scopeKey: "account:a",
});

describe("dashboard scope", () => {
  it.each<[string, Parameters<typeof scopeDescriptor>[0], ReturnType<typeof scopeDescriptor>]>([
    [
      "a project before its account",
      { projectId: "p1", accountId: "a", label: "P", accountIds: ["a", "b"] },
      {
        scopeKey: "project:p1",
        scopeKind: "project",
        scopeId: "p1",
        label: "P",
        accountIds: ["a", "b"],
      },
    ],
    [
      "an account",
      { accountId: "a", label: "A", accountIds: ["a"] },
      { scopeKey: "account:a", scopeKind: "account", scopeId: "a", label: "A", accountIds: ["a"] },
    ],
    ["nothing chosen", { projectId: null, accountId: null, label: "", accountIds: [] }, null],
  ])("describes %s", (_, scope, descriptor) => expect(scopeDescriptor(scope)).toEqual(descriptor));

  it.each<[string, string[], string[]]>([
    ["project:p1", ["a", "b"], ["project:p1", "account:a", "account:b"]],
    ["account:a", ["a"], ["account:a"]],
  ])("looks %s up under its own key first", (scopeKey, accountIds, keys) =>
    expect(lookupKeys({ scopeKey, accountIds })).toEqual(keys),
  );

  it.each<[Shown | null, Shown, number]>([
    [null, shown(5), 5],
    [shown(9, "localStorage"), shown(5), 9],
    [shown(5, "localStorage"), shown(9), 9],
    [shown(5, "localStorage"), shown(5), 5],
  ])("keeps the newer of %j and the file's", (prev, next, storedAt) => {
    const kept = newerShown(prev, next);
    expect(kept.storedAt).toBe(storedAt);
    // On a tie the file's copy is taken, as it is the one just read.
    if (prev?.storedAt === next.storedAt) expect(kept).toBe(next);
  });
});

describe("dashboard state", () => {
  const base = {
    data: null,
    loading: false,
    error: null,
    fallback: false,
    shown: null,
    engineReady: true,
  };
  it.each<
    [
      string,
      Partial<Parameters<typeof dashboardView>[0]>,
      Partial<ReturnType<typeof dashboardView>>,
    ]
  >([
    [
      "fresh data",
      { data: data(1), error: "stale error" },
      { metrics: { net_profit: 1 }, loadingEmpty: false, error: null, fallbackShown: false },
    ],
    [
      "a snapshot while loading",
      { loading: true, shown: shown(3) },
      { metrics: { net_profit: 3 }, loadingEmpty: false, preparing: false, fallbackShown: true },
    ],
    [
      "the cache's fallback",
      { data: data(2), fallback: true },
      { metrics: { net_profit: 2 }, fallbackShown: true },
    ],
    [
      "nothing yet while the engine starts",
      { loading: true, engineReady: false },
      { data: null, loadingEmpty: true, preparing: true, fallbackShown: false },
    ],
    ["nothing yet, engine up", { loading: true }, { loadingEmpty: true, preparing: false }],
    ["a failure with nothing to show", { error: "down" }, { data: null, error: "down" }],
  ])("%s", (_, input, view) => expect(dashboardView({ ...base, ...input })).toMatchObject(view));
});

describe("dashboard parts", () => {
  it.each<[{ available: boolean; pct: number }, boolean, ReturnType<typeof stripValue>]>([
    [
      { available: true, pct: 12.345 },
      false,
      { key: null, value: "12.35%", className: "font-mono text-danger" },
    ],
    [
      { available: false, pct: 0 },
      false,
      { key: "dashboard.dd.missing", value: "", className: "text-text-muted" },
    ],
    [
      { available: true, pct: 3 },
      true,
      { key: "dashboard.dd.preparing_badge", value: "", className: "text-accent" },
    ],
  ])("drawdown strip entry %j, preparing %s", (item, preparing, out) =>
    expect(stripValue(item, preparing)).toEqual(out),
  );

  it.each<[Record<string, unknown>, ReturnType<typeof recentTrade>]>([
    [
      { symbol: "EURUSD", side: "buy", profit_net: 12.5, close_time_utc: "2024-03-05T10:20:30Z" },
      { symbol: "EURUSD", buy: true, profit: 12.5, time: "03-05 10:20" },
    ],
    [
      { side: "sell", profit_net: "-3" },
      { symbol: "", buy: false, profit: -3, time: "" },
    ],
  ])("recent trade %j", (row, view) => expect(recentTrade(row)).toEqual(view));

  it.each<[boolean, boolean, string]>([
    [true, true, "dashboard.preparing_recent"],
    [false, true, "dashboard.recent_after_refresh"],
    [false, false, "dashboard.no_recent"],
  ])("empty recent list, preparing %s, snapshot %s", (preparing, snapshot, key) =>
    expect(recentEmptyKey(preparing, snapshot)).toBe(key),
  );

  it.each<[unknown, boolean]>([
    [1000, true],
    ["250.5", true],
    [0, true],
    [null, false],
    [undefined, false],
    ["n/a", false],
  ])("balance %j shown: %s", (v, show) => expect(isBalance(v)).toBe(show));
});
