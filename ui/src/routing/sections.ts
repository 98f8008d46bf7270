// The analysis area: ten sections and their sub-pages, in navigation order.
import { t } from "../i18n";

export type Tone =
  "blue" | "rose" | "violet" | "cyan" | "amber" | "indigo" | "emerald" | "teal" | "slate";

// Every text is named by a literal translation key, so the key check of the tables sees them all.
export interface SubPage {
  id: string;
  labelKey: string;
  hintKey: string;
}

export interface Section {
  id: string;
  /** The sidebar's text; null where the section is listed under its header label. */
  menuKey: string | null;
  labelKey: string;
  descKey: string;
  tone: Tone;
  subs: SubPage[];
}

const sub = (id: string, labelKey: string, hintKey: string): SubPage => ({ id, labelKey, hintKey });

export const analysisSections: Section[] = [
  {
    id: "overview",
    menuKey: "analysis_nav.menu_overview",
    labelKey: "analysis_nav.sec_overview",
    descKey: "analysis_nav.sec_overview_desc",
    tone: "blue",
    subs: [
      sub("performance", "analysis_nav.sub_performance", "analysis_nav.sub_performance_hint"),
      sub("drawdown", "analysis_nav.sub_drawdown", "analysis_nav.sub_drawdown_hint"),
      sub("distribution", "analysis_nav.sub_distribution", "analysis_nav.sub_distribution_hint"),
      sub("calendar", "analysis_nav.sub_calendar", "analysis_nav.sub_calendar_hint"),
    ],
  },
  {
    id: "risk",
    menuKey: "analysis_nav.menu_risk",
    labelKey: "analysis_nav.sec_risk",
    descKey: "analysis_nav.sec_risk_desc",
    tone: "rose",
    subs: [
      sub("advanced-risk", "analysis_nav.sub_advanced-risk", "analysis_nav.sub_advanced-risk_hint"),
      sub("mfe-mae", "analysis_nav.sub_mfe-mae", "analysis_nav.sub_mfe-mae_hint"),
      sub("risk-of-ruin", "analysis_nav.sub_risk-of-ruin", "analysis_nav.sub_risk-of-ruin_hint"),
      sub("daily-risk", "analysis_nav.sub_daily-risk", "analysis_nav.sub_daily-risk_hint"),
      sub("stress-suite", "analysis_nav.sub_stress-suite", "analysis_nav.sub_stress-suite_hint"),
      sub(
        "equity-control",
        "analysis_nav.sub_equity-control",
        "analysis_nav.sub_equity-control_hint",
      ),
      sub(
        "currency-exposure",
        "analysis_nav.sub_currency-exposure",
        "analysis_nav.sub_currency-exposure_hint",
      ),
    ],
  },
  {
    id: "strategy",
    menuKey: "analysis_nav.menu_strategy",
    labelKey: "analysis_nav.sec_strategy",
    descKey: "analysis_nav.sec_strategy_desc",
    tone: "violet",
    subs: [
      sub("magic", "analysis_nav.sub_magic", "analysis_nav.sub_magic_hint"),
      sub("meta-suite", "analysis_nav.sub_meta-suite", "analysis_nav.sub_meta-suite_hint"),
      sub("attribution", "analysis_nav.sub_attribution", "analysis_nav.sub_attribution_hint"),
      sub("market-cohort", "analysis_nav.sub_market-cohort", "analysis_nav.sub_market-cohort_hint"),
    ],
  },
  {
    id: "behavior",
    menuKey: "analysis_nav.menu_behavior",
    labelKey: "analysis_nav.sec_behavior",
    descKey: "analysis_nav.sec_behavior_desc",
    tone: "cyan",
    subs: [
      sub("psychology", "analysis_nav.sub_psychology", "analysis_nav.sub_psychology_hint"),
      sub("coach", "analysis_nav.sub_coach", "analysis_nav.sub_coach_hint"),
      sub("discipline", "analysis_nav.sub_discipline", "analysis_nav.sub_discipline_hint"),
      sub("trading-style", "analysis_nav.sub_trading-style", "analysis_nav.sub_trading-style_hint"),
      sub("anomaly-cost", "analysis_nav.sub_anomaly-cost", "analysis_nav.sub_anomaly-cost_hint"),
      sub("pareto", "analysis_nav.sub_pareto", "analysis_nav.sub_pareto_hint"),
    ],
  },
  {
    id: "simulate",
    menuKey: "analysis_nav.menu_simulate",
    labelKey: "analysis_nav.sec_simulate",
    descKey: "analysis_nav.sec_simulate_desc",
    tone: "amber",
    subs: [
      sub("montecarlo", "analysis_nav.sub_montecarlo", "analysis_nav.sub_montecarlo_hint"),
      sub("walkforward", "analysis_nav.sub_walkforward", "analysis_nav.sub_walkforward_hint"),
      sub("whatif", "analysis_nav.sub_whatif", "analysis_nav.sub_whatif_hint"),
      sub("robustness", "analysis_nav.sub_robustness", "analysis_nav.sub_robustness_hint"),
      sub("optimization", "analysis_nav.sub_optimization", "analysis_nav.sub_optimization_hint"),
      sub(
        "position-suite",
        "analysis_nav.sub_position-suite",
        "analysis_nav.sub_position-suite_hint",
      ),
    ],
  },
  {
    id: "professional",
    menuKey: null,
    labelKey: "analysis_nav.sec_professional",
    descKey: "analysis_nav.sec_professional_desc",
    tone: "indigo",
    subs: [
      sub(
        "statistical-evidence",
        "analysis_nav.sub_statistical-evidence",
        "analysis_nav.sub_statistical-evidence_hint",
      ),
      sub(
        "causal-positioning",
        "analysis_nav.sub_causal-positioning",
        "analysis_nav.sub_causal-positioning_hint",
      ),
      sub("risk-budget", "analysis_nav.sub_risk-budget", "analysis_nav.sub_risk-budget_hint"),
      sub("parameter-lab", "analysis_nav.sub_parameter-lab", "analysis_nav.sub_parameter-lab_hint"),
    ],
  },
  {
    id: "portfolio",
    menuKey: "analysis_nav.menu_portfolio",
    labelKey: "analysis_nav.sec_portfolio",
    descKey: "analysis_nav.sec_portfolio_desc",
    tone: "emerald",
    subs: [
      sub(
        "optimization-suite",
        "analysis_nav.sub_optimization-suite",
        "analysis_nav.sub_optimization-suite_hint",
      ),
      sub("compare", "analysis_nav.sub_compare", "analysis_nav.sub_compare_hint"),
      sub("benchmark", "analysis_nav.sub_benchmark", "analysis_nav.sub_benchmark_hint"),
      sub(
        "symbol-deep-dive",
        "analysis_nav.sub_symbol-deep-dive",
        "analysis_nav.sub_symbol-deep-dive_hint",
      ),
      sub("ml-predictor", "analysis_nav.sub_ml-predictor", "analysis_nav.sub_ml-predictor_hint"),
    ],
  },
  {
    id: "review",
    menuKey: "analysis_nav.menu_review",
    labelKey: "analysis_nav.sec_review",
    descKey: "analysis_nav.sec_review_desc",
    tone: "teal",
    subs: [
      sub("time-machine", "analysis_nav.sub_time-machine", "analysis_nav.sub_time-machine_hint"),
      sub("notes", "analysis_nav.sub_notes", "analysis_nav.sub_notes_hint"),
      sub("ai-suite", "analysis_nav.sub_ai-suite", "analysis_nav.sub_ai-suite_hint"),
      sub("milestones", "analysis_nav.sub_milestones", "analysis_nav.sub_milestones_hint"),
    ],
  },
  {
    id: "reports",
    menuKey: "analysis_nav.menu_reports",
    labelKey: "analysis_nav.sec_reports",
    descKey: "analysis_nav.sec_reports_desc",
    tone: "slate",
    subs: [sub("export", "analysis_nav.sub_export", "analysis_nav.sub_export_hint")],
  },
  {
    id: "daily",
    menuKey: "analysis_nav.menu_daily",
    labelKey: "analysis_nav.sec_daily",
    descKey: "analysis_nav.sec_daily_desc",
    tone: "indigo",
    subs: [
      sub("report", "analysis_nav.sub_report", "analysis_nav.sub_report_hint"),
      sub("execution", "analysis_nav.sub_execution", "analysis_nav.sub_execution_hint"),
      sub("behavior", "analysis_nav.sub_behavior", "analysis_nav.sub_behavior_hint"),
      sub("exposure", "analysis_nav.sub_exposure", "analysis_nav.sub_exposure_hint"),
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

/** The text a section is listed under in the sidebar. */
export const menuKeyOf = (s: Section): string => s.menuKey ?? s.labelKey;

export function sectionSummaries() {
  return analysisSections.map((s) => ({
    id: s.id,
    label: t(s.labelKey),
    short: t(s.labelKey),
    desc: t(s.descKey),
    icon: s.id,
    tone: s.tone,
    firstSub: s.subs[0].id,
    subs: s.subs.map((x) => ({
      id: x.id,
      label: t(x.labelKey),
      hint: t(x.hintKey),
      icon: x.id,
      legacyIds: Object.entries(legacySubIds)
        .filter(([, v]) => v.sub === x.id)
        .map(([k]) => k),
    })),
  }));
}
