import { describe, expect, it } from "vitest";
import { decodeReviewData } from "../../api/decode/reviewData";
import { t } from "../../i18n";
import { accountDataBlock, reviewPrompt } from "./reviewPrompt";

const metrics = {
  initial_balance: 10000,
  final_balance: 11635.24,
  trade_count: 297,
  wins: 166,
  losses: 131,
  breakeven: 0,
  win_rate: 55.89,
  gross_profit: 2513.02,
  gross_loss: -877.78,
  net_profit: 1635.24,
  profit_factor: 2.863,
  expectancy: 5.5058,
  avg_r_multiple: null,
  avg_win: 15.14,
  avg_loss: -6.7,
  largest_win: 120,
  largest_loss: -80.5,
  max_drawdown_pct: 3.456,
  max_drawdown_abs: 360.12,
  sharpe: 1.2,
  sharpe_views: { standardized: { value: 1.75 } },
  sortino: 2.5,
  recovery_factor: 4.54,
  max_win_streak: 9,
  max_win_streak_pnl: 140.5,
  max_loss_streak: 4,
  max_loss_streak_pnl: -60,
  avg_duration_hours: 12.345,
  analysis_span_days: 30,
  cagr: 80,
};
const drawdown = {
  drawdowns: [{}, {}, {}],
  avg_drawdown_pct: 1.2,
  longest_drawdown_days: 12.6,
  current_drawdown_pct: 0.5,
};

describe("review account data", () => {
  it("lists the figures in order, with the drawdown lines when the pack has them", () => {
    const lines = accountDataBlock(decodeReviewData({ metrics, drawdown }), "Fyntura", t).split(
      "\n",
    );
    expect(lines.slice(0, 5)).toEqual([
      "账户: Fyntura",
      "初始资金: $10,000.00",
      "最终资金: $11,635.24",
      "成交数: 297",
      "盈利笔数 / 亏损笔数 / 保本笔数: 166 / 131 / 0",
    ]);
    expect(lines).toContain("胜率: 55.89%");
    expect(lines).toContain("平均 R 倍数: N/A");
    expect(lines).toContain("最大回撤: 3.46% ($360.12)");
    expect(lines).toContain("标准化日收益夏普: 1.75");
    expect(lines).toContain("年化收益: —（样本周期不足，未作年化）");
    expect(lines).toContain("最长连胜: 9 笔 ($140.50)");
    expect(lines).toContain("最长连亏: 4 笔 (-$60.00)");
    expect(lines).toContain("平均持仓: 12.3 小时");
    expect(lines.slice(-5)).toEqual([
      "回撤段数: 3",
      "平均回撤: 1.20%",
      "最长回撤天数: 13",
      "当前回撤: 0.50%",
      t("ai_review_rule.data_note"),
    ]);
  });

  it("ends with the holding time and the data note without a drawdown member", () => {
    const lines = accountDataBlock(decodeReviewData({ metrics }), "A", t).split("\n");
    expect(lines.slice(-2)).toEqual(["平均持仓: 12.3 小时", t("ai_review_rule.data_note")]);
  });

  it("shows the annualised return once the span reaches the minimum", () => {
    const long = { ...metrics, analysis_span_days: 400 };
    expect(accountDataBlock(decodeReviewData({ metrics: long }), "A", t)).toContain(
      "年化收益: 80.00%",
    );
  });

  it("fills the block into the prompt, which ends with a line break", () => {
    const data = decodeReviewData({ metrics, drawdown });
    const short = reviewPrompt(data, "A", t);
    const long = reviewPrompt(data, "A much longer account label", t);
    expect(short.startsWith("你是一位严谨的量化交易复盘顾问")).toBe(true);
    expect(short).toContain("---\n\n## 账户数据\n\n账户: A\n");
    expect(short.endsWith(`${t("ai_review_rule.data_note")}\n`)).toBe(true);
    expect(long.length - short.length).toBe("A much longer account label".length - 1);
  });
});
