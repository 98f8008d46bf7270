// English texts of the two-way loss page.
const texts: Record<string, string> = {
  "whipsaw_detect.avg_combined": "Avg combined P&L",
  "whipsaw_detect.col_first": "1st trade",
  "whipsaw_detect.col_first_pnl": "1st P&L",
  "whipsaw_detect.col_gap": "Gap",
  "whipsaw_detect.col_second": "2nd trade",
  "whipsaw_detect.col_second_pnl": "2nd P&L",
  "whipsaw_detect.col_symbol": "Symbol",
  "whipsaw_detect.col_total": "Total",
  "whipsaw_detect.event_count": "Whipsaw count",
  "whipsaw_detect.list_title": "Two-way loss list (top 20 net losses)",
  "whipsaw_detect.loss_events": "Net-loss events",
  "whipsaw_detect.none_detected": "No two-way loss pattern detected",
  "whipsaw_detect.note_body":
    " Two adjacent trades on the same symbol in opposite directions within ≤ 60 min. Common when a stop is hit and a reverse position is opened immediately, losing on both sides.",
  "whipsaw_detect.note_label": "Two-way loss definition:",
  "whipsaw_detect.threshold_hint": "Threshold: reversed within {{n}} min",
  "whipsaw_detect.total_combined": "Total combined P&L",
  "whipsaw_detect.trade_cell": "{{side}} · {{lots}} lots",
};

export default texts;
