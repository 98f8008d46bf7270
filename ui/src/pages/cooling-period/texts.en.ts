// English texts of the cooling-period page.
const texts: Record<string, string> = {
  "cooling_period.after_loss_5min": "Re-entry within 5 min after a loss",
  "cooling_period.bucket_title": "Bucketed by gap length (after-loss vs after-win)",
  "cooling_period.calm_period": "Entry after calm period (≥30min)",
  "cooling_period.col_after_loss": "After loss (trades/win/avg)",
  "cooling_period.col_after_win": "After win (trades/win/avg)",
  "cooling_period.col_gap": "Gap",
  "cooling_period.col_total": "Total",
  "cooling_period.col_winrate": "Win rate",
  "cooling_period.edge_loss": "Edge loss",
  "cooling_period.edge_loss_hint": "Calm-period win rate − revenge-trade win rate",
  "cooling_period.gap_wait": "→ waited {{gap}} →",
  "cooling_period.prev_loss": "Prev loss {{v}}",
  "cooling_period.samples_title": "Revenge-trade failures (10 largest losses)",
  "cooling_period.sub_hint": "{{n}} trades, avg {{avg}}",
};

export default texts;
