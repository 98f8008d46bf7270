// One account, one primary drawdown: the surfaces that lead with a drawdown figure take it from the
// same display rules and name its basis; those that show the core pack's own path say so. Figures
// of one name computed on another basis (SQN, Sharpe) say why they differ.
import i18next from "i18next";
import { describe, expect, it } from "vitest";
import {
  PATH_DRAWDOWN_BASIS,
  drawdownBasisText,
  performanceSummary,
} from "../features/metric-views";
import { t } from "../i18n";
import { kpiCells, riskCells } from "./custom-report/customReportModel";
import { sqnBasisText } from "./advanced-risk/advancedRiskModel";
import { snapshotCards, snapshotMarkdown } from "./periodic-snapshot/periodicModel";
import { accountDataBlock } from "./ai-review-rule/reviewPrompt";
import { decodeReviewData } from "../api/decode/reviewData";
import { statGroups } from "./performance/performanceModel";
import { dashboardCards } from "./dashboard/cards";
import { keyFigures } from "./performance/performanceFigures";
import { readWhatIf, diffRows } from "./whatif/whatIfModel";

// An account history whose cash path runs deeper than its standardized path (a real CSV history
// with a withdrawal: 9.76 % against 2.77 %).
const metrics = {
  record_kind: "account_history",
  net_profit: 500,
  trade_count: 417,
  max_drawdown_abs: 277,
  max_drawdown_pct: 2.77,
  drawdown_views: {
    standardized: { available: true, max_drawdown_abs: 277, max_drawdown_pct: 2.77 },
    report_original: { available: true, max_drawdown_abs: 277, max_drawdown_pct: 2.77 },
    account_path: { available: true, max_drawdown_abs: 976, max_drawdown_pct: 9.76 },
  },
};

describe("the primary drawdown across surfaces", () => {
  const basis = drawdownBasisText("account_path", t);
  it("dashboard, performance and report name one basis and show one figure", () => {
    const card = dashboardCards(metrics).find((c) => c.key === "std_drawdown")!;
    const perf = keyFigures(metrics, performanceSummary(metrics, null, [], t)).find(
      (f) => f.key === "max_dd_pct",
    )!;
    const report = kpiCells(metrics, t).find(
      (c) => c.label === t("custom_report.report.kpi.max_dd"),
    )!;
    expect([card.value, perf.value, report.value]).toEqual(["9.76%", "9.76%", "9.76%"]);
    expect([card.sub, perf.hint, report.hint]).toEqual([basis, basis, basis]);
    expect(basis).toBe("账户资金路径口径");
  });

  it("the report's recovery factor names the basis of its drawdown", () => {
    const recovery = riskCells(metrics, t).find(
      (c) => c.label === t("custom_report.report.kpi.recovery"),
    )!;
    expect(recovery.value).toBe((500 / 976).toFixed(2));
    expect(recovery.hint).toBe(basis);
  });

  it("the core pack's own path is the standardized one", () => {
    expect(drawdownBasisText(PATH_DRAWDOWN_BASIS, t)).toBe("策略标准化口径");
  });

  it.each([
    ["account_path", "账户资金路径口径"],
    ["report_original", "原始报告口径"],
    ["standardized", "策略标准化口径"],
    ["something else", "策略标准化口径"],
  ])("basis %s reads %s", (key, text) => expect(drawdownBasisText(key, t)).toBe(text));
});

describe("figures of one name on different bases", () => {
  it("the performance SQN says it is not the risk page's Van Tharp SQN", () => {
    const sqn = keyFigures(metrics, performanceSummary(metrics, null, [], t)).find(
      (f) => f.key === "sqn",
    )!;
    expect(sqn.hint).toContain("风险指标页的 SQN 按 R 倍数、最多计 100 笔");
  });

  it("the risk page's SQN says it is capped at 100 trades of R multiples, in every language", async () => {
    const zh = sqnBasisText(t);
    expect(zh).toContain("√N 最多计 100 笔");
    expect(zh).toContain("绩效页的「SQN 分数」按全部交易");
    await i18next.changeLanguage("en");
    expect(sqnBasisText(t)).toContain("capped at 100 trades");
    await i18next.changeLanguage("zh");
  });

  it("the performance tables' SQN names the same basis as its key figure", () => {
    const s = performanceSummary(metrics, null, [], t);
    const rows = statGroups(metrics, s, null).flatMap((g) => g.rows);
    const sqn = rows.find(([label]) => label.startsWith("SQN"))!;
    expect(sqn[0]).toBe("SQN（全部交易）");
  });

  it("the what-if Sharpe says it is per trade, not the dashboard's daily one", () => {
    const kpi = { trade_count: 3, sharpe: 4.13 };
    const view = readWhatIf({ baseline: kpi, modified: kpi, diff: {}, summary: {} })!;
    const notes = diffRows(view, t).filter((r) => r.note);
    expect(notes.map((r) => [r.id, r.note])).toEqual([
      ["sharpe", "按每笔收益率计算、√252 年化；与仪表盘的标准化日收益夏普口径不同"],
    ]);
  });
});

// Every result on one UTC day: one daily return, no dispersion. The engine writes 0 for Sharpe and
// Sortino; no page shows that 0 as a measured figure.
describe("daily ratios of a one-day sample", () => {
  const oneDay = {
    ...metrics,
    sharpe: 0,
    sortino: 0,
    equity_curve: [
      { time: "2024-03-01T00:00:00Z", equity: 10000 },
      { time: "2024-03-04T09:00:00Z", equity: 10100 },
      { time: "2024-03-04T15:00:00Z", equity: 10050 },
    ],
  };
  it("dashboard, performance and report show — for Sharpe and Sortino", () => {
    const cards = dashboardCards(oneDay);
    const perf = keyFigures(oneDay, performanceSummary(oneDay, null, [], t));
    const report = kpiCells(oneDay, t);
    const shown = (label: string) => report.find((c) => c.label === t(label))!.value;
    expect([
      cards.find((c) => c.key === "standardized_sharpe")!.value,
      perf.find((f) => f.key === "standardized_sharpe")!.value,
      shown("custom_report.report.kpi.standardized_sharpe"),
    ]).toEqual(["—", "—", "—"]);
    expect([
      cards.find((c) => c.key === "sortino")!.value,
      shown("custom_report.report.kpi.sortino"),
    ]).toEqual(["—", "—"]);
  });
});

// A Sharpe that cannot be computed (a one-day sample, or none given) reads "—" on every surface
// that shows one, never a measured-looking 0.00.
describe("a Sharpe that cannot be computed", () => {
  const oneDay = {
    trade_count: 2,
    net_profit: 50,
    sharpe: 0,
    equity_curve: [
      { time: "2024-03-01T00:00:00Z", equity: 10000 },
      { time: "2024-03-04T09:00:00Z", equity: 10100 },
      { time: "2024-03-04T15:00:00Z", equity: 10050 },
    ],
  };
  const none = { trade_count: 2, net_profit: 50, analysis_span_days: 3 };
  const snapshot = (m: Record<string, unknown>) => ({
    current: m,
    previous: null,
    requestedRange: "7d" as const,
    effectiveRange: "7d" as const,
    dateFrom: "2024-03-01",
    dateTo: "2024-03-07",
    prevFrom: "",
    prevTo: "",
    fallbackUsed: false,
  });
  const surfaces: [string, (m: Record<string, unknown>) => string][] = [
    [
      "report",
      (m) =>
        kpiCells(m, t).find((c) => c.label === t("custom_report.report.kpi.standardized_sharpe"))!
          .value,
    ],
    ["dashboard", (m) => dashboardCards(m).find((c) => c.key === "standardized_sharpe")!.value],
    ["periodic card", (m) => snapshotCards(snapshot(m), t).find((c) => c.key === "sharpe")!.value],
    [
      "periodic text",
      (m) =>
        snapshotMarkdown(snapshot(m), "A", "$10,000", "Site", t)
          .split("\n")
          .find((l) => l.includes(t("periodic_snapshot.md_standardized_sharpe")))!
          .split("|")[2]
          .trim(),
    ],
    [
      "AI review data",
      (m) =>
        accountDataBlock(decodeReviewData({ metrics: m }), "A", t)
          .split("\n")
          .find((l) => l.startsWith(`${t("ai_review_rule.f_standardized_sharpe")}:`))!,
    ],
  ];
  it.each(surfaces)("%s shows — for a one-day sample and for none given", (_, shown) => {
    for (const m of [oneDay, none]) {
      const v = shown(m);
      expect(v).toContain("—");
      expect(v).not.toContain("0.00");
    }
  });
});

// Daily averages over different day bases keep their values; each label or hint names its days.
describe("daily averages name their day basis", () => {
  it.each([
    ["zh", ["自然日", "交易日", "4 个交易日", "30 个自然日"]],
    ["en", ["calendar day", "trading day", "trading day this month (4)", "30 calendar days"]],
  ])("in %s", async (lang, words) => {
    await i18next.changeLanguage(lang);
    const texts = [
      t("performance.m_daily_avg"),
      t("performance.m_trading_day_avg"),
      t("calendar.sum_avg_day_hint", { days: 4 }),
      t("milestones.avg_daily_hint", { days: 30 }),
    ];
    await i18next.changeLanguage("zh");
    texts.forEach((text, i) => expect(text.toLowerCase()).toContain(words[i].toLowerCase()));
  });
});
