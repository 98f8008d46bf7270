// English texts of the cost breakdown tab.
const enCost: Record<string, string> = {
  "cost_transparency.bar_before": "Theoretical profit before cost",
  "cost_transparency.bar_cost": "Cost erosion",
  "cost_transparency.bar_net": "Actual net profit",
  "cost_transparency.by_symbol_title": "Top cost sources (by symbol)",
  "cost_transparency.empty_desc": "There are no trade records to analyze for this account.",
  "cost_transparency.empty_title": "No cost data yet",
  "cost_transparency.fail_title": "Cost transparency calculation failed",
  "cost_transparency.impact_title": "Impact of costs on profit",
  "cost_transparency.kpi_commission": "Commission cost",
  "cost_transparency.kpi_commission_rebate": "Rebate +{{value}}",
  "cost_transparency.kpi_commission_share": "{{pct}} of cost",
  "cost_transparency.kpi_gross": "Gross profit before cost",
  "cost_transparency.kpi_gross_loss": "Loss {{value}}",
  "cost_transparency.kpi_swap": "Swap cost",
  "cost_transparency.kpi_swap_income": "Positive swap +{{value}}",
  "cost_transparency.kpi_swap_share": "{{pct}} of cost",
  "cost_transparency.kpi_total_cost": "Total cost",
  "cost_transparency.kpi_total_cost_hint": "Cost / gross profit {{pct}}",
  "cost_transparency.loading": "Calculating cost transparency…",
  "cost_transparency.no_account":
    "Select an account or analysis project first to view cost transparency.",
  "cost_transparency.quality_commission_detail":
    "If the source report does not export commission or swap, cost transparency will underestimate real trading costs.",
  "cost_transparency.quality_commission_label": "Commission/swap",
  "cost_transparency.quality_spread_label": "Spread cost",
  "cost_transparency.quality_spread_missing":
    "Historical reports usually do not break out spread; complete it using broker contract specifications.",
  "cost_transparency.quality_spread_ok":
    "The current data includes an estimable spread-cost field.",
  "cost_transparency.ratio_high":
    "Cost is {{pct}}% of pre-cost profit — too high; the broker cost structure needs attention.",
  "cost_transparency.ratio_low": "Cost is only {{pct}}% of pre-cost profit, well controlled.",
  "cost_transparency.ratio_normal": "Cost is {{pct}}% of pre-cost profit, within the normal range.",
  "cost_transparency.spread_warning":
    "Spread cost is not broken out in MT4/MT5 reports, so only explicit commission + swap costs are shown here. Real account cost (including spread) is typically 1.5-3x the displayed value.",
  "cost_transparency.th_commission": "Commission",
  "cost_transparency.th_cost_per_trade": "Cost per trade",
  "cost_transparency.th_net": "Net profit",
  "cost_transparency.th_swap": "Swap",
  "cost_transparency.th_swap_income": "Positive swap",
  "cost_transparency.th_symbol": "Symbol",
  "cost_transparency.th_total_cost": "Total cost",
  "cost_transparency.th_trades": "Trades",
};

export default enCost;
