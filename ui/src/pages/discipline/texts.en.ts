// English texts of the discipline scorecard.
const enDiscipline: Record<string, string> = {
  "retail_discipline.allow_weekend": "Allow weekend holding",
  "retail_discipline.empty_no_scope":
    "Select an account or analysis project to view the discipline score",
  "retail_discipline.err_params":
    "Initial capital must be above 0 and the daily loss limit above 0 and at most 100%.",
  "retail_discipline.fail_title": "Discipline score calculation failed",
  "retail_discipline.field_initial": "Initial capital",
  "retail_discipline.field_limit": "Daily loss limit (%)",
  "retail_discipline.insufficient": "Not enough data",
  "retail_discipline.insufficient_hint":
    "The discipline score needs enough closed trades, time fields, and P&L fields.",
  "retail_discipline.item_stop_loss": "Stop-loss usage",
  "retail_discipline.item_risk_per_trade": "Risk per trade",
  "retail_discipline.item_daily_loss_limit": "Daily loss limit",
  "retail_discipline.item_weekend_holding": "Weekend holding",
  "retail_discipline.item_sizing_after_loss": "Position size after a loss",
  "retail_discipline.items_title": "Five discipline sub-metrics",
  "retail_discipline.loading": "Calculating…",
  "retail_discipline.out_of_100": "/ 100",
  "retail_discipline.overall_score": "Overall discipline score",
  "retail_discipline.params_title": "Scoring parameters",
  "retail_discipline.quality_detail":
    "Estimates the discipline score using {{balance}} initial capital and a {{pct}}% daily loss limit.",
  "retail_discipline.quality_label": "Intraday risk control",
  "retail_discipline.recalculate": "Recalculate",
  "retail_discipline.weight": "Weight {{pct}}%",
};

export default enDiscipline;
