// English texts of the daily rolling trend page.
const enDailyRolling: Record<string, string> = {
  "daily.rolling.count": "{{n}} trades",
  "daily.rolling.count_one": "{{n}} trade",
  "daily.rolling.equity_label": "Cumulative equity curve",
  "daily.rolling.insufficient": "Not enough data to plot a trend",
  "daily.rolling.net_pnl": "Net P&L",
  "daily.rolling.rr": "Risk/reward",
  "daily.rolling.vs_prev": "vs prev {{v}}",
  "daily.rolling.win_rate": "Win rate",
  "daily.rolling.window_title": "Last {{n}} days",
};

export default enDailyRolling;
