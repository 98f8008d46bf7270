// The out-of-sample consistency page: its request, the start date taken from the saved marks, and
// how it reads the verdict, the three decay figures and the two segments.
import {
  fixedOrDash,
  fractionPct,
  list,
  moneySigned,
  num,
  obj,
  pctText,
  signedFixed,
  str,
  type Obj,
  type Tone,
} from "../insight-figures";
import { figureReason } from "../equityFloor";
import { accountDisplayName, messageTexts } from "../../i18n/engineLabels";

type Translate = (key: string, params?: Record<string, unknown>) => string;

export const VERDICTS = [
  "consistent",
  "mild_decay",
  "overfit_likely",
  "insufficient_data",
] as const;
export type Verdict = (typeof VERDICTS)[number] | "unknown";

export const verdictOf = (v: unknown): Verdict =>
  (VERDICTS as readonly unknown[]).includes(v) ? (v as Verdict) : "unknown";

export const verdictTone = (v: Verdict): Tone =>
  v === "consistent"
    ? "good"
    : v === "mild_decay"
      ? "warn"
      : v === "overfit_likely"
        ? "bad"
        : "neutral";

export const reliabilityTone = (level: string): Tone =>
  level === "moderate" ? "info" : level === "low" ? "warn" : "bad";

/** The later-segment share typed in percent, sent as a fraction; an empty field sends 0. */
export const shareFraction = (pct: number): number => pct / 100;

/** The share split's bounds in percent, the engine's own: each segment stays large enough. */
export const SHARE_MIN_PCT = 10;
export const SHARE_MAX_PCT = 50;

export const shareInBounds = (pct: number): boolean =>
  Number.isFinite(pct) && pct >= SHARE_MIN_PCT && pct <= SHARE_MAX_PCT;

/**
 * The share the request carries: the typed share within its bounds; with a start date, which
 * takes precedence, a share out of bounds is left out; without one the request is not sent
 * (`send` false) and the field says why.
 */
export function shareRequest(pct: number, startDate: string): { send: boolean; share?: number } {
  if (shareInBounds(pct)) return { send: true, share: shareFraction(pct) };
  return startDate ? { send: true } : { send: false };
}

export interface Mark {
  account_id: string;
  oos_start_date: string;
}
export const marksOf = (reply: unknown): Mark[] =>
  list(obj(reply).marks)
    .map(obj)
    .map((m) => ({ account_id: str(m.account_id), oos_start_date: str(m.oos_start_date) }));

/** A saved mark as its badge reads: the account's name (its id's start once it is gone) and date. */
export const markLabel = (
  mark: Mark,
  accounts: readonly { id: string; name?: unknown }[],
): string => `${accountDisplayName(mark.account_id, accounts)} · ${mark.oos_start_date}`;

/** The saved start date of the scope's single account, or empty. */
export const startDateFromMarks = (marks: readonly Mark[], accountId: string | undefined) =>
  (accountId ? marks.find((m) => m.account_id === accountId)?.oos_start_date : undefined) ?? "";

export const scoreText = (score: unknown): string => fixedOrDash(score, 1);

export interface Kpi {
  id: string;
  label: string;
  value: string;
  tone: Tone;
  hint?: string;
}

const isNum = (v: unknown): v is number => typeof v === "number" && Number.isFinite(v);

export function decayKpis(consistency: Obj, t: Translate): Kpi[] {
  const s = consistency.sharpe_decay_ratio;
  const pf = consistency.pf_decay_ratio;
  const wr = consistency.win_rate_delta;
  const k = (id: string) => t(`insights_plus.oos.${id}`);
  return [
    {
      id: "sharpe_decay",
      label: k("kpi_sharpe_decay"),
      value: fixedOrDash(s),
      hint: k("kpi_sharpe_decay_hint"),
      tone: !isNum(s) ? "neutral" : s >= 0.8 ? "good" : s >= 0.5 ? "warn" : "bad",
    },
    {
      id: "pf_decay",
      label: k("kpi_pf_decay"),
      value: fixedOrDash(pf),
      hint: k("kpi_pf_decay_hint"),
      tone: !isNum(pf) ? "neutral" : pf >= 0.8 ? "good" : "warn",
    },
    {
      id: "winrate_delta",
      label: k("kpi_winrate_delta"),
      value: winRateDeltaText(wr),
      tone: !isNum(wr) ? "neutral" : wr >= 0 ? "good" : "warn",
    },
  ];
}

/** A change of win rate (a fraction) in percent with its sign: -0.034 → "-3.4%". */
export const winRateDeltaText = (v: unknown): string =>
  isNum(v) ? `${signedFixed(v * 100, 1)}%` : "—";

/** A segment's rows: id, label, value, and why the engine left the value out ("" otherwise). */
export function segmentRows(kpi: unknown, t: Translate): [string, string, string, string][] {
  const s = obj(kpi);
  const k = (id: string) => t(`insights_plus.oos.${id}`);
  return [
    ["net", k("row_net"), moneySigned(s.net_profit), ""],
    ["winrate", k("row_winrate"), fractionPct(s.win_rate), ""],
    ["sharpe", k("row_sharpe"), fixedOrDash(s.sharpe), figureReason(s, "sharpe")],
    ["pf", k("row_pf"), fixedOrDash(s.profit_factor), ""],
    ["max_dd", k("row_max_dd"), pctText(s.max_dd_pct), figureReason(s, "max_dd_pct")],
    ["expectancy", k("row_expectancy"), moneySigned(s.expectancy), ""],
  ];
}

export const tradeCount = (kpi: unknown): number => num(obj(kpi).n_trades);

/** The warnings in the reader's language, by their codes where the engine sent them. */
export const warningsOf = (r: unknown): string[] =>
  messageTexts(
    list(obj(r).warnings).map((w) => (typeof w === "string" ? w : "")),
    obj(r).warning_codes,
  );

export const consistencyKey = (initialBalance: number, startDate: string, pct: number) => [
  initialBalance,
  startDate,
  pct,
];
