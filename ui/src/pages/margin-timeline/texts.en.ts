// English texts of the margin timeline page.
const texts: Record<string, string> = {
  "daily.margin.avg_pct": "Avg margin usage",
  "daily.margin.config": "Leverage 1:{{lev}} · contract size {{size}}",
  "daily.margin.high_risk": "High-risk count (>50%)",
  "daily.margin.insufficient": "Not enough data",
  "daily.margin.leverage_prefix": "Assumed leverage:",
  "daily.margin.line_orange": "Orange line = 80% (near margin call)",
  "daily.margin.line_red": "Red line = 50% (high-risk threshold)",
  "daily.margin.note_body":
    " Margin ≈ Σ(lots × contract size × open price) / leverage (for forex). Actual usage may vary by symbol and margin-call rules.",
  "daily.margin.note_label": "Estimation:",
  "daily.margin.p90_pct": "P90 usage",
  "daily.margin.peak_pct": "Peak usage",
  "daily.margin.timeline_title": "Margin usage timeline",
};
export default texts;
