// Simplified Chinese texts of the daily period summary page.
const zhDailySummary: Record<string, string> = {
  "daily.summary.avg_pnl_hint": "平均盈亏 {{v}}",
  "daily.summary.best_day": "最佳交易日",
  "daily.summary.best_symbol": "最强品种",
  "daily.summary.extreme": "区间：{{worst}} ~ {{best}}",
  "daily.summary.highlights": "亮点",
  "daily.summary.max_dd": "最大回撤",
  "daily.summary.net_pnl": "净盈亏",
  "daily.summary.no_trades": "本期暂无交易",
  "daily.summary.period_30d": "近 30 天",
  "daily.summary.period_basis":
    "日历边界按 {{timezone}} 计算；未结束的周期与上一周期相同的已过时长对比。",
  "daily.summary.period_month": "本月",
  "daily.summary.period_today": "今日",
  "daily.summary.period_week": "本周",
  "daily.summary.trades": "交易笔数",
  "daily.summary.vs_prev": "较上期 {{v}}",
  "daily.summary.win_loss": "{{w}} 胜 / {{l}} 负",
  "daily.summary.win_rate": "胜率",
  "daily.summary.worst_day": "最差交易日",
  "daily.summary.worst_symbol": "最弱品种",
};

export default zhDailySummary;
