// English texts of the position-sizing page.
const enPositionSizing: Record<string, string> = {
  "position_sizing.causal_entry_desc":
    "This page replays the past with sizes that knew the whole history. Causal positioning sizes each trade only from what was known before it.",
  "position_sizing.causal_entry_title": "Need deployable causal sizing?",
  "position_sizing.causal_open": "Open causal positioning",
  "position_sizing.col_final": "Final equity",
  "position_sizing.col_max_dd": "Max drawdown",
  "position_sizing.col_model": "Model",
  "position_sizing.col_return": "Return",
  "position_sizing.col_ruined": "Ruin",
  "position_sizing.compare_all_btn": "Compare historical results for all 9 models",
  "position_sizing.compare_title":
    "Historical-sequence results for 9 models (sorted by historical return)",
  "position_sizing.empty_desc":
    "Choose a model and its parameters on the left, then replay the recorded trades under it.",
  "position_sizing.empty_title": "Waiting to run position sizing simulation",
  "position_sizing.equity_curve": "Historical-sequence equity curve",
  "position_sizing.equity_curve_hint": "Equity after each replayed trade, in the recorded order.",
  "position_sizing.fail_title": "Position sizing simulation failed",
  "position_sizing.initial_balance": "Initial balance",
  "position_sizing.kpi_avg_lots": "Average lots",
  "position_sizing.kpi_final": "Historical replay terminal value",
  "position_sizing.kpi_max_dd": "Max drawdown",
  "position_sizing.kpi_return": "Historical replay return",
  "position_sizing.max_hint": "Max: {{v}}",
  "position_sizing.model_anti_martingale_desc":
    "Raise size after each win, back to base after a loss",
  "position_sizing.model_anti_martingale_name": "Anti-martingale",
  "position_sizing.model_fixed_fractional_desc":
    "Risk a fixed share of equity on each trade's stop",
  "position_sizing.model_fixed_fractional_name": "Fixed fractional",
  "position_sizing.model_fixed_lots_desc": "The same lot size on every trade",
  "position_sizing.model_fixed_lots_name": "Fixed lots",
  "position_sizing.model_fixed_ratio_desc":
    "Add one base unit per delta of accumulated profit (Ryan Jones)",
  "position_sizing.model_fixed_ratio_name": "Fixed ratio",
  "position_sizing.model_kelly_desc": "Estimate theoretical size from win rate and payoff ratio",
  "position_sizing.model_kelly_name": "Kelly criterion",
  "position_sizing.model_label": "Position model",
  "position_sizing.model_larry_williams_desc":
    "Risk a share of equity against the largest historical loss",
  "position_sizing.model_larry_williams_name": "Larry Williams",
  "position_sizing.model_martingale_desc":
    "Multiply size after each loss, back to base after a win",
  "position_sizing.model_martingale_name": "Martingale",
  "position_sizing.model_optimal_f_desc":
    "The fraction that maximised geometric growth over the record",
  "position_sizing.model_optimal_f_name": "Optimal f",
  "position_sizing.model_vol_targeted_desc": "Scale size so recent volatility meets a target",
  "position_sizing.model_vol_targeted_name": "Volatility targeted",
  "position_sizing.no_account":
    "Select an account or analysis project to run position sizing simulation.",
  "position_sizing.notice_body":
    "The replay applies each model to the trades as they happened; models such as Kelly and optimal f use figures of the whole record, which were not known in advance.",
  "position_sizing.notice_title": "These results are not future sizing recommendations",
  "position_sizing.param_base_lots": "Base lots",
  "position_sizing.param_delta": "Delta (profit per step)",
  "position_sizing.param_fraction_mult": "Kelly fraction multiplier",
  "position_sizing.param_lookback": "Lookback (trades)",
  "position_sizing.param_lots": "Lots",
  "position_sizing.param_max_steps": "Max add-on steps",
  "position_sizing.param_multiplier": "Multiplier",
  "position_sizing.param_risk_pct": "Risk % per trade",
  "position_sizing.param_sl_pips": "Fallback stop (pips)",
  "position_sizing.param_target_vol_pct": "Target volatility %",
  "position_sizing.params_config": "Parameters",
  "position_sizing.quality_detail":
    "Replays the recorded trade sequence under another sizing rule; prices and order are those of history.",
  "position_sizing.quality_label": "Historical position-sizing replay",
  "position_sizing.ruined_msg": "Ruin triggered during simulation (equity hit zero)",
  "position_sizing.warning_martingale":
    "Martingale carries a high risk of ruin: for reference only",
  "position_sizing.run": "Replay historical sequence",
  "position_sizing.running": "Replaying history…",
  "position_sizing.stop_actual": "Recorded stop",
  "position_sizing.stop_coverage_desc":
    "How the per-trade stop risk of the fixed-fractional model was obtained.",
  "position_sizing.stop_coverage_title": "Fixed-fractional stop-risk basis",
  "position_sizing.stop_fallback": "Unified fallback",
  "position_sizing.stop_legacy": "Legacy pip-value estimate",
  "position_sizing.stop_total": "{{n}} trades total",
  "position_sizing.stop_unavailable": "Not reliably computable",
};

export default enPositionSizing;
