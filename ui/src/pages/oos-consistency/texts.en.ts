// English texts of the out-of-sample consistency page.
const p = "insights_plus.oos.";
const enOos: Record<string, string> = {
  [`${p}empty_no_scope`]: "Select an account or analysis project",
  [`${p}empty_insufficient`]: "Not enough samples",
  [`${p}quality_label`]: "Later historical segment",
  [`${p}quality_detail_date`]:
    "Currently using {{date}} as the start of the later historical segment.",
  [`${p}quality_detail_pct`]:
    "When no start date is set, the last {{pct}}% of trades forms the later historical segment.",
  [`${p}header_title`]: "Earlier/later historical retention",
  [`${p}header_sub`]:
    "Retrospectively compares two parts of one trade history without presenting the result as a forecast",
  [`${p}method_title`]: "Method boundary (retrospective)",
  [`${p}method_disclaimer`]:
    "Both segments come from the same past trades. A later segment that held up says nothing certain about future trades, and one that weakened does not by itself prove overfitting: sample size and market regime matter as much.",
  [`${p}marks_failed`]: "Failed to read or save the later-segment marker: {{err}}",
  [`${p}split_title`]: "Split parameters",
  [`${p}split_hint`]: "Date takes priority; leave blank to split by ratio",
  [`${p}field_start_date`]: "Later-segment start date",
  [`${p}field_oos_pct`]: "Later-segment ratio (%)",
  [`${p}field_oos_pct_hint`]: "Used when no date is set",
  [`${p}field_oos_pct_bounds`]: "Enter a ratio from {{min}} to {{max}} %.",
  [`${p}recompute`]: "Recompute",
  [`${p}save`]: "Save",
  [`${p}verdict_title`]: "Later-segment result",
  [`${p}score`]: "Historical retention score {{v}} / 100",
  [`${p}reliability`]: "Reliability: {{value}}",
  [`${p}split_label`]: "Split",
  [`${p}split_by_date`]: "Date",
  [`${p}split_by_pct`]: "Ratio",
  [`${p}kpi_sharpe_decay`]: "Sharpe decay ratio",
  [`${p}kpi_sharpe_decay_hint`]: "Later / earlier annualized Sharpe; 1.0 means full retention",
  [`${p}kpi_pf_decay`]: "Profit factor decay",
  [`${p}kpi_pf_decay_hint`]: "Later / earlier; 1.0 means full retention",
  [`${p}kpi_winrate_delta`]: "Win rate Δ",
  [`${p}is_title`]: "Earlier historical segment ({{n}} trades)",
  [`${p}oos_title`]: "Later historical segment ({{n}} trades)",
  [`${p}row_net`]: "Net profit",
  [`${p}row_winrate`]: "Win rate",
  [`${p}row_sharpe`]: "Annualized Sharpe (UTC daily returns)",
  [`${p}row_pf`]: "Profit factor",
  [`${p}row_max_dd`]: "Max drawdown",
  [`${p}row_expectancy`]: "Expectancy",
  [`${p}saved_marks_title`]: "Saved later-segment start markers",
  [`${p}verdict.consistent.label`]: "Later segment retained",
  [`${p}verdict.consistent.desc`]:
    "Available metrics held up in the later historical segment; this is not a guarantee of future performance",
  [`${p}verdict.mild_decay.label`]: "Later segment weakened",
  [`${p}verdict.mild_decay.desc`]:
    "Annualized Sharpe is lower in the later historical segment; review sample size and market regime",
  [`${p}verdict.overfit_likely.label`]: "Later segment weakened sharply",
  [`${p}verdict.overfit_likely.desc`]:
    "Annualized Sharpe is materially lower later; the legacy compatibility key does not prove parameter overfitting",
  [`${p}verdict.insufficient_data.label`]: "Sharpe retention unavailable",
  [`${p}verdict.insufficient_data.desc`]:
    "The earlier Sharpe is non-positive, one segment is unavailable, or the sample is too small for a meaningful ratio",
  [`${p}verdict.unknown.label`]: "Unknown",
  [`${p}verdict.unknown.desc`]: "",
  [`${p}reliability_levels.moderate`]: "Moderate (still retrospective)",
  [`${p}reliability_levels.low`]: "Low",
  [`${p}reliability_levels.very_low`]: "Very low",
  [`${p}reliability_levels.unavailable`]: "Unavailable",
};
export default enOos;
