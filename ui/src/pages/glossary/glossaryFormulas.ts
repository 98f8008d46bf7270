// The engine writes each formula in English words. The page writes it in the reader's language,
// the math symbols kept, found by the engine's own text; a formula not listed is shown as it came.
type Translate = (key: string) => string;

export const FORMULA_KEYS: Readonly<Record<string, string>> = {
  "Sharpe = (mean return − risk-free) / stdev(return) × √252": "glossary.formula_sharpe",
  "Sortino = mean return / downside deviation × √252": "glossary.formula_sortino",
  "Calmar = CAGR / |max drawdown|": "glossary.formula_calmar",
  "MDD = max over t of (peak before t − equity t) / peak": "glossary.formula_max_drawdown",
  "PF = gross profit / |gross loss|": "glossary.formula_profit_factor",
  "win rate = winning trades / all trades": "glossary.formula_win_rate",
  "E = win rate × avg win − loss rate × |avg loss|": "glossary.formula_expectancy",
  "R = trade result / initial risk (entry to stop)": "glossary.formula_r_multiple",
  "SQN = √N × mean(R) / stdev(R)": "glossary.formula_sqn",
  "Z = (x − mean) / stdev": "glossary.formula_z_score",
  "skew = E[(x − μ)³] / σ³": "glossary.formula_skewness",
  "excess kurtosis = E[(x − μ)⁴] / σ⁴ − 3": "glossary.formula_kurtosis",
  "CV = stdev / |mean|": "glossary.formula_cv",
  "IQR = Q3 − Q1; outliers beyond Q1 − 1.5·IQR or Q3 + 1.5·IQR": "glossary.formula_iqr",
  "G = Σᵢ Σⱼ |xᵢ − xⱼ| / (2 n² mean)": "glossary.formula_gini",
  "UI = √(mean of squared percentage drawdowns)": "glossary.formula_ulcer",
  "K = slope of log equity / standard error of the slope": "glossary.formula_k_ratio",
  "MFE = best open profit during the trade": "glossary.formula_mfe",
  "MAE = worst open loss during the trade": "glossary.formula_mae",
  "pips = price move / pip size (0.0001; 0.01 for JPY pairs)": "glossary.formula_pips",
  "slippage (pips) = |fill price − requested price| / pip size": "glossary.formula_slippage",
  "spread = ask − bid": "glossary.formula_spread",
  "RoR ≈ ((1 − edge) / (1 + edge))^(capital units)": "glossary.formula_risk_of_ruin",
  "f* = W − (1 − W) / R (W win rate, R payoff ratio)": "glossary.formula_kelly",
  "paths = resampled or reordered trade results": "glossary.formula_monte_carlo",
  "metrics recomputed on filtered or rewritten trades": "glossary.formula_what_if",
  "efficiency = OOS expectancy / IS expectancy, per segment": "glossary.formula_walk_forward",
  "α = (mean(r) − β × mean(r_b)) × 252, r and r_b daily returns": "glossary.formula_alpha",
  "β = cov(r, r_b) / var(r_b)": "glossary.formula_beta",
  "TE = stdev(r − r_b) × √252": "glossary.formula_tracking_error",
  "IR = mean(r − r_b) × 252 / TE": "glossary.formula_information_ratio",
};

/** A term's formula in the reader's language. */
export const formulaText = (formula: string, t: Translate): string =>
  formula in FORMULA_KEYS ? t(FORMULA_KEYS[formula]) : formula;
