// Texts of the strategy lifecycle page.
const texts: Record<string, string> = {
  "lifecycle.chart_insufficient": "Not enough data",
  "lifecycle.cumulative_pnl": "Cumulative PnL (equity curve)",
  "lifecycle.current_stage": "Current lifecycle stage",
  "lifecycle.curve_empty": "No lifecycle curve to plot",
  "lifecycle.empty_insufficient": "Not enough samples (at least 30 needed)",
  "lifecycle.empty_no_scope": "Select an account or analysis project",
  "lifecycle.kpi_recent_pf": "Recent profit factor",
  "lifecycle.kpi_recent_sharpe": "Recent Sharpe (per trade)",
  "lifecycle.kpi_recent_sharpe_hint": "{{n}} trades",
  "lifecycle.kpi_recent_winrate": "Recent win rate",
  "lifecycle.kpi_sharpe_z": "Sharpe deviation",
  "lifecycle.kpi_sharpe_z_hint": "vs historical mean",
  "lifecycle.quality_detail_estimated":
    "Fewer than 180 samples; long-term lifecycle stages will be estimated.",
  "lifecycle.quality_detail_ok":
    "Samples support 30/90/180-trade rolling windows, sufficient for lifecycle assessment.",
  "lifecycle.quality_label": "Rolling windows",
  "lifecycle.refresh": "Refresh",
  "lifecycle.rolling_sharpe": "Rolling Sharpe (per trade)",
  "lifecycle.rolling_sharpe_hint":
    "Mean over standard deviation of the trades in windows of 30 / 90 / 180, not annualised",
  "lifecycle.rolling_winrate": "Rolling win rate",
  "lifecycle.rolling_winrate_hint": "Win rate over same windows (percent)",
  "lifecycle.stages.decaying": "Decaying",
  "lifecycle.stages.dying": "Dying",
  "lifecycle.stages.growing": "Growing",
  "lifecycle.stages.incubating": "Incubating",
  "lifecycle.stages.stable": "Stable",
  "lifecycle.stages.unknown": "Unknown",
  "lifecycle.badges.decaying": "DECAYING",
  "lifecycle.badges.dying": "DYING",
  "lifecycle.badges.growing": "GROWING",
  "lifecycle.badges.incubating": "INCUBATING",
  "lifecycle.badges.stable": "STABLE",
  "lifecycle.badges.unknown": "UNKNOWN",
  "lifecycle.window_legend": "window={{n}}",
};

export default texts;
