// English texts of the risk-budget page and of the professional pages' shared parts.
const enRiskBudget: Record<string, string> = {
  "professional_analysis.shared.excluded": "Excluded records",
  "professional_analysis.shared.in_sample": "In sample",
  "professional_analysis.shared.late_history": "Later history",
  "professional_analysis.shared.limitations": "Limits of use",
  "professional_analysis.shared.method_notes": "Method",
  "professional_analysis.shared.no_scope":
    "Select an account or an analysis project before running a professional analysis.",
  "professional_analysis.shared.reason_at_least_four_finite":
    "At least 4 valid trades are needed to run the risk budget.",
  "professional_analysis.shared.reason_at_least_four_trades":
    "At least 4 trades are needed to split the history into an early and a late part.",
  "professional_analysis.shared.reason_at_least_two": "At least 2 valid trades are needed.",
  "professional_analysis.shared.reason_finite_trade_outcomes_required":
    "No finite trade results are available.",
  "professional_analysis.shared.reason_measure_unavailable":
    "The current data does not contain the chosen measure.",
  "professional_analysis.shared.reason_trade_data_required":
    "The current account has no trades to analyse.",
  "professional_analysis.shared.valid_samples": "Valid sample",
  "professional_analysis.risk_budget.adaptive_notice":
    "Long history detected, the workload was limited automatically: all {{source}} historical trades remain the bootstrap pool, each path simulates {{horizon}} trades, iterations {{requestedIterations}} → {{effectiveIterations}}, {{candidates}} risk levels in total.",
  "professional_analysis.risk_budget.cancel": "Cancel",
  "professional_analysis.risk_budget.cancel_requested":
    "Cancel requested, waiting for the current calculation point to finish.",
  "professional_analysis.risk_budget.cancelled_desc":
    "This scan was cancelled and produced no new result; the last successful result (if any) stays below.",
  "professional_analysis.risk_budget.cancelled_title": "Risk-budget scan cancelled",
  "professional_analysis.risk_budget.err_range": "{{field}} must be between {{min}} and {{max}}.",
  "professional_analysis.risk_budget.err_positive":
    "{{field}} must be above {{min}} and at most {{max}}.",
  "professional_analysis.risk_budget.err_whole": "{{field}} must be a whole number.",
  "professional_analysis.risk_budget.err_max_below_min":
    "The maximum risk must not be below the minimum risk.",
  "professional_analysis.risk_budget.err_grid":
    "The risk grid would hold more than {{max}} candidates: widen the step or narrow the range between the minimum and maximum risk.",
  "professional_analysis.risk_budget.candidate_count": "{{n}} consecutive candidates",
  "professional_analysis.risk_budget.candidates_desc":
    "Percentile balances, tail drawdown, ruin probability and later-history performance, level by level.",
  "professional_analysis.risk_budget.candidates_title": "Full candidate grid",
  "professional_analysis.risk_budget.closest_risk": "Closest candidate",
  "professional_analysis.risk_budget.control_desc":
    "First set the P95 drawdown, ruin probability and later-history performance you can accept, then search the feasible risk range; when nothing is feasible, no recommendation is made up.",
  "professional_analysis.risk_budget.control_title": "Constraint-driven risk search",
  "professional_analysis.risk_budget.empty_desc":
    "Set the constraints and start the scan. A successful result stored on this computer is shown as soon as you open the page.",
  "professional_analysis.risk_budget.empty_title": "Risk budget not run yet",
  "professional_analysis.risk_budget.failed": "Risk-budget task failed",
  "professional_analysis.risk_budget.feasible": "Pass",
  "professional_analysis.risk_budget.feasible_found": "Feasible range found",
  "professional_analysis.risk_budget.feasible_interval": "Feasible range {{n}}",
  "professional_analysis.risk_budget.iterations": "Iterations per level",
  "professional_analysis.risk_budget.max_dd": "P95 drawdown limit",
  "professional_analysis.risk_budget.max_oos_dd": "Later drawdown limit",
  "professional_analysis.risk_budget.max_risk": "Maximum risk",
  "professional_analysis.risk_budget.max_ruin": "Ruin probability limit",
  "professional_analysis.risk_budget.median_final": "P50 final balance",
  "professional_analysis.risk_budget.min_oos_return": "Later minimum return",
  "professional_analysis.risk_budget.min_risk": "Minimum risk",
  "professional_analysis.risk_budget.neutral_recommendation": "Neutral value of the feasible range",
  "professional_analysis.risk_budget.no_feasible": "No feasible candidate",
  "professional_analysis.risk_budget.no_feasible_desc":
    "The closest candidate is not dressed up as a recommendation; only the constraints it breaks are listed below.",
  "professional_analysis.risk_budget.no_feasible_title": "No candidate meets every constraint",
  "professional_analysis.risk_budget.no_result":
    "The task completed but returned no result that can be shown.",
  "professional_analysis.risk_budget.oos_dd": "Later drawdown",
  "professional_analysis.risk_budget.oos_return": "Later-history return",
  "professional_analysis.risk_budget.previous_visible":
    "A new round is still running; the last successful result stays below.",
  "professional_analysis.risk_budget.progress_title": "Task progress",
  "professional_analysis.risk_budget.quality_detail":
    "Every candidate risk runs a fixed-seed compounding bootstrap simulation and is checked against the later-history constraints.",
  "professional_analysis.risk_budget.quality_label": "Risk-budget simulation",
  "professional_analysis.risk_budget.recommendation_explain":
    "This is the grid value near the middle of the longest feasible range; it does not maximise returns and is not investment advice.",
  "professional_analysis.risk_budget.result_desc":
    "A recommendation only comes from a consecutive range of candidates meeting every constraint.",
  "professional_analysis.risk_budget.result_title": "Risk-budget result",
  "professional_analysis.risk_budget.risk_pct": "Risk per trade",
  "professional_analysis.risk_budget.ruin_floor": "Ruin threshold",
  "professional_analysis.risk_budget.ruin_probability": "Ruin probability",
  "professional_analysis.risk_budget.run": "Run risk budget",
  "professional_analysis.risk_budget.running": "Scanning",
  "professional_analysis.risk_budget.starting": "Preparing the trade sample and starting the scan…",
  "professional_analysis.risk_budget.status": "Constraints",
  "professional_analysis.risk_budget.step": "Step",
  "professional_analysis.risk_budget.unavailable": "Risk budget not available",
  "professional_analysis.risk_budget.violated": "Fail",
  "professional_analysis.risk_budget.violation_dd": "P95 drawdown above {{value}}",
  "professional_analysis.risk_budget.violation_oos_dd": "Later drawdown above {{value}}",
  "professional_analysis.risk_budget.violation_oos_return": "Later return below {{value}}",
  "professional_analysis.risk_budget.violation_ruin": "Ruin probability above {{value}}",
};
export default enRiskBudget;
