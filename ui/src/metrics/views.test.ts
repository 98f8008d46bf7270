import { describe, expect, it } from "vitest";
import {
  annualization,
  countTradingDays,
  equityCurveLabel,
  performanceSummary,
  primaryDrawdown,
  reportSharpeApplies,
  selectEquityCurve,
  standardizedSharpe,
} from "./views";

const dd = (pct: number, abs = pct * 100) => ({
  available: true,
  max_drawdown_pct: pct,
  max_drawdown_abs: abs,
});

describe("primaryDrawdown", () => {
  it.each<[string, Record<string, unknown>, string]>([
    [
      "backtest prefers the report view",
      { record_kind: "backtest", drawdown_views: { report_original: dd(5), standardized: dd(7) } },
      "report_original",
    ],
    [
      "a preferred view wins",
      {
        record_kind: "backtest",
        drawdown_views: { preferred: "standardized", report_original: dd(5), standardized: dd(7) },
      },
      "standardized",
    ],
    [
      "history without cash path falls back to report",
      {
        record_kind: "account_history",
        drawdown_views: { account_path: { available: false }, report_original: dd(3) },
      },
      "report_original",
    ],
    [
      "history with cash path",
      {
        record_kind: "account_history",
        drawdown_views: { account_path: dd(9), report_original: dd(3) },
      },
      "account_path",
    ],
    [
      "record kind from the return views",
      { return_views: { record_kind: "backtest" }, drawdown_views: { report_original: dd(2) } },
      "report_original",
    ],
  ])("%s", (_l, m, key) => expect(primaryDrawdown(m).key).toBe(key));

  it("uses the plain figures without views and shows them positive", () => {
    const p = primaryDrawdown({ max_drawdown_abs: -500, max_drawdown_pct: -5, net_profit: 1000 });
    expect(p).toMatchObject({
      key: "standardized",
      label: "策略标准化",
      maxDrawdownAbs: 500,
      maxDrawdownPct: 5,
      recoveryFactor: 2,
    });
  });
});

describe("annualization", () => {
  it.each<[number, boolean, string, string | null]>([
    [89, false, "insufficient", "sample_span_too_short"],
    [200, true, "limited", null],
    [400, true, "full", null],
  ])("span %d days", (days, available, confidence, reason) => {
    const a = annualization({ cagr: 12, analysis_span_days: days });
    expect([a.available, a.confidence, a.reason]).toEqual([available, confidence, reason]);
    expect(a.returnPct).toBe(available ? 12 : null);
  });
  it("is blocked by the engine and by an out-of-range figure", () => {
    expect(
      annualization({ cagr: 12, analysis_span_days: 500, annualization_available: false })
        .available,
    ).toBe(false);
    expect(annualization({ cagr: 2_000_000, analysis_span_days: 500 }).reason).toBe(
      "annualized_return_out_of_range",
    );
  });
});

describe("small readers", () => {
  it("counts trading days from distinct dates less one", () => {
    const pts = [
      "2024-01-01T10:00:00Z",
      "2024-01-01T12:00:00Z",
      "2024-01-02T10:00:00Z",
      "2024-01-03T10:00:00Z",
    ].map((time) => ({ time, equity: 1 }));
    expect(countTradingDays({ equity_curve: pts })).toBe(2);
  });
  it("reads the Sharpe views", () => {
    expect(standardizedSharpe({ sharpe_views: { standardized: { value: 1.2 } }, sharpe: 3 })).toBe(
      1.2,
    );
    expect(standardizedSharpe({ sharpe: 3 })).toBe(3);
    expect(reportSharpeApplies({ sharpe_views: { mt5_report: { applicable: "true" } } })).toBe(
      false,
    );
  });
  it("computes AHPR per trade", () => {
    expect(
      performanceSummary({ initial_balance: 10000, final_balance: 12100, trade_count: 2 }, null, [])
        .ahpr,
    ).toBeCloseTo(10, 10);
  });
});

describe("selectEquityCurve", () => {
  const pts = [{ time: "2024-01-01T00:00:00Z", equity: 1 }];
  const m = {
    equity_curve: pts,
    equity_curves: {
      report_original: { available: true, points: pts, label: "报告" },
      account_path: { available: true, points: pts },
    },
  };
  it("prefers the account path, then the report, then standardized", () => {
    expect(selectEquityCurve(m)?.key).toBe("account_path");
    expect(
      selectEquityCurve({
        ...m,
        equity_curves: { report_original: m.equity_curves.report_original },
      })?.key,
    ).toBe("report_original");
    expect(selectEquityCurve({ equity_curve: pts })?.key).toBe("standardized");
    expect(selectEquityCurve({})).toBeNull();
  });
  it("labels the report curve with its own label", () => {
    expect(equityCurveLabel(selectEquityCurve(m, "report_original"))).toBe("报告");
    expect(equityCurveLabel(null)).toBe("资金曲线");
  });
});
