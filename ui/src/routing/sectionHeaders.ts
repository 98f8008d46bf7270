// The ten analysis sections in navigation order, and the order of their sub-pages.
import type { SectionHeader } from "./navEntry";

export const sectionHeaders: SectionHeader[] = [
  {
    id: "overview",
    menuKey: "analysis_nav.menu_overview",
    labelKey: "analysis_nav.sec_overview",
    descKey: "analysis_nav.sec_overview_desc",
    tone: "blue",
  },
  {
    id: "risk",
    menuKey: "analysis_nav.menu_risk",
    labelKey: "analysis_nav.sec_risk",
    descKey: "analysis_nav.sec_risk_desc",
    tone: "rose",
  },
  {
    id: "strategy",
    menuKey: "analysis_nav.menu_strategy",
    labelKey: "analysis_nav.sec_strategy",
    descKey: "analysis_nav.sec_strategy_desc",
    tone: "violet",
  },
  {
    id: "behavior",
    menuKey: "analysis_nav.menu_behavior",
    labelKey: "analysis_nav.sec_behavior",
    descKey: "analysis_nav.sec_behavior_desc",
    tone: "cyan",
  },
  {
    id: "simulate",
    menuKey: "analysis_nav.menu_simulate",
    labelKey: "analysis_nav.sec_simulate",
    descKey: "analysis_nav.sec_simulate_desc",
    tone: "amber",
  },
  {
    id: "professional",
    menuKey: null,
    labelKey: "analysis_nav.sec_professional",
    descKey: "analysis_nav.sec_professional_desc",
    tone: "indigo",
  },
  {
    id: "portfolio",
    menuKey: "analysis_nav.menu_portfolio",
    labelKey: "analysis_nav.sec_portfolio",
    descKey: "analysis_nav.sec_portfolio_desc",
    tone: "emerald",
  },
  {
    id: "review",
    menuKey: "analysis_nav.menu_review",
    labelKey: "analysis_nav.sec_review",
    descKey: "analysis_nav.sec_review_desc",
    tone: "teal",
  },
  {
    id: "reports",
    menuKey: "analysis_nav.menu_reports",
    labelKey: "analysis_nav.sec_reports",
    descKey: "analysis_nav.sec_reports_desc",
    tone: "slate",
  },
  {
    id: "daily",
    menuKey: "analysis_nav.menu_daily",
    labelKey: "analysis_nav.sec_daily",
    descKey: "analysis_nav.sec_daily_desc",
    tone: "indigo",
  },
];

// Sub-pages by navigation order; each is listed under the section its own entry names.
export const subPageOrder: string[] = [
  // overview
  "performance",
  "drawdown",
  "distribution",
  "calendar",
  // risk
  "advanced-risk",
  "mfe-mae",
  "risk-of-ruin",
  "daily-risk",
  "stress-suite",
  "equity-control",
  "currency-exposure",
  // strategy
  "magic",
  "meta-suite",
  "attribution",
  "market-cohort",
  // behavior
  "psychology",
  "coach",
  "discipline",
  "trading-style",
  "anomaly-cost",
  "pareto",
  // simulate
  "montecarlo",
  "walkforward",
  "whatif",
  "robustness",
  "optimization",
  "position-suite",
  // professional
  "statistical-evidence",
  "causal-positioning",
  "risk-budget",
  "parameter-lab",
  // portfolio
  "optimization-suite",
  "compare",
  "benchmark",
  "symbol-deep-dive",
  "ml-predictor",
  // review
  "time-machine",
  "notes",
  "ai-suite",
  "milestones",
  // reports
  "export",
  // daily
  "report",
  "execution",
  "behavior",
  "exposure",
];
