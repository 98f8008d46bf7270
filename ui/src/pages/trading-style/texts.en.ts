// English texts of the trading style page.
const enTradingStyle: Record<string, string> = {
  "trading_style.bucket_hint": "{{n}} trades · {{pct}}%",
  "trading_style.consistency": "Consistency",
  "trading_style.consistency_chaos": "Chaotic",
  "trading_style.consistency_fair": "Fairly consistent",
  "trading_style.consistency_high": "Highly consistent",
  "trading_style.consistency_medium": "Moderate",
  "trading_style.desc_day_trader":
    "Day trader: open and close within the same day. Avoids overnight risk.",
  "trading_style.desc_mixed":
    "Mixed style: holding durations vary widely. May reflect multiple parallel strategies or a lack of consistency.",
  "trading_style.desc_position":
    "Position trader: positions held 5+ days. Requires strong patience and wide stops.",
  "trading_style.desc_scalper":
    "Scalper: each position held < 30 minutes. Requires intense focus & fast decisions.",
  "trading_style.desc_swing":
    "Swing trader: positions held for several days. Takes overnight risk but reduces time commitment.",
  "trading_style.dist_title": "Holding duration distribution",
  "trading_style.empty_no_scope": "Select an account or analysis project to analyze trading style",
  "trading_style.fail_title": "Trading style analysis failed",
  "trading_style.insufficient": "Not enough data or missing time fields",
  "trading_style.insufficient_hint": "Trading style needs close times and holding-duration fields.",
  "trading_style.kpi_active_days": "Active days",
  "trading_style.kpi_active_days_hint": "Calendar days with trades",
  "trading_style.kpi_median": "Median holding",
  "trading_style.kpi_median_hint": "P25 {{p25}} / P75 {{p75}}",
  "trading_style.kpi_range": "Holding range",
  "trading_style.kpi_range_value": "{{min}} → {{max}}",
  "trading_style.kpi_trades_per_day": "Trades per day",
  "trading_style.kpi_trades_per_day_hint": "Average per active day",
  "trading_style.loading": "Calculating…",
  "trading_style.quality_label": "Holding time",
  "trading_style.quality_missing":
    "Without open or close times, only a limited style judgment is possible.",
  "trading_style.quality_ok":
    "Open/close times detected; trading style and holding distribution can be computed.",
  "trading_style.style_label": "Trading style",
  "trading_style.bucket_under_5m": "< 5 min",
  "trading_style.bucket_5m_30m": "5-30 min",
  "trading_style.bucket_30m_1h": "30 min-1 h",
  "trading_style.bucket_1h_4h": "1-4 h",
  "trading_style.bucket_4h_24h": "4-24 h",
  "trading_style.bucket_1d_5d": "1-5 d",
  "trading_style.bucket_over_5d": "> 5 d",
  "trading_style.name_scalper": "Scalper",
  "trading_style.name_day_trader": "Day trader",
  "trading_style.name_swing": "Swing trader",
  "trading_style.name_position": "Position trader",
  "trading_style.name_mixed": "Mixed",
};

export default enTradingStyle;
