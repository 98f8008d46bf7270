// English texts of the daily monthly target page.
const enDailyMonthlyTarget: Record<string, string> = {
  "daily_monthly_target.achieved": "Cumulative profit",
  "daily_monthly_target.current_pace": "Current daily avg",
  "daily_monthly_target.days_passed": "{{n}} trading days passed",
  "daily_monthly_target.days_remaining": "{{n}} trading days left",
  "daily_monthly_target.eta_prefix": "Projected completion at current pace: ",
  "daily_monthly_target.no_trades_note":
    "No closed trades this calendar month yet; target progress starts once trades occur this month. Backtests / historical accounts usually fall outside the current month, so showing 0 is normal.",
  "daily_monthly_target.progress": "Completion",
  "daily_monthly_target.reached": "Target reached",
  "daily_monthly_target.remaining": "Gap to target",
  "daily_monthly_target.required_pace": "Required daily avg",
  "daily_monthly_target.target_prefix": "This month's target:",
};

export default enDailyMonthlyTarget;
