// English texts of the compounding projection.
const enCompounding: Record<string, string> = {
  "compounding.assumptions_body":
    "{{trades}} trades per month (based on historical frequency) · typical risk unit {{unit}} (median loss) · {{rcount}} R-multiple samples · {{risk}}% risk per trade of current balance (dynamic compounding)",
  "compounding.assumptions_label": "Assumptions:",
  "compounding.axis_initial": "Initial",
  "compounding.chart_title": "Historical-resample balance percentile bands (by simulated month)",
  "compounding.empty_no_scope":
    "Select an account or analysis project to view historical resampled compounding results",
  "compounding.err_horizon": "The horizon must be a whole number of months from 1 to 120.",
  "compounding.err_initial": "Initial capital must be above 0.",
  "compounding.err_risk": "Risk per trade must be above 0 and at most 100%.",
  "compounding.err_simulations": "Simulations must be a whole number from 1 to 10000.",
  "compounding.fail_title": "Historical resampled compounding analysis failed",
  "compounding.field_horizon": "Horizon (months)",
  "compounding.field_initial": "Initial capital",
  "compounding.field_risk": "Risk per trade %",
  "compounding.field_simulations": "Simulations",
  "compounding.insufficient": "Not enough data (at least 30 valid trades required)",
  "compounding.insufficient_hint":
    "Historical resampled compounding analysis needs at least 30 valid trades to estimate the historical R-multiple distribution.",
  "compounding.kpi_expected": "{{months}}-month mean terminal value across historical resamples",
  "compounding.kpi_expected_hint": "Relative to initial: {{pct}}%",
  "compounding.kpi_median": "Median terminal value across resamples",
  "compounding.kpi_optimistic": "P95 historical-resample terminal value",
  "compounding.kpi_pessimistic": "P5 historical-resample terminal value",
  "compounding.legend_common": "P25–P75 percentile band",
  "compounding.legend_median": "P50 median path",
  "compounding.legend_range": "P5–P95 percentile band",
  "compounding.loading": "Running Monte Carlo simulation…",
  "compounding.notice_body":
    "Doubling and threshold-hit frequencies are only the share of paths meeting those conditions in this resampling run, not objective real-world probabilities. The mean terminal value can be dominated by a few extreme right-tail paths, so review the median and P5–P95 percentile band together.",
  "compounding.notice_title": "Meaning of frequencies and percentiles",
  "compounding.prob_double": "Share of resampled paths that double",
  "compounding.prob_double_hint": "Share of this run's paths ending at or above {{value}}",
  "compounding.prob_ruin": "Share of resampled paths hitting the threshold (< 1% of initial)",
  "compounding.prob_ruin_hint": "Share of this run's paths reaching {{value}}",
  "compounding.quality_detail":
    "Bootstrap-resamples historical R-multiples and compounds them at the historical monthly trade frequency; this is not a future-return forecast.",
  "compounding.quality_label": "Historical resampled compounding",
  "compounding.reason_no_losing_trades":
    "The history holds no losing trade, so there is no typical loss to measure R-multiples by.",
  "compounding.recalculate": "Recalculate",
};

export default enCompounding;
