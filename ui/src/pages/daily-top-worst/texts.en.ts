// English texts of the daily top and worst trades page.
const enDailyTopWorst: Record<string, string> = {
  "daily.topWorst.col_date": "Date",
  "daily.topWorst.col_hold": "Holding",
  "daily.topWorst.col_lots": "Lots",
  "daily.topWorst.col_pnl": "P&L",
  "daily.topWorst.col_side": "Side",
  "daily.topWorst.col_symbol": "Symbol",
  "daily.topWorst.losers_sub": "{{pct}}% of total loss ({{total}} losing trades)",
  "daily.topWorst.losers_title": "Top {{n}} losers",
  "daily.topWorst.no_trades": "No matching trades in the current list",
  "daily.topWorst.show_top": "Show top",
  "daily.topWorst.trades_suffix": "trades",
  "daily.topWorst.winners_sub": "{{pct}}% of total profit ({{total}} winning trades)",
  "daily.topWorst.winners_title": "Top {{n}} winners",
};

export default enDailyTopWorst;
