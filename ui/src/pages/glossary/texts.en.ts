// English texts of the glossary.
const enGlossary: Record<string, string> = {
  "insights_plus.glossary.all": "All {{n}}",
  "insights_plus.glossary.count_summary": "{{terms}} terms / {{cats}} categories",
  "insights_plus.glossary.empty_lib": "The glossary is empty",
  "insights_plus.glossary.empty_select": "Select a term on the left to view details",
  "insights_plus.glossary.index_title": "Term index",
  "insights_plus.glossary.nav_hint": "Browse the visible terms in order",
  "insights_plus.glossary.next": "Next",
  "insights_plus.glossary.no_match": "No matching results",
  "insights_plus.glossary.prev": "Previous",
  "insights_plus.glossary.search_ph": "Search (term / abbreviation / definition)…",
  "insights_plus.glossary.section_benchmark": "Benchmark",
  "insights_plus.glossary.section_explanation": "Explanation",
  "insights_plus.glossary.section_formula": "Formula",
  "insights_plus.glossary.section_see_also": "See also",
  "insights_plus.glossary.formula_sharpe":
    "Sharpe = (mean return − risk-free) / stdev(return) × √252",
  "insights_plus.glossary.formula_sortino": "Sortino = mean return / downside deviation × √252",
  "insights_plus.glossary.formula_calmar": "Calmar = CAGR / |max drawdown|",
  "insights_plus.glossary.formula_max_drawdown":
    "MDD = max over t of (peak before t − equity t) / peak",
  "insights_plus.glossary.formula_profit_factor": "PF = gross profit / |gross loss|",
  "insights_plus.glossary.formula_win_rate": "win rate = winning trades / all trades",
  "insights_plus.glossary.formula_expectancy": "E = win rate × avg win − loss rate × |avg loss|",
  "insights_plus.glossary.formula_r_multiple": "R = trade result / initial risk (entry to stop)",
  "insights_plus.glossary.formula_sqn": "SQN = √N × mean(R) / stdev(R)",
  "insights_plus.glossary.formula_z_score": "Z = (x − mean) / stdev",
  "insights_plus.glossary.formula_skewness": "skew = E[(x − μ)³] / σ³",
  "insights_plus.glossary.formula_kurtosis": "excess kurtosis = E[(x − μ)⁴] / σ⁴ − 3",
  "insights_plus.glossary.formula_cv": "CV = stdev / |mean|",
  "insights_plus.glossary.formula_iqr":
    "IQR = Q3 − Q1; outliers beyond Q1 − 1.5·IQR or Q3 + 1.5·IQR",
  "insights_plus.glossary.formula_gini": "G = Σᵢ Σⱼ |xᵢ − xⱼ| / (2 n² mean)",
  "insights_plus.glossary.formula_ulcer": "UI = √(mean of squared percentage drawdowns)",
  "insights_plus.glossary.formula_k_ratio": "K = slope of log equity / standard error of the slope",
  "insights_plus.glossary.formula_mfe": "MFE = best open profit during the trade",
  "insights_plus.glossary.formula_mae": "MAE = worst open loss during the trade",
  "insights_plus.glossary.formula_pips":
    "pips = price move / pip size (0.0001; 0.01 for JPY pairs)",
  "insights_plus.glossary.formula_slippage":
    "slippage (pips) = |fill price − requested price| / pip size",
  "insights_plus.glossary.formula_spread": "spread = ask − bid",
  "insights_plus.glossary.formula_risk_of_ruin": "RoR ≈ ((1 − edge) / (1 + edge))^(capital units)",
  "insights_plus.glossary.formula_kelly": "f* = W − (1 − W) / R (W win rate, R payoff ratio)",
  "insights_plus.glossary.formula_monte_carlo": "paths = resampled or reordered trade results",
  "insights_plus.glossary.formula_what_if": "metrics recomputed on filtered or rewritten trades",
  "insights_plus.glossary.formula_walk_forward":
    "efficiency = OOS expectancy / IS expectancy, per segment",
  "insights_plus.glossary.formula_alpha":
    "α = (mean(r) − β × mean(r_b)) × 252, r and r_b daily returns",
  "insights_plus.glossary.formula_beta": "β = cov(r, r_b) / var(r_b)",
  "insights_plus.glossary.formula_tracking_error": "TE = stdev(r − r_b) × √252",
  "insights_plus.glossary.formula_information_ratio": "IR = mean(r − r_b) × 252 / TE",
};

export default enGlossary;
