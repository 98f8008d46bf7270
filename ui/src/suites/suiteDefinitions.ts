// The analysis suites: one sub-page gathering related analyses under hash tabs. A suite names
// its sub-page and where its last tab is kept; its tabs are the pages declaring a place in it.
import { isTabPlace, type PageDeclaration } from "../routing/pageDeclaration";
import { registeredPages } from "../routing/pageRegistry";

/** A tab as its page declares it. */
export interface SuiteTab {
  id: string;
  labelKey: string;
  hintKey: string;
  page: PageDeclaration;
}

interface SuiteFrame {
  subId: string;
  storageKey: string;
  defaultTabId?: string;
  rememberLastTab?: boolean;
}

export interface Suite extends SuiteFrame {
  tabs: SuiteTab[];
}

const frames: SuiteFrame[] = [
  { subId: "stress-suite", storageKey: "subtab:stress-suite" },
  { subId: "meta-suite", storageKey: "subtab:strategy-meta-suite" },
  { subId: "market-cohort", storageKey: "subtab:market-cohort-suite" },
  { subId: "anomaly-cost", storageKey: "subtab:anomaly-cost-suite" },
  { subId: "position-suite", storageKey: "subtab:position-suite" },
  { subId: "optimization-suite", storageKey: "subtab:portfolio-opt-suite" },
  {
    subId: "ai-suite",
    storageKey: "subtab:ai-review-suite",
    defaultTabId: "llm",
    rememberLastTab: false,
  },
  { subId: "report", storageKey: "subtab:daily-report-suite" },
  { subId: "execution", storageKey: "subtab:daily-execution-suite" },
  { subId: "behavior", storageKey: "subtab:daily-behavior-suite" },
  { subId: "exposure", storageKey: "subtab:daily-exposure-suite" },
  { subId: "export", storageKey: "subtab:report-suite" },
];

/** The tabs of a suite from the declared pages, in their declared order. */
export function suiteTabsOf(subId: string, pages: readonly PageDeclaration[]): SuiteTab[] {
  return pages
    .flatMap((page) =>
      isTabPlace(page.place) && page.place.suite === subId ? [{ place: page.place, page }] : [],
    )
    .sort((a, b) => a.place.order - b.place.order)
    .map(({ place, page }) => ({
      id: place.tab,
      labelKey: place.labelKey,
      hintKey: place.hintKey,
      page,
    }));
}

export const suites: Suite[] = frames.map((f) => ({
  ...f,
  tabs: suiteTabsOf(f.subId, registeredPages),
}));

export const suiteBySub = (subId: string) => suites.find((s) => s.subId === subId);

// The first tab of: the address fragment, the default, the remembered tab, the first tab.
export function initialTab(suite: Suite, fragment: string, stored: string | null): string {
  const ids = suite.tabs.map((t) => t.id);
  const frag = fragment.replace(/^#/, "");
  if (ids.includes(frag)) return frag;
  if (suite.defaultTabId && ids.includes(suite.defaultTabId)) return suite.defaultTabId;
  if (suite.rememberLastTab !== false && stored && ids.includes(stored)) return stored;
  return ids[0];
}
