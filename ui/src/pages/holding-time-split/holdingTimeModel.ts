// The holding-time page's rules: each side's card, the loser/winner ratio verdict and the points
// of the holding × result scatter. Figures are the engine's; the page only formats them.
import { figureOf, recordOrNull, recordsOf } from "../../api/decode/shape";
import type { KpiTone } from "../../components/analysis";
import type { Translate } from "../../components/analysis/types";
import { DAILY_COLORS, formatDailyDuration, formatDailySignedMoney, pnlColor } from "../daily-kit";

import { formatFixed } from "../../lib/format";
export const WIN_COLOR = DAILY_COLORS.green;
export const LOSS_COLOR = DAILY_COLORS.red;

export interface HoldRow {
  id: string;
  label: string;
  value: string;
  accent: boolean;
}

export interface HoldCard {
  count: string;
  rows: HoldRow[];
}

const duration = (v: unknown) => formatDailyDuration(v);

/** One side's card, or null ("No sample") when the pack is missing or empty. */
export function holdCard(pack: unknown, t: Translate): HoldCard | null {
  const p = recordOrNull(pack);
  const count = figureOf(p?.count) ?? 0;
  if (!p || count <= 0) return null;
  const k = "holding_time_split.";
  return {
    count: t(`${k}count`, { n: count }),
    rows: [
      { id: "avg", label: t(`${k}avg_hold`), value: duration(p.avg_minutes), accent: true },
      { id: "median", label: t(`${k}median`), value: duration(p.median_minutes), accent: false },
      { id: "p25", label: "P25", value: duration(p.p25), accent: false },
      { id: "p75", label: "P75", value: duration(p.p75), accent: false },
      {
        id: "min_max",
        label: t(`${k}min_max`),
        value: `${duration(p.min_minutes)} / ${duration(p.max_minutes)}`,
        accent: false,
      },
      {
        id: "avg_pnl",
        label: t(`${k}avg_pnl`),
        value: formatDailySignedMoney(figureOf(p.avg_pnl)),
        accent: true,
      },
    ],
  };
}

export interface RatioView {
  value: string;
  hintKey: string;
  tone: KpiTone;
}

/** The ratio card: absent when the engine gives no ratio; 2 and above bad, from 1.3 warn. */
export function holdingRatio(raw: unknown): RatioView | null {
  const r = figureOf(raw);
  if (r === null) return null;
  const k = "holding_time_split.";
  if (r >= 2) return { value: formatFixed(r, 2), hintKey: `${k}ratio_high`, tone: "bad" };
  if (r >= 1.3) return { value: formatFixed(r, 2), hintKey: `${k}ratio_mid`, tone: "warn" };
  return { value: formatFixed(r, 2), hintKey: `${k}ratio_ok`, tone: "good" };
}

/** Scatter points: a result of exactly zero counts as a profit. */
export function holdingPoints(scatter: unknown): { x: number; y: number; color: string }[] {
  return recordsOf(scatter).flatMap((p) => {
    const x = figureOf(p.hold_minutes);
    const y = figureOf(p.pnl);
    return x === null || y === null ? [] : [{ x, y, color: pnlColor(y) }];
  });
}
