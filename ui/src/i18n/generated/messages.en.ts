// Written by scripts/gen-messages.py from common/messages/messages.json; edit the catalogue
// and run `python3 scripts/gen-messages.py`. The UI's build fails while this file is stale.

// The English wording of the engine's coded notes, under "messages." and the code.
const enMessages: Record<string, string> = {
  // Data quality of an import: a message and its impact.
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
  // Where an import's starting balance and leverage came from.
  "messages.import.basis.from_summary": "Initial balance taken from the report summary",
  "messages.import.basis.from_opening_balance":
    "Initial balance taken from the balance before the report's first trade",
  "messages.import.basis.from_first_deposit": "Initial balance taken from the first deposit",
  "messages.import.basis.assumed_initial":
    "The report gives no initial balance; {{amount}} is assumed",
  "messages.import.basis.assumed_leverage":
    "The report gives no leverage; 1:{{leverage}} is assumed",
  // What an importer left out or changed.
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
  // Progress of a background task.
  "messages.task.progress.computing": "Computing",
  "messages.task.progress.done": "Done",
  "messages.task.progress.risk_budget_preparing":
    "Preparing the trade sample and starting the scan…",
  "messages.task.progress.risk_budget_scanning": "Scanning risk levels {{done}}/{{total}}",
  // How the risk budget was computed, and what it cannot say.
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
  // How the statistical evidence was computed, and what it cannot say.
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
  // How the causal sizing replay works, and what it cannot say.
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
  // How the parameter lab replays its grid, and what it cannot say.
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
  // How far the degradation warning's recent period can be trusted.
  "messages.degradation.confidence":
    "The recent period holds {{n}} trades; the fewer, the less a change in its figures says about the strategy.",
  // The win/loss classifier's refusals and warnings, and the regime summary.
  "messages.classifier.too_few_trades":
    "At least {{n}} trades are needed to train and validate the model",
  "messages.classifier.too_few_for_folds": "Too few trades for {{folds}} forward folds",
  "messages.classifier.recent_rows": "The model uses the most recent {{used}} of {{total}} trades",
  "messages.classifier.unbalanced":
    "Wins and losses are very unequal in number: accuracy says little; read the AUC and the baseline",
  "messages.regime.narrative":
    "Over {{n}} trades placed by their previous {{window}} results, the best regime was **{{best}}** ({{trades}} trades).",
  // The lifecycle stage's reason and alerts, the attribution summary and the currency exposure's
  // warnings.
  "messages.lifecycle.stage.incubating": "{{n}} trades: too short a history to judge its stage",
  "messages.lifecycle.stage.flat": "The recent results do not vary enough for a Sharpe ratio",
  "messages.lifecycle.stage.dying":
    "Recent Sharpe is negative and more than 2 standard deviations below its history",
  "messages.lifecycle.stage.decaying": "Recent Sharpe is below its historical range",
  "messages.lifecycle.stage.growing":
    "Recent Sharpe is more than 1 standard deviation above its history",
  "messages.lifecycle.stage.stable":
    "Recent Sharpe lies within 1 standard deviation of its history",
  "messages.lifecycle.alert.sharpe":
    "Recent Sharpe is more than 2 standard deviations below its mean",
  "messages.lifecycle.alert.profit_factor":
    "Recent profit factor is below 1: the last {{window}} trades lost money",
  "messages.lifecycle.alert.win_rate":
    "Recent win rate is more than 10 points below the full history",
  "messages.attribution.narrative":
    "Net profit **{{net}}** over {{n}} trades; the largest factor is **{{factor}}** ({{value}}), against a base edge of {{base}}.",
  "messages.currency.not_pairs": "Not currency pairs, left out of the exposure: {{symbols}}",
  "messages.currency.no_price": "Trades without an open price or lots, left out: {{symbols}}",
  "messages.currency.no_rate": "No {{currency}} rate in the selection to value: {{symbols}}",
  "messages.currency.cluster_cap": "Correlation clusters cover the {{n}} most traded symbols",
  // The daily analyses' verdicts, advice, headlines, highlights, labels and refusals.
  "messages.daily.no_trades": "No closed trades in the current selection.",
  "messages.daily.summary.label_today": "Today",
  "messages.daily.summary.label_this_week": "This week",
  "messages.daily.summary.label_this_month": "This month",
  "messages.daily.summary.label_last_days": "Last {{n}} days",
  "messages.daily.summary.headline":
    "{{net_signed}} net from {{count}} trades ({{wins}} W / {{losses}} L, win rate {{win_rate_pct}}).",
  "messages.daily.summary.headline_one":
    "{{net_signed}} net from {{count}} trade ({{wins}} W / {{losses}} L, win rate {{win_rate_pct}}).",
  "messages.daily.summary.headline_none": "No trades closed in this period yet.",
  "messages.daily.summary.highlight_green_days":
    "{{green}} of {{days}} trading days closed in profit.",
  "messages.daily.summary.highlight_win_run": "Longest winning run: {{count}} trades.",
  "messages.daily.summary.highlight_dip": "Deepest dip within the period: {{dip_money}}.",
  "messages.daily.summary.highlight_previous":
    "Same span of the previous period: {{net_signed}} from {{count}} trades.",
  "messages.daily.summary.highlight_previous_one":
    "Same span of the previous period: {{net_signed}} from {{count}} trade.",
  "messages.daily.top_worst.top_heavy":
    "The top {{top}} winners made {{top_share}} of all profit: results hang on a few trades.",
  "messages.daily.top_worst.worst_heavy":
    "The worst {{worst}} losers caused {{worst_share}} of all loss: a few trades set the damage.",
  "messages.daily.top_worst.spread":
    "The top {{top}} winners made {{top_share}} of all profit; the worst {{worst}} losers {{worst_share}} of all loss.",
  "messages.daily.target.reached":
    "Target reached: {{achieved_signed}} of {{target_money}} this month.",
  "messages.daily.target.no_trades":
    "No closed trades this month yet; {{target_money}} to go in {{days}} trading days.",
  "messages.daily.target.no_trades_one":
    "No closed trades this month yet; {{target_money}} to go in {{days}} trading day.",
  "messages.daily.target.on_track":
    "On track: the current pace of {{pace_signed}} per trading day reaches the target by {{eta_date}}.",
  "messages.daily.target.on_track_month_end":
    "On track: the current pace of {{pace_signed}} per trading day reaches the target by month end.",
  "messages.daily.target.behind":
    "Behind target: {{remaining_money}} to go, {{required_signed}} needed per trading day against a pace of {{pace_signed}}.",
  "messages.daily.holding.no_compare":
    "Winners and losers cannot be compared: one side has no trades or no holding time.",
  "messages.daily.holding.much_longer": "Losers are held {{ratio}}x as long as winners.",
  "messages.daily.holding.much_longer_advice":
    "Decide the exit of a losing trade before entering it, and honour the stop.",
  "messages.daily.holding.longer": "Losers are held somewhat longer than winners ({{ratio}}x).",
  "messages.daily.holding.longer_advice":
    "Watch for hoping a loser comes back; compare with your planned holding time.",
  "messages.daily.holding.balanced": "Losers are not held longer than winners ({{ratio}}x).",
  "messages.daily.exit.label_tp": "Take profit",
  "messages.daily.exit.label_sl": "Stop loss",
  "messages.daily.exit.label_manual": "Manual close",
  "messages.daily.exit.label_unknown": "Unknown",
  "messages.daily.exit.mostly_unknown":
    "Most trades carry neither a close reason nor a close price, so their exit is unknown.",
  "messages.daily.exit.manual_losing":
    "{{manual_share}} of trades are closed by hand, and those lose on average ({{avg_signed}}).",
  "messages.daily.exit.manual_losing_advice":
    "Set take-profit and stop-loss levels when entering and let them work.",
  "messages.daily.exit.stops_dominate":
    "Stops are hit more than twice as often as targets ({{sl}} vs {{tp}}).",
  "messages.daily.exit.stops_dominate_advice":
    "Check whether stops are too tight or targets too far.",
  "messages.daily.exit.spread":
    "Exits: {{tp}} take profit, {{sl}} stop loss, {{manual}} manual, {{unknown}} unknown.",
  "messages.daily.entry.no_range":
    "No symbol has two or more priced trades opened on the same day, so no day range can place an entry.",
  "messages.daily.entry.chasing":
    "Frequent chasing: {{long_pct}} of long entries near the day's high, {{short_pct}} of short entries near the day's low.",
  "messages.daily.entry.rarely_chasing":
    "Entries rarely chase: {{long_pct}} of longs near the high, {{short_pct}} of shorts near the low.",
  "messages.daily.lot.invalid_lots": "Some trades carry no valid lot size.",
  "messages.daily.lot.heavy_losing":
    "Heavy positions (>= {{threshold_lots}} lots) lose on average ({{heavy_signed}}) while lighter ones do not.",
  "messages.daily.lot.heavy_losing_advice":
    "Size up only on setups whose record supports it; cap the lot size meanwhile.",
  "messages.daily.lot.heavy_win_less":
    "Heavy positions win less often ({{heavy_pct}} vs {{light_pct}}).",
  "messages.daily.lot.heavy_win_less_advice":
    "Check whether larger sizes come from conviction or from chasing losses.",
  "messages.daily.lot.alike":
    "Heavy and light positions perform alike: average {{heavy_signed}} vs {{light_signed}}.",
  "messages.daily.lot.same_size": "All trades use the same lot size ({{threshold_lots}}).",
  "messages.daily.cooling.no_reentry":
    "No trade opened after an earlier trade of its account had closed.",
  "messages.daily.cooling.no_revenge": "No re-entry within 5 minutes of a loss.",
  "messages.daily.cooling.no_calm": "No entries after a calm spell of 30 minutes to compare with.",
  "messages.daily.cooling.revenge":
    "Re-entries within 5 minutes of a loss win {{revenge_pct}} against {{calm_pct}} after a calm spell.",
  "messages.daily.cooling.revenge_advice":
    "After a loss, wait at least 30 minutes before the next entry.",
  "messages.daily.cooling.no_effect":
    "Quick re-entries after a loss win {{revenge_pct}}, calm entries {{calm_pct}}: no marked revenge effect.",
  "messages.daily.whipsaw.none": "No quick reversal on the same symbol within {{minutes}} minutes.",
  "messages.daily.whipsaw.losing":
    "{{losing}} of {{count}} quick reversals lost on both legs combined ({{total_signed}} in total).",
  "messages.daily.whipsaw.losing_advice":
    "After a stop, let the market settle before trading the other way.",
  "messages.daily.whipsaw.some":
    "{{count}} quick reversals, {{losing}} of them losing in total ({{total_signed}}).",
  "messages.daily.whipsaw.some_one":
    "{{count}} quick reversal, {{losing}} of them losing in total ({{total_signed}}).",
  "messages.daily.overnight.weekend_weak":
    "{{count}} positions held over the weekend lost {{weekend_signed}} on average, worse than intraday trades ({{intraday_signed}}).",
  "messages.daily.overnight.weekend_weak_one":
    "{{count}} position held over the weekend lost {{weekend_signed}} on average, worse than intraday trades ({{intraday_signed}}).",
  "messages.daily.overnight.weekend_weak_advice":
    "Close or reduce positions before Friday's close; weekend gaps skip stops.",
  "messages.daily.overnight.overnight_weak":
    "Overnight holds lose {{overnight_signed}} on average (swap {{swap_signed}} in total).",
  "messages.daily.overnight.overnight_weak_advice":
    "Check whether overnight holds follow the plan or come from not taking a loss.",
  "messages.daily.overnight.intraday_only": "All trades are closed on the day they open.",
  "messages.daily.overnight.held":
    "Holds across days: {{overnight}} overnight, {{weekend}} over a weekend; none weaker than intraday trades.",
  "messages.daily.holiday.none": "No trades on or next to a market holiday.",
  "messages.daily.holiday.weak":
    "Holiday trades win {{holiday_pct}} against {{base_pct}} on regular days.",
  "messages.daily.holiday.weak_advice":
    "Liquidity is thin on holidays: trade smaller or stand aside.",
  "messages.daily.holiday.some":
    "{{on}} trades on holidays and {{around}} next to one; win rate {{holiday_pct}} on holidays, {{base_pct}} on regular days.",
  "messages.daily.margin.no_pairs":
    "No trade is a currency pair or spot metal with an open price, so no margin can be estimated.",
  "messages.daily.margin.no_balance": "The balance is at or below zero at every position opened.",
  "messages.daily.margin.high":
    "Estimated margin use peaks at {{peak_pct}} (average {{avg_pct}}) at 1:{{leverage}}.",
  "messages.daily.margin.high_advice":
    "Hold fewer or smaller positions at once to keep clear of a margin call.",
  "messages.daily.margin.moderate":
    "Margin use is moderate: 90% of samples at or below {{p90_pct}}, peak {{peak_pct}}.",
  "messages.daily.margin.moderate_advice":
    "Watch the peaks when several positions are open together.",
  "messages.daily.margin.low": "Margin use stays low: average {{avg_pct}}, peak {{peak_pct}}.",
  "messages.daily.events.none_recorded":
    "No economic events are recorded. Add events with their release time in the economic calendar.",
  "messages.daily.events.untimed":
    "The recorded economic events carry a date but no release time (YYYY-MM-DD HH:MM, UTC), so no trade can be placed within minutes of them.",
  "messages.daily.events.none_near":
    "No trade was opened within {{minutes}} minutes of a recorded event.",
  "messages.daily.events.high_drop":
    "Around high-impact events the win rate drops to {{high_pct}} (elsewhere {{base_pct}}).",
  "messages.daily.events.high_drop_advice":
    "Stay flat for {{minutes}} minutes around high-impact releases, or trade them smaller.",
  "messages.daily.events.some":
    "{{count}} events had trades within {{minutes}} minutes; high-impact win rate {{high_pct}}, elsewhere {{base_pct}}.",
  "messages.daily.events.some_one":
    "{{count}} event had trades within {{minutes}} minutes; high-impact win rate {{high_pct}}, elsewhere {{base_pct}}.",
  "messages.daily.timezone.one": "{{offset}}",
  "messages.daily.timezone.each": "each account's own offset ({{offsets}})",
  "messages.daily.entry.bin_low": "0-20% (day low)",
  "messages.daily.entry.bin_high": "80-100% (day high)",
  // The names of the built-in market holidays.
  "messages.daily.holiday.name.new_year": "New Year's Day",
  "messages.daily.holiday.name.martin_luther_king": "Martin Luther King Jr. Day",
  "messages.daily.holiday.name.washington": "Washington's Birthday",
  "messages.daily.holiday.name.good_friday": "Good Friday",
  "messages.daily.holiday.name.easter_monday": "Easter Monday",
  "messages.daily.holiday.name.memorial": "Memorial Day",
  "messages.daily.holiday.name.juneteenth": "Juneteenth",
  "messages.daily.holiday.name.independence": "Independence Day",
  "messages.daily.holiday.name.labor": "Labor Day",
  "messages.daily.holiday.name.thanksgiving": "Thanksgiving Day",
  "messages.daily.holiday.name.christmas": "Christmas Day",
  "messages.daily.holiday.name.boxing": "Boxing Day",
  // The spans of the re-entry gaps.
  "messages.daily.cooling.bucket_up_to": "<= {{n}} min",
  "messages.daily.cooling.bucket_minutes": "{{from}}-{{to}} min",
  "messages.daily.cooling.bucket_hours": "{{from}}-{{to}} h",
  "messages.daily.cooling.bucket_from_hours": ">= {{n}} h",
  // The strategy's inferred rules.
  "messages.rules.hint.holding_style": "Median holding time {{duration}}; style: {{style_name}}.",
  "messages.rules.hint.fixed_holding":
    "Holding times are nearly fixed around {{duration}}: the exit is likely time-based.",
  "messages.rules.hint.session_filter":
    "{{pct}}% of entries open in the UTC hours {{hours}}: likely a session filter.",
  "messages.rules.hint.long_only": "{{pct}}% of trades are buys: a long-only bias.",
  "messages.rules.hint.short_only": "{{pct}}% of trades are sells: a short-only bias.",
  "messages.rules.hint.fixed_lots": "Fixed lot size of about {{lots}} lots.",
  "messages.rules.hint.compounding":
    "Lot size grows with the balance (correlation {{corr}}): compounding, risk-based sizing.",
  "messages.rules.hint.martingale":
    "Lots after a loss average {{ratio}}x the lots after a win: martingale-like sizing.",
  "messages.rules.hint.stops_set": "A stop loss is set on {{pct}}% of trades.",
  "messages.rules.hint.stops_rare": "A stop loss is set on only {{pct}}% of trades.",
  "messages.rules.hint.fixed_reward_risk":
    "Take-profit and stop-loss keep a fixed reward-to-risk of about 1:{{ratio}}.",
  "messages.rules.hint.single_symbol":
    "{{pct}}% of trades are on {{symbol}}: a single-symbol strategy.",
  // What each discipline item counted.
  "messages.discipline.detail.stop_loss": "{{kept}} of {{judged}} trades had a stop loss set.",
  "messages.discipline.detail.risk_per_trade":
    "{{kept}} of {{judged}} losing trades lost at most {{pct}}% of the balance before them.",
  "messages.discipline.detail.daily_loss_limit":
    "{{kept}} of {{judged}} trading days stayed within the {{pct}}% daily loss limit.",
  "messages.discipline.detail.weekend_allowed": "Weekend holding is allowed.",
  "messages.discipline.detail.weekend_holding":
    "{{kept}} of {{judged}} trades were closed before the weekend.",
  "messages.discipline.detail.sizing_after_loss":
    "{{kept}} of {{judged}} trades opened after a loss kept the size within {{pct}}% of the previous one.",
  // A symbol's key insights.
  "messages.symbol.insight.share":
    "{{symbol}} holds {{share_pct}}% of the selection's trades and wins {{win_pct}}% of them, against {{all_win_pct}}% over all symbols.",
  "messages.symbol.insight.buy_better":
    "Buy trades did better: net {{net}} over {{n}} trades, win rate {{win_pct}}%.",
  "messages.symbol.insight.sell_better":
    "Sell trades did better: net {{net}} over {{n}} trades, win rate {{win_pct}}%.",
  "messages.symbol.insight.best_session":
    "Best session: {{session_name}}, net {{net}} over {{n}} trades.",
  "messages.symbol.insight.weakest_session":
    "Weakest session: {{session_name}}, net {{net}} over {{n}} trades.",
  "messages.symbol.insight.median_holding": "Median holding time {{minutes}} minutes.",
  // Why the out-of-sample comparison is unavailable or uncertain.
  "messages.oos.warning.no_trades": "The selection holds no trades.",
  "messages.oos.warning.no_earlier_trades": "The earlier segment holds no trades.",
  "messages.oos.warning.no_later_trades": "The later segment holds no trades.",
  "messages.oos.warning.later_ruined":
    "The later segment's balance was at or below zero, so its days from there count as no return and give no Sharpe ratio.",
  "messages.oos.warning.later_too_short":
    "The later segment spans too few days for a Sharpe ratio.",
  "messages.oos.warning.earlier_sharpe_undefined":
    "The earlier segment's Sharpe ratio is not positive or not defined, so its retention cannot be measured.",
  "messages.oos.warning.no_profit_factor": "A segment without losing trades has no profit factor.",
  "messages.oos.warning.earlier_no_drawdown":
    "The earlier segment's balance never rose above zero, so it has no drawdown in percent.",
  "messages.oos.warning.later_no_drawdown":
    "The later segment's balance never rose above zero, so it has no drawdown in percent.",
  "messages.oos.warning.few_trades":
    "The smaller segment holds only {{n}} trades; the comparison is very uncertain.",
  "messages.oos.warning.few_trades_one":
    "The smaller segment holds only {{n}} trade; the comparison is very uncertain.",
  // The holding styles a rule hint names, by the engine's ids.
  "messages.rules.style.scalping": "scalping",
  "messages.rules.style.intraday": "intraday",
  "messages.rules.style.swing": "swing",
  "messages.rules.style.position": "position",
  // The compute core's refusals of too much work, with their figures.
  "messages.core.work.coach_candidates":
    "Too much work: {{trades}} trades × {{values}} cooling-off lengths exceeds {{limit}}; narrow the analysis or use fewer values.",
  "messages.core.work.coach_points":
    "Too much work: {{trades}} trades × {{values}} test points exceeds {{limit}}; narrow the analysis or use fewer points.",
  "messages.core.work.coach_buckets":
    "Too much work: {{trades}} trades × {{values}} buckets exceeds {{limit}}; narrow the analysis or use fewer buckets.",
  "messages.core.work.equity_rule_windows":
    "Too much work for the rules: the sum of their look-back windows × the trades may not exceed {{limit}}; use fewer rules, shorter windows or fewer trades.",
  "messages.core.work.equity_volatility":
    "Too much work for the volatility filter: more than {{limit}} exact look-backs; use a shorter window or fewer trades.",
  "messages.core.work.robustness_iterations":
    "Too much work: {{trades}} trades × {{iterations}} iterations exceeds {{limit}}; narrow the analysis or use fewer iterations.",
  "messages.core.work.portfolio_correlation":
    "Too much work: accounts × accounts × trading days ({{accounts}} accounts, {{days}} trading days) exceeds {{limit}}; choose fewer accounts or a shorter date range.",
  "messages.core.work.portfolio_evaluation":
    "Too much work: combinations × trading days × combination size ({{combinations}} combinations, {{days}} trading days, {{k}} accounts each) exceeds {{limit}}; narrow the range or search fewer combinations.",
  "messages.core.work.portfolio_risk_parity":
    "Too much work for the risk-parity weight search: combinations × 18 × K × (K − 1) × K × K may not exceed {{limit}} ({{combinations}} combinations, K = {{k}}); search fewer combinations, use a smaller K or another weighting method.",
  "messages.core.work.whatif_passes":
    "Too much work for the scenarios: scenarios and rules × trades may not exceed {{limit}} ({{passes}} × {{trades}}); use fewer scenarios or fewer trades.",
  "messages.core.work.stop_replay":
    "Too much work: {{trades}} trades × {{thresholds}} stop-loss levels exceeds {{limit}}; narrow the analysis or use fewer levels.",
  "messages.core.work.ruin_paths":
    "Too much work: {{simulations}} simulations × {{horizon}} trades each exceeds {{limit}}; use fewer simulations or a shorter horizon.",
};
export default enMessages;
