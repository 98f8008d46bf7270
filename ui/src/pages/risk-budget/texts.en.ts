// English texts of the risk-budget page and of the professional pages' shared parts.
const enRiskBudget: Record<string, string> = {
  "risk_budget.shared.excluded": "Excluded records",
  "risk_budget.shared.in_sample": "In sample",
  "risk_budget.shared.late_history": "Later history",
  "risk_budget.shared.limitations": "Limits of use",
  "risk_budget.shared.method_notes": "Method",
  "risk_budget.shared.no_scope":
    "Select an account or an analysis project before running a professional analysis.",
  "risk_budget.shared.reason_at_least_four_finite":
    "At least 4 valid trades are needed to run the risk budget.",
  "risk_budget.shared.reason_at_least_four_trades":
    "At least 4 trades are needed to split the history into an early and a late part.",
  "risk_budget.shared.reason_at_least_two": "At least 2 valid trades are needed.",
  "risk_budget.shared.reason_finite_trade_outcomes_required":
    "No finite trade results are available.",
  "risk_budget.shared.reason_measure_unavailable":
    "The current data does not contain the chosen measure.",
  "risk_budget.shared.reason_trade_data_required": "The current account has no trades to analyse.",
  "risk_budget.shared.valid_samples": "Valid sample",
  "risk_budget.adaptive_notice":
    "Long history detected, the workload was limited automatically: all {{source}} historical trades remain the bootstrap pool, each path simulates {{horizon}} trades, iterations {{requestedIterations}} → {{effectiveIterations}}, {{candidates}} risk levels in total.",
  "risk_budget.cancel": "Cancel",
  "risk_budget.cancel_requested":
    "Cancel requested, waiting for the current calculation point to finish.",
  "risk_budget.cancelled_desc":
    "This scan was cancelled and produced no new result; the last successful result (if any) stays below.",
  "risk_budget.cancelled_title": "Risk-budget scan cancelled",
  "risk_budget.err_range": "{{field}} must be between {{min}} and {{max}}.",
  "risk_budget.err_positive": "{{field}} must be above {{min}} and at most {{max}}.",
  "risk_budget.err_whole": "{{field}} must be a whole number.",
  "risk_budget.err_max_below_min": "The maximum risk must not be below the minimum risk.",
  "risk_budget.err_grid":
    "The risk grid would hold more than {{max}} candidates: widen the step or narrow the range between the minimum and maximum risk.",
  "risk_budget.candidate_count": "{{n}} consecutive candidates",
  "risk_budget.candidates_desc":
    "Percentile balances, tail drawdown, ruin probability and later-history performance, level by level.",
  "risk_budget.candidates_title": "Full candidate grid",
  "risk_budget.closest_risk": "Closest candidate",
  "risk_budget.control_desc":
    "First set the P95 drawdown, ruin probability and later-history performance you can accept, then search the feasible risk range; when nothing is feasible, no recommendation is made up.",
  "risk_budget.control_title": "Constraint-driven risk search",
  "risk_budget.empty_desc":
    "Set the constraints and start the scan. A successful result stored on this computer is shown as soon as you open the page.",
  "risk_budget.empty_title": "Risk budget not run yet",
  "risk_budget.failed": "Risk-budget task failed",
  "risk_budget.feasible": "Pass",
  "risk_budget.feasible_found": "Feasible range found",
  "risk_budget.feasible_interval": "Feasible range {{n}}",
  "risk_budget.iterations": "Iterations per level",
  "risk_budget.max_dd": "P95 drawdown limit",
  "risk_budget.max_oos_dd": "Later drawdown limit",
  "risk_budget.max_risk": "Maximum risk",
  "risk_budget.max_ruin": "Ruin probability limit",
  "risk_budget.median_final": "P50 final balance",
  "risk_budget.min_oos_return": "Later minimum return",
  "risk_budget.min_risk": "Minimum risk",
  "risk_budget.neutral_recommendation": "Neutral value of the feasible range",
  "risk_budget.no_feasible": "No feasible candidate",
  "risk_budget.no_feasible_desc":
    "The closest candidate is not dressed up as a recommendation; only the constraints it breaks are listed below.",
  "risk_budget.no_feasible_title": "No candidate meets every constraint",
  "risk_budget.no_result": "The task completed but returned no result that can be shown.",
  "risk_budget.oos_dd": "Later drawdown",
  "risk_budget.oos_return": "Later-history return",
  "risk_budget.previous_visible":
    "A new round is still running; the last successful result stays below.",
  "risk_budget.progress_title": "Task progress",
  "risk_budget.quality_detail":
    "Every candidate risk runs a fixed-seed compounding bootstrap simulation and is checked against the later-history constraints.",
  "risk_budget.quality_label": "Risk-budget simulation",
  "risk_budget.recommendation_explain":
    "This is the grid value near the middle of the longest feasible range; it does not maximise returns and is not investment advice.",
  "risk_budget.result_desc":
    "A recommendation only comes from a consecutive range of candidates meeting every constraint.",
  "risk_budget.result_title": "Risk-budget result",
  "risk_budget.risk_pct": "Risk per trade",
  "risk_budget.ruin_floor": "Ruin threshold",
  "risk_budget.ruin_probability": "Ruin probability",
  "risk_budget.run": "Run risk budget",
  "risk_budget.running": "Scanning",
  "risk_budget.starting": "Preparing the trade sample and starting the scan…",
  "risk_budget.status": "Constraints",
  "risk_budget.step": "Step",
  "risk_budget.unavailable": "Risk budget not available",
  "risk_budget.violated": "Fail",
  "risk_budget.violation_dd": "P95 drawdown above {{value}}",
  "risk_budget.violation_oos_dd": "Later drawdown above {{value}}",
  "risk_budget.violation_oos_return": "Later return below {{value}}",
  "risk_budget.violation_ruin": "Ruin probability above {{value}}",
};
export default enRiskBudget;
