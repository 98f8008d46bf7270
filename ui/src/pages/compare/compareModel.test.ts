import { describe, expect, it } from "vitest";
import type { AccountRow } from "../../stores/types";
import {
  balancesFor,
  colourOf,
  displayName,
  heatBackground,
  heatText,
  heatView,
  matrixText,
  columnCurrency,
  matrixTone,
  offeredAccounts,
  PALETTE,
  qualityItem,
  startChoice,
  toggled,
} from "./compareModel";

const t = (key: string, p?: Record<string, unknown>) => (p ? `${key} ${JSON.stringify(p)}` : key);
const rows: AccountRow[] = [
  { id: "a-111111111", name: "Alpha" },
  { id: "b-222222222", name: "" },
  { id: "c-333333333", name: "Gamma", analysis_basis: { initialBalance: 5000 } },
];
const project = { isProject: true, accountIds: ["c-333333333", "a-111111111"], accountCount: 2 };
const single = {
  isProject: false,
  accountId: "b-222222222",
  accountIds: ["b-222222222"],
  accountCount: 1,
};

describe("account choice", () => {
  it("starts with the project's accounts or the one account, and offers the project's only", () => {
    expect(startChoice(project)).toEqual(["c-333333333", "a-111111111"]);
    expect(startChoice(single)).toEqual(["b-222222222"]);
    expect(startChoice({ isProject: false, accountIds: [], accountCount: 0 })).toEqual([]);
    expect(offeredAccounts(project, rows).map((a) => a.id)).toEqual(["a-111111111", "c-333333333"]);
    expect(offeredAccounts(single, rows)).toHaveLength(3);
  });

  it("moves a removed and re-added account to the end, changing its colour", () => {
    let s = ["x", "y", "z"];
    expect(colourOf("x", s)).toBe(PALETTE[0]);
    s = toggled(toggled(s, "x"), "x");
    expect(s).toEqual(["y", "z", "x"]);
    expect(colourOf("x", s)).toBe(PALETTE[2]);
    expect(colourOf("nobody", s)).toBe(PALETTE[0]);
    expect(
      colourOf(
        "k",
        Array.from({ length: 11 }, (_, i) => (i === 10 ? "k" : `n${i}`)),
      ),
    ).toBe(PALETTE[0]);
  });

  it("names an account by its stored name, else the first 8 characters of its id", () => {
    expect(displayName("a-111111111", rows)).toBe("Alpha");
    expect(displayName("b-222222222", rows)).toBe("b-222222");
    expect(displayName("unknown-id-1", rows)).toBe("unknown-");
  });

  it.each<[string, typeof project | typeof single, string, Record<string, number>]>([
    [
      "manual project shares its balance",
      project,
      "manual",
      { "a-111111111": 4000, "c-333333333": 5000 },
    ],
    [
      "imported project basis falls back to the default",
      project,
      "imported",
      { "a-111111111": 10000, "c-333333333": 5000 },
    ],
    ["a single account gets the default", single, "manual", { "b-222222222": 10000 }],
  ])("%s", (_, scope, source, want) =>
    expect(balancesFor(startChoice(scope), rows, scope, { initialBalance: 8000, source })).toEqual(
      want,
    ),
  );

  it.each<[number, boolean, string]>([
    [0, false, "missing"],
    [1, false, "estimated"],
    [2, true, "ok"],
  ])("%d chosen is %s", (n, isProject, level) => {
    const item = qualityItem({ ...single, isProject }, n, t);
    expect(item.level).toBe(level);
  });
});

describe("matrix cells", () => {
  it.each<[string, unknown, string]>([
    ["max_consecutive_wins", 4.6, "5"],
    ["trade_count", 120, "120"],
    ["net_profit", -1234.5, "-$1,234.50"],
    ["win_rate", 55.555, "55.56%"],
    ["cagr", null, "—"],
    ["sharpe", Number.NaN, "—"],
    ["sortino", 1.234, "1.23"],
  ])("%s %j reads %s", (key, v, text) => expect(matrixText(key, v)).toBe(text));

  // With a dollar account in scope, a yen account's column still reads in yen.
  const accounts = [
    { id: "usd", name: "Dollars", currency: "USD" },
    { id: "jpy", name: "Yen", currency: "jpy" },
  ] as unknown as AccountRow[];
  it.each<[string, string, unknown, string]>([
    ["usd", "net_profit", 2745, "$2,745.00"],
    ["jpy", "net_profit", 2745, "¥2,745"],
    ["jpy", "expectancy", 32.29, "¥32"],
    ["jpy", "avg_loss", -126.29, "-¥126"],
    ["jpy", "win_rate", 55.555, "55.56%"],
    ["gone", "avg_win", 1.5, "$1.50"],
  ])("column %s: %s %j reads %s", (id, key, v, text) =>
    expect(matrixText(key, v, columnCurrency(id, accounts))).toBe(text),
  );

  it.each<[string, unknown, string | null]>([
    ["max_drawdown_pct", 0, null],
    ["max_drawdown_pct", 0.1, "bad"],
    ["net_profit", 0, "good"],
    ["expectancy", -0.01, "bad"],
    ["avg_loss", 5, "bad"],
    ["max_consecutive_losses", 3, "bad"],
    ["win_rate", 90, null],
    ["net_profit", null, null],
  ])("%s %j is tinted %s", (key, v, tone) => expect(matrixTone(key, v)).toBe(tone));
});

describe("correlation cells", () => {
  const h = heatView({
    accounts: ["a", "b"],
    matrix: [
      { account_a: "a", account_b: "b", rho: -0.5 },
      { account_a: "b", account_b: "a", rho: -0.5 },
    ],
    best_pair: { a: "a", b: "b", rho: -0.5 },
  });

  it("looks cells up by the ordered pair and shows a missing one as a dash", () => {
    expect(h.rho("a", "b")).toBe(-0.5);
    expect(heatText(h.rho("a", "a"))).toBe("—");
    expect(h.best).toEqual({ a: "a", b: "b", rho: -0.5 });
    expect(h.worst).toBeNull();
    expect(h.message).toBeNull();
  });

  it.each<[number | null, boolean, string]>([
    [1, true, "rgba(148,163,184,0.2)"],
    [null, false, "rgba(148,163,184,0.2)"],
    [0.5, false, "rgba(244,63,94,0.375)"],
    [0, false, "rgba(59,130,246,0.100)"],
    [-2, false, "rgba(59,130,246,0.650)"],
  ])("%j (diagonal %s) is %s", (v, diag, bg) => expect(heatBackground(v, diag)).toBe(bg));
});
