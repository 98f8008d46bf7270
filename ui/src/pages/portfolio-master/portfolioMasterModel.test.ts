import { describe, expect, it } from "vitest";
import {
  EMPTY_SEARCH,
  constraintsOf,
  equityDrawing,
  fallbackBalance,
  memberChip,
  normalise,
  paretoPoints,
  totalText,
} from "./portfolioMasterModel";

describe("portfolio master search", () => {
  it("sends only the limits that are set, the weight method and every account's capital", () => {
    const c = constraintsOf({ ...EMPTY_SEARCH, maxDd: "20" }, ["a", "b"], (id) =>
      id === "a" ? 5000 : 15000,
    );
    expect(c).toEqual({
      max_dd_pct: 20,
      weight_method: "equal",
      initial_balances: { a: 5000, b: 15000 },
    });
  });

  it.each([
    [true, "manual", 30000, 2, 15000],
    [true, "derived", 30000, 2, 10000],
    [false, "manual", 30000, 1, 10000],
    [true, "manual", 30000, 0, 10000],
  ])("project %s, source %s, %j over %j accounts: fallback %j", (p, s, b, n, want) =>
    expect(fallbackBalance(p, s, b, n)).toBe(want),
  );

  it("reads a candidate without stats from its own keys, and fills its capital from the result", () => {
    const n = normalise({
      initial_balance: 20000,
      top_portfolios: [{ members: ["a", "b"], fitness: 3, net_profit: 10, max_drawdown_pct: 4 }],
      pareto_frontier: [],
    });
    expect(n.top_portfolios[0].stats).toMatchObject({
      net_profit: 10,
      max_dd_pct: 4,
      k: 2,
      initial_balance: 20000,
    });
    expect(n.top_portfolios[0].fitness).toBe(3);
    // An empty frontier is drawn from the candidates.
    expect(n.pareto_frontier).toEqual([{ members: ["a", "b"], max_dd_pct: 4, net_profit: 10 }]);
  });

  it.each([
    [{ warnings: [], message: "ok" }, []],
    [{ warnings: ["", "w"], message: "m" }, ["w"]],
    [{ available: false, message: "Too few accounts" }, ["Too few accounts"]],
  ])("warnings of %j are %j", (raw, want) => expect(normalise(raw).warnings).toEqual(want));

  it("accepts the older key of the single-account figures and defaults what is missing", () => {
    const n = normalise({ account_stats: [{ account_id: "a", max_drawdown_pct: 2 }] });
    expect(n.single_account_stats).toEqual([
      { account_id: "a", net_profit: 0, max_dd_pct: 2, sharpe: 0, calmar: 0 },
    ]);
    expect([n.k, n.method, n.weight_method, n.initial_balance]).toEqual([
      null,
      "exhaustive_equal_weight",
      "equal",
      10000,
    ]);
  });

  it("shows an exact total of 24 digits without losing any", () => {
    const n = normalise({
      total_combinations: 1e23,
      total_combinations_exact: "123456789012345678901234",
    });
    expect(totalText(n, "en-US")).toBe("123,456,789,012,345,678,901,234");
    expect(totalText(normalise({ total_combinations: 1500 }), "en-US")).toBe("1,500");
  });

  it("chips a member by its account's name, with its weight when one stands at its place", () => {
    const accounts = [{ id: "72c69d66-5e02", name: "Gold EA" }];
    expect(memberChip("72c69d66-5e02", 0.5, accounts)).toBe("Gold EA · 50%");
    expect(memberChip("72c69d66-5e02", undefined, accounts)).toBe("Gold EA");
    // An account the store does not know keeps its id's start.
    expect(memberChip("9f00aa11-0000", 0.25, accounts)).toBe("9f00aa11 · 25%");
  });

  it("places Pareto points on their own ranges, a flat range as 1", () => {
    expect(paretoPoints([{ members: [], max_dd_pct: 5, net_profit: 100 }])).toEqual([
      { x: 30, y: 250 },
    ]);
    expect(
      paretoPoints([
        { members: [], max_dd_pct: 2, net_profit: 0 },
        { members: [], max_dd_pct: 4, net_profit: 10 },
      ]),
    ).toEqual([
      { x: 30, y: 250 },
      { x: 790, y: 20 },
    ]);
  });

  it("draws the equity curve only from 2 finite values, against the capital", () => {
    expect(equityDrawing([100], 100)).toBeNull();
    expect(equityDrawing([120, Number.NaN, 80], 100)).toEqual({
      points: "16,16 784,160",
      basisY: 88,
      lo: 80,
      hi: 120,
      n: 2,
    });
  });
});
