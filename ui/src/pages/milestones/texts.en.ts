// English texts of the equity milestones.
const enMilestones: Record<string, string> = {
  "retail_milestones.avg_daily_hint": "The window's P&L over its {{days}} calendar days",
  "retail_milestones.avg_daily_hint_no_days": "Within the selected historical window",
  "retail_milestones.avg_daily_pnl": "Avg daily PnL",
  "retail_milestones.current_to_goal": "Current → Target",
  "retail_milestones.days_unit": "{{days}} days",
  "retail_milestones.empty_no_scope":
    "Select an account or analysis project to view equity milestones",
  "retail_milestones.err_params": "Initial capital and the target amount must both be above 0.",
  "retail_milestones.eta_days_remaining": "About {{days}} days under the linear scenario",
  "retail_milestones.eta_label": "Linear date extrapolated from historical pace",
  "retail_milestones.eta_not_enough":
    "Window average daily P&L is non-positive; cannot extrapolate",
  "retail_milestones.fail_title": "Equity milestones calculation failed",
  "retail_milestones.field_goal": "Target amount",
  "retail_milestones.field_initial": "Initial capital",
  "retail_milestones.field_window": "Pace window",
  "retail_milestones.loading": "Calculating…",
  "retail_milestones.milestones_title": "Milestones",
  "retail_milestones.no_data_hint":
    "After importing trades, equity milestones show progress toward your target amount.",
  "retail_milestones.no_data_title": "No trade records to analyze yet",
  "retail_milestones.notice_body":
    "The date mechanically extends the average daily P&L from the selected historical window in a straight line. It does not model volatility, drawdowns, changes in trade frequency, or market regime, and does not mean the target will be reached on that date.",
  "retail_milestones.notice_title": "The estimated date is not a future forecast",
  "retail_milestones.opt_month": "Last month",
  "retail_milestones.opt_quarter": "Last quarter",
  "retail_milestones.opt_year": "Last year",
  "retail_milestones.pnl_label": "{{window}} PnL",
  "retail_milestones.progress": "Progress",
  "retail_milestones.quality_detail":
    "Showing a linear scenario extrapolation from {{start}} toward {{goal}} using the selected historical window.",
  "retail_milestones.quality_label": "Target capital",
  "retail_milestones.reached": "✓ Reached",
  "retail_milestones.reached_at": "Reached on {{date}}",
  "retail_milestones.reached_badge": "Reached",
  "retail_milestones.refresh": "Refresh",
  "retail_milestones.to_go": "To go",
  "retail_milestones.window_month_short": "Last month",
  "retail_milestones.window_quarter_short": "Last quarter",
  "retail_milestones.window_year_short": "Last year",
};

export default enMilestones;
