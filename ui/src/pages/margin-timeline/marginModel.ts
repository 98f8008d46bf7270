// The margin page's rules: the leverage chips, the four usage cards with their thresholds, the
// configuration line and the geometry of the usage timeline.
import { figureOf, recordOrNull, recordsOf } from "../../api/decode/shape";
import type { KpiTone } from "../../components/analysis";
import type { Translate } from "../../components/analysis/types";
import { displayLocale } from "../../i18n";
import { formatDailyPct } from "../daily-kit";
import { formatDecimal } from "../../lib/format";

export const LEVERAGES = [50, 100, 200, 500, 1000];

export interface MarginKpi {
  id: string;
  label: string;
  value: string;
  hint?: string;
  tone: KpiTone;
}

// Missing figures read as 0 for the thresholds only; the value still shows "—".
const over = (v: number | null, limit: number) => (v ?? 0) > limit;

export function marginKpis(result: unknown, t: Translate): MarginKpi[] {
  const r = recordOrNull(result) ?? {};
  const k = "margin_timeline.";
  const avg = figureOf(r.avg_margin_pct);
  const p90 = figureOf(r.p90_margin_pct);
  const peak = recordOrNull(r.peak);
  const peakPct = figureOf(peak?.margin_pct);
  // To the minute, with a space between the day and the time as every page writes a moment.
  const peakTime =
    typeof peak?.time === "string" && peak.time ? peak.time.slice(0, 16).replace("T", " ") : "—";
  const high = figureOf(r.high_risk_count) ?? 0;
  return [
    {
      id: "avg",
      label: t(`${k}avg_pct`),
      value: formatDailyPct(avg),
      tone: over(avg, 50) ? "bad" : over(avg, 25) ? "warn" : "good",
    },
    {
      id: "p90",
      label: t(`${k}p90_pct`),
      value: formatDailyPct(p90),
      tone: over(p90, 70) ? "bad" : "warn",
    },
    {
      id: "peak",
      label: t(`${k}peak_pct`),
      value: formatDailyPct(peakPct),
      hint: peakTime,
      tone: over(peakPct, 80) ? "bad" : "warn",
    },
    {
      id: "high_risk",
      label: t(`${k}high_risk`),
      value: String(high),
      tone: high > 10 ? "bad" : "good",
    },
  ];
}

/** "Leverage 1:… · contract size …" with the figures the engine used, grouped. */
export function marginConfig(result: unknown, t: Translate): string {
  const r = recordOrNull(result) ?? {};
  const group = (v: number) => formatDecimal(v, 3, displayLocale());
  return t("margin_timeline.config", {
    lev: group(figureOf(r.leverage) ?? 100),
    size: group(figureOf(r.contract_size) ?? 100000),
  });
}

export const CHART_W = 600;
export const CHART_H = 200;

export interface MarginChart {
  top: number;
  points: string;
  line50: number;
  line80: number;
}

const y1 = (v: number) => Math.round(v * 10) / 10;

/**
 * The usage curve on a scale from 0 to at least 100 % and at most 150 %; a sample above the top
 * sits on the top edge. Null with fewer than two samples.
 */
export function marginChart(timeline: unknown): MarginChart | null {
  const values = recordsOf(timeline).flatMap((s) => {
    const v = figureOf(s.margin_pct);
    return v === null ? [] : [v];
  });
  if (values.length < 2) return null;
  const top = Math.min(150, Math.max(Math.max(...values), 100));
  const yOf = (v: number) => y1(CHART_H - (Math.min(v, top) / top) * CHART_H);
  const points = values
    .map((v, i) => `${y1((i / (values.length - 1)) * CHART_W)},${yOf(v)}`)
    .join(" ");
  return { top, points, line50: yOf(50), line80: yOf(80) };
}
