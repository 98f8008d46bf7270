import { describe, expect, it } from "vitest";
import { decodeDrawdown } from "../../api/decode/drawdown";
import { decodeReviewData } from "../../api/decode/reviewData";
import { t } from "../../i18n";
import {
  basisColumns,
  basisText,
  drawdownQualityItem,
  periodRows,
  periodsSubtitle,
  underwaterSeries,
} from "./drawdownModel";

const period = (i: number, extra: Record<string, unknown> = {}) => ({
  peak_time: `2024-01-${String(i + 1).padStart(2, "0")}T10:00:00Z`,
  trough_time: "2024-02-01T00:00:00Z",
  recovery_time: "2024-03-01T00:00:00Z",
  depth_abs: 120.5,
  depth_pct: 1.2,
  duration_days: 30.4,
  recovered: true,
  ...extra,
});

describe("drawdown bases", () => {
  it("fills the standardized column from the top-level figures when the views are absent", () => {
    const dd = decodeDrawdown({ max_drawdown_abs: 812.3, max_drawdown_pct: 8.123 })!;
    const [std, report, account] = basisColumns(dd, t);
    expect(std).toMatchObject({
      available: true,
      basisText: "系统基准",
      pct: "8.12%",
      detail: "金额 $812.30",
    });
    expect(report).toMatchObject({
      available: false,
      pct: "--",
      basisText: "未参与当前口径",
      detail: "当前范围没有可用报告摘要。",
    });
    expect(account).toMatchObject({ available: false, detail: "当前范围没有可用资金流水。" });
  });

  it("shows each view the engine sent, with its own figures and reason", () => {
    const dd = decodeDrawdown({
      max_drawdown_pct: 5,
      drawdown_views: {
        standardized: {
          available: true,
          basis: "analysis_initial_balance",
          max_drawdown_abs: 50,
          max_drawdown_pct: null,
          initial_balance: 10000,
        },
        report_original: {
          available: true,
          basis: "mt4_report_summary",
          max_drawdown_abs: 70,
          max_drawdown_pct: 3.5,
          initial_balance: 2000,
          final_balance: 2500,
        },
        account_path: { available: false, reason: "" },
      },
    })!;
    const [std, report, account] = basisColumns(dd, t);
    // An available view without a finite percentage reads 0, never the top-level figure.
    expect(std.pct).toBe("0.00%");
    expect(std.detail).toBe("金额 $50.00 · 初始 $10,000.00");
    expect(report.detail).toBe("金额 $70.00 · 初始 $2,000.00 · 期末 $2,500.00");
    expect(report.basisText).toBe("报告原文摘要");
    expect(account.detail).toBe("暂无可计算数据");
  });

  // The report's own basis names the platform of the report it was read from.
  it.each<[string | undefined, string]>([
    ["mt4_statement", "MT4报告原文口径"],
    ["mt4_strategy_tester", "MT4报告原文口径"],
    ["mt5_strategy_tester", "MT5报告原文口径"],
    ["mt5_history", "MT5报告原文口径"],
    ["fxblue_csv", "报告原文口径"],
    [undefined, "报告原文口径"],
  ])("report of kind %j is named %s", (type, name) => {
    const dd = decodeDrawdown({
      drawdown_views: {
        report_original: { available: true, max_drawdown_pct: 2, source_report_type: type },
      },
    })!;
    expect(basisColumns(dd, t)[1].name).toBe(name);
  });

  it.each<[string | null, string]>([
    ["analysis_initial_balance", "系统基准"],
    ["mt4_report_summary", "报告原文摘要"],
    ["first_positive_cash_flow", "首笔入金重算"],
    ["cash_flows_plus_trades", "出入金 + 交易"],
    ["broker_statement", "broker_statement"],
    ["  ", "系统计算"],
    [null, "系统计算"],
  ])("basis %j reads %s", (basis, text) => expect(basisText(basis, t)).toBe(text));

  it.each<[boolean, string]>([
    [true, "estimated"],
    [false, "ok"],
  ])("quality item with an estimated balance %s is %s", (estimated, level) => {
    const item = drawdownQualityItem(estimated, t);
    expect(item.label).toBe("回撤百分比");
    expect(item.level).toBe(level);
  });
});

describe("drawdown periods and curve", () => {
  it.each<[number, number, string]>([
    [25, 20, "Top 20"],
    [3, 3, "Top 3"],
  ])("%d periods show %d rows under %s", (n, rows, subtitle) => {
    const dd = decodeDrawdown({ drawdowns: Array.from({ length: n }, (_, i) => period(i)) })!;
    expect(periodRows(dd.periods)).toHaveLength(rows);
    expect(periodsSubtitle(dd.periodCount, t)).toBe(subtitle);
  });

  it.each<[string, Record<string, unknown>, number]>([
    ["the engine's count of every period", { drawdown_count: 23710 }, 23710],
    ["the list's length without a count", {}, 30],
    ["the list's length when the count is not a count", { drawdown_count: -1.5 }, 30],
  ])("counts periods by %s", (_, extra, count) => {
    const dd = decodeDrawdown({
      drawdowns: Array.from({ length: 30 }, (_, i) => period(i)),
      ...extra,
    })!;
    expect(dd.periodCount).toBe(count);
    expect(periodRows(dd.periods)).toHaveLength(20);
    expect(decodeReviewData({ drawdown: { drawdowns: [], ...extra } }).dd?.periodCount).toBe(
      extra.drawdown_count === 23710 ? 23710 : 0,
    );
  });

  it("keeps the received order and formats each cell", () => {
    const dd = decodeDrawdown({
      drawdowns: [
        period(4),
        period(0, { recovery_time: undefined, recovered: false, depth_pct: null }),
      ],
    })!;
    const [first, second] = periodRows(dd.periods);
    expect(first).toMatchObject({
      index: 1,
      peak: "2024-01-05",
      trough: "2024-02-01",
      recovery: "2024-03-01",
      depthAbs: "$120.50",
      depthPct: "1.20%",
      duration: "30",
      recovered: true,
    });
    expect(second).toMatchObject({ index: 2, recovery: "—", recovered: false, depthPct: "—" });
  });

  it("draws every point below zero and a non-number at zero", () => {
    const dd = decodeDrawdown({
      underwater: [
        { time: "2024-01-01", drawdown_pct: 2.5 },
        { time: "2024-01-02", drawdown_pct: -3 },
        { time: "2024-01-03", drawdown_pct: "x" },
        { time: "2024-01-04", drawdown_pct: null },
      ],
    })!;
    expect(underwaterSeries(dd).map((p) => p.value)).toEqual([-2.5, -3, -0, -0]);
  });

  it("gives no result without a drawdown member", () => {
    expect(decodeDrawdown(undefined)).toBeNull();
    expect(decodeDrawdown([1])).toBeNull();
  });
});
