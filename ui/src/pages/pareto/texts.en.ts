// English texts of the profit concentration page.
const enPareto: Record<string, string> = {
  "retail_pareto.bar_top10": "Top 10%",
  "retail_pareto.bar_top20": "Top 20%",
  "retail_pareto.bar_top5": "Top 5%",
  "retail_pareto.bar_top50": "Top 50%",
  "retail_pareto.ci_dispersed": "Dispersed",
  "retail_pareto.ci_extreme": "Extremely concentrated",
  "retail_pareto.ci_high": "Highly concentrated",
  "retail_pareto.ci_medium": "Moderately concentrated",
  "retail_pareto.empty_no_scope":
    "Select an account or analysis project to view the Pareto analysis",
  "retail_pareto.fail_title": "Pareto analysis failed",
  "retail_pareto.kpi_ci": "Concentration index",
  "retail_pareto.kpi_losers": "Losing trades / share",
  "retail_pareto.kpi_sample": "Sample trades",
  "retail_pareto.kpi_share_hint": "{{pct}}% of total trades",
  "retail_pareto.kpi_winners": "Winning trades / share",
  "retail_pareto.loading": "Calculating…",
  "retail_pareto.losers_insight": "The top 20% of losing trades carried {{pct}}% of total loss",
  "retail_pareto.losers_insight_concentrated":
    "The top 20% of losing trades carried {{pct}}% of total loss — a few large losses stand out",
  "retail_pareto.losers_title": "Loss contribution concentration",
  "retail_pareto.n_eq": "N = {{n}}",
  "retail_pareto.no_data_hint": "Profit concentration needs at least a batch of closed trades.",
  "retail_pareto.no_data_title": "No trade records to analyze yet",
  "retail_pareto.quality_estimated":
    "Fewer than 100 trades; extreme values are amplified, so interpret with caution.",
  "retail_pareto.quality_label": "Extreme trade detection",
  "retail_pareto.quality_ok":
    "The sample size is fairly sufficient, so profit concentration is a reasonable reference.",
  "retail_pareto.removed_note":
    "If removing the best N trades sharply cuts profit, you rely heavily on a few big wins — system robustness is weak.",
  "retail_pareto.removed_title": "Net profit after removing extreme values",
  "retail_pareto.th_change": "Change",
  "retail_pareto.th_remove_n": "Remove top N",
  "retail_pareto.th_without_best": "After removing best N",
  "retail_pareto.th_without_worst": "After removing worst N",
  "retail_pareto.winners_insight": "The top 20% of winning trades contributed {{pct}}% of profit",
  "retail_pareto.winners_insight_concentrated":
    "The top 20% of winning trades contributed {{pct}}% of profit — returns are highly concentrated",
  "retail_pareto.winners_title": "Profit contribution concentration",
};

export default enPareto;
