// English texts of the daily period summary page.
const enDailySummary: Record<string, string> = {
  "daily_summary.avg_pnl_hint": "Avg P&L {{v}}",
  "daily_summary.best_day": "Best day",
  "daily_summary.best_symbol": "Strongest symbol",
  "daily_summary.extreme": "Range: {{worst}} ~ {{best}}",
  "daily_summary.highlights": "Highlights",
  "daily_summary.max_dd": "Max drawdown",
  "daily_summary.net_pnl": "Net P&L",
  "daily_summary.no_trades": "No trades in this period yet",
  "daily_summary.period_30d": "Last 30 days",
  "daily_summary.period_basis":
    "Calendar boundaries use {{timezone}}; partial periods are compared with the same elapsed span in the prior period.",
  "daily_summary.period_month": "This month",
  "daily_summary.period_today": "Today",
  "daily_summary.period_week": "This week",
  "daily_summary.trades": "Trades",
  "daily_summary.vs_prev": "vs prev {{v}}",
  "daily_summary.win_loss": "{{w}} W / {{l}} L",
  "daily_summary.win_rate": "Win rate",
  "daily_summary.worst_day": "Worst day",
  "daily_summary.worst_symbol": "Weakest symbol",
};

export default enDailySummary;
