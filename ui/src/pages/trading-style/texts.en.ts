// English texts of the trading style page.
const enTradingStyle: Record<string, string> = {
  "retail_style.bucket_hint": "{{n}} trades · {{pct}}%",
  "retail_style.consistency": "Consistency",
  "retail_style.consistency_chaos": "Chaotic",
  "retail_style.consistency_fair": "Fairly consistent",
  "retail_style.consistency_high": "Highly consistent",
  "retail_style.consistency_medium": "Moderate",
  "retail_style.desc_day_trader":
    "Day trader: open and close within the same day. Avoids overnight risk.",
  "retail_style.desc_mixed":
    "Mixed style: holding durations vary widely. May reflect multiple parallel strategies or a lack of consistency.",
  "retail_style.desc_position":
    "Position trader: positions held 5+ days. Requires strong patience and wide stops.",
  "retail_style.desc_scalper":
    "Scalper: each position held < 30 minutes. Requires intense focus & fast decisions.",
  "retail_style.desc_swing":
    "Swing trader: positions held for several days. Takes overnight risk but reduces time commitment.",
  "retail_style.dist_title": "Holding duration distribution",
  "retail_style.empty_no_scope": "Select an account or analysis project to analyze trading style",
  "retail_style.fail_title": "Trading style analysis failed",
  "retail_style.insufficient": "Not enough data or missing time fields",
  "retail_style.insufficient_hint": "Trading style needs close times and holding-duration fields.",
  "retail_style.kpi_active_days": "Active days",
  "retail_style.kpi_active_days_hint": "Calendar days with trades",
  "retail_style.kpi_median": "Median holding",
  "retail_style.kpi_median_hint": "P25 {{p25}} / P75 {{p75}}",
  "retail_style.kpi_range": "Holding range",
  "retail_style.kpi_range_value": "{{min}} → {{max}}",
  "retail_style.kpi_trades_per_day": "Trades per day",
  "retail_style.kpi_trades_per_day_hint": "Average per active day",
  "retail_style.loading": "Calculating…",
  "retail_style.quality_label": "Holding time",
  "retail_style.quality_missing":
    "Without open or close times, only a limited style judgment is possible.",
  "retail_style.quality_ok":
    "Open/close times detected; trading style and holding distribution can be computed.",
  "retail_style.style_label": "Trading style",
  "retail_style.bucket_under_5m": "< 5 min",
  "retail_style.bucket_5m_30m": "5-30 min",
  "retail_style.bucket_30m_1h": "30 min-1 h",
  "retail_style.bucket_1h_4h": "1-4 h",
  "retail_style.bucket_4h_24h": "4-24 h",
  "retail_style.bucket_1d_5d": "1-5 d",
  "retail_style.bucket_over_5d": "> 5 d",
  "retail_style.name_scalper": "Scalper",
  "retail_style.name_day_trader": "Day trader",
  "retail_style.name_swing": "Swing trader",
  "retail_style.name_position": "Position trader",
  "retail_style.name_mixed": "Mixed",
};

export default enTradingStyle;
