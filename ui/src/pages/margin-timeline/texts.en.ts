// English texts of the margin timeline page.
const texts: Record<string, string> = {
  "margin_timeline.avg_pct": "Avg margin usage",
  "margin_timeline.config": "Leverage 1:{{lev}} · contract size {{size}}",
  "margin_timeline.high_risk": "High-risk count (>50%)",
  "margin_timeline.insufficient": "Not enough data",
  "margin_timeline.leverage_prefix": "Assumed leverage:",
  "margin_timeline.line_orange": "Orange line = 80% (near margin call)",
  "margin_timeline.line_red": "Red line = 50% (high-risk threshold)",
  "margin_timeline.note_body":
    " Margin ≈ Σ(lots × contract size × open price) / leverage (for forex). Actual usage may vary by symbol and margin-call rules.",
  "margin_timeline.note_label": "Estimation:",
  "margin_timeline.p90_pct": "P90 usage",
  "margin_timeline.peak_pct": "Peak usage",
  "margin_timeline.timeline_title": "Margin usage timeline",
};
export default texts;
