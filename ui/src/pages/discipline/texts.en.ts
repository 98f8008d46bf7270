// English texts of the discipline scorecard.
const enDiscipline: Record<string, string> = {
  "discipline.allow_weekend": "Allow weekend holding",
  "discipline.empty_no_scope": "Select an account or analysis project to view the discipline score",
  "discipline.err_params":
    "Initial capital must be above 0 and the daily loss limit above 0 and at most 100%.",
  "discipline.fail_title": "Discipline score calculation failed",
  "discipline.field_initial": "Initial capital",
  "discipline.field_limit": "Daily loss limit (%)",
  "discipline.insufficient": "Not enough data",
  "discipline.insufficient_hint":
    "The discipline score needs enough closed trades, time fields, and P&L fields.",
  "discipline.item_stop_loss": "Stop-loss usage",
  "discipline.item_risk_per_trade": "Risk per trade",
  "discipline.item_daily_loss_limit": "Daily loss limit",
  "discipline.item_weekend_holding": "Weekend holding",
  "discipline.item_sizing_after_loss": "Position size after a loss",
  "discipline.items_title": "Five discipline sub-metrics",
  "discipline.loading": "Calculating…",
  "discipline.out_of_100": "/ 100",
  "discipline.overall_score": "Overall discipline score",
  "discipline.params_title": "Scoring parameters",
  "discipline.quality_detail":
    "Estimates the discipline score using {{balance}} initial capital and a {{pct}}% daily loss limit.",
  "discipline.quality_label": "Intraday risk control",
  "discipline.recalculate": "Recalculate",
  "discipline.weight": "Weight {{pct}}%",
};

export default enDiscipline;
