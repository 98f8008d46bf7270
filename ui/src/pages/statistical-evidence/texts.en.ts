// English texts of the statistical-evidence page.
const enStatisticalEvidence: Record<string, string> = {
  "professional_analysis.statistical.actual_runs": "Observed runs",
  "professional_analysis.statistical.adaptive_notice":
    "A long sample was detected. Bootstrap was adjusted from {{requested}} to {{effective}} iterations while all {{trades}} trades remain in the analysis.",
  "professional_analysis.statistical.binary_n": "Non-zero sample",
  "professional_analysis.statistical.bootstrap_ci": "Bootstrap interval",
  "professional_analysis.statistical.bootstrap_mean": "Bootstrap mean",
  "professional_analysis.statistical.bootstrap_positive": "Bootstrap mean > 0",
  "professional_analysis.statistical.bootstrap_runs": "{{n}} resamples",
  "professional_analysis.statistical.confidence_95": "95% Student-t",
  "professional_analysis.statistical.confidence_interval": "Mean confidence interval",
  "professional_analysis.statistical.control_desc":
    "Inspect mean inference, Bootstrap, IS/OOS drift and ordered win/loss structure on the same trades.",
  "professional_analysis.statistical.control_title": "Evidence basis",
  "professional_analysis.statistical.diff_ci": "Difference interval",
  "professional_analysis.statistical.effect_size": "Effect size",
  "professional_analysis.statistical.empty_desc":
    "The sample is insufficient or the selected measure is missing.",
  "professional_analysis.statistical.empty_title": "Statistical evidence unavailable",
  "professional_analysis.statistical.evidence_clear": "Clearer mean evidence",
  "professional_analysis.statistical.evidence_weak": "Evidence remains weak",
  "professional_analysis.statistical.expected_runs": "Expected runs",
  "professional_analysis.statistical.failed": "Statistical evidence failed",
  "professional_analysis.statistical.is_mean": "In-sample mean",
  "professional_analysis.statistical.loading": "Computing statistical evidence…",
  "professional_analysis.statistical.mean": "Sample mean",
  "professional_analysis.statistical.mean_desc":
    "Student-t test of the mean against zero, beside a Bootstrap of the same trades.",
  "professional_analysis.statistical.mean_diff": "Mean difference (IS-OOS)",
  "professional_analysis.statistical.mean_title": "Mean evidence",
  "professional_analysis.statistical.measure": "Measure",
  "professional_analysis.statistical.measure_profit": "Net P&L",
  "professional_analysis.statistical.measure_r": "R multiple",
  "professional_analysis.statistical.not_reject_zero": "Cannot reject mean = 0",
  "professional_analysis.statistical.oos_desc":
    "Welch compares independent leading and trailing means; effect size is Hedges g.",
  "professional_analysis.statistical.oos_mean": "Trailing mean",
  "professional_analysis.statistical.oos_no_clear_shift": "No clear shift detected",
  "professional_analysis.statistical.oos_shift": "Material shift detected",
  "professional_analysis.statistical.oos_title": "In-sample / trailing history",
  "professional_analysis.statistical.p_value": "Mean p-value",
  "professional_analysis.statistical.quality_detail":
    "Mean inference keeps flat trades; runs and transition tests use finite non-zero outcomes only.",
  "professional_analysis.statistical.quality_label": "Evidence sample",
  "professional_analysis.statistical.reject_zero": "Reject mean = 0",
  "professional_analysis.statistical.runs_alternating": "Outcomes alternate",
  "professional_analysis.statistical.runs_clustered": "Outcomes cluster",
  "professional_analysis.statistical.runs_desc":
    "Negative Z means clustering; positive Z means more alternation than expected.",
  "professional_analysis.statistical.runs_na": "Insufficient sample",
  "professional_analysis.statistical.runs_random": "No departure from random",
  "professional_analysis.statistical.runs_title": "Win/loss runs",
  "professional_analysis.statistical.sample_n": "{{n}} valid observations",
  "professional_analysis.statistical.std_error": "Standard error",
  "professional_analysis.statistical.transition_desc":
    "How often a win follows a win and follows a loss; Fisher's exact test checks the difference.",
  "professional_analysis.statistical.transition_effect": "Conditional-rate difference",
  "professional_analysis.statistical.transition_title": "WW / WL / LW / LL transitions",
  "professional_analysis.statistical.win_after_loss": "Win after loss",
  "professional_analysis.statistical.win_after_win": "Win after win",
  "professional_analysis.statistical.t_stat": "t-stat",
  "professional_analysis.statistical.welch_p": "Welch p-value",
  "professional_analysis.statistical.z_score": "Z-score",
};

export default enStatisticalEvidence;
