// English texts of the holiday page.
const texts: Record<string, string> = {
  "daily.holiday.around": "Holiday ±1 day",
  "daily.holiday.avg_pnl": "Avg P&L",
  "daily.holiday.baseline": "Regular days (baseline)",
  "daily.holiday.col_avg": "Avg P&L",
  "daily.holiday.col_count": "Trades",
  "daily.holiday.col_date": "Date",
  "daily.holiday.col_holiday": "Holiday",
  "daily.holiday.col_impact": "Impact",
  "daily.holiday.col_total": "Total P&L",
  "daily.holiday.col_winrate": "Win rate",
  "daily.holiday.count": "{{n}} trades",
  "daily.holiday.count_one": "{{n}} trade",
  "daily.holiday.detail_title": "Holiday details ({{n}} with trades)",
  "daily.holiday.no_records": "No holiday trade records",
  "daily.holiday.no_sample": "No sample",
  "daily.holiday.note":
    'The holiday list comes from "Data → Holidays". Import major market holidays (Christmas, Thanksgiving, New Year, Independence Day, etc.).',
  "daily.holiday.on_day": "Holiday itself",
  "daily.holiday.trades_per_day": "Trades per day",
  "daily.holiday.win_rate": "Win rate",
};
export default texts;
