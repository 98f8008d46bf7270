import { describe, expect, it } from "vitest";
import {
  annualization,
  countTradingDays,
  dailyRatioGap,
  equityCurveLabel,
  equityCurveOptions,
  performanceSummary,
  primaryDrawdown,
  reportSharpe,
  reportSharpeApplies,
  returnView,
  rMultipleGap,
  selectEquityCurve,
  standardizedSharpe,
} from "./index";
import { dateRangeText, fallbackSqn } from "./performanceSummary";

const t = (key: string) => `t:${key}`;
const view = (abs: number, pct: number, extra: Record<string, unknown> = {}) => ({
  available: true,
  max_drawdown_abs: abs,
  max_drawdown_pct: pct,
  ...extra,
});

describe("primaryDrawdown", () => {
  const all = {
    standardized: view(100, 1, { label: "std" }),
    report_original: view(200, 2, { label: "report", basis: "report_initial" }),
    account_path: view(300, 3),
  };
  it.each([
    [
      "backtest prefers the report",
      { record_kind: "backtest", drawdown_views: all },
      "report_original",
      200,
    ],
    [
      "preferred standardised wins",
      { record_kind: "backtest", drawdown_views: { ...all, preferred: "standardized" } },
      "standardized",
      100,
    ],
    [
      "account history takes the cash path",
      { record_kind: "account_history", drawdown_views: all },
      "account_path",
      300,
    ],
    [
      "account history without cash path falls to the report",
      {
        return_views: { record_kind: "account_history" },
        drawdown_views: { ...all, account_path: { available: false } },
      },
      "report_original",
      200,
    ],
    [
      "then to the standardised one",
      {
        record_kind: "account_history",
        drawdown_views: { standardized: all.standardized, account_path: { available: false } },
      },
      "standardized",
      100,
    ],
    ["unknown kinds use the standardised one", { drawdown_views: all }, "standardized", 100],
  ])("%s", (_name, metrics, key, abs) => {
    const dd = primaryDrawdown(metrics, t);
    expect(dd.key).toBe(key);
    expect(dd.maxDrawdownAbs).toBe(abs);
  });

  it("stands in the plain figures without any view and shows them positive", () => {
    const dd = primaryDrawdown(
      { max_drawdown_abs: -500, max_drawdown_pct: -5, net_profit: 1500 },
      t,
    );
    expect(dd).toMatchObject({
      key: "standardized",
      view: null,
      label: "t:equity_curve.standardized",
      basis: "analysis_initial_balance",
      maxDrawdownAbs: 500,
      maxDrawdownPct: 5,
      recoveryFactor: 3,
    });
  });

  it("gives no recovery factor without drawdown or profit", () => {
    expect(primaryDrawdown({ net_profit: 10 }, t)).toMatchObject({
      maxDrawdownAbs: null,
      recoveryFactor: null,
    });
    expect(primaryDrawdown({ max_drawdown_abs: 0, net_profit: 10 }, t).recoveryFactor).toBeNull();
    expect(
      primaryDrawdown(
        {
          record_kind: "backtest",
          drawdown_views: { report_original: { available: true } },
          max_drawdown_abs: 9,
        },
        t,
      ).maxDrawdownAbs,
    ).toBeNull();
  });
});

describe("annualization", () => {
  const base = { cagr: 12 };
  it.each([
    [89, false, "insufficient", "sample_span_too_short", null],
    [200, true, "limited", null, 12],
    [400, true, "full", null, 12],
  ])("span %d days", (days, available, confidence, reason, returnPct) => {
    expect(annualization({ ...base, analysis_span_days: days })).toMatchObject({
      available,
      confidence,
      reason,
      returnPct,
    });
  });

  it.each([
    [
      { cagr: 12, analysis_span_days: 800, annualization_available: false },
      "annualization_unavailable",
    ],
    [{ cagr: 2_000_000, analysis_span_days: 800 }, "annualized_return_out_of_range"],
    [{ cagr: 12, analysis_span_days: 10, annualization_reason: "custom" }, "custom"],
    [{ analysis_span_days: 800 }, "annualization_unavailable"],
  ])("blocked %j", (metrics, reason) => {
    const a = annualization(metrics);
    expect(a.available).toBe(false);
    expect(a.reason).toBe(reason);
    expect(a.confidence).toBe("insufficient");
  });

  it("takes the span from the points and honours a given minimum and confidence", () => {
    const points = [{ time: "2024-01-01T00:00:00Z" }, { time: "2024-03-01T12:00:00Z" }];
    const a = annualization(
      { cagr: 5, annualization_min_days: 30, annualization_confidence: "full" },
      points,
    );
    expect(a.spanDaysExact).toBeCloseTo(60.5, 6);
    expect(a).toMatchObject({ days: 61, available: true, confidence: "full", minDays: 30 });
    expect(a.months).toBeCloseTo(60.5 / 30.4375, 9);
    expect(
      annualization({ cagr: 5 }, [{ time: "bad" }, { time: "2024-01-01" }]).spanDaysExact,
    ).toBeNull();
    expect(annualization({ cagr: 5, analysis_span_days: 0.2 }).days).toBe(1);
  });
});

describe("sharpe and return views", () => {
  it("reads the standardised, then the plain, Sharpe; the report one only when available", () => {
    expect(standardizedSharpe({ sharpe_views: { standardized: { value: 1.2 } }, sharpe: 9 })).toBe(
      1.2,
    );
    expect(standardizedSharpe({ sharpe: 0.7 })).toBe(0.7);
    expect(standardizedSharpe({})).toBeNull();
    expect(
      reportSharpe({ sharpe_views: { mt5_report: { available: false, value: 2 } } }),
    ).toBeNull();
    expect(reportSharpe({ sharpe_views: { mt5_report: { available: true, value: 2 } } })).toBe(2);
    expect(reportSharpeApplies({ sharpe_views: { mt5_report: { applicable: "true" } } })).toBe(
      false,
    );
    expect(reportSharpeApplies({ sharpe_views: { mt5_report: { applicable: true } } })).toBe(true);
    expect(
      returnView(
        { return_views: { report_initial: { available: true, return_pct: 4 } } },
        "report_initial",
      ),
    ).toBe(4);
    expect(
      returnView(
        { return_views: { report_initial: { available: false, return_pct: 4 } } },
        "report_initial",
      ),
    ).toBeNull();
  });
});

describe("countTradingDays", () => {
  it.each([
    [{ trading_day_count: 4.6 }, 5],
    [
      {
        equity_curve: [
          { time: "2024-01-01T00:00:00Z" },
          { time: "2024-01-01T10:00:00Z" },
          { time: "2024-01-02T10:00:00Z" },
          { time: "2024-01-05T23:59:00Z" },
        ],
      },
      2,
    ],
    [{ equity_curve: [{ time: "2024-01-01T00:00:00Z" }] }, null],
    [{}, null],
  ])("%j", (metrics, want) => expect(countTradingDays(metrics)).toBe(want));
});

describe("equity curves", () => {
  const pts = [{ time: "2024-01-01T00:00:00Z", equity: 1 }];
  const curves = {
    account_path: { available: true, points: pts, label: "cash" },
    report_original: { available: true, points: pts, label: "Report X" },
    standardized: { available: true, points: pts },
  };

  it("auto prefers the account path, then the report, then the standardised curve", () => {
    const kinds = [{ record_kind: "backtest" }, { drawdown_views: { preferred: "standardized" } }];
    for (const extra of kinds) {
      expect(selectEquityCurve({ ...extra, equity_curves: curves })?.key).toBe("account_path");
    }
    expect(
      selectEquityCurve({ equity_curves: { ...curves, account_path: { available: false } } })?.key,
    ).toBe("report_original");
    expect(
      selectEquityCurve({ equity_curves: { report_original: { available: true, points: [] } } }),
    ).toBeNull();
  });

  it("honours a counting choice and otherwise falls back to auto", () => {
    expect(selectEquityCurve({ equity_curves: curves }, "standardized")?.key).toBe("standardized");
    expect(
      selectEquityCurve({ equity_curves: { account_path: curves.account_path } }, "report_original")
        ?.key,
    ).toBe("account_path");
  });

  it("counts the plain curve as the standardised one", () => {
    const c = selectEquityCurve(
      { equity_curve: pts, initial_balance: 100, final_balance: 120 },
      "auto",
      t,
    );
    expect(c).toMatchObject({
      key: "standardized",
      label: "t:equity_curve.standardized",
      basis: "analysis_initial_balance",
      initial_balance: 100,
      final_balance: 120,
    });
  });

  it("labels and lists the choices", () => {
    expect(equityCurveLabel(null, t)).toBe("t:equity_curve.fallback");
    expect(equityCurveLabel({ key: "account_path", label: "x" }, t)).toBe(
      "t:equity_curve.account_path",
    );
    expect(equityCurveLabel({ key: "report_original", label: "原始报告" }, t)).toBe(
      "t:equity_curve.report_original",
    );
    expect(equityCurveLabel({ key: "report_original" }, t)).toBe("t:equity_curve.report_original");
    const options = equityCurveOptions(
      {
        equity_curve: pts,
        equity_curves: { report_original: { available: false, reason: "no_report" } },
      },
      t,
    );
    expect(options).toEqual([
      { key: "auto", label: "t:equity_curve.auto", available: true, reason: undefined },
      {
        key: "account_path",
        label: "t:equity_curve.fallback",
        available: false,
        reason: undefined,
      },
      {
        key: "report_original",
        label: "t:equity_curve.report_original",
        available: false,
        reason: "no_report",
      },
      {
        key: "standardized",
        label: "t:equity_curve.standardized",
        available: true,
        reason: undefined,
      },
    ]);
  });
});

// The span is written as the page's language writes dates, never in another locale's form.
describe("date range", () => {
  const points = [{ time: "2025-07-24T12:00:00" }, { time: "2025-08-03T12:00:00" }];
  it.each<[string, string]>([
    ["en-US", "7/24/2025 - 8/3/2025"],
    ["zh-CN", "2025/7/24 - 2025/8/3"],
  ])("in %s reads %s", (locale, text) => expect(dateRangeText(points, locale)).toBe(text));
  it("is unknown without points", () => expect(dateRangeText([], "en-US")).toBe("unknown"));
});

describe("performanceSummary", () => {
  it("derives averages and ratios", () => {
    const s = performanceSummary(
      {
        initial_balance: 10000,
        final_balance: 12100,
        net_profit: 2100,
        trade_count: 2,
        wins: 2,
        losses: 0,
        avg_win: 1050,
        avg_loss: 0,
        analysis_span_days: 60.875,
        cagr: 40,
        max_drawdown_abs: 700,
        max_drawdown_pct: 7,
      },
      { stats: { std: 100, median: 50 } },
      [],
      t,
    );
    expect(s.ahpr).toBeCloseTo(10, 10);
    expect(s).toMatchObject({
      dateRange: "unknown",
      standardizedReturnPct: 21,
      totalReturnPct: 21,
      primaryReturnKey: "standardized",
      primaryReturnPct: 21,
      avgTrade: 1050,
      avgTradePct: 10.5,
      winLossRatio: null,
      payoutRatio: null,
      returnDdRatio: 3,
      recoveryFactor: 3,
      annualizationAvailable: false,
      annualMaxDdRatio: null,
      yearlyAvgProfit: null,
      monthlyProjectionProfit: null,
      distributionStd: 100,
      medianTrade: 50,
    });
    expect(s.monthlyAvgProfit).toBeCloseTo(1050, 9);
    expect(s.sqn).toBeCloseTo(Math.SQRT2 * 10.5, 9);
  });

  it("projects a month for a short span and picks the preferred return view", () => {
    const s = performanceSummary(
      {
        net_profit: 100,
        analysis_span_days: 10,
        return_views: {
          preferred: "report_initial",
          report_initial: { available: false, return_pct: 3 },
          cashflow_adjusted: { available: true, return_pct: 4 },
        },
      },
      null,
      [{ time: "2024-03-05T12:00:00" }, { time: "2024-04-01T12:00:00" }],
      t,
    );
    expect(s).toMatchObject({
      dateRange: "2024/3/5 - 2024/4/1",
      monthlyAvgProfit: null,
      dailyAvgProfit: 10,
      primaryReturnKey: "cashflow_adjusted",
      primaryReturnPct: 4,
      standardizedReturnPct: null,
      avgTrade: null,
      ahpr: null,
      sqn: null,
    });
    expect(s.monthlyProjectionProfit).toBeCloseTo(304.375, 9);
  });

  it.each([
    [0.6375, null, null],
    [1, 100, 3043.75],
  ])("gives a span of %d days a daily rate %j and a month's pace %j", (span, daily, month) => {
    const s = performanceSummary({ net_profit: 100, analysis_span_days: span }, null, [], t);
    expect(s.naturalDayAvgProfit).toBe(daily);
    expect(s.dailyAvgProfit).toBe(daily);
    expect(s.monthlyProjectionProfit).toBe(month);
  });

  it("computes the fallback SQN from the win and loss averages", () => {
    // sample: 100, 100, -50, 0; mean given as 37.5
    const m = {
      trade_count: 4,
      wins: 2,
      losses: 1,
      breakeven: 1,
      avg_win: 100,
      avg_loss: -50,
      expectancy: 37.5,
    };
    const sample = [100, 100, -50, 0];
    const s = Math.sqrt(sample.reduce((a, x) => a + (x - 37.5) ** 2, 0) / 3);
    expect(fallbackSqn(m)).toBeCloseTo((2 * 37.5) / s, 12);
    expect(fallbackSqn({ ...m, trade_count: 1 })).toBeNull();
    expect(fallbackSqn({ ...m, wins: 1, losses: 0, breakeven: 0 })).toBeNull();
    expect(
      fallbackSqn({ trade_count: 3, wins: 3, losses: 0, avg_win: 5, expectancy: 5 }),
    ).toBeNull();
  });
});

describe("figures the engine cannot give", () => {
  const curve = (...times: string[]) => times.map((time, i) => ({ time, equity: 1000 + i }));
  it.each<[string, Record<string, unknown>, string | null]>([
    [
      "results on one day",
      {
        trade_count: 3,
        equity_curve: curve("2024-03-01T00:00:00Z", "2024-03-04T09:00:00Z", "2024-03-04T17:00:00Z"),
      },
      "one_day_sample",
    ],
    [
      "results on two days",
      {
        trade_count: 2,
        equity_curve: curve("2024-03-04T09:00:00Z", "2024-03-04T23:00:00Z", "2024-03-05T01:00:00Z"),
      },
      null,
    ],
    [
      "unreadable times passed over",
      {
        trade_count: 2,
        equity_curve: curve(
          "2024-03-01T00:00:00Z",
          "?",
          "2024-03-04T09:00:00Z",
          "",
          "2024-03-04T17:00:00Z",
        ),
      },
      "one_day_sample",
    ],
    ["no curve, a span under a day", { trade_count: 1, analysis_span_days: 0.2 }, "one_day_sample"],
    ["no curve, a long span", { trade_count: 40, analysis_span_days: 120 }, null],
    ["no trades", { trade_count: 0, analysis_span_days: 0 }, null],
  ])("Sharpe and Sortino with %s", (_, m, gap) => expect(dailyRatioGap(m)).toBe(gap));

  it.each<[Record<string, unknown>, string | null]>([
    [{ avg_r_multiple: 0, r_multiple_coverage: 0 }, "no_stop_loss"],
    [{ avg_r_multiple: 0.4, r_multiple_coverage: 0.5 }, null],
    [{ avg_r_multiple: null }, "no_stop_loss"],
    [{ avg_r_multiple: 1.2 }, null],
  ])("R expectancy of %j", (m, gap) => expect(rMultipleGap(m)).toBe(gap));
});
