// English texts of the statistical-evidence page.
const enStatisticalEvidence: Record<string, string> = {
  "statistical_evidence.actual_runs": "Observed runs",
  "statistical_evidence.adaptive_notice":
    "A long sample was detected. Bootstrap was adjusted from {{requested}} to {{effective}} iterations while all {{trades}} trades remain in the analysis.",
  "statistical_evidence.binary_n": "Non-zero sample",
  "statistical_evidence.bootstrap_ci": "Bootstrap interval",
  "statistical_evidence.bootstrap_mean": "Bootstrap mean",
  "statistical_evidence.bootstrap_positive": "Bootstrap mean > 0",
  "statistical_evidence.bootstrap_runs": "{{n}} resamples",
  "statistical_evidence.confidence_95": "95% Student-t",
  "statistical_evidence.confidence_interval": "Mean confidence interval",
  "statistical_evidence.control_desc":
    "Inspect mean inference, Bootstrap, IS/OOS drift and ordered win/loss structure on the same trades.",
  "statistical_evidence.control_title": "Evidence basis",
  "statistical_evidence.diff_ci": "Difference interval",
  "statistical_evidence.effect_size": "Effect size",
  "statistical_evidence.empty_desc":
    "The sample is insufficient or the selected measure is missing.",
  "statistical_evidence.empty_title": "Statistical evidence unavailable",
  "statistical_evidence.evidence_clear": "Clearer mean evidence",
  "statistical_evidence.evidence_weak": "Evidence remains weak",
  "statistical_evidence.expected_runs": "Expected runs",
  "statistical_evidence.failed": "Statistical evidence failed",
  "statistical_evidence.is_mean": "In-sample mean",
  "statistical_evidence.loading": "Computing statistical evidence…",
  "statistical_evidence.mean": "Sample mean",
  "statistical_evidence.mean_desc":
    "Student-t test of the mean against zero, beside a Bootstrap of the same trades.",
  "statistical_evidence.mean_diff": "Mean difference (IS-OOS)",
  "statistical_evidence.mean_title": "Mean evidence",
  "statistical_evidence.measure": "Measure",
  "statistical_evidence.measure_profit": "Net P&L",
  "statistical_evidence.measure_r": "R multiple",
  "statistical_evidence.not_reject_zero": "Cannot reject mean = 0",
  "statistical_evidence.oos_desc":
    "Welch compares independent leading and trailing means; effect size is Hedges g.",
  "statistical_evidence.oos_mean": "Trailing mean",
  "statistical_evidence.oos_no_clear_shift": "No clear shift detected",
  "statistical_evidence.oos_shift": "Material shift detected",
  "statistical_evidence.oos_title": "In-sample / trailing history",
  "statistical_evidence.p_value": "Mean p-value",
  "statistical_evidence.quality_detail":
    "Mean inference keeps flat trades; runs and transition tests use finite non-zero outcomes only.",
  "statistical_evidence.quality_label": "Evidence sample",
  "statistical_evidence.reject_zero": "Reject mean = 0",
  "statistical_evidence.runs_alternating": "Outcomes alternate",
  "statistical_evidence.runs_clustered": "Outcomes cluster",
  "statistical_evidence.runs_desc":
    "Negative Z means clustering; positive Z means more alternation than expected.",
  "statistical_evidence.runs_na": "Insufficient sample",
  "statistical_evidence.runs_random": "No departure from random",
  "statistical_evidence.runs_title": "Win/loss runs",
  "statistical_evidence.sample_n": "{{n}} valid observations",
  "statistical_evidence.std_error": "Standard error",
  "statistical_evidence.transition_desc":
    "How often a win follows a win and follows a loss; Fisher's exact test checks the difference.",
  "statistical_evidence.transition_effect": "Conditional-rate difference",
  "statistical_evidence.transition_title": "WW / WL / LW / LL transitions",
  "statistical_evidence.win_after_loss": "Win after loss",
  "statistical_evidence.win_after_win": "Win after win",
  "statistical_evidence.t_stat": "t-stat",
  "statistical_evidence.welch_p": "Welch p-value",
  "statistical_evidence.z_score": "Z-score",
};

export default enStatisticalEvidence;
