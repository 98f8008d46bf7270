// English texts of the daily top and worst trades page.
const enDailyTopWorst: Record<string, string> = {
  "daily_top_worst.col_date": "Date",
  "daily_top_worst.col_hold": "Holding",
  "daily_top_worst.col_lots": "Lots",
  "daily_top_worst.col_pnl": "P&L",
  "daily_top_worst.col_side": "Side",
  "daily_top_worst.col_symbol": "Symbol",
  "daily_top_worst.losers_sub": "{{pct}}% of total loss ({{total}} losing trades)",
  "daily_top_worst.losers_title": "Top {{n}} losers",
  "daily_top_worst.no_trades": "No matching trades in the current list",
  "daily_top_worst.show_top": "Show top",
  "daily_top_worst.trades_suffix": "trades",
  "daily_top_worst.winners_sub": "{{pct}}% of total profit ({{total}} winning trades)",
  "daily_top_worst.winners_title": "Top {{n}} winners",
};

export default enDailyTopWorst;
