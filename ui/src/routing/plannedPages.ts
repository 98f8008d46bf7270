// Destinations that have no page folder in this build. Each shows its own empty state (a suite
// shows its tabs, each tab its page or that page's empty state) and keeps its place, texts and
// warm-up, so that building one is adding its folder with a `page.ts` and deleting its row here.
import type { NavEntry } from "./navEntry";
import type { PackName } from "./pageDeclaration";

export interface PlannedSubPage extends NavEntry {
  packs?: PackName[];
}

type Row = [id: string, section: string, labelKey: string, hintKey: string, packs?: PackName[]];

// Analysis sub-pages: id, section, label and hint keys, and the packs the page will read.
// prettier-ignore
const rows: Row[] = [
  ["daily-risk", "risk", "analysis_nav.sub_daily-risk", "analysis_nav.sub_daily-risk_hint", ["daily"]],
  ["stress-suite", "risk", "analysis_nav.sub_stress-suite", "analysis_nav.sub_stress-suite_hint", ["risk"]],
  ["currency-exposure", "risk", "analysis_nav.sub_currency-exposure", "analysis_nav.sub_currency-exposure_hint", ["portfolio"]],
  ["meta-suite", "strategy", "analysis_nav.sub_meta-suite", "analysis_nav.sub_meta-suite_hint", ["strategy"]],
  ["attribution", "strategy", "analysis_nav.sub_attribution", "analysis_nav.sub_attribution_hint", ["strategy"]],
  ["anomaly-cost", "behavior", "analysis_nav.sub_anomaly-cost", "analysis_nav.sub_anomaly-cost_hint", ["daily"]],
  ["position-suite", "simulate", "analysis_nav.sub_position-suite", "analysis_nav.sub_position-suite_hint", ["risk"]],
  ["optimization-suite", "portfolio", "analysis_nav.sub_optimization-suite", "analysis_nav.sub_optimization-suite_hint", ["portfolio"]],
  ["ai-suite", "review", "analysis_nav.sub_ai-suite", "analysis_nav.sub_ai-suite_hint", ["core", "risk", "strategy"]],
  ["milestones", "review", "analysis_nav.sub_milestones", "analysis_nav.sub_milestones_hint", ["core"]],
  ["export", "reports", "analysis_nav.sub_export", "analysis_nav.sub_export_hint", ["core", "risk"]],
];

export const plannedSubPages: PlannedSubPage[] = rows.map(
  ([id, section, labelKey, hintKey, packs]) => ({
    id,
    section,
    labelKey,
    hintKey,
    ...(packs ? { packs } : {}),
  }),
);

/** Top-level paths whose page is not part of this build, with the label of their empty state. */
export const plannedRoutes: { path: string; labelKey: string }[] = [
  { path: "glossary", labelKey: "nav.glossary" },
];
