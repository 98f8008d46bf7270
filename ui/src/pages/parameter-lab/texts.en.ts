// English texts of the parameter lab page.
const enParameterLab: Record<string, string> = {
  "parameter_lab.acceptable_count": "Near-best region",
  "parameter_lab.best_objective": "Best objective",
  "parameter_lab.best_value": "Best grid point",
  "parameter_lab.class_plateau": "Plateau",
  "parameter_lab.class_spiky": "Spiky",
  "parameter_lab.class_stable": "Stable",
  "parameter_lab.class_unavailable": "Unavailable",
  "parameter_lab.class_unidentifiable": "Unidentifiable",
  "parameter_lab.classification": "Surface class",
  "parameter_lab.comparison_desc":
    "Every grid point on the full history beside the trailing segment replayed alone.",
  "parameter_lab.comparison_title": "Grid details",
  "parameter_lab.control_desc":
    "Replay one parameter, or two of one family, over a grid and look for a broad near-best region rather than one best point.",
  "parameter_lab.control_title": "Parameter sensitivity lab",
  "parameter_lab.curve_desc":
    "The objective at each grid value on the full history and on the trailing segment.",
  "parameter_lab.curve_title": "1D objective curve",
  "parameter_lab.degradation": "Trailing delta",
  "parameter_lab.dimension": "Dimensions",
  "parameter_lab.dimension_1d": "1D curve",
  "parameter_lab.dimension_2d": "2D matrix",
  "parameter_lab.empty_desc":
    "The sample is insufficient or the selected parameters cannot share one analytics core.",
  "parameter_lab.empty_title": "Parameter experiment unavailable",
  "parameter_lab.experiments.fixed_risk_pct": "Fixed-risk percentage",
  "parameter_lab.experiments.kelly_multiplier": "Kelly discount multiplier",
  "parameter_lab.experiments.loss_cooldown": "Loss-pause cooldown",
  "parameter_lab.experiments.loss_threshold": "Loss-pause threshold",
  "parameter_lab.experiments.ma_multiplier": "Risk below equity MA",
  "parameter_lab.experiments.ma_window": "Equity MA window",
  "parameter_lab.experiments.rolling_window": "Causal rolling window",
  "parameter_lab.failed": "Parameter experiment failed",
  "parameter_lab.full_history": "Full history",
  "parameter_lab.full_return": "Full return",
  "parameter_lab.loading": "Running parameter experiment…",
  "parameter_lab.matrix_desc":
    "Darker cells have higher objectives. Prefer continuous regions over one isolated bright cell.",
  "parameter_lab.matrix_title": "2D objective matrix",
  "parameter_lab.objective": "Objective",
  "parameter_lab.objective_calmar": "Calmar-like",
  "parameter_lab.objective_profit": "Net profit",
  "parameter_lab.objective_return": "Return",
  "parameter_lab.primary": "Primary parameter",
  "parameter_lab.quality_detail":
    "Every grid point reuses the production analytics core; full history and an isolated trailing segment are shown side by side.",
  "parameter_lab.quality_label": "Experiment basis",
  "parameter_lab.secondary": "Secondary parameter",
  "parameter_lab.tolerance": "Near-best tolerance",
  "parameter_lab.trailing_dd": "Trailing DD",
  "parameter_lab.trailing_history": "Trailing history",
  "parameter_lab.trailing_limit_desc":
    "The current version replays the trailing segment in isolation. Causal sizing warms up again, so this is stability evidence rather than a full walk-forward test.",
  "parameter_lab.trailing_limit_title": "Trailing-history limitation:",
  "parameter_lab.trailing_return": "Trailing return",
  "parameter_lab.within_tolerance": "Within the tolerance band",
};

export default enParameterLab;
