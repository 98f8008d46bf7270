// How the retail-trader pages read and print the engine's figures: a fraction as per cent with
// one decimal, "—" where the engine gives no number, and the five fixed text tones.
import { isFiniteNumber, formatFixed, signTone, type SignTone } from "../lib/format";

export type Tone = "success" | "warning" | "danger" | "muted" | "neutral";
export type Translate = (key: string, params?: Record<string, unknown>) => string;
export type Obj = Record<string, unknown>;

export const TONE_TEXT: Record<Tone, string> = {
  success: "text-success",
  warning: "text-warning",
  danger: "text-danger",
  muted: "text-text-muted",
  neutral: "text-text-primary",
};

/** The tone of a signed amount: green above zero, red below, muted at zero or without a figure. */
const SIGN_TONES: Readonly<Record<SignTone, Tone>> = {
  gain: "success",
  loss: "danger",
  flat: "muted",
};
export const toneOfSign = (v: unknown): Tone => SIGN_TONES[signTone(v)];

export const TONE_BAR: Record<Tone, string> = {
  success: "bg-success",
  warning: "bg-warning",
  danger: "bg-danger",
  muted: "bg-text-muted",
  neutral: "bg-accent",
};

export const isObj = (v: unknown): v is Obj =>
  v !== null && typeof v === "object" && !Array.isArray(v);
export const objOf = (v: unknown): Obj => (isObj(v) ? v : {});
export const listOf = (v: unknown): Obj[] => (Array.isArray(v) ? v.filter(isObj) : []);

/** A number of the result, or the page's stated fallback when it is missing or not finite. */
export const numOr = (v: unknown, fallback: number): number => (isFiniteNumber(v) ? v : fallback);

/** The engine's text, or "" (engine texts are shown as plain text, never as markup). */
export const textOf = (v: unknown): string => (typeof v === "string" ? v : "");

/** A fraction as per cent with `digits` decimals ("12.3%"); "—" when absent or not finite. */
export const shareText = (v: unknown, digits = 1): string =>
  isFiniteNumber(v) ? `${formatFixed(v * 100, digits)}%` : "—";

/** A fraction as the per-cent figure a template places before its own "%" ("12.3"). */
export const shareFigure = (v: unknown, digits = 1): string =>
  isFiniteNumber(v) ? formatFixed(v * 100, digits) : "—";

/** Width of a bar in per cent of its track, held to 0..100. */
export const barWidth = (pct: number): number =>
  Number.isFinite(pct) ? Math.min(100, Math.max(0, pct)) : 0;

/** Whether a capital and a daily loss limit can be sent: the capital above 0, the limit above 0 up to 100 %. */
export const capitalAndLimitOk = (capital: number, limitPct: number): boolean =>
  Number.isFinite(capital) &&
  capital > 0 &&
  Number.isFinite(limitPct) &&
  limitPct > 0 &&
  limitPct <= 100;
