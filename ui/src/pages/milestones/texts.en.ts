// English texts of the equity milestones.
const enMilestones: Record<string, string> = {
  "milestones.avg_daily_hint": "The window's P&L over its {{days}} calendar days",
  "milestones.avg_daily_hint_no_days": "Within the selected historical window",
  "milestones.avg_daily_pnl": "Avg daily PnL",
  "milestones.current_to_goal": "Current → Target",
  "milestones.days_unit": "{{days}} days",
  "milestones.empty_no_scope": "Select an account or analysis project to view equity milestones",
  "milestones.err_params": "Initial capital and the target amount must both be above 0.",
  "milestones.eta_days_remaining": "About {{days}} days under the linear scenario",
  "milestones.eta_label": "Linear date extrapolated from historical pace",
  "milestones.eta_not_enough": "Window average daily P&L is non-positive; cannot extrapolate",
  "milestones.fail_title": "Equity milestones calculation failed",
  "milestones.field_goal": "Target amount",
  "milestones.field_initial": "Initial capital",
  "milestones.field_window": "Pace window",
  "milestones.loading": "Calculating…",
  "milestones.milestones_title": "Milestones",
  "milestones.no_data_hint":
    "After importing trades, equity milestones show progress toward your target amount.",
  "milestones.no_data_title": "No trade records to analyze yet",
  "milestones.notice_body":
    "The date mechanically extends the average daily P&L from the selected historical window in a straight line. It does not model volatility, drawdowns, changes in trade frequency, or market regime, and does not mean the target will be reached on that date.",
  "milestones.notice_title": "The estimated date is not a future forecast",
  "milestones.opt_month": "Last month",
  "milestones.opt_quarter": "Last quarter",
  "milestones.opt_year": "Last year",
  "milestones.pnl_label": "{{window}} PnL",
  "milestones.progress": "Progress",
  "milestones.quality_detail":
    "Showing a linear scenario extrapolation from {{start}} toward {{goal}} using the selected historical window.",
  "milestones.quality_label": "Target capital",
  "milestones.reached": "✓ Reached",
  "milestones.reached_at": "Reached on {{date}}",
  "milestones.reached_badge": "Reached",
  "milestones.refresh": "Refresh",
  "milestones.to_go": "To go",
  "milestones.window_month_short": "Last month",
  "milestones.window_quarter_short": "Last quarter",
  "milestones.window_year_short": "Last year",
};

export default enMilestones;
