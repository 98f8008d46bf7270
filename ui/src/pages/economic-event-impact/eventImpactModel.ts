// The economic-event page's rules: the window chips, the three impact-level cards beside the
// no-event baseline, and the rows of the event windows.
import { figureOf, recordOrNull, recordsOf } from "../../api/decode/shape";
import type { KpiTone } from "../../components/analysis";
import type { Translate } from "../../components/analysis/types";
import { DAILY_COLORS, formatDailyPct, formatDailySignedMoney } from "../daily-kit";

export const WINDOWS = [15, 30, 60, 120];
export const DEFAULT_WINDOW = 60;

export type ImpactLevel = "high" | "medium" | "low";
export const IMPACTS: { level: ImpactLevel; labelKey: string; color: string }[] = [
  { level: "high", labelKey: "economic_event_impact.impact_high", color: DAILY_COLORS.red },
  { level: "medium", labelKey: "economic_event_impact.impact_medium", color: DAILY_COLORS.amber },
  { level: "low", labelKey: "economic_event_impact.impact_low", color: DAILY_COLORS.slate },
];

export interface EventKpi {
  id: string;
  label: string;
  value: string;
  hint: string;
  tone: KpiTone;
}

const statsHint = (pack: Record<string, unknown>, t: Translate) =>
  t("economic_event_impact.sub_hint", {
    n: figureOf(pack.trades) ?? 0,
    avg: formatDailySignedMoney(figureOf(pack.avg_pnl)),
  });

/** A level's tone: neutral without trades; a weak high-impact window is bad, 50 % or more good. */
export function levelTone(level: ImpactLevel, pack: unknown): KpiTone {
  const p = recordOrNull(pack);
  if (!p || (figureOf(p.trades) ?? 0) <= 0) return "neutral";
  const wr = figureOf(p.win_rate);
  if (level === "high" && wr !== null && wr < 40) return "bad";
  if (wr !== null && wr >= 50) return "good";
  return "warn";
}

export function eventKpis(result: unknown, t: Translate): EventKpi[] {
  const r = recordOrNull(result) ?? {};
  const by = recordOrNull(r.by_importance) ?? {};
  const levels = IMPACTS.map(({ level, labelKey }): EventKpi => {
    const p = recordOrNull(by[level]);
    const some = !!p && (figureOf(p.trades) ?? 0) > 0;
    return {
      id: level,
      label: t("economic_event_impact.impact_window", { label: t(labelKey) }),
      value: some ? formatDailyPct(figureOf(p.win_rate)) : "—",
      hint: some ? statsHint(p, t) : t("economic_event_impact.no_sample"),
      tone: levelTone(level, p),
    };
  });
  const base = recordOrNull(r.no_event_baseline);
  levels.push({
    id: "baseline",
    label: t("economic_event_impact.baseline"),
    value: base ? formatDailyPct(figureOf(base.win_rate)) : "—",
    hint: base ? statsHint(base, t) : t("economic_event_impact.none"),
    tone: "info",
  });
  return levels;
}

/** "trades / win rate / avg" of one side of an event, or "—" when no trade fell in it. */
export function sideText(pack: unknown): string {
  const p = recordOrNull(pack);
  const trades = figureOf(p?.trades) ?? 0;
  if (!p || trades <= 0) return "—";
  return [
    String(trades),
    formatDailyPct(figureOf(p.win_rate)),
    formatDailySignedMoney(figureOf(p.avg_pnl)),
  ].join(" / ");
}

export interface EventRow {
  key: string;
  name: string;
  time: string;
  currency: string;
  impactLabel: string;
  impactColor: string;
  before: string;
  after: string;
}

const text = (v: unknown) => (typeof v === "string" ? v : "");

export function eventRows(windows: unknown, t: Translate): EventRow[] {
  return recordsOf(windows).map((w, i) => {
    const impact = IMPACTS.find((x) => x.level === w.impact);
    return {
      key: String(w.event_id ?? `row-${i}`),
      name: text(w.event_name),
      time: text(w.event_time).slice(0, 16),
      currency: text(w.currency) || "—",
      impactLabel: impact ? t(impact.labelKey) : text(w.impact),
      impactColor: impact?.color ?? DAILY_COLORS.slate,
      before: sideText(w.before),
      after: sideText(w.after),
    };
  });
}
