// The tone of a daily verdict, as the engine sends it or else by the markers in its text,
// and the fixed colours of the daily pages.
import { engineMessage } from "../../i18n/engineLabels";

export type DailyTone = "good" | "warn" | "bad" | "neutral";

export const DAILY_COLORS = {
  green: "#10b981",
  red: "#ef4444",
  amber: "#f59e0b",
  slate: "#64748b",
  blue: "#3b82f6",
} as const;

// First rule that matches wins; the advice never counts.
const RULES: [DailyTone, string[]][] = [
  ["bad", ["⚠️", "严重", "过高"]],
  ["good", ["🎉", "✓", "正常", "稳健"]],
  ["warn", ["落后", "注意", "偏低"]],
];

const TONES: readonly string[] = ["good", "warn", "bad", "neutral"] satisfies DailyTone[];

/** A verdict's tone: the one the engine sends beside its code, else by the markers in its text. */
export function verdictTone(verdict: string | null | undefined, code?: unknown): DailyTone {
  const coded = engineMessage(code);
  if (coded?.tone && TONES.includes(coded.tone)) return coded.tone as DailyTone;
  // A daily code with no tone of its own is no verdict to colour.
  if (coded?.code.startsWith("daily.")) return "neutral";
  const text = typeof verdict === "string" ? verdict : "";
  for (const [tone, marks] of RULES) if (marks.some((m) => text.includes(m))) return tone;
  return "neutral";
}

/** Green for a profit (zero included), red for a loss. */
export const pnlColor = (value: number): string =>
  value < 0 ? DAILY_COLORS.red : DAILY_COLORS.green;
