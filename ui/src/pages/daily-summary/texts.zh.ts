// Simplified Chinese texts of the daily period summary page.
const zhDailySummary: Record<string, string> = {
  "daily_summary.avg_pnl_hint": "平均盈亏 {{v}}",
  "daily_summary.best_day": "最佳交易日",
  "daily_summary.best_symbol": "最强品种",
  "daily_summary.extreme": "区间：{{worst}} ~ {{best}}",
  "daily_summary.highlights": "亮点",
  "daily_summary.max_dd": "最大回撤",
  "daily_summary.net_pnl": "净盈亏",
  "daily_summary.no_trades": "本期暂无交易",
  "daily_summary.period_30d": "近 30 天",
  "daily_summary.period_basis":
    "日历边界按 {{timezone}} 计算；未结束的周期与上一周期相同的已过时长对比。",
  "daily_summary.period_month": "本月",
  "daily_summary.period_today": "今日",
  "daily_summary.period_week": "本周",
  "daily_summary.trades": "交易笔数",
  "daily_summary.vs_prev": "较上期 {{v}}",
  "daily_summary.win_loss": "{{w}} 胜 / {{l}} 负",
  "daily_summary.win_rate": "胜率",
  "daily_summary.worst_day": "最差交易日",
  "daily_summary.worst_symbol": "最弱品种",
};

export default zhDailySummary;
