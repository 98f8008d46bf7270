// Simplified Chinese texts of the daily top and worst trades page.
const zhDailyTopWorst: Record<string, string> = {
  "daily.topWorst.col_date": "日期",
  "daily.topWorst.col_hold": "持仓时长",
  "daily.topWorst.col_lots": "手数",
  "daily.topWorst.col_pnl": "盈亏",
  "daily.topWorst.col_side": "方向",
  "daily.topWorst.col_symbol": "品种",
  "daily.topWorst.losers_sub": "占总亏损 {{pct}}%（共 {{total}} 笔亏损交易）",
  "daily.topWorst.losers_title": "最差 {{n}} 笔",
  "daily.topWorst.no_trades": "当前列表中没有符合条件的交易",
  "daily.topWorst.show_top": "显示前",
  "daily.topWorst.trades_suffix": "笔",
  "daily.topWorst.winners_sub": "占总盈利 {{pct}}%（共 {{total}} 笔盈利交易）",
  "daily.topWorst.winners_title": "最赚 {{n}} 笔",
};

export default zhDailyTopWorst;
