// English texts of the two-way loss page.
const texts: Record<string, string> = {
  "daily.whipsaw.avg_combined": "Avg combined P&L",
  "daily.whipsaw.col_first": "1st trade",
  "daily.whipsaw.col_first_pnl": "1st P&L",
  "daily.whipsaw.col_gap": "Gap",
  "daily.whipsaw.col_second": "2nd trade",
  "daily.whipsaw.col_second_pnl": "2nd P&L",
  "daily.whipsaw.col_symbol": "Symbol",
  "daily.whipsaw.col_total": "Total",
  "daily.whipsaw.event_count": "Whipsaw count",
  "daily.whipsaw.list_title": "Two-way loss list (top 20 net losses)",
  "daily.whipsaw.loss_events": "Net-loss events",
  "daily.whipsaw.none_detected": "No two-way loss pattern detected",
  "daily.whipsaw.note_body":
    " Two adjacent trades on the same symbol in opposite directions within ≤ 60 min. Common when a stop is hit and a reverse position is opened immediately, losing on both sides.",
  "daily.whipsaw.note_label": "Two-way loss definition:",
  "daily.whipsaw.threshold_hint": "Threshold: reversed within {{n}} min",
  "daily.whipsaw.total_combined": "Total combined P&L",
  "daily.whipsaw.trade_cell": "{{side}} · {{lots}} lots",
};

export default texts;
