import { describe, expect, it } from "vitest";
import { t } from "../../i18n";
import {
  cellBackground,
  combinedCurve,
  correlation,
  correlationMatrix,
  dailyReturns,
  defaultAccountBalance,
  normalisedCurve,
  portfolioQualityItem,
  portfolioRow,
  portfolioTotals,
} from "./portfolioModel";

const day = (d: number, h = 12) =>
  `2024-01-${String(d).padStart(2, "0")}T${String(h).padStart(2, "0")}:00:00Z`;
const ms = (text: string) => Date.parse(text);

describe("portfolio curves", () => {
  it("keeps the later of two points at one instant and drops unreadable ones", () => {
    expect(
      normalisedCurve([
        { time: day(2), equity: 110 },
        { time: day(1), equity: 100 },
        { time: day(2), equity: 120 },
        { time: "later", equity: 5 },
        { time: day(3), equity: null },
      ]),
    ).toEqual([
      { ms: ms(day(1)), equity: 100 },
      { ms: ms(day(2)), equity: 120 },
    ]);
  });

  it("counts a later account's first equity from the start", () => {
    const a = normalisedCurve([
      { time: day(1), equity: 100 },
      { time: day(3), equity: 130 },
    ]);
    const b = normalisedCurve([{ time: day(2), equity: 50 }]);
    expect(combinedCurve([a, b, []])).toEqual([
      { ms: ms(day(1)), equity: 150 },
      { ms: ms(day(2)), equity: 150 },
      { ms: ms(day(3)), equity: 180 },
    ]);
  });

  it("takes each UTC day's last equity for the daily returns", () => {
    const r = dailyReturns(
      normalisedCurve([
        { time: day(1, 8), equity: 90 },
        { time: day(1, 20), equity: 100 },
        { time: day(2), equity: 110 },
        { time: day(3), equity: 0 },
        { time: day(4), equity: 5 },
      ]),
    );
    expect([...r]).toEqual([
      ["2024-01-02", 0.1],
      ["2024-01-03", -1],
    ]);
  });
});

describe("portfolio correlation", () => {
  const returns = (pairs: [string, number][]) => new Map(pairs);
  it.each<[string, Map<string, number>, Map<string, number>, number | null]>([
    [
      "one shared day",
      returns([
        ["d1", 0.1],
        ["d2", 0.2],
      ]),
      returns([
        ["d2", 0.1],
        ["d3", 0.3],
      ]),
      null,
    ],
    [
      "same direction",
      returns([
        ["d1", 0.1],
        ["d2", 0.2],
        ["d3", 0.3],
      ]),
      returns([
        ["d1", 1],
        ["d2", 2],
        ["d3", 3],
      ]),
      1,
    ],
    [
      "opposite",
      returns([
        ["d1", 0.1],
        ["d2", 0.2],
      ]),
      returns([
        ["d1", 0.2],
        ["d2", 0.1],
      ]),
      -1,
    ],
    [
      "no variance",
      returns([
        ["d1", 0.1],
        ["d2", 0.1],
      ]),
      returns([
        ["d1", 0.2],
        ["d2", 0.1],
      ]),
      null,
    ],
  ])("%s", (_, a, b, rho) => {
    const r = correlation(a, b);
    if (rho === null) expect(r).toBeNull();
    else expect(r).toBeCloseTo(rho, 12);
  });

  it("puts 1 on the diagonal of the matrix", () => {
    const row = portfolioRow({ id: "a" }, { equity_curve: [] });
    expect(correlationMatrix([row, { ...row, id: "b" }])).toEqual([
      [1, null],
      [null, 1],
    ]);
  });

  it.each<[number | null, boolean, string]>([
    [null, false, "rgba(148,163,184,0.08)"],
    [1, true, "rgba(148,163,184,0.18)"],
    [0.5, false, "rgba(244,63,94,0.35)"],
    [-2, false, "rgba(59,130,246,0.6)"],
  ])("cell colour of %j", (rho, diagonal, colour) =>
    expect(cellBackground(rho, diagonal)).toBe(colour),
  );
});

describe("portfolio totals, quality and balances", () => {
  it("sums the rows and ends with the combined curve", () => {
    const rows = [
      portfolioRow({ id: "a", name: "A", broker: "X" }, { trade_count: 3, net_profit: 10.5 }),
      portfolioRow({ id: "b" }, { trade_count: 2, net_profit: -4, max_drawdown_pct: 2 }),
    ];
    expect(rows[1]).toMatchObject({ name: "b", broker: "", max_dd: 2, equity_curve: [] });
    expect(portfolioTotals(rows, [{ ms: 1, equity: 20100 }])).toEqual({
      accounts: 2,
      trades: 5,
      netProfit: 6.5,
      finalEquity: 20100,
    });
    expect(portfolioTotals(rows, []).finalEquity).toBeNull();
  });

  it.each<[boolean, number, string]>([
    [true, 3, "ok"],
    [true, 1, "estimated"],
    [false, 1, "estimated"],
    [false, 0, "missing"],
    [true, 0, "missing"],
  ])("project %s with %d accounts is %s", (project, n, level) =>
    expect(portfolioQualityItem(project, n, t).level).toBe(level),
  );

  it.each<[boolean, string, number, number]>([
    [true, "manual", 3, 10000],
    [true, "manual", 4, 7500],
    [true, "derived", 3, 10000],
    [false, "manual", 1, 10000],
  ])("project %s, basis %s, %d accounts: %d each", (project, source, n, each) =>
    expect(defaultAccountBalance(project, { initialBalance: 30000, source }, n)).toBe(each),
  );
});
