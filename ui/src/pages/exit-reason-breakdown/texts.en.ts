// English texts of the exit-reason page.
const texts: Record<string, string> = {
  "daily.exitReason.chart_title": "Exit method share (by trades)",
  "daily.exitReason.col_avg": "Avg P&L",
  "daily.exitReason.col_count": "Trades",
  "daily.exitReason.col_method": "Exit method",
  "daily.exitReason.col_pct": "Share",
  "daily.exitReason.col_total": "Total P&L",
  "daily.exitReason.col_winrate": "Win rate",
  "daily.exitReason.count_label": "{{n}} trades",
  "daily.exitReason.count_label_one": "{{n}} trade",
  "daily.exitReason.note_body":
    " Use the close-reason field first; otherwise compare the close price with SL/TP by heuristic (0.05% tolerance); if neither matches, classify as manual close.",
  "daily.exitReason.note_label": "Method:",
};
export default texts;
