// English texts of the daily period summary page.
const enDailySummary: Record<string, string> = {
  "daily.summary.avg_pnl_hint": "Avg P&L {{v}}",
  "daily.summary.best_day": "Best day",
  "daily.summary.best_symbol": "Strongest symbol",
  "daily.summary.extreme": "Range: {{worst}} ~ {{best}}",
  "daily.summary.highlights": "Highlights",
  "daily.summary.max_dd": "Max drawdown",
  "daily.summary.net_pnl": "Net P&L",
  "daily.summary.no_trades": "No trades in this period yet",
  "daily.summary.period_30d": "Last 30 days",
  "daily.summary.period_basis":
    "Calendar boundaries use {{timezone}}; partial periods are compared with the same elapsed span in the prior period.",
  "daily.summary.period_month": "This month",
  "daily.summary.period_today": "Today",
  "daily.summary.period_week": "This week",
  "daily.summary.trades": "Trades",
  "daily.summary.vs_prev": "vs prev {{v}}",
  "daily.summary.win_loss": "{{w}} W / {{l}} L",
  "daily.summary.win_rate": "Win rate",
  "daily.summary.worst_day": "Worst day",
  "daily.summary.worst_symbol": "Weakest symbol",
};

export default enDailySummary;
