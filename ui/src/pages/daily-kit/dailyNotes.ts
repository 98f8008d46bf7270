// The daily analyses' notes (verdict, advice, headline, reason, labels) in the reader's language.
// Each note comes as the engine's Simplified Chinese text and, beside it under the key and
// "_code", as a code with its figures; the figures are formatted here as the daily pages format
// them, chosen by the figure's name.
import { engineMessage, messageText } from "../../i18n/engineLabels";
import { isFiniteNumber, formatFixed } from "../../lib/format";
import {
  formatDailyMoney,
  formatDailyPct,
  formatDailySignedMoney,
} from "../../components/daily/dailyFormat";

const twoDecimals = (v: unknown): string => (isFiniteNumber(v) ? formatFixed(v, 2) : "—");

// First matching ending wins; a figure matching none is shown as it stands (counts, days).
const FIGURES: [string, (v: unknown) => string][] = [
  ["_signed", (v) => formatDailySignedMoney(v, 2)],
  ["_money", (v) => formatDailyMoney(v, 2)],
  ["_share", (v) => formatDailyPct(v, 0)],
  ["_pct", (v) => formatDailyPct(v)],
  ["ratio", twoDecimals],
  ["lots", twoDecimals],
];

function formatted(params: Record<string, unknown>): Record<string, unknown> {
  const out: Record<string, unknown> = {};
  for (const [name, value] of Object.entries(params)) {
    const rule = FIGURES.find(([ending]) => name.endsWith(ending));
    out[name] = rule ? rule[1](value) : value;
  }
  return out;
}

/** A note by its code in the reader's language; without a known code, the engine's text. */
export function dailyNote(coded: unknown, text: unknown): string {
  const m = engineMessage(coded);
  const shown = m ? { code: m.code, params: formatted(m.params) } : null;
  return messageText(shown, typeof text === "string" ? text : "").trim();
}

/** A list of notes beside their codes (the summary's highlights). */
export function dailyNotes(texts: unknown, codes: unknown): string[] {
  const list = Array.isArray(texts) ? texts : [];
  const coded = Array.isArray(codes) && codes.length === list.length ? codes : [];
  return list.map((text, i) => dailyNote(coded[i], text)).filter((text) => text !== "");
}
