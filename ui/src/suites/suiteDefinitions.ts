// The analysis suites: one sub-page gathering related analyses under hash tabs.

export interface SuiteTab {
  id: string;
  labelKey: string;
  hintKey: string;
}

export interface Suite {
  subId: string;
  storageKey: string;
  defaultTabId?: string;
  rememberLastTab?: boolean;
  tabs: SuiteTab[];
}

const tabs = (...ids: [string, string][]): SuiteTab[] =>
  ids.map(([id, key]) => ({ id, labelKey: `suites.${key}_label`, hintKey: `suites.${key}_hint` }));

export const suites: Suite[] = [
  {
    subId: "stress-suite",
    storageKey: "subtab:stress-suite",
    tabs: tabs(["scenario", "scenario"], ["param", "param"]),
  },
  {
    subId: "meta-suite",
    storageKey: "subtab:strategy-meta-suite",
    tabs: tabs(
      ["meta", "meta"],
      ["oos", "oos"],
      ["lifecycle", "lifecycle"],
      ["degradation", "degradation"],
    ),
  },
  {
    subId: "market-cohort",
    storageKey: "subtab:market-cohort-suite",
    tabs: tabs(["regime", "regime"], ["cohort", "cohort"]),
  },
  {
    subId: "anomaly-cost",
    storageKey: "subtab:anomaly-cost-suite",
    tabs: tabs(["anomaly", "anomaly"], ["cost", "cost"]),
  },
  {
    subId: "position-suite",
    storageKey: "subtab:position-suite",
    tabs: tabs(["sizing", "sizing"], ["calc", "calc"], ["compounding", "compounding"]),
  },
  {
    subId: "optimization-suite",
    storageKey: "subtab:portfolio-opt-suite",
    tabs: tabs(["portfolio", "portfolio"], ["master", "master"], ["sectors", "sectors"]),
  },
  {
    subId: "ai-suite",
    storageKey: "subtab:ai-review-suite",
    defaultTabId: "llm",
    rememberLastTab: false,
    tabs: tabs(["llm", "aireview_llm"], ["rule", "aireview_rule"]),
  },
  {
    subId: "report",
    storageKey: "subtab:daily-report-suite",
    tabs: tabs(
      ["summary", "summary"],
      ["trend", "trend"],
      ["top-worst", "topworst"],
      ["target", "target"],
    ),
  },
  {
    subId: "execution",
    storageKey: "subtab:daily-execution-suite",
    tabs: tabs(["holding", "holding"], ["exit", "exit"], ["entry", "entry"], ["lot", "lot"]),
  },
  {
    subId: "behavior",
    storageKey: "subtab:daily-behavior-suite",
    tabs: tabs(
      ["cooling", "cooling"],
      ["whipsaw", "whipsaw"],
      ["streak", "streak"],
      ["replay", "replay"],
    ),
  },
  {
    subId: "exposure",
    storageKey: "subtab:daily-exposure-suite",
    tabs: tabs(
      ["overnight", "overnight"],
      ["holiday", "holiday"],
      ["margin", "margin"],
      ["event", "event"],
    ),
  },
  {
    subId: "export",
    storageKey: "subtab:report-suite",
    tabs: tabs(["report", "report"], ["periodic", "periodic"], ["backup", "backup"]),
  },
];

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
