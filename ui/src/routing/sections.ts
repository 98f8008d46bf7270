// The analysis area: ten sections and their sub-pages, in navigation order.
//
// A built analysis page names its section, id and texts in its folder's `page.ts` (gathered by
// pageRegistry.ts); sub-pages not built yet have their row in plannedPages.ts. Headers and the
// order of sub-pages stay fixed in sectionHeaders.ts, so building a page moves its row from the
// planned list into its folder and changes nothing in the navigation.
import { t } from "../i18n";
import { joinSections, type Section, type SubPage } from "./navEntry";
import { sectionHeaders, subPageOrder } from "./sectionHeaders";
import { plannedSubPages } from "./plannedPages";
import { builtSubPages } from "./pageRegistry";

export type { NavEntry, Section, SubPage, Tone } from "./navEntry";
export { builtSubPages };

export const analysisSections: Section[] = joinSections(
  sectionHeaders,
  [...builtSubPages, ...plannedSubPages],
  subPageOrder,
);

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
