// English texts of the daily risk budget.
const enDailyRisk: Record<string, string> = {
  "daily_risk_budget.budget_usage_note":
    "Budget usage = daily loss / daily loss limit; profitable days count as 0%",
  "daily_risk_budget.empty_no_scope":
    "Select an account or analysis project to view the daily risk budget",
  "daily_risk_budget.err_params":
    "Initial capital must be above 0 and the daily loss limit above 0 and at most 100%.",
  "daily_risk_budget.fail_title": "Daily risk budget calculation failed",
  "daily_risk_budget.field_initial": "Initial capital",
  "daily_risk_budget.field_limit": "Daily loss limit (%)",
  "daily_risk_budget.insufficient": "Not enough data or missing time fields",
  "daily_risk_budget.insufficient_hint":
    "Make sure the imported records include close times and complete P&L fields.",
  "daily_risk_budget.kpi_best": "Best day",
  "daily_risk_budget.kpi_breach_days": "Breach days",
  "daily_risk_budget.kpi_breach_rate_hint": "{{pct}}% breach rate",
  "daily_risk_budget.kpi_consecutive": "Max consecutive breaches",
  "daily_risk_budget.kpi_consecutive_hint": "days",
  "daily_risk_budget.kpi_worst": "Worst day",
  "daily_risk_budget.limit_formula": "Daily limit = {{amount}} ({{pct}}% × {{balance}})",
  "daily_risk_budget.loading": "Calculating…",
  "daily_risk_budget.quality_detail":
    "Counts whether recent trading days exceed the budget at a {{pct}}% daily loss limit.",
  "daily_risk_budget.quality_label": "Daily risk budget",
  "daily_risk_budget.refresh": "Refresh",
  "daily_risk_budget.status_breach": "Over budget",
  "daily_risk_budget.status_loss": "Loss within limit",
  "daily_risk_budget.status_profit": "Profit day",
  "daily_risk_budget.table_title": "Last 30 trading days risk table",
  "daily_risk_budget.th_budget_usage": "Budget usage",
  "daily_risk_budget.th_date": "Date",
  "daily_risk_budget.th_pct_initial": "% of initial",
  "daily_risk_budget.th_pnl": "Daily P&L",
  "daily_risk_budget.th_status": "Status",
  "daily_risk_budget.th_weekday": "Weekday",
  "daily_risk_budget.warning_body":
    "{{pct}}% of trading days have exceeded the configured daily loss limit. Consider tightening position size or setting a self-imposed circuit breaker.",
  "daily_risk_budget.warning_title": "Frequent risk-budget breaches — ",
  "daily_risk_budget.weekday_fri": "Fri",
  "daily_risk_budget.weekday_mon": "Mon",
  "daily_risk_budget.weekday_sat": "Sat",
  "daily_risk_budget.weekday_sun": "Sun",
  "daily_risk_budget.weekday_thu": "Thu",
  "daily_risk_budget.weekday_tue": "Tue",
  "daily_risk_budget.weekday_wed": "Wed",
};

export default enDailyRisk;
