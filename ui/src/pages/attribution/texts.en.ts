// Texts of the performance attribution page.
const texts: Record<string, string> = {
  "insights_plus.attribution.bucket_large": "Large",
  "insights_plus.attribution.bucket_medium": "Medium",
  "insights_plus.attribution.bucket_small": "Small",
  "insights_plus.attribution.col_avg_lots": "Avg lots",
  "insights_plus.attribution.col_avg_per_trade": "Avg/trade",
  "insights_plus.attribution.col_bucket": "Bucket",
  "insights_plus.attribution.col_session": "Session",
  "insights_plus.attribution.col_share": "Share",
  "insights_plus.attribution.col_symbol": "Symbol",
  "insights_plus.attribution.col_total_pnl": "Total P&L",
  "insights_plus.attribution.col_trades": "Trades",
  "insights_plus.attribution.cumulative": "(cumulative {{v}})",
  "insights_plus.attribution.empty_insufficient": "Not enough samples",
  "insights_plus.attribution.empty_no_scope": "Select an account or analysis project",
  "insights_plus.attribution.factor_execution": "Cost",
  "insights_plus.attribution.factor_execution_desc": "Spread / commission / swap drag",
  "insights_plus.attribution.factor_selection": "Symbol",
  "insights_plus.attribution.factor_selection_desc": "Excess from symbol selection",
  "insights_plus.attribution.factor_sizing": "Sizing",
  "insights_plus.attribution.factor_sizing_desc": "Excess from position sizing",
  "insights_plus.attribution.factor_timing": "Timing",
  "insights_plus.attribution.factor_timing_desc": "Excess from session preference",
  "insights_plus.attribution.kpi_net_profit": "Net profit",
  "insights_plus.attribution.lots": "{{v}} lots",
  "insights_plus.attribution.quality_detail":
    "Factors compare the trades with an even spread over sessions and symbols at the mean lot size; they describe the history, not causes.",
  "insights_plus.attribution.quality_label": "Attribution breakdown",
  "insights_plus.attribution.session_title": "Session contribution",
  "insights_plus.attribution.size_title": "Position size buckets",
  "insights_plus.attribution.step_base": "Base edge",
  "insights_plus.attribution.symbol_title": "Top contributing symbols",
  "insights_plus.attribution.waterfall_empty": "No attribution breakdown yet",
  "insights_plus.attribution.waterfall_title": "Waterfall: net profit breakdown",
  // The engine's notes, by their codes.
  "messages.attribution.narrative":
    "Net profit **{{net}}** over {{n}} trades; the largest factor is **{{factor}}** ({{value}}), against a base edge of {{base}}.",
};

export default texts;
