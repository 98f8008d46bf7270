// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import {
  DEFAULT_FILTERS,
  displayName,
  filterRuns,
  hasViewPack,
  listKey,
  placeholderDetail,
  readDetailCache,
  readListCache,
  sortRuns,
  starRating,
  vendor,
  viewPackPackages,
  writeDetailCache,
  writeListCache,
} from "./eaModel";

describe("EA fields for display", () => {
  it.each<[Record<string, unknown>, number | undefined]>([
    [{ rating: 4.5 }, 4.5],
    [{ rating: 45 }, 4],
    [{ rating: 90 }, 4.5],
    [{ rating: 7, ratingScale: "score10" }, 3.5],
    [{ starRating: 7 }, 5],
    [{ rating: 0 }, undefined],
    [{}, undefined],
  ])("stars of %j", (ea, stars) => expect(starRating(ea)).toBe(stars));

  it("cleans names and vendors of their placeholders", () => {
    expect(displayName({ name: "Alpha Grid v2.1.0-beta" })).toBe("Alpha Grid");
    expect(displayName({ cardTitle: " Card ", name: "x" })).toBe("Card");
    expect(vendor({ vendor: "Vesko（待确认）" })).toBe("Vesko");
    expect(vendor({ vendor: "Vesko · unknown" })).toBe("Vesko");
    expect(vendor({ vendor: "来源待确认" })).toBe("");
  });

  it("asks a view pack for the packages it has, standard ones first", () => {
    const run = (available: string[]) => ({ viewPack: { availablePackages: available } });
    expect(viewPackPackages(run(["drawdown", "trades"]))).toEqual(["drawdown"]);
    expect(viewPackPackages(run(["trades", "x"]))).toEqual(["trades"]);
    expect(viewPackPackages(run([]))).toHaveLength(6);
    expect(hasViewPack({ hasViewPack: false, ...run([]) })).toBe(false);
    expect(
      hasViewPack({ viewPack: { availablePackages: ["x"], manifestSha256: "A".repeat(64) } }),
    ).toBe(true);
    expect(hasViewPack({ viewPack: { availablePackages: ["x"], manifestSha256: "short" } })).toBe(
      false,
    );
  });

  it("sorts runs with missing figures last", () => {
    const runs = [
      { id: "a", dateTo: "2024-01-01", metrics: { maxDrawdownPct: -20 } },
      { id: "b", dateTo: "2025-01-01" },
      { id: "c", dateTo: "2023-01-01", metrics: { maxDrawdownPct: 5 } },
    ];
    const ids = (order: string) => sortRuns(runs, order).map((r) => r.id);
    expect(ids("date_desc")).toEqual(["b", "a", "c"]);
    expect(ids("date_asc")).toEqual(["c", "a", "b"]);
    expect(ids("drawdown_asc")).toEqual(["c", "a", "b"]);
  });

  it.each<[string, string[]]>([
    ["profit_desc", ["p", "q", "r", "s"]],
    ["trades_desc", ["q", "r", "p", "s"]],
    ["date_desc", ["r", "p", "q", "s"]],
    ["anything", ["r", "p", "q", "s"]],
  ])("sorts runs by %s, ties and unparseable dates keeping their order", (order, expected) => {
    const runs = [
      { id: "p", dateTo: "2024-05-01", metrics: { netProfit: "1,200", tradeCount: 5 } },
      { id: "q", dateTo: "2024-05-01", metrics: { net_profit: 300, trade_count: 90 } },
      { id: "r", dateTo: "2025-01-01", metrics: { netProfit: -50, tradeCount: 12 } },
      { id: "s", dateTo: "someday", metrics: {} },
    ];
    expect(sortRuns(runs, order).map((r) => r.id)).toEqual(expected);
  });

  it("filters runs by symbol and timeframe, an empty choice keeping all", () => {
    const runs = [
      { id: "1", symbol: "EURUSD", timeframe: "H1" },
      { id: "2", symbol: "EURUSD", timeframe: "M5" },
      { id: "3", symbol: "XAUUSD", timeframe: "H1" },
    ];
    const ids = (s: string, tf: string) => filterRuns(runs, s, tf).map((r) => r.id);
    expect(ids("", "")).toEqual(["1", "2", "3"]);
    expect(ids("EURUSD", "")).toEqual(["1", "2"]);
    expect(ids("", "H1")).toEqual(["1", "3"]);
    expect(ids("XAUUSD", "M5")).toEqual([]);
  });
});

describe("the list cache", () => {
  beforeEach(() => {
    localStorage.clear();
    vi.useFakeTimers();
  });
  afterEach(() => vi.useRealTimers());
  it("keeps the 20 newest entries and reads unreadable storage as empty", () => {
    for (let page = 1; page <= 22; page++) {
      vi.setSystemTime(1_800_000_000_000 + page * 1000);
      writeListCache(listKey(DEFAULT_FILTERS, page), {
        items: [],
        total: page,
        page,
        hasMore: false,
        filters: {},
        canPreview: false,
      });
    }
    const stored = JSON.parse(localStorage.getItem("kovra.eaLibrary.listCache.v4") ?? "{}");
    expect(Object.keys(stored.entries)).toHaveLength(20);
    expect(readListCache(listKey(DEFAULT_FILTERS, 22))?.total).toBe(22);
    localStorage.setItem("kovra.eaLibrary.listCache.v4", "{not json");
    expect(readListCache(listKey(DEFAULT_FILTERS, 22))).toBeUndefined();
  });

  it("drops entries past seven days at the next write and honours the asked age", () => {
    vi.setSystemTime(1_800_000_000_000);
    const entry = { items: [], total: 0, page: 1, hasMore: false, filters: {}, canPreview: false };
    writeListCache("old", entry);
    writeDetailCache("ea-1", { ea: { id: "ea-1" }, runs: [] });
    vi.setSystemTime(1_800_000_000_000 + 6 * 60_000);
    expect(readListCache("old", 5 * 60_000)).toBeUndefined();
    expect(readListCache("old")).toBeDefined();
    expect(readDetailCache("ea-1", 10 * 60_000)).toBeDefined();
    vi.setSystemTime(1_800_000_000_000 + 8 * 24 * 3600_000);
    expect(readListCache("old")).toBeUndefined();
    expect(readDetailCache("ea-1")).toBeUndefined();
    writeListCache("new", entry);
    const stored = JSON.parse(localStorage.getItem("kovra.eaLibrary.listCache.v4") ?? "{}");
    expect(Object.keys(stored.entries)).toEqual(["new"]);
    const detail = JSON.parse(localStorage.getItem("kovra.eaLibrary.detailCache.v4") ?? "{}");
    expect(Object.keys(detail.entries)).toEqual([JSON.stringify({ eaId: "ea-1", preview: false })]);
  });

  it("builds a hydrating placeholder from the newest list entry holding the EA", () => {
    const entry = (name: string, contentStatus?: string) => ({
      items: [{ id: "ea-1", name, runCount: 3, ...(contentStatus ? { contentStatus } : {}) }],
      total: 1,
      page: 1,
      hasMore: false,
      filters: {},
      canPreview: false,
    });
    vi.setSystemTime(1_800_000_000_000);
    writeListCache("a", entry("older", "publish"));
    vi.setSystemTime(1_800_000_001_000);
    writeListCache("b", entry("newer", "draft"));
    expect(placeholderDetail("ea-1")).toEqual({
      ea: { id: "ea-1", name: "newer", runCount: 3, contentStatus: "draft" },
      runs: [],
      preview: false,
      canPreview: true,
    });
    writeListCache("b", entry("newest"));
    expect(placeholderDetail("ea-1")?.canPreview).toBe(false);
    expect(placeholderDetail("ea-2")).toBeUndefined();
  });
});
