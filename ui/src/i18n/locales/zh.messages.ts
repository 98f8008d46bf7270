// Simplified Chinese wording of the engine's coded notes: import quality and basis, importer
// warnings, task progress, and the method notes of the professional analyses. Each reads as
// the engine's own text.
const zhMessages: Record<string, string> = {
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
  "messages.import.basis.from_summary": "初始资金取自报告摘要",
  "messages.import.basis.from_opening_balance": "初始资金取自报告首笔成交前的余额",
  "messages.import.basis.from_first_deposit": "初始资金取自第一笔入金",
  "messages.import.basis.assumed_initial": "报告未给出初始资金，按 {{amount}} 估算",
  "messages.import.basis.assumed_leverage": "报告未给出杠杆，按 1:{{leverage}} 估算",
  "messages.import.warning.rows_skipped": "{{n}} 行无法识别，已跳过。",
  "messages.import.warning.levels_unreadable": "{{n}} 笔交易的止损/止盈无法识别，已按未设置处理。",
  "messages.import.warning.comments_cut": "{{n}} 条备注超过 {{bytes}} 字节，已截断。",
  "messages.task.progress.computing": "正在计算",
  "messages.task.progress.done": "已完成",
  "messages.task.progress.risk_budget_preparing": "正在整理交易样本并启动扫描…",
  "messages.task.progress.risk_budget_scanning": "正在扫描风险档位 {{done}}/{{total}}",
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
  "messages.causal.note.no_look_ahead": "每笔交易只用开仓前已经平仓的交易来决定仓位（不看未来）。",
  "messages.causal.note.sizing":
    "仓位 = 权益 × 风险比例 ÷ 每手风险；每手风险取交易的止损距离，没有止损时取备用止损点数。",
  "messages.causal.note.warmup": "历史不足最少历史笔数时按单笔固定风险比例下单（预热）。",
  "messages.causal.note.optimal_f": "Optimal-f 取最近 500 笔的结果，历史每增加 1% 重新计算一次。",
  "messages.causal.limit.pip_value":
    "每手的点值取同一品种历史交易的中位数，点差与滑点没有另行计入。",
  "messages.causal.limit.recorded_lots": "没有点值可用的交易保留原手数。",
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
  "messages.degradation.confidence":
    "近期段共 {{n}} 笔交易；笔数越少，其指标变化越难说明策略本身的变化。",
  "messages.classifier.too_few_trades": "至少需要 {{n}} 笔交易才能训练并验证模型",
  "messages.classifier.too_few_for_folds": "交易太少，无法做 {{folds}} 折前向验证",
  "messages.classifier.recent_rows": "模型只使用最近 {{used}} 笔交易（共 {{total}} 笔）",
  "messages.classifier.unbalanced": "盈利与亏损笔数相差悬殊：准确率说明不了多少，请看 AUC 与基线",
  "messages.regime.narrative":
    "在按此前 {{window}} 笔结果归类的 {{n}} 笔交易中，表现最好的状态是**{{best}}**（{{trades}} 笔）。",
  "montecarlo.engine_sample_under_30": "样本少于 30 笔，结果只能作为压力观察，不能作为稳定概率。",
  "montecarlo.engine_sample_under_100": "样本少于 100 笔，尾部概率容易被少数交易影响。",
  "montecarlo.engine_no_sample": "无交易样本",
  "montecarlo.engine_degenerate_note":
    "重排(reshuffle)+固定手数下，终值与顺序无关、恒等于『初始资金+总盈亏』，因此终值分布退化为一个点、盈亏概率非 0 即 100%；此模式只反映『回撤路径』敏感性。若要看终值的分散度，请改用 bootstrap(有放回重抽样)模式。",
  // The report components and quick templates, by the engine's ids.
  "custom_report.component.kpi_grid": "核心指标",
  "custom_report.component.advanced_risk": "高级风险指标",
  "custom_report.component.equity_curve": "资金曲线概览",
  "custom_report.component.monthly_heatmap": "月度收益热力图",
  "custom_report.component.drawdown_table": "回撤分析",
  "custom_report.component.trade_list": "交易明细",
  "custom_report.component.ai_summary": "AI 摘要",
  "custom_report.component.behavior_patterns": "行为模式",
  "custom_report.template.full_analysis": "完整分析",
  "custom_report.template.full_analysis_desc": "核心指标、风险、资金曲线、月度收益、回撤与文字结论",
  "custom_report.template.quick_summary": "快速摘要",
  "custom_report.template.quick_summary_desc": "核心指标与资金曲线，适合快速分享",
  "custom_report.template.risk_review": "风险复盘",
  "custom_report.template.risk_review_desc": "核心指标、高级风险指标与主要回撤",
  "custom_report.template.trade_detail": "交易明细",
  "custom_report.template.trade_detail_desc": "核心指标与逐笔交易记录",
};
export default zhMessages;
