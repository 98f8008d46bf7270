// The entry-position page's rules: the two chasing ratios and the five range buckets, each with
// its win-rate track.
import { figureOf, recordsOf } from "../../api/decode/shape";
import type { KpiTone } from "../../components/analysis";
import { DAILY_COLORS, dailyNote, formatDailyPct, formatDailySignedMoney } from "../daily-kit";

/** A chasing share above 35 % is a habit worth flagging; a missing share reads as 0. */
export const chaseTone = (v: unknown): KpiTone => ((figureOf(v) ?? 0) > 35 ? "bad" : "good");

export interface EntryBin {
  label: string;
  empty: boolean;
  count: number;
  fillPct: number;
  color: string;
  winRate: string;
  avg: string;
  avgValue: number | null;
}

export function entryBins(bins: unknown): EntryBin[] {
  return recordsOf(bins).map((b, i) => {
    const count = figureOf(b.count) ?? 0;
    const wr = figureOf(b.win_rate);
    const avgValue = figureOf(b.avg_pnl);
    return {
      label: dailyNote(b.label_code, b.label) || `#${i + 1}`,
      empty: count <= 0,
      count,
      fillPct: Math.min(100, Math.max(0, wr ?? 0)),
      color: (wr ?? 0) >= 50 ? DAILY_COLORS.green : DAILY_COLORS.red,
      winRate: formatDailyPct(wr),
      avg: formatDailySignedMoney(avgValue),
      avgValue,
    };
  });
}
