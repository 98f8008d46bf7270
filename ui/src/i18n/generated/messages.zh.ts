// Written by scripts/gen-messages.py from common/messages/messages.json; edit the catalogue
// and run `python3 scripts/gen-messages.py`. The UI's build fails while this file is stale.

// The Simplified Chinese wording of the engine's coded notes, under "messages." and the code.
const zhMessages: Record<string, string> = {
  // Data quality of an import: a message and its impact.
  "messages.import.quality.under_30_trades": "交易笔数少于 30 笔（{{n}} 笔）",
  "messages.import.quality.under_30_trades_impact": "样本太少，统计指标波动很大，结论仅供参考",
  "messages.import.quality.under_100_trades": "交易笔数少于 100 笔（{{n}} 笔）",
  "messages.import.quality.under_100_trades_impact": "样本偏少，风险与分布类指标的置信度有限",
  "messages.import.quality.missing_sl": "缺少止损的交易占 {{pct}}%",
  "messages.import.quality.missing_sl_impact": "无法按止损计算 R 倍数，止损诊断不可用",
  "messages.import.quality.missing_tp": "缺少止盈的交易占 {{pct}}%",
  "messages.import.quality.missing_tp_impact": "止盈诊断不可用",
  "messages.import.quality.missing_magic": "缺少 EA 魔术号的交易占 {{pct}}%",
  "messages.import.quality.missing_magic_impact": "无法按 EA（魔术号）拆分分析",
  "messages.import.quality.no_costs": "几乎所有交易都没有手续费和隔夜利息（{{pct}}%）",
  "messages.import.quality.no_costs_impact": "报告可能未包含交易成本，净利润可能被高估",
  "messages.import.quality.close_before_open": "{{n}} 笔交易的平仓时间早于开仓时间",
  "messages.import.quality.close_before_open_impact": "持仓时长与时段统计会失真",
  "messages.import.quality.few_trading_days": "交易日少于 20 天（{{n}} 天）",
  "messages.import.quality.few_trading_days_impact": "年化与日度指标不可靠",
  // Where an import's starting balance and leverage came from.
  "messages.import.basis.from_summary": "初始资金取自报告摘要",
  "messages.import.basis.from_opening_balance": "初始资金取自报告首笔成交前的余额",
  "messages.import.basis.from_first_deposit": "初始资金取自第一笔入金",
  "messages.import.basis.assumed_initial": "报告未给出初始资金，按 {{amount}} 估算",
  "messages.import.basis.assumed_leverage": "报告未给出杠杆，按 1:{{leverage}} 估算",
  // What an importer left out or changed.
  "messages.import.warning.rows_skipped": "{{n}} 行无法识别，已跳过。",
  "messages.import.warning.levels_unreadable": "{{n}} 笔交易的止损/止盈无法识别，已按未设置处理。",
  "messages.import.warning.comments_cut": "{{n}} 条备注超过 {{bytes}} 字节，已截断。",
  // Progress of a background task.
  "messages.task.progress.computing": "正在计算",
  "messages.task.progress.done": "已完成",
  "messages.task.progress.risk_budget_preparing": "正在整理交易样本并启动扫描…",
  "messages.task.progress.risk_budget_scanning": "正在扫描风险档位 {{done}}/{{total}}",
  // How the risk budget was computed, and what it cannot say.
  "messages.risk_budget.note.pools":
    "把前 {{is}} 笔交易作为样本内 Bootstrap 抽样池，后 {{oos}} 笔作为历史后段单独回放。",
  "messages.risk_budget.note.sizing":
    "每档风险按固定比例复利：一笔与样本内典型亏损（亏损中位数）同样大的亏损，恰好亏掉当时资金的该比例。",
  "messages.risk_budget.note.shared_paths":
    "所有风险档位使用同一组固定种子的抽样路径，档位之间只差风险大小。",
  "messages.risk_budget.note.ruin":
    "破产指资金曾跌到初始资金的 {{pct}}% 及以下；P95 回撤为各路径最大回撤的第 95 百分位。",
  "messages.risk_budget.note.neutral": "中性值取最长可行区间中点附近的网格值。",
  "messages.risk_budget.limit.independence":
    "Bootstrap 假设交易结果彼此独立，无法反映连续亏损的聚集。",
  "messages.risk_budget.limit.past": "历史表现不代表未来，结果仅用于风险评估，不构成投资建议。",
  "messages.risk_budget.limit.typical_loss": "按典型亏损折算风险，与每笔实际止损距离可能不同。",
  // How the statistical evidence was computed, and what it cannot say.
  "messages.evidence.note.mean_interval":
    "均值区间为 Student-t 置信区间，p 值检验每笔均值是否为 0（双侧）",
  "messages.evidence.note.bootstrap": "自助法以固定种子有放回重抽样，区间取重抽样均值的分位数",
  "messages.evidence.note.split":
    "前段与后段按交易时间顺序切分，后段占 {{pct}}%；差异用 Welch t 检验，效应量为 Hedges g",
  "messages.evidence.note.streaks":
    "连续性为非零结果的游程检验；转移胜率区间为 Wilson 区间，差异用 Fisher 精确检验",
  "messages.evidence.note.budget": "样本较长，自助法重抽样次数已按计算预算下调",
  "messages.evidence.limit.independence":
    "交易结果若不独立同分布（如仓位随盈亏调整），p 值与区间会偏乐观",
  "messages.evidence.limit.future": "显著的历史优势不保证未来表现，样本外期间仍可能失效",
  // How the causal sizing replay works, and what it cannot say.
  "messages.causal.note.no_look_ahead": "每笔交易只用开仓前已经平仓的交易来决定仓位（不看未来）。",
  "messages.causal.note.sizing":
    "仓位 = 权益 × 风险比例 ÷ 每手风险；每手风险取交易的止损距离，没有止损时取备用止损点数。",
  "messages.causal.note.warmup": "历史不足最少历史笔数时按单笔固定风险比例下单（预热）。",
  "messages.causal.note.optimal_f": "Optimal-f 取最近 500 笔的结果，历史每增加 1% 重新计算一次。",
  "messages.causal.limit.pip_value":
    "每手的点值取同一品种历史交易的中位数，点差与滑点没有另行计入。",
  "messages.causal.limit.recorded_lots": "没有点值可用的交易保留原手数。",
  // How the parameter lab replays its grid, and what it cannot say.
  "messages.lab.note.replay":
    "每个网格点都用生产环境的回放重新计算：仓位类参数用因果仓位回放，资金曲线类参数用资金曲线控制规则回放。",
  "messages.lab.note.trailing":
    "历史后段取最后 {{pct}}% 的交易单独回放，从初始资金重新开始，因果仓位重新预热。",
  "messages.lab.note.band":
    "近优区域：全历史目标值不低于最优值减去 |最优值| × {{pct}}% 的网格点（最优值为 0 时按目标值的极差计）。",
  "messages.lab.note.surface":
    "曲面分类：有效网格点少于 3 个为无法识别；全部网格点都在近优区域内为稳定；最优点没有相邻网格点在近优区域内为尖峰；否则为平台。",
  "messages.lab.note.calmar": "Calmar-like = 回放收益率 % ÷ 回放最大回撤 %，没有回撤时不计算。",
  "messages.lab.note.rolling_mode": "滚动窗口只作用于滚动历史，所以该实验按滚动模式回放。",
  "messages.lab.limit.selection":
    "网格在同一段历史上挑选最优点，本身就有过拟合的风险；请看近优区域是否连续，而不是只看最优点。",
  "messages.lab.limit.trailing": "历史后段是单独回放的，不是完整的前推检验。",
  "messages.lab.limit.short_trailing": "历史后段不足 4 笔有效交易，后段目标值不计算。",
  // How far the degradation warning's recent period can be trusted.
  "messages.degradation.confidence":
    "近期段共 {{n}} 笔交易；笔数越少，其指标变化越难说明策略本身的变化。",
  // The win/loss classifier's refusals and warnings, and the regime summary.
  "messages.classifier.too_few_trades": "至少需要 {{n}} 笔交易才能训练并验证模型",
  "messages.classifier.too_few_for_folds": "交易太少，无法做 {{folds}} 折前向验证",
  "messages.classifier.recent_rows": "模型只使用最近 {{used}} 笔交易（共 {{total}} 笔）",
  "messages.classifier.unbalanced": "盈利与亏损笔数相差悬殊：准确率说明不了多少，请看 AUC 与基线",
  "messages.regime.narrative":
    "在按此前 {{window}} 笔结果归类的 {{n}} 笔交易中，表现最好的状态是**{{best}}**（{{trades}} 笔）。",
  // The lifecycle stage's reason and alerts, the attribution summary and the currency exposure's
  // warnings.
  "messages.lifecycle.stage.incubating": "仅 {{n}} 笔交易：历史太短，尚不能判断所处阶段",
  "messages.lifecycle.stage.flat": "近期结果波动不足，无法计算夏普比率",
  "messages.lifecycle.stage.dying": "近期夏普为负，且低于历史均值超过 2 个标准差",
  "messages.lifecycle.stage.decaying": "近期夏普低于其历史区间",
  "messages.lifecycle.stage.growing": "近期夏普高于历史均值超过 1 个标准差",
  "messages.lifecycle.stage.stable": "近期夏普处于历史均值 1 个标准差以内",
  "messages.lifecycle.alert.sharpe": "近期夏普低于历史均值超过 2 个标准差",
  "messages.lifecycle.alert.profit_factor": "近期盈利因子低于 1：最近 {{window}} 笔交易整体亏损",
  "messages.lifecycle.alert.win_rate": "近期胜率比全部历史低 10 个百分点以上",
  "messages.attribution.narrative":
    "{{n}} 笔交易净利润 **{{net}}**；最大的因子是**{{factor}}**（{{value}}），基础优势为 {{base}}。",
  "messages.currency.not_pairs": "非货币对，未计入敞口：{{symbols}}",
  "messages.currency.no_price": "缺少开仓价或手数的交易，未计入：{{symbols}}",
  "messages.currency.no_rate": "所选数据中没有可用于折算为 {{currency}} 的汇率：{{symbols}}",
  "messages.currency.cluster_cap": "相关性聚类只涵盖交易最多的 {{n}} 个品种",
  // The daily analyses' verdicts, advice, headlines, highlights, labels and refusals.
  "messages.daily.no_trades": "当前选择中没有已平仓的交易。",
  "messages.daily.summary.label_today": "今天",
  "messages.daily.summary.label_this_week": "本周",
  "messages.daily.summary.label_this_month": "本月",
  "messages.daily.summary.label_last_days": "最近 {{n}} 天",
  "messages.daily.summary.headline":
    "净盈亏 {{net_signed}}，共 {{count}} 笔交易（{{wins}} 胜 / {{losses}} 负，胜率 {{win_rate_pct}}）。",
  "messages.daily.summary.headline_none": "本期暂无已平仓交易。",
  "messages.daily.summary.highlight_green_days": "{{days}} 个交易日中有 {{green}} 个以盈利收盘。",
  "messages.daily.summary.highlight_win_run": "最长连胜：{{count}} 笔。",
  "messages.daily.summary.highlight_dip": "期内最深回撤：{{dip_money}}。",
  "messages.daily.summary.highlight_previous":
    "上一周期同期：{{net_signed}}，共 {{count}} 笔交易。",
  "messages.daily.top_worst.top_heavy":
    "前 {{top}} 笔盈利交易贡献了全部利润的 {{top_share}}：结果依赖少数交易。",
  "messages.daily.top_worst.worst_heavy":
    "最差 {{worst}} 笔亏损交易造成了全部亏损的 {{worst_share}}：少数交易决定了损失。",
  "messages.daily.top_worst.spread":
    "前 {{top}} 笔盈利交易贡献了全部利润的 {{top_share}}；最差 {{worst}} 笔亏损交易占全部亏损的 {{worst_share}}。",
  "messages.daily.target.reached": "已达成目标：本月 {{achieved_signed}} / {{target_money}}。",
  "messages.daily.target.no_trades":
    "本月暂无已平仓交易；距目标还差 {{target_money}}，剩余 {{days}} 个交易日。",
  "messages.daily.target.on_track":
    "进度达标：按每个交易日 {{pace_signed}} 的当前速度，将于 {{eta_date}} 前达成目标。",
  "messages.daily.target.on_track_month_end":
    "进度达标：按每个交易日 {{pace_signed}} 的当前速度，月底前可达成目标。",
  "messages.daily.target.behind":
    "落后于目标：还差 {{remaining_money}}，每个交易日需要 {{required_signed}}，当前速度为 {{pace_signed}}。",
  "messages.daily.holding.no_compare": "盈利单与亏损单无法比较：一方没有交易或没有持仓时间。",
  "messages.daily.holding.much_longer": "亏损单的持仓时间是盈利单的 {{ratio}} 倍。",
  "messages.daily.holding.much_longer_advice": "入场前先定好亏损单的离场点，并严格执行止损。",
  "messages.daily.holding.longer": "亏损单的持仓时间略长于盈利单（{{ratio}} 倍）。",
  "messages.daily.holding.longer_advice": "留意是否在等亏损单回本；与计划的持仓时间对比。",
  "messages.daily.holding.balanced": "亏损单的持仓时间不长于盈利单（{{ratio}} 倍）。",
  "messages.daily.exit.label_tp": "止盈",
  "messages.daily.exit.label_sl": "止损",
  "messages.daily.exit.label_manual": "手动平仓",
  "messages.daily.exit.label_unknown": "未知",
  "messages.daily.exit.mostly_unknown": "多数交易既没有平仓原因也没有平仓价，无法判断离场方式。",
  "messages.daily.exit.manual_losing":
    "{{manual_share}} 的交易为手动平仓，且平均亏损（{{avg_signed}}）。",
  "messages.daily.exit.manual_losing_advice": "入场时设置止盈和止损，并让它们发挥作用。",
  "messages.daily.exit.stops_dominate": "止损触发次数是止盈的两倍以上（{{sl}} 对 {{tp}}）。",
  "messages.daily.exit.stops_dominate_advice": "检查止损是否太紧，或止盈是否太远。",
  "messages.daily.exit.spread":
    "离场方式：止盈 {{tp}} 笔，止损 {{sl}} 笔，手动 {{manual}} 笔，未知 {{unknown}} 笔。",
  "messages.daily.entry.no_range": "没有品种在同一天有两笔以上带价格的交易，无法确定日内价格区间。",
  "messages.daily.entry.chasing":
    "追单频繁：{{long_pct}} 的多单在日内高位入场，{{short_pct}} 的空单在日内低位入场。",
  "messages.daily.entry.rarely_chasing":
    "很少追单：{{long_pct}} 的多单靠近日内高位，{{short_pct}} 的空单靠近日内低位。",
  "messages.daily.lot.invalid_lots": "部分交易没有有效的手数。",
  "messages.daily.lot.heavy_losing":
    "重仓（≥ {{threshold_lots}} 手）平均亏损（{{heavy_signed}}），而轻仓没有亏损。",
  "messages.daily.lot.heavy_losing_advice": "只在有交易记录支持的形态上加仓；在此之前限制手数。",
  "messages.daily.lot.heavy_win_less": "重仓胜率较低（{{heavy_pct}} 对 {{light_pct}}）。",
  "messages.daily.lot.heavy_win_less_advice": "检查加大仓位是出于把握，还是为了追回亏损。",
  "messages.daily.lot.alike": "重仓与轻仓表现相近：平均 {{heavy_signed}} 对 {{light_signed}}。",
  "messages.daily.lot.same_size": "所有交易使用相同手数（{{threshold_lots}}）。",
  "messages.daily.cooling.no_reentry": "没有在本账户上一笔交易平仓之后开仓的交易。",
  "messages.daily.cooling.no_revenge": "亏损后 5 分钟内没有再次入场。",
  "messages.daily.cooling.no_calm": "没有间隔 30 分钟以上的冷静期入场可供对比。",
  "messages.daily.cooling.revenge":
    "亏损后 5 分钟内再入场的胜率为 {{revenge_pct}}，冷静期后入场为 {{calm_pct}}。",
  "messages.daily.cooling.revenge_advice": "亏损后至少等待 30 分钟再开下一笔。",
  "messages.daily.cooling.no_effect":
    "亏损后快速再入场胜率 {{revenge_pct}}，冷静期入场 {{calm_pct}}：没有明显的报复性交易效应。",
  "messages.daily.whipsaw.none": "{{minutes}} 分钟内没有在同一品种上快速反手。",
  "messages.daily.whipsaw.losing":
    "{{count}} 次快速反手中有 {{losing}} 次两笔合计亏损（合计 {{total_signed}}）。",
  "messages.daily.whipsaw.losing_advice": "止损后先等行情稳定，再反向交易。",
  "messages.daily.whipsaw.some":
    "{{count}} 次快速反手，其中 {{losing}} 次合计亏损（{{total_signed}}）。",
  "messages.daily.overnight.weekend_weak":
    "{{count}} 笔跨周末持仓平均亏损 {{weekend_signed}}，差于日内交易（{{intraday_signed}}）。",
  "messages.daily.overnight.weekend_weak_advice": "周五收盘前平仓或减仓；周末跳空会越过止损。",
  "messages.daily.overnight.overnight_weak":
    "隔夜持仓平均亏损 {{overnight_signed}}（隔夜利息合计 {{swap_signed}}）。",
  "messages.daily.overnight.overnight_weak_advice": "检查隔夜持仓是按计划持有，还是不愿止损。",
  "messages.daily.overnight.intraday_only": "所有交易都在开仓当天平仓。",
  "messages.daily.overnight.held":
    "跨日持仓：隔夜 {{overnight}} 笔，跨周末 {{weekend}} 笔；均不弱于日内交易。",
  "messages.daily.holiday.none": "没有在市场假日当天或前后一天交易。",
  "messages.daily.holiday.weak": "假日交易胜率 {{holiday_pct}}，平日为 {{base_pct}}。",
  "messages.daily.holiday.weak_advice": "假日流动性稀薄：减小仓位或暂停交易。",
  "messages.daily.holiday.some":
    "假日当天 {{on}} 笔交易，假日前后一天 {{around}} 笔；假日胜率 {{holiday_pct}}，平日 {{base_pct}}。",
  "messages.daily.margin.no_pairs": "没有带开仓价的货币对或现货贵金属交易，无法估算保证金。",
  "messages.daily.margin.no_balance": "每次开仓时账户余额都不大于零。",
  "messages.daily.margin.high":
    "在 1:{{leverage}} 杠杆下，估算保证金占用峰值达 {{peak_pct}}（平均 {{avg_pct}}）。",
  "messages.daily.margin.high_advice": "同时持有更少或更小的仓位，远离强平线。",
  "messages.daily.margin.moderate":
    "保证金占用适中：90% 的样本不超过 {{p90_pct}}，峰值 {{peak_pct}}。",
  "messages.daily.margin.moderate_advice": "多个仓位同时持有时留意峰值。",
  "messages.daily.margin.low": "保证金占用较低：平均 {{avg_pct}}，峰值 {{peak_pct}}。",
  "messages.daily.events.none_recorded": "尚未记录经济事件。请在经济日历中添加带发布时间的事件。",
  "messages.daily.events.untimed":
    "已记录的经济事件只有日期、没有发布时间（YYYY-MM-DD HH:MM，UTC），无法按分钟匹配交易。",
  "messages.daily.events.none_near": "已记录事件前后 {{minutes}} 分钟内没有开仓的交易。",
  "messages.daily.events.high_drop":
    "高重要性事件前后胜率降至 {{high_pct}}（其他时段 {{base_pct}}）。",
  "messages.daily.events.high_drop_advice":
    "高重要性数据发布前后 {{minutes}} 分钟内保持空仓，或减小仓位。",
  "messages.daily.events.some":
    "{{count}} 个事件前后 {{minutes}} 分钟内有交易；高重要性事件胜率 {{high_pct}}，其他时段 {{base_pct}}。",
  "messages.daily.timezone.one": "{{offset}}",
  "messages.daily.timezone.each": "各账户自身的时区（{{offsets}}）",
  "messages.daily.entry.bin_low": "0-20%（日内低位）",
  "messages.daily.entry.bin_high": "80-100%（日内高位）",
  // The names of the built-in market holidays.
  "messages.daily.holiday.name.new_year": "元旦",
  "messages.daily.holiday.name.martin_luther_king": "马丁·路德·金纪念日",
  "messages.daily.holiday.name.washington": "华盛顿诞辰日",
  "messages.daily.holiday.name.good_friday": "耶稣受难日",
  "messages.daily.holiday.name.easter_monday": "复活节星期一",
  "messages.daily.holiday.name.memorial": "阵亡将士纪念日",
  "messages.daily.holiday.name.juneteenth": "六月节",
  "messages.daily.holiday.name.independence": "独立日",
  "messages.daily.holiday.name.labor": "劳动节",
  "messages.daily.holiday.name.thanksgiving": "感恩节",
  "messages.daily.holiday.name.christmas": "圣诞节",
  "messages.daily.holiday.name.boxing": "节礼日",
  // The spans of the re-entry gaps.
  "messages.daily.cooling.bucket_up_to": "≤ {{n}} 分钟",
  "messages.daily.cooling.bucket_minutes": "{{from}}-{{to}} 分钟",
  "messages.daily.cooling.bucket_hours": "{{from}}-{{to}} 小时",
  "messages.daily.cooling.bucket_from_hours": "≥ {{n}} 小时",
  // The strategy's inferred rules.
  "messages.rules.hint.holding_style": "持仓时间中位数 {{duration}}，属于{{style_name}}风格。",
  "messages.rules.hint.fixed_holding": "持仓时间几乎固定在 {{duration}} 左右：可能按时间离场。",
  "messages.rules.hint.session_filter":
    "{{pct}}% 的入场在 UTC {{hours}} 点：可能设有交易时段过滤。",
  "messages.rules.hint.long_only": "{{pct}}% 的交易为买入：偏向只做多。",
  "messages.rules.hint.short_only": "{{pct}}% 的交易为卖出：偏向只做空。",
  "messages.rules.hint.fixed_lots": "固定手数，约 {{lots}} 手。",
  "messages.rules.hint.compounding": "手数随余额增长（相关系数 {{corr}}）：复利、按风险定仓。",
  "messages.rules.hint.martingale": "亏损后的平均手数是盈利后的 {{ratio}} 倍：类似马丁格尔加仓。",
  "messages.rules.hint.stops_set": "{{pct}}% 的交易设置了止损。",
  "messages.rules.hint.stops_rare": "只有 {{pct}}% 的交易设置了止损。",
  "messages.rules.hint.fixed_reward_risk": "止盈与止损保持约 1:{{ratio}} 的固定盈亏比。",
  "messages.rules.hint.single_symbol": "{{pct}}% 的交易在 {{symbol}} 上：单品种策略。",
  // What each discipline item counted.
  "messages.discipline.detail.stop_loss": "{{judged}} 笔交易中有 {{kept}} 笔设置了止损。",
  "messages.discipline.detail.risk_per_trade":
    "{{judged}} 笔亏损交易中有 {{kept}} 笔的亏损不超过开仓前余额的 {{pct}}%。",
  "messages.discipline.detail.daily_loss_limit":
    "{{judged}} 个交易日中有 {{kept}} 个守住了 {{pct}}% 的单日亏损上限。",
  "messages.discipline.detail.weekend_allowed": "允许周末持仓。",
  "messages.discipline.detail.weekend_holding": "{{judged}} 笔交易中有 {{kept}} 笔在周末前平仓。",
  "messages.discipline.detail.sizing_after_loss":
    "亏损后开仓的 {{judged}} 笔交易中有 {{kept}} 笔的手数不超过上一笔的 {{pct}}% 以上。",
  // A symbol's key insights.
  "messages.symbol.insight.share":
    "{{symbol}} 占所选交易的 {{share_pct}}%，胜率 {{win_pct}}%，全部品种的胜率为 {{all_win_pct}}%。",
  "messages.symbol.insight.buy_better":
    "买入交易表现更好：{{n}} 笔净盈亏 {{net}}，胜率 {{win_pct}}%。",
  "messages.symbol.insight.sell_better":
    "卖出交易表现更好：{{n}} 笔净盈亏 {{net}}，胜率 {{win_pct}}%。",
  "messages.symbol.insight.best_session": "最佳时段：{{session_name}}，{{n}} 笔净盈亏 {{net}}。",
  "messages.symbol.insight.weakest_session": "最弱时段：{{session_name}}，{{n}} 笔净盈亏 {{net}}。",
  "messages.symbol.insight.median_holding": "持仓时间中位数 {{minutes}} 分钟。",
  // Why the out-of-sample comparison is unavailable or uncertain.
  "messages.oos.warning.no_trades": "所选范围内没有交易。",
  "messages.oos.warning.no_earlier_trades": "历史前段没有交易。",
  "messages.oos.warning.no_later_trades": "历史后段没有交易。",
  "messages.oos.warning.later_ruined":
    "历史后段的余额曾降到零或以下，此后各日按零收益计，无法给出夏普比率。",
  "messages.oos.warning.later_too_short": "历史后段的天数太少，无法计算夏普比率。",
  "messages.oos.warning.earlier_sharpe_undefined":
    "历史前段的夏普比率不为正或无法计算，无法衡量其保持度。",
  "messages.oos.warning.no_profit_factor": "有一段没有亏损交易，没有盈利因子。",
  "messages.oos.warning.earlier_no_drawdown": "历史前段的余额从未高于零，没有百分比回撤。",
  "messages.oos.warning.later_no_drawdown": "历史后段的余额从未高于零，没有百分比回撤。",
  "messages.oos.warning.few_trades": "较小的一段只有 {{n}} 笔交易，比较结果非常不确定。",
  // The holding styles a rule hint names, by the engine's ids.
  "messages.rules.style.scalping": "剥头皮",
  "messages.rules.style.intraday": "日内",
  "messages.rules.style.swing": "波段",
  "messages.rules.style.position": "长线持仓",
  // The compute core's refusals of too much work, with their figures.
  "messages.core.work.coach_candidates":
    "交易笔数 × 候选冷却时长数量过大（{{trades}} × {{values}}，最多 {{limit}}）；请缩小分析范围或减少参数数量。",
  "messages.core.work.coach_points":
    "交易笔数 × 测算点数过大（{{trades}} × {{values}}，最多 {{limit}}）；请缩小分析范围或减少参数数量。",
  "messages.core.work.coach_buckets":
    "交易笔数 × 分组数过大（{{trades}} × {{values}}，最多 {{limit}}）；请缩小分析范围或减少参数数量。",
  "messages.core.work.equity_rule_windows":
    "规则计算量过大：规则回看窗口之和 × 交易笔数 不能超过 {{limit}}，请减少规则、缩小窗口或减少交易笔数。",
  "messages.core.work.equity_volatility":
    "波动率过滤计算量过大：精确回看超过 {{limit}} 次，请缩小窗口或减少交易笔数。",
  "messages.core.work.robustness_iterations":
    "交易笔数 × 迭代次数过大（{{trades}} × {{iterations}}，最多 {{limit}}）；请缩小分析范围或降低迭代次数。",
  "messages.core.work.portfolio_correlation":
    "账户数 × 账户数 × 交易日数量过大（{{accounts}} 个账户、{{days}} 个交易日，最多 {{limit}}）；请缩小账户或日期范围。",
  "messages.core.work.portfolio_evaluation":
    "组合数 × 交易日 × 组合维度工作量过大（{{combinations}} 个组合、{{days}} 个交易日、每组 {{k}} 个账户，最多 {{limit}}）；请缩小范围或减少搜索数量。",
  "messages.core.work.portfolio_risk_parity":
    "风险平价权重搜索工作量过大：组合数 × 18 × K × (K − 1) × K × K 不能超过 {{limit}}（{{combinations}} 个组合、K = {{k}}）；请减少搜索数量、缩小 K 或改用其他权重方法。",
  "messages.core.work.whatif_passes":
    "假设场景计算量过大：场景与规则数 × 交易笔数 不能超过 {{limit}}（{{passes}} × {{trades}}）；请减少场景或交易笔数。",
  "messages.core.work.stop_replay":
    "交易笔数 × 止损阈值数量过大（{{trades}} × {{thresholds}}，最多 {{limit}}）；请缩小分析范围或减少阈值。",
  "messages.core.work.ruin_paths":
    "模拟次数 × 交易步数过大（{{simulations}} × {{horizon}}，最多 {{limit}}）；请降低模拟次数或交易步数。",
};
export default zhMessages;
