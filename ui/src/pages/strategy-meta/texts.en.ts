// English texts of the strategy health check.
const texts: Record<string, string> = {
  "strategy_meta.card_insufficient": "Insufficient data: {{reason}}",
  "strategy_meta.conflicts_ea_count": "EA count",
  "strategy_meta.conflicts_found": "Conflicts found",
  "strategy_meta.conflicts_none": "✓ No conflicts or redundant pairs",
  "strategy_meta.conflicts_title": "Multi-strategy conflicts",
  "strategy_meta.empty_no_scope_hint":
    "View 5 diagnostics: strategy traits, historical late-period decay, recent stability trend, multi-strategy conflicts, and rule clues.",
  "strategy_meta.empty_no_scope_title":
    "Select an account or analysis project to view the strategy health check",
  "strategy_meta.engine_conflict_offsetting": "Offsetting: daily results move against each other",
  "strategy_meta.engine_conflict_offsetting_opposed":
    "Offsetting: daily results move against each other; opens against the other's positions",
  "strategy_meta.engine_conflict_opposed": "Opposite positions on the same symbol",
  "strategy_meta.engine_conflict_redundant": "Redundant: daily results move together",
  "strategy_meta.engine_conflict_redundant_opposed":
    "Redundant: daily results move together; opens against the other's positions",
  "strategy_meta.engine_fp_highly_similar": "Highly similar trading pattern",
  "strategy_meta.engine_fp_near_identical": "Near-identical trading pattern",
  "strategy_meta.engine_lifespan_advice_falling":
    "The rolling Sharpe ratio is falling; watch whether the decline continues over the next windows.",
  "strategy_meta.engine_lifespan_advice_negative":
    "The current rolling Sharpe ratio is negative: review the recent trades before adding risk.",
  "strategy_meta.engine_lifespan_advice_steady":
    "No sustained decline of the rolling Sharpe ratio over the recent points.",
  "strategy_meta.engine_lifespan_disclaimer":
    "Days-to-zero extends the recent slope in a straight line; it is a mechanical figure, not a forecast of when the strategy stops working.",
  "strategy_meta.engine_lifespan_improving": "Rolling performance is improving",
  "strategy_meta.engine_lifespan_stable": "Rolling performance is stable",
  "strategy_meta.engine_lifespan_weakening": "Rolling performance is weakening",
  "strategy_meta.engine_pbo_advice_higher":
    "{{pct}}% of the later segments score below the earlier median. The second-half average score ({{second}}) is higher than the first half's ({{first}}), a difference of {{diff}}; this is an in-sample diagnosis of stability over time only.",
  "strategy_meta.engine_pbo_advice_lower":
    "{{pct}}% of the later segments score below the earlier median. The second-half average score ({{second}}) is lower than the first half's ({{first}}), a difference of {{diff}}; this is an in-sample diagnosis of stability over time only.",
  "strategy_meta.engine_pbo_method_note":
    "This is a late-period decay proxy: the trade sequence is cut into equal segments and each later segment's mean/standard-deviation score is compared with the median of the earlier ones. It is not the CSCV probability of backtest overfitting, which needs many parameter or model variants on the same data and combinatorial cross-validation. The share only describes how often the later history weakened; it cannot attribute that to overfitting, nor predict the future.",
  "strategy_meta.engine_pbo_verdict_high": "Clear decay over time",
  "strategy_meta.engine_pbo_verdict_low": "Stable over time",
  "strategy_meta.engine_pbo_verdict_medium": "Moderate decay over time",
  "strategy_meta.fingerprint_groups": "Group list (by {{by}})",
  "strategy_meta.fingerprint_suspicious": "Found {{n}} highly similar pairs",
  "strategy_meta.fingerprint_title": "Strategy fingerprint similarity",
  "strategy_meta.header_subtitle":
    "Extract strategy traits from trade records to inspect historical stability changes and multi-strategy conflicts.",
  "strategy_meta.header_title": "Strategy health check",
  "strategy_meta.insufficient_hint":
    "The strategy health check needs enough trades to compute stability, similarity, and conflicts.",
  "strategy_meta.insufficient_title": "Insufficient sample",
  "strategy_meta.lifespan_avg": "Average rolling performance",
  "strategy_meta.lifespan_current": "Current rolling performance",
  "strategy_meta.lifespan_daily_trend": "Daily change trend",
  "strategy_meta.lifespan_days_to_zero": "Mechanical days-to-zero (UTC, very low reliability)",
  "strategy_meta.lifespan_history": "Rolling performance history (last {{n}} points)",
  "strategy_meta.lifespan_title": "Recent rolling stability trend",
  "strategy_meta.load_fail_title": "Strategy health check failed",
  "strategy_meta.loading": "Checking strategy performance…",
  "strategy_meta.notice_body":
    "The strategy health check runs statistical diagnostics on trade records. It helps locate similar strategies, stability changes, and conflict risk, but it cannot reconstruct the EA's source-code rules, nor prove that future performance will definitely worsen or improve.",
  "strategy_meta.notice_title": "Diagnostic boundaries",
  "strategy_meta.pbo_diff": "Later minus earlier score",
  "strategy_meta.pbo_first_half": "First-half per-trade score",
  "strategy_meta.pbo_risk_estimate": "Later segments below the earlier median",
  "strategy_meta.pbo_second_half": "Second-half per-trade score",
  "strategy_meta.pbo_segments": "Segments",
  "strategy_meta.pbo_title": "Historical late-period decay proxy",
  "strategy_meta.quality_label": "Strategy fingerprint",
  "strategy_meta.quality_missing":
    "When strategy IDs are missing or group samples are too small, the strategy fingerprint can only give limited conclusions.",
  "strategy_meta.quality_ok": "Feature similarity computed by strategy ID groups.",
  "strategy_meta.reanalyze": "Re-analyze",
  "strategy_meta.reason_default": "Need more trade samples",
  "strategy_meta.reason_missing_column": "Missing required field: {{field}}",
  "strategy_meta.reason_missing_side": "Missing the buy/sell direction field",
  "strategy_meta.reason_need_at_least_2_groups": "At least 2 groups are needed to compare",
  "strategy_meta.reason_need_at_least_2_magics":
    "At least 2 strategy IDs are needed to compute cross-strategy conflicts",
  "strategy_meta.reason_no_data": "No data available to analyze",
  "strategy_meta.reason_no_valid_close_time": "Missing a valid close-time field",
  "strategy_meta.reason_not_enough_days": "Not enough trading days to compute",
  "strategy_meta.reason_not_enough_segments": "Not enough valid segments to compute",
  "strategy_meta.reason_partitions_too_small":
    "Segments are too small after splitting, so calculation is unstable",
  "strategy_meta.reason_rolling_window_too_small": "Not enough samples for the rolling window",
  "strategy_meta.reason_too_few_trades": "Too few trades to analyze",
  "strategy_meta.reason_too_few_trades_or_no_data": "Too few trades or no data",
  "strategy_meta.rule_empty": "No inferable traits (sample size or variance too small)",
  "strategy_meta.rule_note":
    "Inferred from empirical rules such as holding traits, session distribution, and position stability — for reference only; it cannot confirm the strategy's real rules.",
  "strategy_meta.rule_title": "Rule clues",
  "strategy_meta.trades_unit": "{{n}} trades",
};

export default texts;
