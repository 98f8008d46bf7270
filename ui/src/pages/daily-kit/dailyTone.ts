// The tone of a daily verdict, read from the markers the engine puts in its text, and the fixed
// colours of the daily pages.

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

export function verdictTone(verdict: string | null | undefined): DailyTone {
  const text = typeof verdict === "string" ? verdict : "";
  for (const [tone, marks] of RULES) if (marks.some((m) => text.includes(m))) return tone;
  return "neutral";
}

/** Green for a profit (zero included), red for a loss. */
export const pnlColor = (value: number): string =>
  value < 0 ? DAILY_COLORS.red : DAILY_COLORS.green;
