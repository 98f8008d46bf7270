// Texts of the parameter stress test.
const texts: Record<string, string> = {
  "insights_plus.stress.col_dd_worse": "Drawdown worsening",
  "insights_plus.stress.col_final": "Final balance",
  "insights_plus.stress.col_max_dd": "Max drawdown",
  "insights_plus.stress.col_ruined": "Blown up?",
  "insights_plus.stress.col_scenario": "Scenario",
  "insights_plus.stress.col_vs_baseline": "vs baseline",
  "insights_plus.stress.compare_empty": "No scenario to compare",
  "insights_plus.stress.compare_title": "Scenario comparison",
  "insights_plus.stress.empty_no_scope": "Select an account or analysis project",
  "insights_plus.stress.error_title": "Stress test failed",
  "insights_plus.stress.header_sub":
    "Based on {{n}} historical trades, replaying stress scenarios from {{balance}} initial capital",
  "insights_plus.stress.header_sub_no_data":
    "Replaying stress scenarios from {{balance}} initial capital",
  "insights_plus.stress.header_title": "Stress test",
  "insights_plus.stress.loading": "Simulating stress test…",
  "insights_plus.stress.mini_final": "Final",
  "insights_plus.stress.mini_max_dd": "Max drawdown",
  "insights_plus.stress.mini_return": "Return",
  "insights_plus.stress.no_detail": "No scenario details",
  "insights_plus.stress.notice_body":
    "Each scenario replays your closed trades in order with one shock applied (extra cost per lot, slippage, the best trades removed, losses bunched, the order shuffled or the worst losses enlarged). It shows how fragile the history is, not what will happen.",
  "insights_plus.stress.notice_title": "Stress test assumptions",
  "insights_plus.stress.overlay_empty": "No scenario curves",
  "insights_plus.stress.overlay_hint": "Balance after each trade, all scenarios on one scale",
  "insights_plus.stress.overlay_no_curve": "The scenarios carry no balance curve",
  "insights_plus.stress.overlay_title": "Equity curve comparison",
  "insights_plus.stress.quality_detail":
    "Scenarios are replays of the trade history with assumed shocks; their figures are estimates.",
  "insights_plus.stress.quality_label": "Stress scenarios",
  "insights_plus.stress.resimulate": "Re-simulate",
  "insights_plus.stress.ruined": "Blown up",
  "insights_plus.stress.scenarios.baseline": "Baseline",
  "insights_plus.stress.scenarios.clustered_losses": "Clustered losses",
  "insights_plus.stress.scenarios.higher_costs": "Higher costs",
  "insights_plus.stress.scenarios.miss_best_trades": "Miss best trades",
  "insights_plus.stress.scenarios.random_order": "Random order",
  "insights_plus.stress.scenarios.slippage_shock": "Slippage shock",
  "insights_plus.stress.scenarios.tail_loss": "Tail loss",
  "insights_plus.stress.simulating": "Simulating…",
  "insights_plus.stress.survived": "Survived",
  "insights_plus.stress.unavailable_default": "Not enough samples to replay stress scenarios.",
  "insights_plus.stress.unavailable_no_trades": "There are no closed trades to stress test.",
  "insights_plus.stress.unavailable_title": "Stress test cannot run right now",
  "insights_plus.stress.unavailable_two_trades":
    "At least 2 trades are needed to run the stress test.",
  "insights_plus.stress.unknown_scenario": "Unknown scenario",
};

export default texts;
