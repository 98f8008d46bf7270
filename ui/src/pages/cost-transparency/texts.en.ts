// English texts of the cost breakdown tab.
const enCost: Record<string, string> = {
  "retail_cost.bar_before": "Theoretical profit before cost",
  "retail_cost.bar_cost": "Cost erosion",
  "retail_cost.bar_net": "Actual net profit",
  "retail_cost.by_symbol_title": "Top cost sources (by symbol)",
  "retail_cost.empty_desc": "There are no trade records to analyze for this account.",
  "retail_cost.empty_title": "No cost data yet",
  "retail_cost.fail_title": "Cost transparency calculation failed",
  "retail_cost.impact_title": "Impact of costs on profit",
  "retail_cost.kpi_commission": "Commission cost",
  "retail_cost.kpi_commission_rebate": "Rebate +{{value}}",
  "retail_cost.kpi_commission_share": "{{pct}} of cost",
  "retail_cost.kpi_gross": "Gross profit before cost",
  "retail_cost.kpi_gross_loss": "Loss {{value}}",
  "retail_cost.kpi_swap": "Swap cost",
  "retail_cost.kpi_swap_income": "Positive swap +{{value}}",
  "retail_cost.kpi_swap_share": "{{pct}} of cost",
  "retail_cost.kpi_total_cost": "Total cost",
  "retail_cost.kpi_total_cost_hint": "Cost / gross profit {{pct}}",
  "retail_cost.loading": "Calculating cost transparency…",
  "retail_cost.no_account":
    "Select an account or analysis project first to view cost transparency.",
  "retail_cost.quality_commission_detail":
    "If the source report does not export commission or swap, cost transparency will underestimate real trading costs.",
  "retail_cost.quality_commission_label": "Commission/swap",
  "retail_cost.quality_spread_label": "Spread cost",
  "retail_cost.quality_spread_missing":
    "Historical reports usually do not break out spread; complete it using broker contract specifications.",
  "retail_cost.quality_spread_ok": "The current data includes an estimable spread-cost field.",
  "retail_cost.ratio_high":
    "Cost is {{pct}}% of pre-cost profit — too high; the broker cost structure needs attention.",
  "retail_cost.ratio_low": "Cost is only {{pct}}% of pre-cost profit, well controlled.",
  "retail_cost.ratio_normal": "Cost is {{pct}}% of pre-cost profit, within the normal range.",
  "retail_cost.spread_warning":
    "Spread cost is not broken out in MT4/MT5 reports, so only explicit commission + swap costs are shown here. Real account cost (including spread) is typically 1.5-3x the displayed value.",
  "retail_cost.th_commission": "Commission",
  "retail_cost.th_cost_per_trade": "Cost per trade",
  "retail_cost.th_net": "Net profit",
  "retail_cost.th_swap": "Swap",
  "retail_cost.th_swap_income": "Positive swap",
  "retail_cost.th_symbol": "Symbol",
  "retail_cost.th_total_cost": "Total cost",
  "retail_cost.th_trades": "Trades",
};

export default enCost;
