// English texts of the degradation warning.
const texts: Record<string, string> = {
  "strategy_degradation.action_backtest_recent":
    "Backtest the recent window on its own; do not judge it mixed with the historical highlights.",
  "strategy_degradation.action_check_frequency":
    "Check the change in signal count: rule out parameter drift, overtrading or drying-up opportunities.",
  "strategy_degradation.action_keep_tracking":
    "No clear evidence of degradation for now; keep tracking in fixed windows.",
  "strategy_degradation.action_pause_scaling":
    "Pause adding size or capacity; first confirm whether the recent negative expectancy comes from spread, slippage or a change in market structure.",
  "strategy_degradation.action_reduce_risk":
    "Lower the risk per trade or use a cooling-off period until the recent window is back within the baseline risk range.",
  "strategy_degradation.actions_title": "Recommended actions",
  "strategy_degradation.affected_title": "Recent dragging trades",
  "strategy_degradation.at_close_time": "Close time",
  "strategy_degradation.at_magic": "Strategy ID",
  "strategy_degradation.at_net_pnl": "Net P/L",
  "strategy_degradation.at_symbol": "Symbol",
  "strategy_degradation.at_ticket": "Ticket",
  "strategy_degradation.calculating": "Calculating…",
  "strategy_degradation.conf_high": "High",
  "strategy_degradation.conf_low": "Low",
  "strategy_degradation.conf_medium": "Medium",
  "strategy_degradation.empty_no_result_desc":
    "There is no data to analyze for the current account.",
  "strategy_degradation.empty_no_result_title": "No warning result yet",
  "strategy_degradation.health_score": "Degradation health score",
  "strategy_degradation.insufficient_desc":
    "At least two full windows are needed to judge whether the strategy is degrading.",
  "strategy_degradation.insufficient_title": "Not enough sample yet",
  "strategy_degradation.load_fail_title": "Failed to load the degradation warning",
  "strategy_degradation.loading_text": "Calculating the strategy degradation warning…",
  "strategy_degradation.mini_confidence": "Confidence",
  "strategy_degradation.mini_degradation_start": "Degradation start",
  "strategy_degradation.mini_recent_sample": "Recent sample",
  "strategy_degradation.mini_recent_window": "Recent windows",
  "strategy_degradation.mini_total": "Total trades",
  "strategy_degradation.mini_window": "Window size",
  "strategy_degradation.mp_expectancy": "Expectancy",
  "strategy_degradation.mp_max_dd": "Max drawdown",
  "strategy_degradation.mp_max_loss_streak": "Longest loss streak",
  "strategy_degradation.mp_net": "Net profit",
  "strategy_degradation.mp_pf": "Profit factor",
  "strategy_degradation.mp_win_rate": "Win rate",
  "strategy_degradation.nb_recent": "Recent",
  "strategy_degradation.nb_window": "Window",
  "strategy_degradation.no_account_desc":
    "Select an account first, then view the strategy degradation warning.",
  "strategy_degradation.panel_baseline": "Historical baseline",
  "strategy_degradation.panel_recent": "Recent window",
  "strategy_degradation.quality_confidence_detail":
    "Reliability assessed by sample size, recent windows, and the number of degradation signals.",
  "strategy_degradation.quality_confidence_label": "Degradation confidence",
  "strategy_degradation.quality_segment_detail":
    "Supports locating the degradation source by symbol, strategy ID, and trading session.",
  "strategy_degradation.quality_segment_label": "Group localization",
  "strategy_degradation.reason_no_trades": "There are no trades to analyze.",
  "strategy_degradation.reason_not_enough_trades":
    "A degradation warning needs at least {{need}} trades; there are {{n}}.",
  "strategy_degradation.recalculate": "Recalculate",
  "strategy_degradation.risk_critical": "Severe degradation",
  "strategy_degradation.risk_normal": "Stable",
  "strategy_degradation.risk_warning": "Warning",
  "strategy_degradation.risk_watch": "Watch",
  "strategy_degradation.rw_date": "Date",
  "strategy_degradation.rw_drawdown": "Drawdown",
  "strategy_degradation.rw_empty": "No rolling window data",
  "strategy_degradation.rw_expectancy": "Expectancy",
  "strategy_degradation.rw_net": "Net profit",
  "strategy_degradation.rw_pf": "Profit factor",
  "strategy_degradation.rw_title": "Rolling windows",
  "strategy_degradation.rw_win_rate": "Win rate",
  "strategy_degradation.rw_window": "Window",
  "strategy_degradation.seg_insufficient":
    "The current sample is not enough to split and localize.",
  "strategy_degradation.seg_magic": "Strategy ID degradation localization",
  "strategy_degradation.seg_session": "Session degradation localization",
  "strategy_degradation.seg_symbol": "Symbol degradation localization",
  "strategy_degradation.seg_th_expectancy": "Recent expectancy",
  "strategy_degradation.seg_th_group": "Group",
  "strategy_degradation.seg_th_pf": "Recent PF",
  "strategy_degradation.seg_th_status": "Status",
  "strategy_degradation.sig_baseline": "Baseline",
  "strategy_degradation.sig_change": "Change",
  "strategy_degradation.sig_recent": "Recent",
  "strategy_degradation.signal_drawdown": "Max drawdown",
  "strategy_degradation.signal_drawdown_explain":
    "The depth of recent drawdowns has grown against the historical baseline.",
  "strategy_degradation.signal_expectancy": "Expectancy",
  "strategy_degradation.signal_expectancy_explain":
    "The recent expectancy per trade has weakened clearly against the baseline.",
  "strategy_degradation.signal_frequency": "Trade frequency",
  "strategy_degradation.signal_frequency_explain":
    "The trade frequency departs from its historical rhythm: possibly overtrading or signals drying up.",
  "strategy_degradation.signal_loss_streak": "Loss streak length",
  "strategy_degradation.signal_loss_streak_explain":
    "Loss streaks grow longer: the strategy may be meeting market conditions it does not suit.",
  "strategy_degradation.signal_ok_explain": "No sign of degradation against the baseline.",
  "strategy_degradation.signal_profit_factor": "Profit factor",
  "strategy_degradation.signal_profit_factor_explain":
    "Losses eat into profits faster: check costs, stop losses and the fit to the market.",
  "strategy_degradation.signal_win_rate": "Win rate",
  "strategy_degradation.signal_win_rate_explain":
    "The recent win rate has fallen, which may point to weaker entries or a changed market.",
  "strategy_degradation.signals_title": "Degradation signals",
  "strategy_degradation.status_decaying": "Decaying",
  "strategy_degradation.status_normal": "Normal",
  "strategy_degradation.status_watch": "Watch",
  "strategy_degradation.trades_unit": "{{v}} trades",
  "strategy_degradation.severity_critical": "CRITICAL",
  "strategy_degradation.severity_high": "HIGH",
  "strategy_degradation.severity_info": "INFO",
  "strategy_degradation.severity_medium": "MEDIUM",
};

export default texts;
