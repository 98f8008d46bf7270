// The symbol deep dive: which symbol stays selected when the list reloads, the profile's key
// figures and tones, durations in minutes, hours or days, and the side and session rows.
import type { KpiVariant, QualityItem } from "../../components/analysis";
import { formatDuration, formatMoney, isFiniteNumber, formatFixed } from "../../lib/format";
import { sessionLabel, codedTexts, fixedFigures } from "../../i18n/engineLabels";
import type { RetailKpi } from "../../components/retail/RetailParts";
import {
  isObj,
  listOf,
  numOr,
  objOf,
  shareText,
  textOf,
  type Obj,
  type Tone,
  type Translate,
} from "../retailView";

export const LIST_LIMIT = 50;

export interface SymbolEntry {
  symbol: string;
  hint: string;
  net: string;
  netTone: Tone;
}

export const symbolsOf = (r: Obj | null | undefined): Obj[] => listOf(r?.symbols);

export function symbolEntries(list: Obj[], t: Translate): SymbolEntry[] {
  return list.map((s) => ({
    symbol: textOf(s.symbol),
    hint: t("symbol_deep_dive.list_item_hint", {
      trades: numOr(s.trades, 0),
      pct: formatFixed(numOr(s.win_rate, 0) * 100, 0),
    }),
    net: formatMoney(s.net_profit),
    netTone: numOr(s.net_profit, 0) >= 0 ? "success" : "danger",
  }));
}

/** The selection after the list changed: kept while the list still holds it, else the first. */
export function nextSelection(current: string, list: Obj[]): string {
  if (list.length === 0) return current;
  return list.some((s) => s.symbol === current) ? current : textOf(list[0].symbol);
}

/** A holding time: minutes without decimals below an hour, hours below a day, else days. */
export const durationText = (minutes: unknown): string => formatDuration(minutes, "minutes");

/** Profit factor 1.5 and above is good, a non-zero one below 1 bad, anything else neutral. */
export function pfVariant(pf: unknown): KpiVariant {
  if (!isFiniteNumber(pf)) return "default";
  if (pf >= 1.5) return "positive";
  if (pf !== 0 && pf < 1) return "negative";
  return "default";
}

const fixedOrDash = (v: unknown, d: number) => (isFiniteNumber(v) ? formatFixed(v, d) : "—");

export function profileKpis(r: Obj, t: Translate): RetailKpi[] {
  const k = objOf(r.kpi);
  const net = numOr(k.net_profit, 0);
  return [
    {
      id: "net",
      label: t("symbol_deep_dive.kpi_net"),
      value: formatMoney(net),
      hint: t("symbol_deep_dive.kpi_net_hint", { n: numOr(r.n_trades, 0) }),
      variant: net >= 0 ? "positive" : "negative",
    },
    {
      id: "win_rate",
      label: t("symbol_deep_dive.kpi_win_rate"),
      value: shareText(numOr(k.win_rate, 0)),
    },
    {
      id: "pf",
      label: t("symbol_deep_dive.kpi_pf"),
      value: fixedOrDash(k.profit_factor, 2),
      variant: pfVariant(k.profit_factor),
    },
    {
      id: "expectancy",
      label: t("symbol_deep_dive.kpi_expectancy"),
      value: formatMoney(numOr(k.expectancy, 0)),
      hint: t("symbol_deep_dive.kpi_expectancy_hint"),
    },
    { id: "sharpe", label: t("symbol_deep_dive.kpi_sharpe"), value: fixedOrDash(k.sharpe, 2) },
    {
      id: "max_dd",
      label: t("symbol_deep_dive.kpi_max_dd"),
      value: shareText(k.max_drawdown_pct),
      variant: "warning",
    },
  ];
}

export interface GroupRow {
  label: string;
  buy?: boolean;
  trades: unknown;
  winRate: string;
  net: unknown;
  netTone: Tone;
}

const groupRow = (g: Obj, label: string, buy?: boolean): GroupRow => ({
  label,
  buy,
  trades: g.trades,
  winRate: shareText(g.win_rate),
  net: g.net_profit,
  netTone: numOr(g.net_profit, 0) >= 0 ? "success" : "danger",
});

/** Only exactly "buy" is a buy; every other side is shown as a sell. */
export const sideRows = (r: Obj, t: Translate): GroupRow[] =>
  listOf(r.by_side).map((g) => {
    const buy = g.side === "buy";
    return groupRow(g, t(buy ? "symbol_deep_dive.side_buy" : "symbol_deep_dive.side_sell"), buy);
  });

export const sessionRows = (r: Obj): GroupRow[] =>
  listOf(r.by_session).map((g) => groupRow(g, sessionLabel(g.session, g.session)));

const DURATIONS: [field: string, key: string][] = [
  ["median_min", "symbol_deep_dive.dur_median"],
  ["p25_min", "symbol_deep_dive.dur_p25"],
  ["p75_min", "symbol_deep_dive.dur_p75"],
  ["min_min", "symbol_deep_dive.dur_min"],
  ["max_min", "symbol_deep_dive.dur_max"],
];

export function durationTiles(
  r: Obj,
  t: Translate,
): { id: string; label: string; value: string }[] | null {
  if (!isObj(r.duration)) return null;
  const d = r.duration;
  return DURATIONS.map(([field, key]) => ({
    id: field,
    label: t(key),
    value: durationText(d[field]),
  }));
}

/** The key insights in the reader's language, by their codes where the engine sent them. */
export const insightsOf = (r: Obj): string[] =>
  codedTexts(
    Array.isArray(r.insights) ? r.insights.map((x) => (typeof x === "string" ? x : "")) : [],
    r.insight_codes,
    (p) => ({
      ...fixedFigures(p, { share_pct: 1, win_pct: 1, all_win_pct: 1, minutes: 1 }),
      ...(p.net === undefined ? {} : { net: formatMoney(p.net) }),
      ...(p.session === undefined ? {} : { session_name: sessionLabel(p.session, p.session) }),
    }),
  );

export const qualityItems = (n: number, t: Translate): QualityItem[] => [
  {
    label: t("symbol_deep_dive.quality_label"),
    level: "ok",
    detail: t("symbol_deep_dive.quality_detail", { n }),
  },
];
