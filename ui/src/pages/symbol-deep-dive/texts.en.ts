// English texts of the symbol deep dive.
const enSymbolDeepDive: Record<string, string> = {
  "symbol_deep_dive.by_session_title": "By session",
  "symbol_deep_dive.by_side_title": "By direction",
  "symbol_deep_dive.detail_fail_title": "Failed to load the {{symbol}} profile",
  "symbol_deep_dive.dur_max": "Longest",
  "symbol_deep_dive.dur_median": "Median",
  "symbol_deep_dive.dur_min": "Shortest",
  "symbol_deep_dive.dur_p25": "P25",
  "symbol_deep_dive.dur_p75": "P75",
  "symbol_deep_dive.duration_title": "Holding duration profile",
  "symbol_deep_dive.empty_no_scope":
    "Select an account or analysis project to view the symbol profile",
  "symbol_deep_dive.insights_title": "Key insights",
  "symbol_deep_dive.kpi_expectancy": "Expectancy",
  "symbol_deep_dive.kpi_expectancy_hint": "Average per trade",
  "symbol_deep_dive.kpi_max_dd": "Max drawdown",
  "symbol_deep_dive.kpi_net": "Net profit",
  "symbol_deep_dive.kpi_net_hint": "{{n}} trades",
  "symbol_deep_dive.kpi_pf": "Profit factor",
  "symbol_deep_dive.kpi_sharpe": "Sharpe",
  "symbol_deep_dive.kpi_win_rate": "Win rate",
  "symbol_deep_dive.list_fail_title": "Failed to load symbol list",
  "symbol_deep_dive.list_item_hint": "{{trades}} trades · win {{pct}}%",
  "symbol_deep_dive.list_title": "Symbols ({{n}})",
  "symbol_deep_dive.loading": "Loading…",
  "symbol_deep_dive.no_data_hint":
    "After importing trades, you can view win rate, net profit, and holding profile by symbol.",
  "symbol_deep_dive.no_data_title": "No trade records to analyze yet",
  "symbol_deep_dive.no_symbol_data": "No trade data for {{symbol}}",
  "symbol_deep_dive.quality_detail":
    "Currently {{n}} trading symbols detected; point values for gold, JPY, and index symbols are estimated from the system contract-size table.",
  "symbol_deep_dive.quality_label": "Symbol coverage",
  "symbol_deep_dive.side_buy": "Buy",
  "symbol_deep_dive.side_sell": "Sell",
  "symbol_deep_dive.symbol_fallback": "Symbol",
  "symbol_deep_dive.th_net": "Net",
  "symbol_deep_dive.th_session": "Session",
  "symbol_deep_dive.th_side": "Direction",
  "symbol_deep_dive.th_trades": "Trades",
  "symbol_deep_dive.th_win_rate": "Win rate",
};

export default enSymbolDeepDive;
