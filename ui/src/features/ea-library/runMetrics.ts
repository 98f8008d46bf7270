// The run metrics the EA library shows: key of the label, aliases in the run's metrics, format.
import { formatCurrency, formatNumber, formatPercent } from "../../lib/format";

export type RunMetric = [string, string[], (v: number) => string];

export const RUN_METRICS: RunMetric[] = [
  ["ea_library.detail.m_trades", ["tradeCount", "trade_count"], (v) => formatNumber(v, 0)],
  ["ea_library.detail.m_net_profit", ["netProfit", "net_profit"], (v) => formatCurrency(v)],
  ["ea_library.detail.m_max_dd", ["maxDrawdownPct", "max_drawdown_pct"], (v) => formatPercent(v)],
  ["ea_library.detail.m_pf", ["profitFactor", "profit_factor"], (v) => formatNumber(v)],
  ["ea_library.detail.m_win_rate", ["winRate", "win_rate"], (v) => formatPercent(v)],
  ["ea_library.detail.m_sharpe", ["sharpeRatio", "sharpe_ratio"], (v) => formatNumber(v)],
  ["ea_library.detail.m_recovery", ["recoveryFactor", "recovery_factor"], (v) => formatNumber(v)],
  [
    "ea_library.detail.m_expectancy",
    ["avgTrade", "avg_trade", "expectedPayoff"],
    (v) => formatCurrency(v),
  ],
];

/** A run card shows the first four. */
export const CARD_METRICS = RUN_METRICS.slice(0, 4);
