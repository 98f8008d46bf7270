// @vitest-environment jsdom
import { describe, expect, it } from "vitest";
import { t } from "../../i18n";
import {
  etaView,
  fieldsProblem,
  milestoneRows,
  paceKpis,
  paceWindow,
  progressView,
  qualityItems,
  startFields,
} from "./milestonesModel";

describe("the fields", () => {
  it("open with the basis balance and twice it as the target", () =>
    expect(startFields(5000)).toEqual({
      initialBalance: 5000,
      goalAmount: 10000,
      period: "month",
    }));

  it.each<[number, number, boolean]>([
    [5000, 10000, true],
    [5000, 4000, true],
    [0, 10000, false],
    [5000, 0, false],
    [5000, Number.NaN, false],
  ])("capital %d toward %d can be sent: %s", (initialBalance, goalAmount, ok) =>
    expect(fieldsProblem({ initialBalance, goalAmount, period: "month" }, t) === null).toBe(ok),
  );

  it.each<[number, string]>([
    [20000, "ok"],
    [10000, "estimated"],
    [8000, "estimated"],
  ])("a target of %d is %s", (goalAmount, level) => {
    const [item] = qualityItems({ initialBalance: 10000, goalAmount, period: "month" }, t);
    expect(item.level).toBe(level);
    expect(item.detail).toContain("$10,000.00");
  });
});

describe("the progress", () => {
  it.each<[Record<string, unknown>, Partial<ReturnType<typeof progressView>>]>([
    [
      { current_equity: 12500, goal_amount: 20000, to_go: 7500, progress_pct: 0.25 },
      {
        current: "$12,500.00",
        goal: "$20,000.00",
        reached: false,
        toGo: "$7,500.00",
        pct: "25.0%",
        bar: 25,
      },
    ],
    [
      { to_go: 0, progress_pct: 1.3 },
      { reached: true, pct: "100.0%", bar: 100 },
    ],
    [
      { to_go: -10, progress_pct: -0.2 },
      { reached: true, pct: "0.0%", bar: 0 },
    ],
    [{}, { reached: false, toGo: "—", pct: "—", bar: 0 }],
  ])("%j", (r, expected) => expect(progressView(r)).toMatchObject(expected));
});

describe("the linear date", () => {
  it.each<[unknown, string, string, string | undefined]>([
    [
      { already_reached: true, achievable: true, days_remaining: 0 },
      t("milestones.reached"),
      "positive",
      t("milestones.eta_days_remaining", { days: "0" }),
    ],
    [
      {
        already_reached: false,
        achievable: true,
        estimated_date: "2025-06-01",
        days_remaining: 120.4,
      },
      "2025-06-01",
      "default",
      t("milestones.eta_days_remaining", { days: "120" }),
    ],
    [
      { already_reached: false, achievable: true, days_remaining: 400000 },
      "—",
      "default",
      t("milestones.eta_days_remaining", { days: "400000" }),
    ],
    [
      { already_reached: false, achievable: false, days_remaining: null },
      t("milestones.eta_not_enough"),
      "warning",
      undefined,
    ],
    [null, t("milestones.eta_not_enough"), "warning", undefined],
  ])("%j", (eta, value, variant, hint) =>
    expect(etaView({ eta }, t)).toEqual({ value, variant, hint }),
  );
});

describe("the pace cards and milestones", () => {
  it.each<[unknown, string, string]>([
    [30, "year", "month"],
    [91, "month", "quarter"],
    [365, "month", "year"],
    [undefined, "quarter", "quarter"],
    [45, "year", "year"],
  ])("a window of %j days with %s chosen covers the %s", (days, chosen, covered) =>
    expect(paceWindow({ pace: { window_days: days } }, chosen as "month")).toBe(covered),
  );

  it("names the window the engine used and signs the window's P&L", () => {
    const kpis = paceKpis(
      { pace: { window_days: 91, pnl_in_window: -120, days_in_window: 91, pnl_per_day: -1.32 } },
      "month",
      t,
    );
    expect(kpis.map((k) => [k.id, k.label, k.value, k.variant])).toEqual([
      [
        "window_pnl",
        t("milestones.pnl_label", { window: t("milestones.window_quarter_short") }),
        "-$120.00",
        "negative",
      ],
      ["daily_pnl", t("milestones.avg_daily_pnl"), "-$1.32", undefined],
      ["eta", t("milestones.eta_label"), t("milestones.eta_not_enough"), "warning"],
    ]);
    expect(kpis[0].hint).toBe(t("milestones.days_unit", { days: 91 }));
    // Not the performance page's profit per calendar day: the hint names the days it divides by.
    expect(kpis[1].hint).toBe(t("milestones.avg_daily_hint", { days: 91 }));
    expect(kpis[1].hint).toContain("91");
  });

  it("lists the milestones in order with their dates only when reached", () =>
    expect(
      milestoneRows({
        milestones: [
          { amount: 12500, reached: true, reached_at: "2024-02-03" },
          { amount: 15000, reached: true, reached_at: null },
          { amount: 20000, reached: false, reached_at: "2024-05-05" },
        ],
      }),
    ).toEqual([
      { amount: "$12,500.00", reached: true, reachedAt: "2024-02-03" },
      { amount: "$15,000.00", reached: true, reachedAt: null },
      { amount: "$20,000.00", reached: false, reachedAt: null },
    ]));
});
