// The discipline scorecard: how the page reads the engine's score, grade and weighted items, and
// when a change of the analysis basis resets the capital field and loads again.
import type { QualityItem } from "../../components/analysis";
import { isFiniteNumber, formatFixed, formatDecimal } from "../../lib/format";
import { messageText } from "../../i18n/engineLabels";
import { keyedLabel } from "../keyedLabel";
import {
  barWidth,
  capitalAndLimitOk,
  listOf,
  numOr,
  textOf,
  type Obj,
  type Tone,
  type Translate,
} from "../retailView";

export const TARGET_RISK_PCT = 1;
export const START_LIMIT_PCT = 3;

export interface DisciplineFields {
  initialBalance: number;
  dailyLossLimitPct: number;
  allowWeekend: boolean;
}

export const startFields = (initialBalance: number): DisciplineFields => ({
  initialBalance,
  dailyLossLimitPct: START_LIMIT_PCT,
  allowWeekend: false,
});

const GRADE_TONE: Record<string, Tone> = {
  A: "success",
  B: "success",
  C: "warning",
  D: "warning",
  F: "danger",
};

/** The letter shown ("F" when the engine sends none) and its tone (muted for an unknown one). */
export function gradeView(grade: unknown): { letter: string; tone: Tone } {
  const letter = typeof grade === "string" && grade !== "" ? grade : "F";
  return { letter, tone: GRADE_TONE[letter] ?? "muted" };
}

/** The overall bar: success from 70, warning from 50. */
export const overallTone = (score: number): Tone =>
  score >= 70 ? "success" : score >= 50 ? "warning" : "danger";

/** An item's score and bar: success from 75, warning from 50. */
export const itemTone = (score: number): Tone =>
  score >= 75 ? "success" : score >= 50 ? "warning" : "danger";

export interface ItemView {
  key: string;
  label: string;
  weight: string;
  score: string;
  tone: Tone;
  bar: number;
  detail: string;
}

export interface DisciplineView {
  score: string;
  scoreTone: Tone;
  bar: number;
  grade: { letter: string; tone: Tone };
  items: ItemView[];
}

export function disciplineView(r: Obj): DisciplineView {
  const score = numOr(r.overall_score, 0);
  return {
    score: formatFixed(score, 1),
    scoreTone: overallTone(score),
    bar: barWidth(score),
    grade: gradeView(r.grade),
    items: listOf(r.items).map((item, i) => {
      const s = item.score;
      const key = textOf(item.key);
      return {
        key: key || String(i),
        label: keyedLabel(`discipline.item_${key}`, textOf(item.label)),
        weight: isFiniteNumber(item.weight) ? formatFixed(item.weight * 100, 0) : "—",
        score: isFiniteNumber(s) ? formatFixed(s, 1) : "—",
        tone: isFiniteNumber(s) ? itemTone(s) : "muted",
        bar: barWidth(numOr(s, 0)),
        detail: messageText(item.detail_code, textOf(item.detail)),
      };
    }),
  };
}

/** Whether the answer can be drawn: anything but an available result is "not enough data". */
export const isInsufficient = (r: Obj): boolean => r.available !== true;

export function qualityItems(f: DisciplineFields, locale: string, t: Translate): QualityItem[] {
  const balance = formatDecimal(f.initialBalance, 3, locale);
  return [
    {
      label: t("discipline.quality_label"),
      level: "estimated",
      detail: t("discipline.quality_detail", { balance, pct: f.dailyLossLimitPct }),
    },
  ];
}

/** Why the fields cannot be sent, or null: the capital above 0, the limit above 0 up to 100. */
export const fieldsProblem = (f: DisciplineFields, t: Translate): string | null =>
  capitalAndLimitOk(f.initialBalance, f.dailyLossLimitPct) ? null : t("discipline.err_params");
