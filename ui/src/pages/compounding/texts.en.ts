// English texts of the compounding projection.
const enCompounding: Record<string, string> = {
  "retail_compounding.assumptions_body":
    "{{trades}} trades per month (based on historical frequency) · typical risk unit {{unit}} (median loss) · {{rcount}} R-multiple samples · {{risk}}% risk per trade of current balance (dynamic compounding)",
  "retail_compounding.assumptions_label": "Assumptions:",
  "retail_compounding.axis_initial": "Initial",
  "retail_compounding.chart_title":
    "Historical-resample balance percentile bands (by simulated month)",
  "retail_compounding.empty_no_scope":
    "Select an account or analysis project to view historical resampled compounding results",
  "retail_compounding.err_horizon": "The horizon must be a whole number of months from 1 to 120.",
  "retail_compounding.err_initial": "Initial capital must be above 0.",
  "retail_compounding.err_risk": "Risk per trade must be above 0 and at most 100%.",
  "retail_compounding.err_simulations": "Simulations must be a whole number from 1 to 10000.",
  "retail_compounding.fail_title": "Historical resampled compounding analysis failed",
  "retail_compounding.field_horizon": "Horizon (months)",
  "retail_compounding.field_initial": "Initial capital",
  "retail_compounding.field_risk": "Risk per trade %",
  "retail_compounding.field_simulations": "Simulations",
  "retail_compounding.insufficient": "Not enough data (at least 30 valid trades required)",
  "retail_compounding.insufficient_hint":
    "Historical resampled compounding analysis needs at least 30 valid trades to estimate the historical R-multiple distribution.",
  "retail_compounding.kpi_expected":
    "{{months}}-month mean terminal value across historical resamples",
  "retail_compounding.kpi_expected_hint": "Relative to initial: {{pct}}%",
  "retail_compounding.kpi_median": "Median terminal value across resamples",
  "retail_compounding.kpi_optimistic": "P95 historical-resample terminal value",
  "retail_compounding.kpi_pessimistic": "P5 historical-resample terminal value",
  "retail_compounding.legend_common": "P25–P75 percentile band",
  "retail_compounding.legend_median": "P50 median path",
  "retail_compounding.legend_range": "P5–P95 percentile band",
  "retail_compounding.loading": "Running Monte Carlo simulation…",
  "retail_compounding.notice_body":
    "Doubling and threshold-hit frequencies are only the share of paths meeting those conditions in this resampling run, not objective real-world probabilities. The mean terminal value can be dominated by a few extreme right-tail paths, so review the median and P5–P95 percentile band together.",
  "retail_compounding.notice_title": "Meaning of frequencies and percentiles",
  "retail_compounding.prob_double": "Share of resampled paths that double",
  "retail_compounding.prob_double_hint": "Share of this run's paths ending at or above {{value}}",
  "retail_compounding.prob_ruin":
    "Share of resampled paths hitting the threshold (< 1% of initial)",
  "retail_compounding.prob_ruin_hint": "Share of this run's paths reaching {{value}}",
  "retail_compounding.quality_detail":
    "Bootstrap-resamples historical R-multiples and compounds them at the historical monthly trade frequency; this is not a future-return forecast.",
  "retail_compounding.quality_label": "Historical resampled compounding",
  "retail_compounding.reason_no_losing_trades":
    "The history holds no losing trade, so there is no typical loss to measure R-multiples by.",
  "retail_compounding.recalculate": "Recalculate",
};

export default enCompounding;
