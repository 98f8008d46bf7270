// Simplified Chinese texts of the daily rolling trend page.
const zhDailyRolling: Record<string, string> = {
  "daily_rolling_trend.count": "{{n}} 笔交易",
  "daily_rolling_trend.equity_label": "累计权益曲线",
  "daily_rolling_trend.insufficient": "数据不足，无法绘制趋势",
  "daily_rolling_trend.net_pnl": "净盈亏",
  "daily_rolling_trend.rr": "盈亏比",
  "daily_rolling_trend.vs_prev": "较上期 {{v}}",
  "daily_rolling_trend.win_rate": "胜率",
  "daily_rolling_trend.window_title": "近 {{n}} 天",
};

export default zhDailyRolling;
