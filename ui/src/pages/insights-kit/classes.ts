// One look for the controls of the insight pages; pages append their own classes.
export const insightInputClass =
  "w-full rounded border border-border-subtle bg-bg-elevated px-3 py-1.5 text-sm font-mono tabular-nums focus:border-accent focus:outline-none";

export const insightButtonClass =
  "flex items-center justify-center gap-2 rounded bg-accent px-3 py-1.5 text-sm font-medium text-white transition-colors hover:bg-accent/90";

export type InsightTone = "good" | "warn" | "bad" | "info" | "neutral";

const TONE_CLASS: Record<Exclude<InsightTone, "neutral">, string> = {
  good: "text-success bg-success/10",
  warn: "text-warning bg-warning/10",
  bad: "text-danger bg-danger/10",
  info: "text-accent bg-accent/10",
};

/** Colours of a badge; any tone outside the four named ones reads as neutral. */
export function insightToneClass(tone: string | undefined): string {
  return Object.prototype.hasOwnProperty.call(TONE_CLASS, tone ?? "")
    ? TONE_CLASS[tone as keyof typeof TONE_CLASS]
    : "text-text-secondary bg-bg-elevated";
}
