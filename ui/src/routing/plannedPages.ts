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
export const plannedRoutes: { path: string; labelKey: string }[] = [];
