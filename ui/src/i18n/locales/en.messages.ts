// English wording of the engine's coded notes (see zh.messages.ts).
const enMessages: Record<string, string> = {
  "messages.import.quality.under_30_trades": "Fewer than 30 trades ({{n}} trades)",
  "messages.import.quality.under_30_trades_one": "Fewer than 30 trades ({{n}} trade)",
  "messages.import.quality.under_30_trades_impact":
    "The sample is too small: statistics swing widely; read conclusions as a guide only",
  "messages.import.quality.under_100_trades": "Fewer than 100 trades ({{n}} trades)",
  "messages.import.quality.under_100_trades_impact":
    "A small sample: risk and distribution figures carry limited confidence",
  "messages.import.quality.missing_sl": "Trades without a stop loss: {{pct}}%",
  "messages.import.quality.missing_sl_impact":
    "R multiples cannot be computed from stop losses; stop-loss diagnosis is unavailable",
  "messages.import.quality.missing_tp": "Trades without a take profit: {{pct}}%",
  "messages.import.quality.missing_tp_impact": "Take-profit diagnosis is unavailable",
  "messages.import.quality.missing_magic": "Trades without an EA magic number: {{pct}}%",
  "messages.import.quality.missing_magic_impact": "Results cannot be split by EA (magic number)",
  "messages.import.quality.no_costs": "Almost no trade carries commission or swap ({{pct}}%)",
  "messages.import.quality.no_costs_impact":
    "The report may leave out trading costs, so net profit may be overstated",
  "messages.import.quality.close_before_open": "{{n}} trades close before they open",
  "messages.import.quality.close_before_open_one": "{{n}} trade closes before it opens",
  "messages.import.quality.close_before_open_impact":
    "Holding times and session figures will be distorted",
  "messages.import.quality.few_trading_days": "Fewer than 20 trading days ({{n}} days)",
  "messages.import.quality.few_trading_days_one": "Fewer than 20 trading days ({{n}} day)",
  "messages.import.quality.few_trading_days_impact": "Annualized and daily figures are unreliable",
  "messages.import.basis.from_summary": "Initial balance taken from the report summary",
  "messages.import.basis.from_opening_balance":
    "Initial balance taken from the balance before the report's first trade",
  "messages.import.basis.from_first_deposit": "Initial balance taken from the first deposit",
  "messages.import.basis.assumed_initial":
    "The report gives no initial balance; {{amount}} is assumed",
  "messages.import.basis.assumed_leverage":
    "The report gives no leverage; 1:{{leverage}} is assumed",
  "messages.import.warning.rows_skipped": "{{n}} rows could not be read and were skipped.",
  "messages.import.warning.rows_skipped_one": "{{n}} row could not be read and was skipped.",
  "messages.import.warning.levels_unreadable":
    "The stop loss or take profit of {{n}} trades could not be read; they count as not set.",
  "messages.import.warning.levels_unreadable_one":
    "The stop loss or take profit of {{n}} trade could not be read; it counts as not set.",
  "messages.import.warning.comments_cut":
    "{{n}} comments were longer than {{bytes}} bytes and were shortened.",
  "messages.import.warning.comments_cut_one":
    "{{n}} comment was longer than {{bytes}} bytes and was shortened.",
  "messages.task.progress.computing": "Computing",
  "messages.task.progress.done": "Done",
  "messages.task.progress.risk_budget_preparing":
    "Preparing the trade sample and starting the scan…",
  "messages.task.progress.risk_budget_scanning": "Scanning risk levels {{done}}/{{total}}",
  "messages.risk_budget.note.pools":
    "The first {{is}} trades form the in-sample bootstrap pool; the last {{oos}} are replayed on their own as the late history.",
  "messages.risk_budget.note.sizing":
    "Each risk level compounds at a fixed fraction: a loss as large as the typical in-sample loss (the median loss) costs exactly that fraction of the capital at the time.",
  "messages.risk_budget.note.shared_paths":
    "Every risk level uses the same resampled paths with a fixed seed; levels differ only in their risk.",
  "messages.risk_budget.note.ruin":
    "Ruin means the capital fell to {{pct}}% of the initial capital or below; the P95 drawdown is the 95th percentile of the paths' maximum drawdowns.",
  "messages.risk_budget.note.neutral":
    "The neutral value is the grid value near the middle of the longest feasible range.",
  "messages.risk_budget.limit.independence":
    "The bootstrap assumes trade outcomes are independent and cannot reflect clusters of consecutive losses.",
  "messages.risk_budget.limit.past":
    "Past performance does not predict the future; the results serve risk assessment only and are not investment advice.",
  "messages.risk_budget.limit.typical_loss":
    "Risk is measured by the typical loss, which may differ from each trade's actual stop distance.",
  "messages.evidence.note.mean_interval":
    "The mean interval is a Student-t confidence interval; the p-value tests whether the mean per trade is 0 (two-sided)",
  "messages.evidence.note.bootstrap":
    "The bootstrap resamples with replacement under a fixed seed; its interval takes quantiles of the resampled means",
  "messages.evidence.note.split":
    "Early and late parts are split in trade-time order, the late part taking {{pct}}% of the trades; the difference uses Welch's t-test, the effect size Hedges' g",
  "messages.evidence.note.streaks":
    "Streakiness is a runs test of the non-zero outcomes; transition win-rate intervals are Wilson intervals, differences use Fisher's exact test",
  "messages.evidence.note.budget":
    "Long sample: the number of bootstrap resamples was lowered to the computation budget",
  "messages.evidence.limit.independence":
    "When trade outcomes are not independent and identically distributed (such as position size following results), p-values and intervals are too optimistic",
  "messages.evidence.limit.future":
    "A significant historical edge does not guarantee future performance; it can still fail out of sample",
  "messages.causal.note.no_look_ahead":
    "Each trade is sized only from the trades that had closed before it opened (no look-ahead).",
  "messages.causal.note.sizing":
    "Lots = equity × risk fraction ÷ risk per lot; the risk per lot comes from the trade's stop distance, or the fallback stop when it has none.",
  "messages.causal.note.warmup":
    "Until the history holds the minimum number of trades, each trade uses the fixed risk per trade (warm-up).",
  "messages.causal.note.optimal_f":
    "Optimal-f reads the latest 500 results and is recomputed each time the history grows by 1%.",
  "messages.causal.limit.pip_value":
    "The pip value per lot is the median of the symbol's own trades; spread and slippage are not added.",
  "messages.causal.limit.recorded_lots":
    "Trades without a usable pip value keep their recorded lots.",
  "messages.lab.note.replay":
    "Every grid point is recomputed with the production replay: sizing parameters with the causal sizing replay, equity-curve parameters with the equity-control rules.",
  "messages.lab.note.trailing":
    "The trailing segment, the last {{pct}}% of the trades, is replayed on its own from the initial balance, with the causal sizing warming up again.",
  "messages.lab.note.band":
    "Near-best band: grid points whose full-history objective is at least the best minus |best| × {{pct}}% (the objective's range when the best is 0).",
  "messages.lab.note.surface":
    "Surface: fewer than 3 valid grid points is unidentifiable; every point inside the near-best band is stable; a best point with no neighbour in the band is a spike; otherwise a plateau.",
  "messages.lab.note.calmar":
    "Calmar-like = replay return % ÷ replay maximum drawdown %; not computed without a drawdown.",
  "messages.lab.note.rolling_mode":
    "The rolling window acts only on a rolling history, so this experiment replays in rolling mode.",
  "messages.lab.limit.selection":
    "The grid picks its best point on the same history, which is itself a risk of overfitting; look at whether the near-best band is continuous, not only at the best point.",
  "messages.lab.limit.trailing":
    "The trailing segment is replayed on its own; it is not a full walk-forward test.",
  "messages.lab.limit.short_trailing":
    "The trailing segment has fewer than 4 valid trades; its objective is not computed.",
  "messages.degradation.confidence":
    "The recent period holds {{n}} trades; the fewer, the less a change in its figures says about the strategy.",
  "messages.classifier.too_few_trades":
    "At least {{n}} trades are needed to train and validate the model",
  "messages.classifier.too_few_for_folds": "Too few trades for {{folds}} forward folds",
  "messages.classifier.recent_rows": "The model uses the most recent {{used}} of {{total}} trades",
  "messages.classifier.unbalanced":
    "Wins and losses are very unequal in number: accuracy says little; read the AUC and the baseline",
  "messages.regime.narrative":
    "Over {{n}} trades placed by their previous {{window}} results, the best regime was **{{best}}** ({{trades}} trades).",
  "montecarlo.engine_sample_under_30":
    "Fewer than 30 trades in the sample: read the result as a stress view, not as stable probabilities.",
  "montecarlo.engine_sample_under_100":
    "Fewer than 100 trades in the sample: tail probabilities are easily swayed by a few trades.",
  "montecarlo.engine_no_sample": "No trades in the sample",
  "montecarlo.engine_degenerate_note":
    "With reshuffling and fixed lots the final equity does not depend on the order: it always equals the initial capital plus the total profit, so the final-equity distribution collapses to one point and the profit and loss probabilities are 0 or 100 %. This mode shows only how sensitive the drawdown path is; to see the spread of final equity, use bootstrap (resampling with replacement).",
  // The report components and quick templates, by the engine's ids.
  "custom_report.component.kpi_grid": "Key figures",
  "custom_report.component.advanced_risk": "Advanced risk figures",
  "custom_report.component.equity_curve": "Equity curve overview",
  "custom_report.component.monthly_heatmap": "Monthly returns heat map",
  "custom_report.component.drawdown_table": "Drawdown analysis",
  "custom_report.component.trade_list": "Trade details",
  "custom_report.component.ai_summary": "AI summary",
  "custom_report.component.behavior_patterns": "Behaviour patterns",
  "custom_report.template.full_analysis": "Full analysis",
  "custom_report.template.full_analysis_desc":
    "Key figures, risk, equity curve, monthly returns, drawdowns and a written conclusion",
  "custom_report.template.quick_summary": "Quick summary",
  "custom_report.template.quick_summary_desc":
    "Key figures and the equity curve, for quick sharing",
  "custom_report.template.risk_review": "Risk review",
  "custom_report.template.risk_review_desc":
    "Key figures, advanced risk figures and the main drawdowns",
  "custom_report.template.trade_detail": "Trade details",
  "custom_report.template.trade_detail_desc": "Key figures and the trade-by-trade record",
};
export default enMessages;
