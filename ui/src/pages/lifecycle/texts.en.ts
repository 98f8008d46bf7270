// Texts of the strategy lifecycle page.
const texts: Record<string, string> = {
  "insights_plus.lifecycle.chart_insufficient": "Not enough data",
  "insights_plus.lifecycle.cumulative_pnl": "Cumulative PnL (equity curve)",
  "insights_plus.lifecycle.current_stage": "Current lifecycle stage",
  "insights_plus.lifecycle.curve_empty": "No lifecycle curve to plot",
  "insights_plus.lifecycle.empty_insufficient": "Not enough samples (at least 30 needed)",
  "insights_plus.lifecycle.empty_no_scope": "Select an account or analysis project",
  "insights_plus.lifecycle.kpi_recent_pf": "Recent profit factor",
  "insights_plus.lifecycle.kpi_recent_sharpe": "Recent Sharpe (per trade)",
  "insights_plus.lifecycle.kpi_recent_sharpe_hint": "{{n}} trades",
  "insights_plus.lifecycle.kpi_recent_winrate": "Recent win rate",
  "insights_plus.lifecycle.kpi_sharpe_z": "Sharpe deviation",
  "insights_plus.lifecycle.kpi_sharpe_z_hint": "vs historical mean",
  "insights_plus.lifecycle.quality_detail_estimated":
    "Fewer than 180 samples; long-term lifecycle stages will be estimated.",
  "insights_plus.lifecycle.quality_detail_ok":
    "Samples support 30/90/180-trade rolling windows, sufficient for lifecycle assessment.",
  "insights_plus.lifecycle.quality_label": "Rolling windows",
  "insights_plus.lifecycle.refresh": "Refresh",
  "insights_plus.lifecycle.rolling_sharpe": "Rolling Sharpe (per trade)",
  "insights_plus.lifecycle.rolling_sharpe_hint":
    "Mean over standard deviation of the trades in windows of 30 / 90 / 180, not annualised",
  "insights_plus.lifecycle.rolling_winrate": "Rolling win rate",
  "insights_plus.lifecycle.rolling_winrate_hint": "Win rate over same windows (percent)",
  "insights_plus.lifecycle.stages.decaying": "Decaying",
  "insights_plus.lifecycle.stages.dying": "Dying",
  "insights_plus.lifecycle.stages.growing": "Growing",
  "insights_plus.lifecycle.stages.incubating": "Incubating",
  "insights_plus.lifecycle.stages.stable": "Stable",
  "insights_plus.lifecycle.stages.unknown": "Unknown",
  "insights_plus.lifecycle.badges.decaying": "DECAYING",
  "insights_plus.lifecycle.badges.dying": "DYING",
  "insights_plus.lifecycle.badges.growing": "GROWING",
  "insights_plus.lifecycle.badges.incubating": "INCUBATING",
  "insights_plus.lifecycle.badges.stable": "STABLE",
  "insights_plus.lifecycle.badges.unknown": "UNKNOWN",
  "insights_plus.lifecycle.window_legend": "window={{n}}",
};

export default texts;
