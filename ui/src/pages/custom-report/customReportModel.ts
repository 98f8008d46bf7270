// The custom report's pure rules: the engine's component and template lists, the selection, the
// meta line, the folder of a written report and the preview's figures.
import type { Translate } from "../../components/analysis/types";
import {
  annualization,
  dailyRatioGap,
  drawdownBasisText,
  figureGapKey,
  primaryDrawdown,
  shownDailyRatio,
  standardizedSharpe,
} from "../../features/metric-views";
import {
  formatCurrency,
  formatDays,
  formatMoneyOrDash,
  formatNumber,
  formatPercent,
  formatPercentOrDash,
  isFiniteNumber,
} from "../../lib/format";
import { reportPartText } from "../../i18n/engineLabels";

export interface ReportComponent {
  id: string;
  name: string;
  category: string;
}

export interface ReportTemplate {
  id: string;
  name: string;
  description: string;
  components: string[];
}

const text = (v: unknown): string => (typeof v === "string" ? v : "");

export function readComponents(answer: unknown): ReportComponent[] {
  const list = (answer as { components?: unknown } | null)?.components;
  if (!Array.isArray(list)) return [];
  return list
    .filter((c): c is Record<string, unknown> => !!c && typeof c === "object")
    .map((c) => ({
      id: text(c.id),
      name: reportPartText(`component.${text(c.id)}`, text(c.name) || text(c.id)),
      category: text(c.category),
    }))
    .filter((c) => c.id !== "");
}

export function readTemplates(answer: unknown): ReportTemplate[] {
  const list = (answer as { templates?: unknown } | null)?.templates;
  if (!Array.isArray(list)) return [];
  return list
    .filter((c): c is Record<string, unknown> => !!c && typeof c === "object")
    .map((c) => ({
      id: text(c.id),
      name: reportPartText(`template.${text(c.id)}`, text(c.name) || text(c.id)),
      description: reportPartText(`template.${text(c.id)}_desc`, text(c.description)),
      components: Array.isArray(c.components)
        ? c.components.filter((x): x is string => typeof x === "string")
        : [],
    }))
    .filter((c) => c.id !== "");
}

export const PRESELECTED_TEMPLATE = "full_analysis";

export function categoryLabel(category: string, t: Translate): string {
  if (category === "metrics") return t("custom_report.cat_metrics");
  if (category === "chart") return t("custom_report.cat_chart");
  if (category === "table") return t("custom_report.cat_table");
  if (category === "ai") return "AI";
  return category;
}

/** A selected id is removed; another is appended at the end. */
export const toggleComponent = (selection: readonly string[], id: string): string[] =>
  selection.includes(id) ? selection.filter((x) => x !== id) : [...selection, id];

/** The first template whose components equal the selection, id for id and in order. */
export function matchingTemplate(
  templates: readonly ReportTemplate[],
  selection: readonly string[],
): ReportTemplate | null {
  return (
    templates.find(
      (tpl) =>
        tpl.components.length === selection.length &&
        tpl.components.every((id, i) => id === selection[i]),
    ) ?? null
  );
}

export function metaLine(
  components: readonly ReportComponent[],
  templates: readonly ReportTemplate[],
  selection: readonly string[],
  t: Translate,
): string {
  const tpl = matchingTemplate(templates, selection);
  const cats = new Set(
    selection
      .map((id) => components.find((c) => c.id === id)?.category)
      .filter((c): c is string => c !== undefined),
  );
  return t("custom_report.meta", {
    tpl: tpl ? tpl.name : t("custom_report.custom_combo"),
    n: selection.length,
    cats: cats.size,
  });
}

/** Categories in the order each first occurs, with their components in list order. */
export function groupByCategory(components: readonly ReportComponent[]) {
  const groups: { category: string; items: ReportComponent[] }[] = [];
  for (const c of components) {
    let g = groups.find((x) => x.category === c.category);
    if (!g) groups.push((g = { category: c.category, items: [] }));
    g.items.push(c);
  }
  return groups;
}

/** The folder of a written file: the path without its last separator and what follows it. */
export function folderOf(path: string): string {
  const cut = Math.max(path.lastIndexOf("/"), path.lastIndexOf("\\"));
  return cut < 0 ? path : path.slice(0, cut);
}

// The preview cards, always in this order whatever the order of the selection.
export const PREVIEW_ORDER = [
  "kpi_grid",
  "advanced_risk",
  "monthly_heatmap",
  "equity_curve",
  "drawdown_table",
  "ai_summary",
  "behavior_patterns",
] as const;
export type PreviewCard = (typeof PREVIEW_ORDER)[number];

export const previewCards = (selection: readonly string[]): PreviewCard[] =>
  PREVIEW_ORDER.filter((id) => selection.includes(id));

export type Tone = "good" | "bad" | null;
export interface MetricCell {
  label: string;
  value: string;
  tone: Tone;
  /** The basis a drawdown-based figure is on. */
  hint?: string;
}

type Rec = Record<string, unknown>;
const num = (v: unknown): number | null => (isFiniteNumber(v) ? v : null);
const judged = (good: boolean): Tone => (good ? "good" : "bad");

export function kpiCells(metrics: Rec, t: Translate): MetricCell[] {
  const net = num(metrics.net_profit) ?? 0;
  const win = num(metrics.win_rate) ?? 0;
  const pf = num(metrics.profit_factor);
  const sharpe = shownDailyRatio(metrics, standardizedSharpe(metrics));
  const primary = primaryDrawdown(metrics, t);
  const dd = primary.maxDrawdownPct;
  const exp = num(metrics.expectancy) ?? 0;
  const sortino = shownDailyRatio(metrics, num(metrics.sortino) ?? 0);
  return [
    {
      label: t("custom_report.report.kpi.net_profit"),
      value: formatCurrency(net),
      tone: judged(net >= 0),
    },
    {
      label: t("custom_report.report.kpi.win_rate"),
      value: formatPercent(win),
      tone: judged(win >= 50),
    },
    {
      label: t("custom_report.report.kpi.profit_factor"),
      value: pf !== null && pf > 0 ? formatNumber(pf) : "N/A",
      tone: null,
    },
    dailyRatioCell(metrics, t("custom_report.report.kpi.standardized_sharpe"), sharpe, t),
    {
      label: t("custom_report.report.kpi.max_dd"),
      value: dd !== null ? formatPercent(dd) : "—",
      tone: "bad",
      hint: drawdownBasisText(primary.key, t),
    },
    {
      label: t("custom_report.report.kpi.trades"),
      value: String(metrics.trade_count ?? ""),
      tone: null,
    },
    {
      label: t("custom_report.report.kpi.expectancy"),
      value: formatCurrency(exp),
      tone: judged(exp >= 0),
    },
    dailyRatioCell(metrics, t("custom_report.report.kpi.sortino"), sortino, t),
  ];
}

// A Sharpe or Sortino cell: as the dashboard shows it, "—" with the reason over a one-day sample.
function dailyRatioCell(metrics: Rec, label: string, v: number | null, t: Translate): MetricCell {
  const gap = dailyRatioGap(metrics);
  return v === null
    ? { label, value: "—", tone: null, hint: gap ? t(figureGapKey(gap)) : undefined }
    : { label, value: formatNumber(v), tone: judged(v > 0) };
}

export function riskCells(metrics: Rec, t: Translate): MetricCell[] {
  const primary = primaryDrawdown(metrics, t);
  const recovery = primary.recoveryFactor;
  const annual = annualization(metrics);
  const cagr = annual.available ? annual.returnPct : null;
  const sortino = shownDailyRatio(metrics, num(metrics.sortino) ?? 0);
  return [
    {
      label: t("custom_report.report.kpi.recovery"),
      value: recovery !== null ? formatNumber(recovery) : "—",
      tone: recovery === null ? null : recovery > 1 ? "good" : "bad",
      hint: drawdownBasisText(primary.key, t),
    },
    {
      label: t("custom_report.report.kpi.cagr"),
      value: cagr !== null ? formatPercent(cagr) : "—",
      tone: cagr === null ? null : judged(cagr >= 0),
    },
    dailyRatioCell(metrics, t("custom_report.report.kpi.sortino"), sortino, t),
  ];
}

export interface EquityLine {
  initial: string;
  final: string;
  growth: string;
  gain: boolean;
}

export function equityLine(metrics: Rec): EquityLine {
  const initial = num(metrics.initial_balance);
  const final = num(metrics.final_balance);
  const growth =
    initial !== null && initial > 0 && final !== null
      ? formatPercent((final / initial - 1) * 100)
      : "N/A";
  return {
    initial: formatCurrency(initial),
    final: formatCurrency(final),
    growth,
    gain: (num(metrics.net_profit) ?? 0) >= 0,
  };
}

export interface DrawdownRow {
  n: number;
  depth: string;
  depthPct: string;
  duration: string;
  recovered: boolean;
}

export function drawdownRows(drawdown: Rec | null | undefined): DrawdownRow[] {
  const list = Array.isArray(drawdown?.drawdowns) ? (drawdown.drawdowns as Rec[]) : [];
  return list.slice(0, 5).map((d, i) => ({
    n: i + 1,
    depth: formatMoneyOrDash(num(d?.depth_abs)),
    depthPct: formatPercentOrDash(num(d?.depth_pct)),
    duration: formatDays(d?.duration_days),
    recovered: d?.recovered === true,
  }));
}
