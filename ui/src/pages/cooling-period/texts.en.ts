// English texts of the cooling-period page.
const texts: Record<string, string> = {
  "daily.cooling.after_loss_5min": "Re-entry within 5 min after a loss",
  "daily.cooling.bucket_title": "Bucketed by gap length (after-loss vs after-win)",
  "daily.cooling.calm_period": "Entry after calm period (≥30min)",
  "daily.cooling.col_after_loss": "After loss (trades/win/avg)",
  "daily.cooling.col_after_win": "After win (trades/win/avg)",
  "daily.cooling.col_gap": "Gap",
  "daily.cooling.col_total": "Total",
  "daily.cooling.col_winrate": "Win rate",
  "daily.cooling.edge_loss": "Edge loss",
  "daily.cooling.edge_loss_hint": "Calm-period win rate − revenge-trade win rate",
  "daily.cooling.gap_wait": "→ waited {{gap}} →",
  "daily.cooling.prev_loss": "Prev loss {{v}}",
  "daily.cooling.samples_title": "Revenge-trade failures (10 largest losses)",
  "daily.cooling.sub_hint": "{{n}} trades, avg {{avg}}",
};

export default texts;
