// The tone of a daily verdict, by its code or else by the markers the engine puts in its text,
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

// The verdicts that carry a warning or a check mark in the engine's text; every other daily
// verdict code is neutral.
const BAD_CODES = [
  "daily.top_worst.top_heavy",
  "daily.top_worst.worst_heavy",
  "daily.target.behind",
  "daily.holding.much_longer",
  "daily.exit.manual_losing",
  "daily.exit.stops_dominate",
  "daily.entry.chasing",
  "daily.lot.heavy_losing",
  "daily.cooling.revenge",
  "daily.whipsaw.losing",
  "daily.overnight.weekend_weak",
  "daily.overnight.overnight_weak",
  "daily.holiday.weak",
  "daily.margin.high",
  "daily.events.high_drop",
];
const GOOD_CODES = [
  "daily.target.reached",
  "daily.target.on_track",
  "daily.target.on_track_month_end",
  "daily.holding.balanced",
  "daily.entry.rarely_chasing",
  "daily.lot.alike",
  "daily.cooling.no_revenge",
  "daily.whipsaw.none",
  "daily.overnight.intraday_only",
  "daily.holiday.none",
  "daily.margin.low",
];

/** A verdict's tone: by its daily code where it has one, else by the markers in its text. */
export function verdictTone(verdict: string | null | undefined, code?: unknown): DailyTone {
  const coded = engineMessage(code)?.code;
  if (coded?.startsWith("daily.")) {
    if (BAD_CODES.includes(coded)) return "bad";
    if (GOOD_CODES.includes(coded)) return "good";
    return "neutral";
  }
  const text = typeof verdict === "string" ? verdict : "";
  for (const [tone, marks] of RULES) if (marks.some((m) => text.includes(m))) return tone;
  return "neutral";
}

/** Green for a profit (zero included), red for a loss. */
export const pnlColor = (value: number): string =>
  value < 0 ? DAILY_COLORS.red : DAILY_COLORS.green;
