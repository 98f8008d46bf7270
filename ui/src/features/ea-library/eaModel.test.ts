import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import {
  DEFAULT_FILTERS,
  displayName,
  hasViewPack,
  listKey,
  offlineItems,
  readListCache,
  sortRuns,
  starRating,
  vendor,
  viewPackPackages,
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

  it("regroups cached runs into offline EA items", () => {
    const items = offlineItems([
      { run_id: "r1", ea_id: "ea", ea_name: "Alpha", symbol: "EURUSD", cached_at: "2026-01-01" },
      { run_id: "r2", ea_id: "ea", symbol: "XAUUSD" },
      { run_id: "r3", ea_id: "" },
    ]);
    expect(items).toHaveLength(2);
    expect(items[0]).toMatchObject({
      id: "ea",
      name: "Alpha",
      runCount: 2,
      contentStatus: "cached",
    });
    expect(items[0].symbols).toEqual(["EURUSD", "XAUUSD"]);
    expect(items[1]).toMatchObject({ id: "r3", name: "本机测评样本" });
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
});
