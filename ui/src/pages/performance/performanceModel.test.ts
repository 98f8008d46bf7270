import { describe, expect, it } from "vitest";
import { t } from "../../i18n";
import type { performanceSummary } from "../../features/metric-views";
import { toneClass, type Tone } from "./performanceFigures";
import { groupFigures, heroReturns, heroSize, statGroups, yearMonths } from "./performanceModel";

type Summary = ReturnType<typeof performanceSummary>;
const summary = (s: Partial<Summary>) => s as Summary;

describe("performance hero", () => {
  it.each<[string, number]>([
    ["$1.00", 36],
    ["$12,345.67", 30],
    ["-$1,234,567,890.12", 18],
  ])("sizes %s at %dpx", (text, size) => expect(heroSize(text)).toBe(size));

  it.each<[string, Record<string, unknown>, Partial<Summary>, string[]]>([
    [
      "every basis",
      { cashflow_adjusted: { available: true }, report_initial: { available: true } },
      { cashFlowAdjustedReturnPct: 4, reportInitialReturnPct: 3, standardizedReturnPct: 2 },
      ["cashflow", "report", "standardized"],
    ],
    [
      "a cash-flow view without its figure",
      { cashflow_adjusted: { available: true } },
      { cashFlowAdjustedReturnPct: null, standardizedReturnPct: 2 },
      ["standardized"],
    ],
    [
      "a report view the engine marks unavailable",
      { report_initial: { available: false } },
      { reportInitialReturnPct: 3, standardizedReturnPct: null },
      [],
    ],
    ["no views at all", {}, { standardizedReturnPct: 1.5 }, ["standardized"]],
  ])("lists the returns of %s", (_, views, s, kinds) =>
    expect(heroReturns({ return_views: views }, summary(s)).map((r) => r.labelKey)).toEqual(
      kinds.map((k) => `performance.hero_return_${k}`),
    ),
  );
});

describe("strategy tables", () => {
  const row = (m: Record<string, unknown>, key: string, s: Partial<Summary> = {}) =>
    statGroups(m, summary({ days: null, months: null, ...s }), null)
      .flatMap((g) => g.rows)
      .find(([label]) => label === t(key));

  it("has six tables, every row with a value", () => {
    const groups = statGroups({}, summary({ days: null, months: null }), null);
    expect(groups.map((g) => g.rows.length)).toEqual([4, 4, 4, 5, 5, 5]);
    for (const g of groups) for (const [, value] of g.rows) expect(value).toBe("—");
  });

  it.each<[string, Record<string, unknown>, Partial<Summary>, string, Tone | undefined]>([
    [
      "performance.loss_streak",
      { max_loss_streak: 4 },
      {},
      t("performance.trades_n", { n: 4 }),
      "neutral",
    ],
    [
      "performance.loss_streak",
      { max_loss_streak: 5 },
      {},
      t("performance.trades_n", { n: 5 }),
      "negative",
    ],
    ["performance.win_count", { wins: 0 }, {}, "0", undefined],
    ["performance.du_months", {}, { months: 13.25 }, "13.3", undefined],
    [
      "performance.du_avg_hold",
      { avg_duration_hours: 2.04 },
      {},
      t("performance.du_hours", { n: "2.0" }),
      undefined,
    ],
    ["performance.rq_sqn", {}, { sqn: 1.234 }, "1.23", undefined],
  ])("%s of %j", (key, m, s, value, tone) => {
    const [, shown, shownTone] = row(m, key, s)!;
    expect(shown).toBe(value);
    expect(shownTone).toBe(tone);
  });

  it("shows the gross loss as a loss whatever its sign", () => {
    expect(row({ gross_loss: 250 }, "performance.loss_gross")![1]).toBe(
      row({ gross_loss: -250 }, "performance.loss_gross")![1],
    );
    expect(row({ gross_loss: 250 }, "performance.loss_gross")![1]).toMatch(/^-/);
  });

  it("reads the quartiles and skew of the distribution", () => {
    const groups = statGroups({}, summary({ days: null, months: null }), {
      stats: { skew: -0.456 },
    });
    expect(groups[5].rows.find(([label]) => label === t("performance.di_skew"))![1]).toBe("-0.46");
  });

  it.each<[Tone | undefined, string]>([
    ["positive", "text-success"],
    ["negative", "text-danger"],
    ["neutral", "text-text-primary"],
    [undefined, "text-text-primary"],
  ])("colours tone %s", (tone, cls) => expect(toneClass(tone)).toBe(cls));
});

describe("monthly grid", () => {
  it.each<[string, Record<string, unknown>[], (number | null)[]]>([
    ["no cells", [], Array(12).fill(null)],
    [
      "months out of order, a flat month and a loss",
      [
        { month: 3, pnl: -20, return_pct: -0.5 },
        { month: 1, pnl: 100, return_pct: 1 },
        { month: 2, pnl: 0, return_pct: 0 },
        { month: "12", pnl: 5, return_pct: null },
      ],
      [100, null, -20, null, null, null, null, null, null, null, null, 5],
    ],
  ])("places %s", (_, cells, pnl) =>
    expect(yearMonths({ year: 2024, cells }).map((c) => (c ? c.pnl : null))).toEqual(pnl),
  );
});

describe("session and weekday rows", () => {
  it.each<[string, Record<string, unknown>, unknown[]]>([
    [
      "a traded group",
      { key: "london", count: 4, win_rate: 50, profit_factor: 1.5, net_profit: 12 },
      ["london", 4, 50, 1.5, 12],
    ],
    [
      "a group with no trade",
      { key: "sunday", count: 0, win_rate: 0, profit_factor: 0, net_profit: 0 },
      ["sunday", 0, null, null, 0],
    ],
    [
      "a group without figures",
      { count: "x", win_rate: Number.NaN },
      ["3", null, null, null, null],
    ],
  ])("%s", (_, row, want) => {
    const g = groupFigures(row, 3);
    expect([g.key, g.count, g.winRate, g.profitFactor, g.netProfit]).toEqual(want);
  });
});
