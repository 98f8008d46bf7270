// English texts of the stress scenarios page.
const texts: Record<string, string> = {
  "stress_scenarios.advice_correlation":
    "If in a crisis all {{n}} symbols correlated → +1 and fell 1σ together, the account's one-day result would be about {{loss}} ({{pct}}%).",
  "stress_scenarios.advice_liquidity":
    "A liquidity drought (spread ×{{spread}}, slippage {{slippage}}%/trade) would cost an extra {{extra}} ({{impact}}% of |original P&L|); the net P&L goes from {{original}} to {{simulated}}.",
  "stress_scenarios.advice_margin":
    "At {{leverage}}× leverage and a {{level}}% margin call level: historical max drawdown {{mdd}}%, an extreme day (-3σ) loses about {{loss}} and the balance becomes {{equity}} ({{pct}}%).",
  "stress_scenarios.blackswan_reason_default": "None of the traded symbols can be replayed yet",
  "stress_scenarios.blackswan_title": "Historical black swan replay",
  "stress_scenarios.card_reason_default": "More trade samples needed",
  "stress_scenarios.corr_assume": "Assume all symbols correlate → +1, same direction -1σ",
  "stress_scenarios.corr_title": "Correlation breakdown (crisis mode)",
  "stress_scenarios.data_insufficient_prefix": "Insufficient data: ",
  "stress_scenarios.dirty_body":
    "The fields differ from the last simulation. Press Re-simulate to apply them.",
  "stress_scenarios.dirty_title": "Parameters changed",
  "stress_scenarios.fail_title": "Stress scenario simulation failed",
  "stress_scenarios.field_initial": "Initial balance",
  "stress_scenarios.field_leverage": "Leverage (×)",
  "stress_scenarios.header_sub":
    "Replay historical extremes on your symbols and estimate margin, liquidity and correlation shocks.",
  "stress_scenarios.header_title": "Extreme stress scenarios",
  "stress_scenarios.insufficient": "Insufficient sample",
  "stress_scenarios.insufficient_hint":
    "Import more closed trades for this selection to run the stress scenarios.",
  "stress_scenarios.liquidity_title": "Liquidity drought",
  "stress_scenarios.loading": "Simulating stress scenarios…",
  "stress_scenarios.margin_call_warning": "⚠ A -3σ extreme day would trigger a margin call",
  "stress_scenarios.margin_equity_label": "Equity after extreme day (-3σ)",
  "stress_scenarios.margin_title": "Margin pressure estimate",
  "stress_scenarios.margin_verdict_high":
    "High margin risk (historical MDD near the stop-out line)",
  "stress_scenarios.margin_verdict_low": "Low margin risk",
  "stress_scenarios.margin_verdict_medium": "Medium margin risk",
  "stress_scenarios.mini_affected": "Affected",
  "stress_scenarios.mini_loss": "Est. loss",
  "stress_scenarios.mini_shock": "Shock",
  "stress_scenarios.no_account_hint":
    "Built-in historical extremes + correlation breakdown + margin pressure + liquidity drought.",
  "stress_scenarios.no_account_title":
    "Select an account or analysis project to run stress scenarios",
  "stress_scenarios.no_data_yet": "No data to analyze yet",
  "stress_scenarios.no_description": "No description",
  "stress_scenarios.notice_body":
    "Figures are order-of-magnitude estimates on the basis {{basis}} at {{leverage}}× leverage: one standard lot is taken as 100,000 {{currency}} notional, so index, commodity and crypto figures are rough.",
  "stress_scenarios.notice_body_valued":
    "Figures are order-of-magnitude estimates on the basis {{basis}} at {{leverage}}× leverage: one standard lot is taken as 100,000 units of its base currency, valued in {{currency}} at the trade's open price or the latest rate, so index, commodity and crypto figures are rough.",
  "stress_scenarios.notice_title": "Scenario notes",
  "stress_scenarios.original_pnl": "Original net P&L",
  "stress_scenarios.pct_account": "{{pct}} of account",
  "stress_scenarios.pct_initial": "{{pct}} of initial",
  "stress_scenarios.pending": "Pending",
  "stress_scenarios.quality_detail":
    "Margin and correlation breakdown estimates rely on {{leverage}}x leverage and the current initial balance.",
  "stress_scenarios.quality_label": "Extreme scenarios",
  "stress_scenarios.reason_missing_lots": "The trades carry no lot sizes",
  "stress_scenarios.reason_no_lot_value":
    "No price or rate values the affected trades in the account's currency",
  "stress_scenarios.reason_missing_symbol": "The trades carry no symbols",
  "stress_scenarios.reason_no_daily_data": "No daily results per symbol",
  "stress_scenarios.reason_no_data": "No closed trades in this selection",
  "stress_scenarios.reason_not_enough_daily_data":
    "No symbol has at least 5 trading days of results",
  "stress_scenarios.resimulate": "Re-simulate",
  "stress_scenarios.scenario_brexit_2016_description":
    "The UK votes to leave the EU; GBP falls 10% in a day and positions held over the weekend lose more.",
  "stress_scenarios.scenario_brexit_2016_name": "Brexit (2016-06-24)",
  "stress_scenarios.scenario_chf_2015_description":
    "The Swiss central bank drops the EUR/CHF 1.20 floor without warning; EUR/CHF -30% in a day and several brokers go bust.",
  "stress_scenarios.scenario_chf_2015_name": "Swiss franc black swan (2015-01-15)",
  "stress_scenarios.scenario_covid_2020_description":
    "The WHO declares a pandemic; US stocks hit circuit breakers, oil -25% and liquidity dries up worldwide.",
  "stress_scenarios.scenario_covid_2020_name": "COVID crash (2020-03-12)",
  "stress_scenarios.scenario_crypto_winter_2022_description":
    "FTX collapses; BTC -25% and crypto-linked symbols fall deeply across the board.",
  "stress_scenarios.scenario_crypto_winter_2022_name": "Crypto winter (2022-11-08, FTX)",
  "stress_scenarios.scenario_yen_2024_description":
    "A Bank of Japan hike sets off a global carry-trade unwind; JPY +10% in a day and USD/JPY breaks below 142.",
  "stress_scenarios.scenario_yen_2024_name": "Yen carry-trade unwind (2024-08-05)",
  "stress_scenarios.simulated_after": "After simulation",
  "stress_scenarios.simulating": "Simulating…",
  "stress_scenarios.stat_3sigma_loss": "-3σ loss",
  "stress_scenarios.stat_daily_std": "Daily std dev",
  "stress_scenarios.stat_extra_cost": "Extra cost",
  "stress_scenarios.stat_hist_max_dd": "Historical max drawdown",
  "stress_scenarios.stat_impact": "Impact",
  "stress_scenarios.stat_margin_threshold": "Margin call threshold",
  "stress_scenarios.stat_slippage": "Slippage/trade",
  "stress_scenarios.stat_spread_mult": "Spread multiple",
  "stress_scenarios.std_eq": "std={{v}}",
  "stress_scenarios.top_loss_symbols": "Top loss symbols",
  "stress_scenarios.unknown_scenario": "Unknown scenario",
  "stress_scenarios.verdict_blowup": "Possible blow-up",
  "stress_scenarios.verdict_major": "Major shock",
  "stress_scenarios.verdict_manageable": "Manageable",
  "stress_scenarios.verdict_severe": "Severe shock",
  "stress_scenarios.verdict_unaffected": "Not affected",
  "stress_scenarios.worst_scenario": "Worst scenario: ",
};

export default texts;
