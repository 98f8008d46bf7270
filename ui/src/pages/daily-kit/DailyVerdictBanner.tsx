// The one-line verdict of a daily analysis and its advice in the reader's language, toned by
// the verdict's code or else its own markers.
import type { ReactNode } from "react";
import { AlertTriangle, CheckCircle2, Lightbulb } from "lucide-react";
import { dailyNote } from "./dailyNotes";
import { verdictTone, type DailyTone } from "./dailyTone";

export interface DailyVerdictBannerProps {
  verdict?: string | null;
  advice?: string | null;
  /** The codes beside the texts; a known code's wording replaces the engine's text. */
  verdictCode?: unknown;
  adviceCode?: unknown;
  tone?: DailyTone | "auto";
}

const BOX: Record<DailyTone, string> = {
  good: "border-success/30 bg-success/5",
  warn: "border-warning/30 bg-warning/5",
  bad: "border-danger/30 bg-danger/5",
  neutral: "border-border-subtle bg-bg-elevated",
};

const ICON: Record<DailyTone, ReactNode> = {
  bad: <AlertTriangle className="h-4 w-4 shrink-0 text-danger" aria-hidden="true" />,
  good: <CheckCircle2 className="h-4 w-4 shrink-0 text-success" aria-hidden="true" />,
  warn: <Lightbulb className="h-4 w-4 shrink-0 text-warning" aria-hidden="true" />,
  neutral: <Lightbulb className="h-4 w-4 shrink-0 text-text-muted" aria-hidden="true" />,
};

export function DailyVerdictBanner({
  verdict,
  advice,
  verdictCode,
  adviceCode,
  tone = "auto",
}: DailyVerdictBannerProps) {
  const v = dailyNote(verdictCode, verdict);
  const a = dailyNote(adviceCode, advice);
  if (!v && !a) return null;
  const resolved = tone === "auto" ? verdictTone(v, verdictCode) : tone;
  return (
    <div
      className={`flex items-start gap-2 rounded-lg border p-3 ${BOX[resolved]}`}
      data-testid="daily-verdict"
      data-tone={resolved}
    >
      {ICON[resolved]}
      <div className="min-w-0 space-y-0.5">
        {v ? <div className="text-sm font-medium">{v}</div> : null}
        {a ? <div className="text-xs text-text-muted">{a}</div> : null}
      </div>
    </div>
  );
}
