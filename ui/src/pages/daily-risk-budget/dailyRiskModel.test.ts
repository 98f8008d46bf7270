import { describe, expect, it } from "vitest";
import { t } from "../../i18n";
import {
  breachVariant,
  dateText,
  dayRows,
  fieldsProblem,
  frequentBreaches,
  limitFormula,
  riskKpis,
  startFields,
  streakVariant,
  weekdayText,
} from "./dailyRiskModel";

describe("the fields", () => {
  it("start from the basis balance and a 3 % limit", () =>
    expect(startFields(5000)).toEqual({ initialBalance: 5000, dailyLossLimitPct: 3 }));

  it.each<[number, number, boolean]>([
    [10000, 2.5, true],
    [10000, 100, true],
    [10000, 0, false],
    [10000, 100.5, false],
    [0, 3, false],
    [Number.NaN, 3, false],
  ])("capital %d with limit %d can be sent: %s", (initialBalance, dailyLossLimitPct, ok) =>
    expect(fieldsProblem({ initialBalance, dailyLossLimitPct }, t) === null).toBe(ok),
  );
});

describe("the breach cards", () => {
  it.each<[unknown, string, boolean]>([
    [0, "positive", false],
    [0.01, "warning", false],
    [0.05, "warning", false],
    [0.06, "negative", false],
    [0.1, "negative", false],
    [0.11, "negative", true],
    [null, "default", false],
  ])("breach rate %j: card %s, danger box %s", (rate, variant, box) => {
    expect(breachVariant(rate)).toBe(variant);
    expect(frequentBreaches(rate)).toBe(box);
  });

  it.each<[unknown, string]>([
    [2, "default"],
    [3, "warning"],
    [undefined, "default"],
  ])("a streak of %j is %s", (n, v) => expect(streakVariant(n)).toBe(v));

  it("reads the engine's counts, days and formula", () => {
    const result = {
      limit_amount: 300,
      daily_loss_limit_pct: 3,
      stats: {
        breach_days: 4,
        trading_days: 50,
        breach_rate: 0.08,
        consecutive_breach_max: 3,
        best_day: { date: "2024-03-01", pnl: 512.4 },
        worst_day: null,
      },
    };
    expect(riskKpis(result, t).map((k) => [k.id, k.value, k.hint, k.variant])).toEqual([
      [
        "breach_days",
        "4 / 50",
        t("daily_risk_budget.kpi_breach_rate_hint", { pct: "8.0" }),
        "negative",
      ],
      ["consecutive", "3", t("daily_risk_budget.kpi_consecutive_hint"), "warning"],
      ["best", "$512.40", "2024-03-01", "positive"],
      ["worst", "—", undefined, "negative"],
    ]);
    expect(limitFormula(result, 10000, t)).toBe(
      t("daily_risk_budget.limit_formula", {
        amount: "$300.00",
        pct: "3.0",
        balance: "$10,000.00",
      }),
    );
  });
});

describe("the day table", () => {
  it.each<[string, string, string]>([
    ["2024-03-04", "2024-03-04", "daily_risk_budget.weekday_mon"],
    ["2024-3-9", "2024-03-09", "daily_risk_budget.weekday_sat"],
    ["2024-13-40", "2024-13-40", ""],
    ["2023-02-29", "2023-02-29", ""],
    ["yesterday", "yesterday", ""],
  ])("%j is written %j", (raw, shown, weekday) => {
    expect(dateText(raw)).toBe(shown);
    expect(weekdayText(raw, t)).toBe(weekday ? t(weekday) : "—");
  });

  const day = (i: number, patch: Record<string, unknown> = {}) => ({
    date: `2024-01-${String((i % 28) + 1).padStart(2, "0")}`,
    pnl: 10,
    pct_of_initial: 0.001,
    budget_usage: 0,
    breached: false,
    ...patch,
  });

  it("shows only the last 30 days, in the order received", () => {
    const rows = dayRows({ daily_pnl: Array.from({ length: 45 }, (_, i) => day(i)) }, t);
    expect(rows).toHaveLength(30);
    expect(rows[0].date).toBe(day(15).date);
    expect(rows[29].date).toBe(day(44).date);
  });

  it.each<[string, Record<string, unknown>, Partial<ReturnType<typeof dayRows>[number]>]>([
    [
      "a profit day shows 0% and an empty bar whatever its usage",
      { pnl: 25, pct_of_initial: 0.0025, budget_usage: 0.4 },
      {
        status: "profit",
        usage: "0%",
        bar: 0,
        pct: "+0.25%",
        pctTone: "success",
        pnlTone: "success",
      },
    ],
    [
      "a loss within the limit",
      { pnl: -150, pct_of_initial: -0.015, budget_usage: 0.5 },
      {
        status: "loss",
        usage: "50%",
        bar: 50,
        barClass: "bg-warning",
        pct: "-1.50%",
        pnlTone: "danger",
      },
    ],
    [
      "a breach fills the bar at 100%",
      { pnl: -510, pct_of_initial: -0.051, budget_usage: 1.7, breached: true },
      { status: "breach", usage: "100%", bar: 100, barClass: "bg-danger", usageTone: "danger" },
    ],
    [
      "a loss whose usage the engine cannot give",
      { pnl: -50, budget_usage: null },
      { status: "loss", usage: "—", bar: 0 },
    ],
    [
      "a flat day is no loss",
      { pnl: 0, pct_of_initial: 0 },
      { status: "profit", pct: "0.00%", pnlTone: "success" },
    ],
  ])("%s", (_, patch, expected) =>
    expect(dayRows({ daily_pnl: [day(0, patch)] }, t)[0]).toMatchObject(expected),
  );
});
