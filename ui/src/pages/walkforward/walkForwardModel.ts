// What the walk-forward page shows of the engine's split into training and validation segments:
// the combined validation figures, the spread of expectancy across segments and one row per
// segment. The engine gives every figure; a missing one reads "—" (or "N/A" in the table).
import { figureOf, recordOf, recordsOf, type Rec } from "../../api/decode/shape";
import type { Translate } from "../../components/analysis/types";
import { formatMoney, formatNumber, isFiniteNumber, formatFixed } from "../../lib/format";
import { phraseText, type PhraseBook } from "../enginePhrases";

const k = "walkforward.";

export type WalkMode = "rolling" | "anchored";

export const SEGMENT_LIMITS = [2, 20] as const;
export const RATIO_LIMITS = [0.3, 0.9] as const;

/** A typed value clamped into the limits; one that is not a finite number keeps the previous. */
export function clampField(text: string, previous: number, [lo, hi]: readonly [number, number]) {
  const v = Number(text.trim());
  if (text.trim() === "" || !Number.isFinite(v)) return previous;
  return Math.min(hi, Math.max(lo, v));
}

export type Tone = "success" | "warning" | "danger";

/** Three steps of a score: at or above `good`, at or above `fair`, below. */
export const stepTone = (v: number, good: number, fair: number): Tone =>
  v >= good ? "success" : v >= fair ? "warning" : "danger";

export function modeHint(mode: WalkMode, isRatio: number, t: Translate): string {
  return mode === "rolling"
    ? t(`${k}hint_rolling`, { pct: formatFixed(isRatio * 100, 0) })
    : t(`${k}hint_anchored`);
}

const dash = "—";
const grouped = (v: unknown) => formatNumber(v, 2);

export interface StatCard {
  id: string;
  label: string;
  value: string;
  tone?: Tone;
  hint?: string;
}

/** The combined validation block, only when the validation parts hold any trade. */
export function overallCards(result: unknown, t: Translate): StatCard[] | null {
  const o = recordOf(recordOf(result).overall_oos_kpi);
  const n = figureOf(o.trade_count);
  if (n === null || n <= 0) return null;
  const net = figureOf(o.net_profit);
  return [
    { id: "trades", label: t(`${k}overall_trades`), value: String(n) },
    {
      id: "net",
      label: t(`${k}overall_net`),
      value: formatMoney(net),
      ...(net !== null ? { tone: net >= 0 ? "success" : "danger" } : {}),
    } as StatCard,
    {
      id: "winrate",
      label: t(`${k}overall_winrate`),
      value: isFiniteNumber(o.win_rate) ? `${grouped(o.win_rate)}%` : dash,
    },
    {
      id: "pf",
      label: t(`${k}overall_pf`),
      value: isFiniteNumber(o.profit_factor) ? grouped(o.profit_factor) : dash,
    },
  ];
}

export function stabilityCards(result: unknown, t: Translate): StatCard[] | null {
  const raw = recordOf(result).stability;
  if (raw === null || typeof raw !== "object") return null;
  const s = recordOf(raw);
  const score = figureOf(s.consistency_score);
  const figure = (v: unknown) => (isFiniteNumber(v) ? grouped(v) : dash);
  return [
    {
      id: "consistency",
      label: t(`${k}consistency_score`),
      value: score === null ? dash : formatFixed(score, 0),
      hint: t(score === null ? `${k}reason_mean_zero` : `${k}consistency_hint`),
      ...(score !== null ? { tone: stepTone(score, 70, 40) } : {}),
    },
    { id: "exp_mean", label: t(`${k}exp_mean`), value: figure(s.expectancy_mean) },
    {
      id: "exp_std",
      label: t(`${k}exp_std`),
      value: figure(s.expectancy_std),
      hint: t(`${k}exp_std_hint`),
    },
    {
      id: "exp_cv",
      label: t(`${k}exp_cv`),
      value: figure(s.expectancy_cv),
      hint: t(isFiniteNumber(s.expectancy_cv) ? `${k}exp_cv_hint` : `${k}reason_mean_zero`),
    },
  ];
}

export interface SegmentRow {
  key: string;
  seg: string;
  range: string;
  isCount: string;
  isExp: string;
  isExpNegative: boolean;
  isPf: string;
  oosCount: string;
  oosExp: string;
  oosExpNegative: boolean;
  oosPf: string;
  efficiency: string;
  efficiencyTone: Tone | null;
}

const day = (v: unknown) => (typeof v === "string" && v !== "" ? v.slice(0, 10) : dash);
const count = (v: unknown) => (isFiniteNumber(v) ? String(v) : dash);
const negative = (v: unknown) => isFiniteNumber(v) && v < 0;

export function segmentRows(result: unknown): SegmentRow[] {
  return recordsOf(recordOf(result).segments).map((s: Rec, i) => {
    const is = recordOf(s.is_kpi);
    const oos = recordOf(s.oos_kpi);
    const eff = figureOf(s.oos_efficiency);
    return {
      key: `${String(s.segment ?? i)}-${i}`,
      seg: `#${String(s.segment ?? i + 1)}`,
      range: `${day(s.is_start_time)} ~ ${day(s.oos_end_time)}`,
      isCount: count(s.is_count),
      isExp: grouped(is.expectancy),
      isExpNegative: negative(is.expectancy),
      isPf: grouped(is.profit_factor),
      oosCount: count(s.oos_count),
      oosExp: grouped(oos.expectancy),
      oosExpNegative: negative(oos.expectancy),
      oosPf: grouped(oos.profit_factor),
      efficiency: eff === null ? dash : `${formatFixed(eff * 100, 0)}%`,
      // A share of the training expectancy kept only when training earned: a loss over a loss
      // is a positive ratio, not a good result.
      efficiencyTone:
        eff === null || !(isFiniteNumber(is.expectancy) && is.expectancy > 0)
          ? null
          : stepTone(eff, 0.7, 0.4),
    };
  });
}

export type WalkState = "empty" | "unavailable" | "no_segments" | "result" | "none";

/**
 * What stands under the inputs besides the loading and error states: a failed run leaves the
 * segments of an earlier answer on screen, but not its "unavailable" or "no segments" notes.
 */
export function walkState(result: Rec | null, running: boolean, error: string | null): WalkState {
  if (!result) return running ? "none" : "empty";
  if (result.available !== true) return error ? "none" : "unavailable";
  if (recordsOf(result.segments).length > 0) return "result";
  return error ? "none" : "no_segments";
}

// The engine's reasons for giving no split, read in the page's language.
const unavailableBook: PhraseBook = {
  exact: {},
  phrases: [
    {
      pattern: /^样本太少（需要至少 (\d+) 笔，当前 (\d+)）$/,
      key: `${k}engine_too_few`,
      names: ["need", "count"],
    },
  ],
};

/** Why the engine gives no split, in the page's language; "" when it says nothing. */
export const unavailableText = (result: Rec | null): string =>
  typeof result?.message === "string" ? phraseText(unavailableBook, result.message.trim()) : "";
