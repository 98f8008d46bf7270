import { lazy, type ComponentType, type LazyExoticComponent } from "react";

// Lazily loaded page chunks; each loader is also the preload of its chunk.

type Loader = () => Promise<{ default: ComponentType }>;

const named =
  <K extends string>(load: () => Promise<Record<K, ComponentType>>, name: K): Loader =>
  () =>
    load().then((m) => ({ default: m[name] }));

export const pageLoaders = {
  import: named(() => import("../pages/import/ImportPage"), "ImportPage"),
  accounts: named(() => import("../pages/accounts/AccountsPage"), "AccountsPage"),
  performance: named(() => import("../pages/performance/PerformancePage"), "PerformancePage"),
  drawdown: named(() => import("../pages/drawdown/DrawdownPage"), "DrawdownPage"),
  distribution: named(() => import("../pages/distribution/DistributionPage"), "DistributionPage"),
  advancedRisk: named(() => import("../pages/advanced-risk/AdvancedRiskPage"), "AdvancedRiskPage"),
  mfeMae: named(() => import("../pages/mfe-mae/MfeMaePage"), "MfeMaePage"),
  monteCarlo: named(() => import("../pages/montecarlo/MonteCarloPage"), "MonteCarloPage"),
  whatIf: named(() => import("../pages/whatif/WhatIfPage"), "WhatIfPage"),
  riskBudget: named(() => import("../pages/risk-budget/RiskBudgetPage"), "RiskBudgetPage"),
  statisticalEvidence: named(
    () => import("../pages/statistical-evidence/StatisticalEvidencePage"),
    "StatisticalEvidencePage",
  ),
  periodicSnapshot: named(
    () => import("../pages/periodic-snapshot/PeriodicSnapshotPage"),
    "PeriodicSnapshotPage",
  ),
  portfolio: named(() => import("../pages/portfolio/PortfolioPage"), "PortfolioPage"),
  reviewRule: named(() => import("../pages/ai-review-rule/ReviewRulePage"), "ReviewRulePage"),
  settings: named(() => import("../pages/settings/SettingsPage"), "SettingsPage"),
  backup: named(() => import("../pages/backup/BackupPage"), "BackupPage"),
  notes: named(() => import("../pages/notes/NotesPage"), "NotesPage"),
  calendar: named(() => import("../pages/calendar/CalendarPage"), "CalendarPage"),
  anomalies: named(() => import("../pages/anomalies/AnomaliesPage"), "AnomaliesPage"),
  projects: named(() => import("../pages/projects/ProjectsPage"), "ProjectsPage"),
  customReport: named(() => import("../pages/custom-report/CustomReportPage"), "CustomReportPage"),
  timeMachine: named(() => import("../pages/time-machine/TimeMachinePage"), "TimeMachinePage"),
  tradeList: named(() => import("../pages/trades/TradeListPage"), "TradeListPage"),
} satisfies Record<string, Loader>;

const cache = new Map<string, LazyExoticComponent<ComponentType>>();
export function lazyPage(key: keyof typeof pageLoaders): LazyExoticComponent<ComponentType> {
  let c = cache.get(key);
  if (!c) {
    c = lazy(pageLoaders[key]);
    cache.set(key, c);
  }
  return c;
}

// Analysis sub-pages built so far, by sub-page id.
export const subPageLoaders: Record<string, keyof typeof pageLoaders> = {
  performance: "performance",
  drawdown: "drawdown",
  distribution: "distribution",
  "advanced-risk": "advancedRisk",
  "mfe-mae": "mfeMae",
  montecarlo: "monteCarlo",
  whatif: "whatIf",
  "risk-budget": "riskBudget",
  "statistical-evidence": "statisticalEvidence",
  notes: "notes",
  calendar: "calendar",
  "time-machine": "timeMachine",
};

// Suite tabs built so far, by suite sub-page id and tab id.
export const suiteTabLoaders: Record<string, keyof typeof pageLoaders> = {
  "ai-suite:rule": "reviewRule",
  "export:report": "customReport",
  "export:periodic": "periodicSnapshot",
  "export:backup": "backup",
  "anomaly-cost:anomaly": "anomalies",
  "optimization-suite:portfolio": "portfolio",
};

export function preloadSubPage(_sectionId: string, subId: string | undefined): Promise<void> {
  const key = subId ? subPageLoaders[subId] : undefined;
  if (!key) return Promise.resolve();
  return pageLoaders[key]().then(
    () => undefined,
    () => undefined,
  );
}
