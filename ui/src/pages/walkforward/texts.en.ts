// English texts of the walk-forward page.
const enWalkForward: Record<string, string> = {
  "walkforward.col_efficiency": "Efficiency",
  "walkforward.col_is_count": "Train trades",
  "walkforward.col_is_exp": "Train expectancy",
  "walkforward.col_is_pf": "Train PF",
  "walkforward.col_oos_count": "Val. trades",
  "walkforward.col_oos_exp": "Val. expectancy",
  "walkforward.col_oos_pf": "Val. PF",
  "walkforward.col_range": "Range",
  "walkforward.col_seg": "Seg",
  "walkforward.consistency": "Consistency",
  "walkforward.consistency_hint": "0–100, higher is steadier",
  "walkforward.consistency_score": "Consistency score",
  "walkforward.efficiency_title": "Validation expectancy / training expectancy",
  "walkforward.empty_desc":
    "Choose the mode, the number of segments and the training share, then run: each segment's training part is compared with the validation part that follows it.",
  "walkforward.empty_title": "Waiting to run walk-forward",
  "walkforward.exp_cv": "Expectancy CV",
  "walkforward.exp_cv_hint": "<0.5 is fairly steady",
  "walkforward.exp_mean": "Expectancy mean",
  "walkforward.exp_std": "Expectancy std",
  "walkforward.exp_std_hint": "Cross-segment volatility",
  "walkforward.failed": "Walk-forward analysis failed",
  "walkforward.hint_anchored": "Anchored: the training segment accumulates from the earliest trade",
  "walkforward.hint_rolling":
    "Rolling: the first {{pct}}% of each segment trains, the rest validates",
  "walkforward.is_ratio": "Train ratio",
  "walkforward.legend_end":
    ". Segments far below 40% suggest the training result does not carry over to new trades.",
  "walkforward.legend_label": "Efficiency",
  "walkforward.legend_mid":
    " is validation expectancy over training expectancy: 70% or more is green, 40% or more amber, below that red and a sign of possible ",
  "walkforward.loading": "Running walk-forward analysis…",
  "walkforward.mode": "Mode",
  "walkforward.mode_anchored": "Anchored",
  "walkforward.mode_rolling": "Rolling",
  "walkforward.no_account": "Select an account or scenario first to run walk-forward analysis.",
  "walkforward.no_segments_desc":
    "The engine answered without segments: the history is too short for the chosen number of segments.",
  "walkforward.no_segments_title": "No validation segments to show",
  "walkforward.notice_body":
    " splits the trade history by time into segments; each is judged on trades it has not seen. It shows how the result held up on later trades, not how it will do in future.",
  "walkforward.notice_title": "Validation basis",
  "walkforward.overall_net": "Validation net profit",
  "walkforward.overall_pf": "Validation profit factor",
  "walkforward.overall_title": "Combined validation performance",
  "walkforward.overall_trades": "Validation trades",
  "walkforward.overall_winrate": "Validation win rate",
  "walkforward.q_detail":
    "Splits the selected trades by time into training and validation parts; the validation parts are out of sample only with respect to each segment's training part.",
  "walkforward.q_label": "Out-of-sample validation",
  "walkforward.rerun": "Run again",
  "walkforward.run": "Run Analysis",
  "walkforward.running": "Analyzing...",
  "walkforward.segments": "Segments",
  "walkforward.stability_title": "Stability metrics",
  "walkforward.term_overfit": "overfitting",
  "walkforward.term_wf": "Walk-forward",
  "walkforward.title": "Walk-forward analysis",
  "walkforward.unavailable_desc": "The selected trades are too few to split into segments.",
  "walkforward.engine_too_few": "Too few trades: at least {{need}} are needed, there are {{count}}",
  "walkforward.unavailable_title": "Walk-forward unavailable for now",
  "walkforward.reason_efficiency":
    "Validation expectancy / training expectancy, not a share kept: the training part did not earn a positive expectancy",
  "walkforward.reason_mean_zero":
    "The segments' mean expectancy is zero, so its relative spread is undefined",
};

export default enWalkForward;
