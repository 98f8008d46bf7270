// @vitest-environment jsdom
import { describe, expect, it } from "vitest";
import { t } from "../../i18n";
import {
  changeOf,
  changeText,
  latestCloseTime,
  loadSnapshot,
  snapshotCards,
  snapshotMarkdown,
  windowBounds,
  windowFilter,
  type Rec,
} from "./periodicModel";

const now = new Date("2026-03-10T23:30:00Z");

describe("snapshot windows", () => {
  it.each<[number, string, string, string, string]>([
    [7, "2026-03-04", "2026-03-10", "2026-02-25", "2026-03-03"],
    [30, "2026-02-09", "2026-03-10", "2026-01-10", "2026-02-08"],
  ])("%d days", (days, from, to, prevFrom, prevTo) => {
    expect(windowBounds(days, now)).toEqual({ from, to, prevFrom, prevTo });
  });

  it("replaces the scope's own dates", () => {
    expect(windowFilter({ symbols: ["EURUSD"], date_from: "2020-01-01" }, "a", "b")).toEqual({
      symbols: ["EURUSD"],
      date_from: "a",
      date_to: "b",
    });
    expect(windowFilter(undefined, "a", "b")).toEqual({ date_from: "a", date_to: "b" });
  });
});

describe("snapshot loading", () => {
  // Trades by window start: the loader answers from this table.
  const loader = (trades: Record<string, number>, fail: string[] = []) => {
    const calls: string[] = [];
    const load = async (from: string, to: string): Promise<Rec> => {
      calls.push(`${from}~${to}`);
      if (fail.includes(from)) throw new Error("down");
      return { trade_count: trades[from] ?? 0, net_profit: 1 };
    };
    return { calls, load };
  };

  it("keeps the chosen window with trades and loads the one before", async () => {
    const { calls, load } = loader({ "2026-03-04": 3, "2026-02-25": 2 });
    const v = await loadSnapshot("7d", load, now);
    expect(v).toMatchObject({ effectiveRange: "7d", fallbackUsed: false, dateFrom: "2026-03-04" });
    expect(v.previous).toMatchObject({ trade_count: 2 });
    expect(calls).toEqual(["2026-03-04~2026-03-10", "2026-02-25~2026-03-03"]);
  });

  it("falls back to the month when the week is empty", async () => {
    const { load } = loader({ "2026-02-09": 5 });
    const v = await loadSnapshot("7d", load, now);
    expect(v).toMatchObject({
      requestedRange: "7d",
      effectiveRange: "30d",
      fallbackUsed: true,
      dateFrom: "2026-02-09",
      prevTo: "2026-02-08",
    });
    // A previous window without trades is no comparison.
    expect(v.previous).toBeNull();
  });

  it("tries nothing longer than the quarter", async () => {
    const { calls, load } = loader({});
    const v = await loadSnapshot("90d", load, now);
    expect(calls).toHaveLength(1);
    expect(v).toMatchObject({ effectiveRange: "90d", fallbackUsed: false, previous: null });
  });

  it("survives a failing previous window", async () => {
    const { load } = loader({ "2026-03-04": 3 }, ["2026-02-25"]);
    expect((await loadSnapshot("7d", load, now)).previous).toBeNull();
  });
});

describe("snapshot changes and texts", () => {
  it.each<[unknown, unknown, boolean, { pct: number; good: boolean } | null]>([
    [100.4, 100, false, null],
    [110, 100, false, { pct: 10, good: true }],
    [-50, -100, false, { pct: 50, good: true }],
    [9.95, 10, true, { pct: -0.5000000000000071, good: true }],
    [5, 0, false, null],
    [null, 5, false, null],
  ])("%j against %j", (current, previous, inverted, change) => {
    const c = changeOf(current, previous, inverted);
    if (change === null) expect(c).toBeNull();
    else {
      expect(c!.good).toBe(change.good);
      expect(c!.pct).toBeCloseTo(change.pct, 9);
    }
  });

  it("writes a change with its arrow and sign", () => {
    expect(changeText({ pct: 12.345, good: true })).toBe("▲ +12.3%");
    expect(changeText({ pct: -0.5, good: true })).toBe("▼ -0.5%");
  });

  const value = {
    current: {
      trade_count: 12,
      net_profit: -40.5,
      win_rate: 50,
      profit_factor: 0,
      max_drawdown_pct: 2.25,
      expectancy: -3.375,
      sortino: 0.1,
      sharpe: 0.5,
    },
    previous: { trade_count: 12, net_profit: -20, max_drawdown_pct: 2.5 },
    requestedRange: "7d" as const,
    effectiveRange: "30d" as const,
    dateFrom: "2026-02-09",
    dateTo: "2026-03-10",
    prevFrom: "2026-01-10",
    prevTo: "2026-02-08",
    fallbackUsed: true,
  };

  it("colours and compares the cards", () => {
    const cards = Object.fromEntries(snapshotCards(value, t).map((c) => [c.key, c]));
    expect(cards.net_profit).toMatchObject({ value: "-$40.50", colour: "bad" });
    expect(cards.net_profit.change).toMatchObject({ good: false });
    expect(cards.win_rate.colour).toBe("good");
    expect(cards.profit_factor.value).toBe("N/A");
    expect(cards.sharpe.value).toBe("0.50");
    expect(cards.max_drawdown_pct.change).toMatchObject({ good: true });
    expect(cards.trade_count.change).toBeNull();
  });

  it("writes the Markdown text with the fallback line", () => {
    const text = snapshotMarkdown(value, "Fyntura", "$10,000", "Site", t).split("\n");
    expect(text).toEqual([
      "## 月报快照",
      "**分析范围**: Fyntura",
      "**资金基准**: $10,000",
      "**时段**: 2026-02-09 ~ 2026-03-10",
      "**自动回退**: 原选周报无交易，实际使用月报统计窗口",
      "",
      "| 指标 | 值 |",
      "|------|-----|",
      "| 净利润 | -$40.50 |",
      "| 胜率 | 50.00% |",
      "| 利润因子 | 0.00 |",
      "| 标准化日收益夏普 | 0.50 |",
      "| 最大回撤 | 2.25% |",
      "| 成交数 | 12 |",
      "| 期望值 | -$3.38 |",
      "",
      "> 由 **Site** 生成",
    ]);
    const plain = snapshotMarkdown({ ...value, fallbackUsed: false }, "", "$1", "S", t);
    expect(plain).toContain("**分析范围**: —");
    expect(plain).not.toContain("自动回退");
  });
});

describe("windows ending on the last trade", () => {
  it.each<[unknown, string | null]>([
    [{ rows: [{ close_time_utc: "2021-02-23T18:25:04Z" }] }, "2021-02-23T18:25:04.000Z"],
    [{ rows: [{ close_time_utc: "2021-02-23 18:25:04" }] }, "2021-02-23T18:25:04.000Z"],
    [{ rows: [{ close_time_utc: "2021-02-23T18:25:04+02:00" }] }, "2021-02-23T16:25:04.000Z"],
    [{ rows: [] }, null],
    [{ rows: [{ close_time_utc: "not a time" }] }, null],
    [null, null],
  ])("the page %j ends on %s", (page, iso) =>
    expect(latestCloseTime(page)?.toISOString() ?? null).toBe(iso),
  );

  it("reaches an imported history's last week instead of an empty one", async () => {
    const last = latestCloseTime({ rows: [{ close_time_utc: "2021-02-23T18:25:04Z" }] })!;
    const seen: string[] = [];
    const v = await loadSnapshot(
      "7d",
      async (from, to) => (
        seen.push(`${from}~${to}`),
        { trade_count: from === "2021-02-17" ? 4 : 1 }
      ),
      last,
    );
    expect(v).toMatchObject({ effectiveRange: "7d", dateFrom: "2021-02-17", dateTo: "2021-02-23" });
    expect(seen[0]).toBe("2021-02-17~2021-02-23");
  });
});
