// English texts of the parameter lab page.
const enParameterLab: Record<string, string> = {
  "professional_analysis.parameter_lab.acceptable_count": "Near-best region",
  "professional_analysis.parameter_lab.best_objective": "Best objective",
  "professional_analysis.parameter_lab.best_value": "Best grid point",
  "professional_analysis.parameter_lab.class_plateau": "Plateau",
  "professional_analysis.parameter_lab.class_spiky": "Spiky",
  "professional_analysis.parameter_lab.class_stable": "Stable",
  "professional_analysis.parameter_lab.class_unavailable": "Unavailable",
  "professional_analysis.parameter_lab.class_unidentifiable": "Unidentifiable",
  "professional_analysis.parameter_lab.classification": "Surface class",
  "professional_analysis.parameter_lab.comparison_desc":
    "Every grid point on the full history beside the trailing segment replayed alone.",
  "professional_analysis.parameter_lab.comparison_title": "Grid details",
  "professional_analysis.parameter_lab.control_desc":
    "Replay one parameter, or two of one family, over a grid and look for a broad near-best region rather than one best point.",
  "professional_analysis.parameter_lab.control_title": "Parameter sensitivity lab",
  "professional_analysis.parameter_lab.curve_desc":
    "The objective at each grid value on the full history and on the trailing segment.",
  "professional_analysis.parameter_lab.curve_title": "1D objective curve",
  "professional_analysis.parameter_lab.degradation": "Trailing delta",
  "professional_analysis.parameter_lab.dimension": "Dimensions",
  "professional_analysis.parameter_lab.dimension_1d": "1D curve",
  "professional_analysis.parameter_lab.dimension_2d": "2D matrix",
  "professional_analysis.parameter_lab.empty_desc":
    "The sample is insufficient or the selected parameters cannot share one analytics core.",
  "professional_analysis.parameter_lab.empty_title": "Parameter experiment unavailable",
  "professional_analysis.parameter_lab.experiments.fixed_risk_pct": "Fixed-risk percentage",
  "professional_analysis.parameter_lab.experiments.kelly_multiplier": "Kelly discount multiplier",
  "professional_analysis.parameter_lab.experiments.loss_cooldown": "Loss-pause cooldown",
  "professional_analysis.parameter_lab.experiments.loss_threshold": "Loss-pause threshold",
  "professional_analysis.parameter_lab.experiments.ma_multiplier": "Risk below equity MA",
  "professional_analysis.parameter_lab.experiments.ma_window": "Equity MA window",
  "professional_analysis.parameter_lab.experiments.rolling_window": "Causal rolling window",
  "professional_analysis.parameter_lab.failed": "Parameter experiment failed",
  "professional_analysis.parameter_lab.full_history": "Full history",
  "professional_analysis.parameter_lab.full_return": "Full return",
  "professional_analysis.parameter_lab.loading": "Running parameter experiment…",
  "professional_analysis.parameter_lab.matrix_desc":
    "Darker cells have higher objectives. Prefer continuous regions over one isolated bright cell.",
  "professional_analysis.parameter_lab.matrix_title": "2D objective matrix",
  "professional_analysis.parameter_lab.objective": "Objective",
  "professional_analysis.parameter_lab.objective_calmar": "Calmar-like",
  "professional_analysis.parameter_lab.objective_profit": "Net profit",
  "professional_analysis.parameter_lab.objective_return": "Return",
  "professional_analysis.parameter_lab.primary": "Primary parameter",
  "professional_analysis.parameter_lab.quality_detail":
    "Every grid point reuses the production analytics core; full history and an isolated trailing segment are shown side by side.",
  "professional_analysis.parameter_lab.quality_label": "Experiment basis",
  "professional_analysis.parameter_lab.secondary": "Secondary parameter",
  "professional_analysis.parameter_lab.tolerance": "Near-best tolerance",
  "professional_analysis.parameter_lab.trailing_dd": "Trailing DD",
  "professional_analysis.parameter_lab.trailing_history": "Trailing history",
  "professional_analysis.parameter_lab.trailing_limit_desc":
    "The current version replays the trailing segment in isolation. Causal sizing warms up again, so this is stability evidence rather than a full walk-forward test.",
  "professional_analysis.parameter_lab.trailing_limit_title": "Trailing-history limitation:",
  "professional_analysis.parameter_lab.trailing_return": "Trailing return",
  "professional_analysis.parameter_lab.within_tolerance": "Within the tolerance band",
};

export default enParameterLab;
