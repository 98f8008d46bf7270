// Entries of the analysis sub-pages not built yet; a page built in its own folder takes its entry
// from here into the folder (see sections.ts).
import type { NavEntry } from "./navEntry";

const entry = (id: string, section: string, labelKey: string, hintKey: string): NavEntry => ({
  id,
  section,
  labelKey,
  hintKey,
});

export const plannedSubPages: NavEntry[] = [
  entry(
    "risk-of-ruin",
    "risk",
    "analysis_nav.sub_risk-of-ruin",
    "analysis_nav.sub_risk-of-ruin_hint",
  ),
  entry("daily-risk", "risk", "analysis_nav.sub_daily-risk", "analysis_nav.sub_daily-risk_hint"),
  entry(
    "stress-suite",
    "risk",
    "analysis_nav.sub_stress-suite",
    "analysis_nav.sub_stress-suite_hint",
  ),
  entry(
    "equity-control",
    "risk",
    "analysis_nav.sub_equity-control",
    "analysis_nav.sub_equity-control_hint",
  ),
  entry(
    "currency-exposure",
    "risk",
    "analysis_nav.sub_currency-exposure",
    "analysis_nav.sub_currency-exposure_hint",
  ),
  entry("magic", "strategy", "analysis_nav.sub_magic", "analysis_nav.sub_magic_hint"),
  entry(
    "meta-suite",
    "strategy",
    "analysis_nav.sub_meta-suite",
    "analysis_nav.sub_meta-suite_hint",
  ),
  entry(
    "attribution",
    "strategy",
    "analysis_nav.sub_attribution",
    "analysis_nav.sub_attribution_hint",
  ),
  entry(
    "market-cohort",
    "strategy",
    "analysis_nav.sub_market-cohort",
    "analysis_nav.sub_market-cohort_hint",
  ),
  entry(
    "psychology",
    "behavior",
    "analysis_nav.sub_psychology",
    "analysis_nav.sub_psychology_hint",
  ),
  entry("coach", "behavior", "analysis_nav.sub_coach", "analysis_nav.sub_coach_hint"),
  entry(
    "discipline",
    "behavior",
    "analysis_nav.sub_discipline",
    "analysis_nav.sub_discipline_hint",
  ),
  entry(
    "trading-style",
    "behavior",
    "analysis_nav.sub_trading-style",
    "analysis_nav.sub_trading-style_hint",
  ),
  entry(
    "anomaly-cost",
    "behavior",
    "analysis_nav.sub_anomaly-cost",
    "analysis_nav.sub_anomaly-cost_hint",
  ),
  entry("pareto", "behavior", "analysis_nav.sub_pareto", "analysis_nav.sub_pareto_hint"),
  entry(
    "walkforward",
    "simulate",
    "analysis_nav.sub_walkforward",
    "analysis_nav.sub_walkforward_hint",
  ),
  entry(
    "robustness",
    "simulate",
    "analysis_nav.sub_robustness",
    "analysis_nav.sub_robustness_hint",
  ),
  entry(
    "optimization",
    "simulate",
    "analysis_nav.sub_optimization",
    "analysis_nav.sub_optimization_hint",
  ),
  entry(
    "position-suite",
    "simulate",
    "analysis_nav.sub_position-suite",
    "analysis_nav.sub_position-suite_hint",
  ),
  entry(
    "causal-positioning",
    "professional",
    "analysis_nav.sub_causal-positioning",
    "analysis_nav.sub_causal-positioning_hint",
  ),
  entry(
    "parameter-lab",
    "professional",
    "analysis_nav.sub_parameter-lab",
    "analysis_nav.sub_parameter-lab_hint",
  ),
  entry(
    "optimization-suite",
    "portfolio",
    "analysis_nav.sub_optimization-suite",
    "analysis_nav.sub_optimization-suite_hint",
  ),
  entry("compare", "portfolio", "analysis_nav.sub_compare", "analysis_nav.sub_compare_hint"),
  entry("benchmark", "portfolio", "analysis_nav.sub_benchmark", "analysis_nav.sub_benchmark_hint"),
  entry(
    "symbol-deep-dive",
    "portfolio",
    "analysis_nav.sub_symbol-deep-dive",
    "analysis_nav.sub_symbol-deep-dive_hint",
  ),
  entry(
    "ml-predictor",
    "portfolio",
    "analysis_nav.sub_ml-predictor",
    "analysis_nav.sub_ml-predictor_hint",
  ),
  entry("ai-suite", "review", "analysis_nav.sub_ai-suite", "analysis_nav.sub_ai-suite_hint"),
  entry("milestones", "review", "analysis_nav.sub_milestones", "analysis_nav.sub_milestones_hint"),
  entry("export", "reports", "analysis_nav.sub_export", "analysis_nav.sub_export_hint"),
  entry("report", "daily", "analysis_nav.sub_report", "analysis_nav.sub_report_hint"),
  entry("execution", "daily", "analysis_nav.sub_execution", "analysis_nav.sub_execution_hint"),
  entry("behavior", "daily", "analysis_nav.sub_behavior", "analysis_nav.sub_behavior_hint"),
  entry("exposure", "daily", "analysis_nav.sub_exposure", "analysis_nav.sub_exposure_hint"),
];
