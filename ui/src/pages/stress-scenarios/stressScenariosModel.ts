// The stress scenarios page's pure rules: its money and figure formats, the styles of verdicts and
// risk levels, the bars, the edited and applied parameters, and each part of the summary read
// defensively (a part the answer lacks counts as not available).
import type { StressScenariosSummaryReply } from "../../api/decode";
import { formatFixed, formatMoney, isFiniteNumber } from "../../lib/format";
import type { Translate } from "../../components/analysis/types";
import { stressReason } from "./stressTexts";

export type Rec = Record<string, unknown>;
export type Style = "muted" | "good" | "amber" | "red";

const num = (v: unknown): number | null => (isFiniteNumber(v) ? v : null);

// Every page of the application writes a loss's sign before the currency symbol ("-$1,234"), so
// the stress page does too.

/**
 * The notice on what a lot is worth, by its key and the currency it names: the engine takes a
 * dollar account's lot as 100,000 USD, and values another account's lot at 100,000 units of the
 * pair's base currency in the account's own.
 */
export function lotNotice(currency: string | null | undefined): { key: string; currency: string } {
  const code = (currency ?? "").trim().toUpperCase() || "USD";
  return {
    key: code === "USD" ? "stress_scenarios.notice_body" : "stress_scenarios.notice_body_valued",
    currency: code,
  };
}

/** "+$1,234" for 0 and above (and for what rounds to 0), "-$1,234" below; "—" when absent. */
export function signedMoney(v: unknown, digits: number): string {
  const n = num(v);
  if (n === null) return "—";
  const text = formatMoney(n, { digits, showPlus: true });
  return /^[+-]/.test(text) ? text : `+${text}`;
}

/** "$1,234"; a negative amount "-$1,234" (unsigned when it rounds to 0); "—" when absent. */
export function plainMoney(v: unknown, digits: number): string {
  const n = num(v);
  return n === null ? "—" : formatMoney(n, { digits });
}

/** The number with `digits` decimals and its unit; "—" when absent. */
export function figure(v: unknown, digits: number, suffix = ""): string {
  const n = num(v);
  return n === null ? "—" : `${formatFixed(n, digits)}${suffix}`;
}

const VERDICT_STYLES: Record<string, Style> = {
  未受影响: "muted",
  可控: "good",
  较大冲击: "amber",
  严重冲击: "red",
  可能爆仓: "red",
};

/** A scenario tile's badge style by the engine's verdict text; anything else reads as "可控". */
export const verdictStyle = (verdict: unknown): Style =>
  (typeof verdict === "string" ? VERDICT_STYLES[verdict] : undefined) ?? "good";

const RISK_STYLES: Record<string, Style> = { low: "good", medium: "amber", high: "red" };

/** The margin badge's style by `risk_level`; a missing or unknown level counts as "low". */
export const riskStyle = (level: unknown): Style =>
  (typeof level === "string" ? RISK_STYLES[level] : undefined) ?? "good";

export interface Bar {
  width: number;
  style: Style;
}

/** A tile's loss bar: none for 0 or a missing value; |pct| % wide (at most 100). */
export function lossBar(pct: unknown): Bar | null {
  const p = num(pct);
  if (p === null || p === 0) return null;
  return {
    width: Math.min(Math.abs(p), 100),
    style: p > -10 ? "good" : p > -30 ? "amber" : "red",
  };
}

/**
 * The correlation bars' widths in percent: each loss against the largest loss of all symbols
 * (the smallest `crisis_loss`, capped at 0); all 0 when no symbol loses.
 */
export function crisisBarWidths(all: readonly Rec[], shown: readonly Rec[]): number[] {
  const ref = Math.min(0, ...all.map((r) => num(r.crisis_loss) ?? 0));
  return shown.map((r) => (ref === 0 ? 0 : Math.abs((num(r.crisis_loss) ?? 0) / ref) * 100));
}

export interface StressParams {
  initialBalance: number;
  leverage: number;
}

/** A field's typed text: taken only when it reads as a finite number, else the value stays. */
export function editValue(text: string, previous: number): number {
  if (text.trim() === "") return previous;
  const v = Number(text);
  return Number.isFinite(v) ? v : previous;
}

export const isDirty = (edited: StressParams, applied: StressParams): boolean =>
  edited.initialBalance !== applied.initialBalance || edited.leverage !== applied.leverage;

/** What the remembered basis is compared by: a change of either value resets the fields. */
export const basisSignature = (p: StressParams): string => `${p.initialBalance}:${p.leverage}`;

export type PartName = keyof StressScenariosSummaryReply;

export type Part = { available: true; data: Rec } | { available: false; reason: string };

const asRec = (v: unknown): Rec | null =>
  v !== null && typeof v === "object" && !Array.isArray(v) ? (v as Rec) : null;

export const listOf = (v: unknown): Rec[] =>
  Array.isArray(v) ? v.map(asRec).filter((r): r is Rec => r !== null) : [];

/**
 * One part of the answer. A missing part has nothing to analyze yet; one the engine marks not
 * available shows its reason, or the card's default; the black swans need at least one scenario.
 */
export function partOf(
  reply: StressScenariosSummaryReply | null | undefined,
  name: PartName,
  defaultReason: string,
  tr: Translate,
): Part {
  const raw = asRec(reply?.[name]);
  if (!raw) return { available: false, reason: tr("stress_scenarios.no_data_yet") };
  const usable =
    raw.available === true && (name !== "black_swans" || listOf(raw.scenarios).length > 0);
  if (usable) return { available: true, data: raw };
  const reason = typeof raw.reason === "string" && raw.reason ? stressReason(raw.reason) : "";
  return { available: false, reason: reason || defaultReason };
}

/** "12 / 30", each side "—" when missing. */
export const affectedText = (affected: unknown, total: unknown): string =>
  `${isFiniteNumber(affected) ? affected : "—"}/${isFiniteNumber(total) ? total : "—"}`;

/** The red or green tone of the simulated net result against the original (missing counts as 0). */
export const simulatedWorse = (original: unknown, simulated: unknown): boolean =>
  (num(simulated) ?? 0) < (num(original) ?? 0);

export const TOP_SYMBOLS = 10;
