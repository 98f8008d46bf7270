// Simplified Chinese texts of the daily rolling trend page.
const zhDailyRolling: Record<string, string> = {
  "daily.rolling.count": "{{n}} 笔交易",
  "daily.rolling.equity_label": "累计权益曲线",
  "daily.rolling.insufficient": "数据不足，无法绘制趋势",
  "daily.rolling.net_pnl": "净盈亏",
  "daily.rolling.rr": "盈亏比",
  "daily.rolling.vs_prev": "较上期 {{v}}",
  "daily.rolling.win_rate": "胜率",
  "daily.rolling.window_title": "近 {{n}} 天",
};

export default zhDailyRolling;
