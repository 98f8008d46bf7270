// English texts of the profit concentration page.
const enPareto: Record<string, string> = {
  "pareto.bar_top10": "Top 10%",
  "pareto.bar_top20": "Top 20%",
  "pareto.bar_top5": "Top 5%",
  "pareto.bar_top50": "Top 50%",
  "pareto.ci_dispersed": "Dispersed",
  "pareto.ci_extreme": "Extremely concentrated",
  "pareto.ci_high": "Highly concentrated",
  "pareto.ci_medium": "Moderately concentrated",
  "pareto.empty_no_scope": "Select an account or analysis project to view the Pareto analysis",
  "pareto.fail_title": "Pareto analysis failed",
  "pareto.kpi_ci": "Concentration index",
  "pareto.kpi_losers": "Losing trades / share",
  "pareto.kpi_sample": "Sample trades",
  "pareto.kpi_share_hint": "{{pct}}% of total trades",
  "pareto.kpi_winners": "Winning trades / share",
  "pareto.loading": "Calculating…",
  "pareto.losers_insight": "The top 20% of losing trades carried {{pct}}% of total loss",
  "pareto.losers_insight_concentrated":
    "The top 20% of losing trades carried {{pct}}% of total loss — a few large losses stand out",
  "pareto.losers_title": "Loss contribution concentration",
  "pareto.n_eq": "N = {{n}}",
  "pareto.no_data_hint": "Profit concentration needs at least a batch of closed trades.",
  "pareto.no_data_title": "No trade records to analyze yet",
  "pareto.quality_estimated":
    "Fewer than 100 trades; extreme values are amplified, so interpret with caution.",
  "pareto.quality_label": "Extreme trade detection",
  "pareto.quality_ok":
    "The sample size is fairly sufficient, so profit concentration is a reasonable reference.",
  "pareto.removed_note":
    "If removing the best N trades sharply cuts profit, you rely heavily on a few big wins — system robustness is weak.",
  "pareto.removed_title": "Net profit after removing extreme values",
  "pareto.th_change": "Change",
  "pareto.th_remove_n": "Remove top N",
  "pareto.th_without_best": "After removing best N",
  "pareto.th_without_worst": "After removing worst N",
  "pareto.winners_insight": "The top 20% of winning trades contributed {{pct}}% of profit",
  "pareto.winners_insight_concentrated":
    "The top 20% of winning trades contributed {{pct}}% of profit — returns are highly concentrated",
  "pareto.winners_title": "Profit contribution concentration",
};

export default enPareto;
