// English texts of the daily rolling trend page.
const enDailyRolling: Record<string, string> = {
  "daily_rolling_trend.count": "{{n}} trades",
  "daily_rolling_trend.count_one": "{{n}} trade",
  "daily_rolling_trend.equity_label": "Cumulative equity curve",
  "daily_rolling_trend.insufficient": "Not enough data to plot a trend",
  "daily_rolling_trend.net_pnl": "Net P&L",
  "daily_rolling_trend.rr": "Risk/reward",
  "daily_rolling_trend.vs_prev": "vs prev {{v}}",
  "daily_rolling_trend.win_rate": "Win rate",
  "daily_rolling_trend.window_title": "Last {{n}} days",
};

export default enDailyRolling;
