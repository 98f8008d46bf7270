// English texts of the symbol deep dive.
const enSymbolDeepDive: Record<string, string> = {
  "retail_symbol_deep.by_session_title": "By session",
  "retail_symbol_deep.by_side_title": "By direction",
  "retail_symbol_deep.detail_fail_title": "Failed to load the {{symbol}} profile",
  "retail_symbol_deep.dur_max": "Longest",
  "retail_symbol_deep.dur_median": "Median",
  "retail_symbol_deep.dur_min": "Shortest",
  "retail_symbol_deep.dur_p25": "P25",
  "retail_symbol_deep.dur_p75": "P75",
  "retail_symbol_deep.duration_title": "Holding duration profile",
  "retail_symbol_deep.empty_no_scope":
    "Select an account or analysis project to view the symbol profile",
  "retail_symbol_deep.insights_title": "Key insights",
  "retail_symbol_deep.kpi_expectancy": "Expectancy",
  "retail_symbol_deep.kpi_expectancy_hint": "Average per trade",
  "retail_symbol_deep.kpi_max_dd": "Max drawdown",
  "retail_symbol_deep.kpi_net": "Net profit",
  "retail_symbol_deep.kpi_net_hint": "{{n}} trades",
  "retail_symbol_deep.kpi_pf": "Profit factor",
  "retail_symbol_deep.kpi_sharpe": "Sharpe",
  "retail_symbol_deep.kpi_win_rate": "Win rate",
  "retail_symbol_deep.list_fail_title": "Failed to load symbol list",
  "retail_symbol_deep.list_item_hint": "{{trades}} trades · win {{pct}}%",
  "retail_symbol_deep.list_title": "Symbols ({{n}})",
  "retail_symbol_deep.loading": "Loading…",
  "retail_symbol_deep.no_data_hint":
    "After importing trades, you can view win rate, net profit, and holding profile by symbol.",
  "retail_symbol_deep.no_data_title": "No trade records to analyze yet",
  "retail_symbol_deep.no_symbol_data": "No trade data for {{symbol}}",
  "retail_symbol_deep.quality_detail":
    "Currently {{n}} trading symbols detected; point values for gold, JPY, and index symbols are estimated from the system contract-size table.",
  "retail_symbol_deep.quality_label": "Symbol coverage",
  "retail_symbol_deep.side_buy": "Buy",
  "retail_symbol_deep.side_sell": "Sell",
  "retail_symbol_deep.symbol_fallback": "Symbol",
  "retail_symbol_deep.th_net": "Net",
  "retail_symbol_deep.th_session": "Session",
  "retail_symbol_deep.th_side": "Direction",
  "retail_symbol_deep.th_trades": "Trades",
  "retail_symbol_deep.th_win_rate": "Win rate",
};

export default enSymbolDeepDive;
