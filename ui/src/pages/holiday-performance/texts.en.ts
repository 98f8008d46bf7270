// English texts of the holiday page.
const texts: Record<string, string> = {
  "holiday_performance.around": "Holiday ±1 day",
  "holiday_performance.avg_pnl": "Avg P&L",
  "holiday_performance.baseline": "Regular days (baseline)",
  "holiday_performance.col_avg": "Avg P&L",
  "holiday_performance.col_count": "Trades",
  "holiday_performance.col_date": "Date",
  "holiday_performance.col_holiday": "Holiday",
  "holiday_performance.col_impact": "Impact",
  "holiday_performance.col_total": "Total P&L",
  "holiday_performance.col_winrate": "Win rate",
  "holiday_performance.count": "{{n}} trades",
  "holiday_performance.count_one": "{{n}} trade",
  "holiday_performance.detail_title": "Holiday details ({{n}} with trades)",
  "holiday_performance.no_records": "No holiday trade records",
  "holiday_performance.no_sample": "No sample",
  "holiday_performance.note":
    'The holiday list comes from "Data → Holidays". Import major market holidays (Christmas, Thanksgiving, New Year, Independence Day, etc.).',
  "holiday_performance.on_day": "Holiday itself",
  "holiday_performance.trades_per_day": "Trades per day",
  "holiday_performance.win_rate": "Win rate",
};
export default texts;
