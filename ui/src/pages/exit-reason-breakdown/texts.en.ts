// English texts of the exit-reason page.
const texts: Record<string, string> = {
  "exit_reason_breakdown.chart_title": "Exit method share (by trades)",
  "exit_reason_breakdown.col_avg": "Avg P&L",
  "exit_reason_breakdown.col_count": "Trades",
  "exit_reason_breakdown.col_method": "Exit method",
  "exit_reason_breakdown.col_pct": "Share",
  "exit_reason_breakdown.col_total": "Total P&L",
  "exit_reason_breakdown.col_winrate": "Win rate",
  "exit_reason_breakdown.count_label": "{{n}} trades",
  "exit_reason_breakdown.count_label_one": "{{n}} trade",
  "exit_reason_breakdown.note_body":
    " Use the close-reason field first; otherwise compare the close price with SL/TP by heuristic (0.05% tolerance); if neither matches, classify as manual close.",
  "exit_reason_breakdown.note_label": "Method:",
};
export default texts;
