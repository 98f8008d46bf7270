// The analysis area: ten sections and their sub-pages, in navigation order.

export type Tone =
  "blue" | "rose" | "violet" | "cyan" | "amber" | "indigo" | "emerald" | "teal" | "slate";

export interface SubPage {
  id: string;
  label: string;
  hint: string;
}

export interface Section {
  id: string;
  menu: string | null;
  label: string;
  short: string;
  desc: string;
  tone: Tone;
  subs: SubPage[];
}

const sub = (id: string, label: string, hint: string): SubPage => ({ id, label, hint });

export const analysisSections: Section[] = [
  {
    id: "overview",
    menu: "核心概览",
    label: "概览",
    short: "概览",
    desc: "绩效 · 回撤 · 分布 · 日历 — 进入分析的第一站",
    tone: "blue",
    subs: [
      sub("performance", "绩效", "核心指标 · 资金曲线 · 月度热图"),
      sub("drawdown", "回撤", "回撤深度 · 持续时间 · 恢复"),
      sub("distribution", "分布", "单笔盈亏分布 · 偏度 · 尾部"),
      sub("calendar", "交易日历", "按日盈亏 · 经济事件"),
    ],
  },
  {
    id: "risk",
    menu: "风险防控",
    label: "风险",
    short: "风险",
    desc: "风险指标、破产概率与压力测试，先看清最坏情况",
    tone: "rose",
    subs: [
      sub("advanced-risk", "风险指标", "SQN · Z 分数 · 溃疡指数"),
      sub("mfe-mae", "浮盈 / 浮亏", "持仓过程的最大浮盈与浮亏"),
      sub("risk-of-ruin", "破产概率", "解析公式与历史重抽样"),
      sub("daily-risk", "每日风险预算", "日亏损上限与超限天数"),
      sub("stress-suite", "压力测试", "历史情景与参数冲击"),
      sub("equity-control", "资金风控", "权益止损与暂停规则"),
      sub("currency-exposure", "货币暴露", "各币种净敞口"),
    ],
  },
  {
    id: "strategy",
    menu: "策略分析",
    label: "策略",
    short: "策略",
    desc: "按策略编号拆分，检查策略健康度与收益来源",
    tone: "violet",
    subs: [
      sub("magic", "策略拆分", "按 EA 编号（Magic）分组对比"),
      sub("meta-suite", "策略健康检查", "特征 · 样本外 · 生命周期 · 退化"),
      sub("attribution", "性能归因", "品种、方向与时段的贡献"),
      sub("market-cohort", "市场状态与分组", "市场状态识别与分组比较"),
    ],
  },
  {
    id: "behavior",
    menu: "行为诊断",
    label: "行为",
    short: "行为",
    desc: "从交易行为找出影响结果的习惯与偏差",
    tone: "cyan",
    subs: [
      sub("psychology", "心理诊断", "报复交易 · 过度自信 · 损失厌恶"),
      sub("coach", "智能教练", "止损止盈与持仓时间建议"),
      sub("discipline", "纪律评分卡", "风险纪律逐项评分"),
      sub("trading-style", "交易风格", "持仓时长与交易频率画像"),
      sub("anomaly-cost", "异常与成本", "异常交易与交易成本"),
      sub("pareto", "收益集中度", "少数交易贡献了多少利润"),
    ],
  },
  {
    id: "simulate",
    menu: "情景检验",
    label: "模拟",
    short: "模拟",
    desc: "用模拟与假设检验结果是否经得起变化",
    tone: "amber",
    subs: [
      sub("montecarlo", "蒙特卡洛", "交易顺序重抽样的资金路径"),
      sub("walkforward", "前后验证", "分段样本内外表现对比"),
      sub("whatif", "假设分析", "调整规则后的结果对比"),
      sub("robustness", "稳健性测试", "滑点、点差与跳单冲击"),
      sub("optimization", "参数优化", "优化结果散点与平台区"),
      sub("position-suite", "仓位 & 复利", "仓位模型 · 计算器 · 复利"),
    ],
  },
  {
    id: "professional",
    menu: null,
    label: "专业分析",
    short: "专业",
    desc: "统计证据、因果仓位与风险预算的专业检验",
    tone: "indigo",
    subs: [
      sub("statistical-evidence", "统计证据", "置信区间与显著性"),
      sub("causal-positioning", "因果仓位", "只用历史信息的仓位回放"),
      sub("risk-budget", "风险预算", "每笔风险的可承受区间"),
      sub("parameter-lab", "参数实验室", "参数敏感性实验"),
    ],
  },
  {
    id: "portfolio",
    menu: "组合分析",
    label: "组合",
    short: "组合",
    desc: "多账户组合、基准对比与单品种深挖",
    tone: "emerald",
    subs: [
      sub("optimization-suite", "组合优化", "相关性 · 组合搜索 · 板块"),
      sub("compare", "多账户对比", "关键指标与归一化曲线"),
      sub("benchmark", "基准对比", "与基准收益的对比"),
      sub("symbol-deep-dive", "单品种深度", "单个品种的完整画像"),
      sub("ml-predictor", "胜率倾向", "哪些条件下胜率更高"),
    ],
  },
  {
    id: "review",
    menu: "交易复盘",
    label: "复盘",
    short: "复盘",
    desc: "回放历史、记录笔记与 AI 复盘",
    tone: "teal",
    subs: [
      sub("time-machine", "时间机器", "按时间回放资金与交易"),
      sub("notes", "复盘笔记", "记录交易思路与结论"),
      sub("ai-suite", "AI 复盘", "AI 深度复盘与规则诊断"),
      sub("milestones", "资金里程碑", "资金目标与达成进度"),
    ],
  },
  {
    id: "reports",
    menu: "报告导出",
    label: "报告",
    short: "报告",
    desc: "导出报告、周期快照与数据备份",
    tone: "slate",
    subs: [sub("export", "报告导出", "报告 · 周期快照 · 备份")],
  },
  {
    id: "daily",
    menu: "日常诊断",
    label: "日常",
    short: "日常",
    desc: "每天打开就能看的战报、习惯与风险暴露",
    tone: "indigo",
    subs: [
      sub("report", "战报中心", "日报 · 趋势 · 最佳最差 · 目标"),
      sub("execution", "执行习惯", "持仓 · 离场 · 入场 · 手数"),
      sub("behavior", "行为模式", "冷静期 · 双向亏损 · 连胜连亏 · 回放"),
      sub("exposure", "风险暴露", "隔夜周末 · 假日 · 保证金 · 事件"),
    ],
  },
];

export const legacySubIds: Record<string, { sub: string; tab: string }> = {
  "stress-scenarios": { sub: "stress-suite", tab: "scenario" },
  "stress-test": { sub: "stress-suite", tab: "param" },
  "strategy-meta": { sub: "meta-suite", tab: "meta" },
  "oos-consistency": { sub: "meta-suite", tab: "oos" },
  lifecycle: { sub: "meta-suite", tab: "lifecycle" },
  "strategy-degradation": { sub: "meta-suite", tab: "degradation" },
  cohort: { sub: "market-cohort", tab: "cohort" },
  regime: { sub: "market-cohort", tab: "regime" },
  anomalies: { sub: "anomaly-cost", tab: "anomaly" },
  "cost-transparency": { sub: "anomaly-cost", tab: "cost" },
  "position-sizing": { sub: "position-suite", tab: "sizing" },
  calculator: { sub: "position-suite", tab: "calc" },
  compounding: { sub: "position-suite", tab: "compounding" },
  portfolio: { sub: "optimization-suite", tab: "portfolio" },
  "portfolio-master": { sub: "optimization-suite", tab: "master" },
  sectors: { sub: "optimization-suite", tab: "sectors" },
  ai: { sub: "ai-suite", tab: "llm" },
  "ai-plus": { sub: "ai-suite", tab: "llm" },
  center: { sub: "export", tab: "report" },
  periodic: { sub: "export", tab: "periodic" },
  standard: { sub: "export", tab: "report" },
  custom: { sub: "export", tab: "report" },
};

export const legacyRouteRedirects: Record<string, string> = {
  performance: "/analysis/overview/performance",
  drawdown: "/analysis/overview/drawdown",
  distribution: "/analysis/overview/distribution",
  calendar: "/analysis/overview/calendar",
  "advanced-risk": "/analysis/risk/advanced-risk",
  "mfe-mae": "/analysis/risk/mfe-mae",
  "risk-of-ruin": "/analysis/risk/risk-of-ruin",
  "stress-scenarios": "/analysis/risk/stress-suite#scenario",
  "stress-test": "/analysis/risk/stress-suite#param",
  magic: "/analysis/strategy/magic",
  "strategy-meta": "/analysis/strategy/meta-suite#meta",
  "oos-consistency": "/analysis/strategy/meta-suite#oos",
  lifecycle: "/analysis/strategy/meta-suite#lifecycle",
  "strategy-degradation": "/analysis/strategy/meta-suite#degradation",
  cohort: "/analysis/strategy/market-cohort#cohort",
  regime: "/analysis/strategy/market-cohort#regime",
  anomalies: "/analysis/behavior/anomaly-cost#anomaly",
  "cost-transparency": "/analysis/behavior/anomaly-cost#cost",
  montecarlo: "/analysis/simulate/montecarlo",
  walkforward: "/analysis/simulate/walkforward",
  whatif: "/analysis/simulate/whatif",
  robustness: "/analysis/simulate/robustness",
  optimization: "/analysis/simulate/optimization",
  "position-sizing": "/analysis/simulate/position-suite#sizing",
  calculator: "/analysis/simulate/position-suite#calc",
  compounding: "/analysis/simulate/position-suite#compounding",
  "statistical-evidence": "/analysis/professional/statistical-evidence",
  "causal-positioning": "/analysis/professional/causal-positioning",
  "risk-budget": "/analysis/professional/risk-budget",
  "parameter-lab": "/analysis/professional/parameter-lab",
  compare: "/analysis/portfolio/compare",
  benchmark: "/analysis/portfolio/benchmark",
  portfolio: "/analysis/portfolio/optimization-suite#portfolio",
  "portfolio-master": "/analysis/portfolio/optimization-suite#master",
  sectors: "/analysis/portfolio/optimization-suite#sectors",
  notes: "/analysis/review/notes",
  ai: "/analysis/review/ai-suite#llm",
  "ai-plus": "/analysis/review/ai-suite#llm",
  reports: "/analysis/reports/export#report",
  "custom-report": "/analysis/reports/export#report",
  "weekly-report": "/analysis/reports/export#periodic",
};

export function findSection(id: string | undefined): Section {
  return analysisSections.find((s) => s.id === id) ?? analysisSections[0];
}

export function findSub(section: Section, id: string | undefined): SubPage {
  return section.subs.find((s) => s.id === id) ?? section.subs[0];
}

export function findSubAnywhere(id: string): { section: Section; sub: SubPage } | null {
  for (const section of analysisSections) {
    const s = section.subs.find((x) => x.id === id);
    if (s) return { section, sub: s };
  }
  return null;
}

// Where an analysis path must go instead, or null when it stands as it is.
export function resolveAnalysisRedirect(
  section: string | undefined,
  sub: string | undefined,
): string | null {
  if (sub === "glossary") return "/glossary";
  if (sub === "public-profile") return "/public-profile";
  if (sub && legacySubIds[sub]) {
    const target = legacySubIds[sub];
    const hit = findSubAnywhere(target.sub)!;
    return `/analysis/${hit.section.id}/${target.sub}#${target.tab}`;
  }
  const known = analysisSections.find((s) => s.id === section);
  if (section && !known && sub) {
    const hit = findSubAnywhere(sub);
    if (hit) return `/analysis/${hit.section.id}/${sub}`;
  }
  if (known && sub && !known.subs.some((s) => s.id === sub)) {
    const other = analysisSections.find((s) => s.subs.some((x) => x.id === sub));
    if (other) return `/analysis/${other.id}/${sub}`;
  }
  const resolved = findSection(section);
  const resolvedSub = findSub(resolved, sub);
  if (!section || section !== resolved.id) return `/analysis/${resolved.id}/${resolvedSub.id}`;
  if (!sub || sub !== resolvedSub.id) return `/analysis/${section}/${resolvedSub.id}`;
  return null;
}

export function sectionSummaries() {
  return analysisSections.map((s) => ({
    id: s.id,
    label: s.label,
    short: s.short,
    desc: s.desc,
    icon: s.id,
    tone: s.tone,
    firstSub: s.subs[0].id,
    subs: s.subs.map((x) => ({
      id: x.id,
      label: x.label,
      hint: x.hint,
      icon: x.id,
      legacyIds: Object.entries(legacySubIds)
        .filter(([, v]) => v.sub === x.id)
        .map(([k]) => k),
    })),
  }));
}
