// English texts of the daily risk budget.
const enDailyRisk: Record<string, string> = {
  "retail_daily_risk.budget_usage_note":
    "Budget usage = daily loss / daily loss limit; profitable days count as 0%",
  "retail_daily_risk.empty_no_scope":
    "Select an account or analysis project to view the daily risk budget",
  "retail_daily_risk.err_params":
    "Initial capital must be above 0 and the daily loss limit above 0 and at most 100%.",
  "retail_daily_risk.fail_title": "Daily risk budget calculation failed",
  "retail_daily_risk.field_initial": "Initial capital",
  "retail_daily_risk.field_limit": "Daily loss limit (%)",
  "retail_daily_risk.insufficient": "Not enough data or missing time fields",
  "retail_daily_risk.insufficient_hint":
    "Make sure the imported records include close times and complete P&L fields.",
  "retail_daily_risk.kpi_best": "Best day",
  "retail_daily_risk.kpi_breach_days": "Breach days",
  "retail_daily_risk.kpi_breach_rate_hint": "{{pct}}% breach rate",
  "retail_daily_risk.kpi_consecutive": "Max consecutive breaches",
  "retail_daily_risk.kpi_consecutive_hint": "days",
  "retail_daily_risk.kpi_worst": "Worst day",
  "retail_daily_risk.limit_formula": "Daily limit = {{amount}} ({{pct}}% × {{balance}})",
  "retail_daily_risk.loading": "Calculating…",
  "retail_daily_risk.quality_detail":
    "Counts whether recent trading days exceed the budget at a {{pct}}% daily loss limit.",
  "retail_daily_risk.quality_label": "Daily risk budget",
  "retail_daily_risk.refresh": "Refresh",
  "retail_daily_risk.status_breach": "Over budget",
  "retail_daily_risk.status_loss": "Loss within limit",
  "retail_daily_risk.status_profit": "Profit day",
  "retail_daily_risk.table_title": "Last 30 trading days risk table",
  "retail_daily_risk.th_budget_usage": "Budget usage",
  "retail_daily_risk.th_date": "Date",
  "retail_daily_risk.th_pct_initial": "% of initial",
  "retail_daily_risk.th_pnl": "Daily P&L",
  "retail_daily_risk.th_status": "Status",
  "retail_daily_risk.th_weekday": "Weekday",
  "retail_daily_risk.warning_body":
    "{{pct}}% of trading days have exceeded the configured daily loss limit. Consider tightening position size or setting a self-imposed circuit breaker.",
  "retail_daily_risk.warning_title": "Frequent risk-budget breaches — ",
  "retail_daily_risk.weekday_fri": "Fri",
  "retail_daily_risk.weekday_mon": "Mon",
  "retail_daily_risk.weekday_sat": "Sat",
  "retail_daily_risk.weekday_sun": "Sun",
  "retail_daily_risk.weekday_thu": "Thu",
  "retail_daily_risk.weekday_tue": "Tue",
  "retail_daily_risk.weekday_wed": "Wed",
};

export default enDailyRisk;
