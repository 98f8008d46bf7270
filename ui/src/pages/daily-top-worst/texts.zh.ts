// Simplified Chinese texts of the daily top and worst trades page.
const zhDailyTopWorst: Record<string, string> = {
  "daily_top_worst.col_date": "日期",
  "daily_top_worst.col_hold": "持仓时长",
  "daily_top_worst.col_lots": "手数",
  "daily_top_worst.col_pnl": "盈亏",
  "daily_top_worst.col_side": "方向",
  "daily_top_worst.col_symbol": "品种",
  "daily_top_worst.losers_sub": "占总亏损 {{pct}}%（共 {{total}} 笔亏损交易）",
  "daily_top_worst.losers_title": "最差 {{n}} 笔",
  "daily_top_worst.no_trades": "当前列表中没有符合条件的交易",
  "daily_top_worst.show_top": "显示前",
  "daily_top_worst.trades_suffix": "笔",
  "daily_top_worst.winners_sub": "占总盈利 {{pct}}%（共 {{total}} 笔盈利交易）",
  "daily_top_worst.winners_title": "最赚 {{n}} 笔",
};

export default zhDailyTopWorst;
