// English texts of the daily monthly target page.
const enDailyMonthlyTarget: Record<string, string> = {
  "daily.monthlyTarget.achieved": "Cumulative profit",
  "daily.monthlyTarget.current_pace": "Current daily avg",
  "daily.monthlyTarget.days_passed": "{{n}} trading days passed",
  "daily.monthlyTarget.days_remaining": "{{n}} trading days left",
  "daily.monthlyTarget.eta_prefix": "Projected completion at current pace: ",
  "daily.monthlyTarget.no_trades_note":
    "No closed trades this calendar month yet; target progress starts once trades occur this month. Backtests / historical accounts usually fall outside the current month, so showing 0 is normal.",
  "daily.monthlyTarget.progress": "Completion",
  "daily.monthlyTarget.reached": "Target reached",
  "daily.monthlyTarget.remaining": "Gap to target",
  "daily.monthlyTarget.required_pace": "Required daily avg",
  "daily.monthlyTarget.target_prefix": "This month's target:",
};

export default enDailyMonthlyTarget;
