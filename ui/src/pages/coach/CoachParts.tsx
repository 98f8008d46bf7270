// The smart coach's building blocks: the card frame, the headline box, quantile cells and rows.
import type { ReactNode } from "react";
import type { CoachPart } from "../../api/decode";
import { t } from "../../i18n";
import {
  changeTone,
  confidenceTone,
  moneyText,
  pctSuffix,
  quantileText,
  type Tone,
} from "./coachModel";
import { reasonText } from "./coachPhrases";

export const TONE_TEXT: Record<Tone, string> = {
  success: "text-success",
  warning: "text-warning",
  danger: "text-danger",
  muted: "text-text-muted",
  secondary: "text-text-secondary",
};

export function CoachCard({
  id,
  icon,
  title,
  part,
  confidence,
  advice,
  children,
}: {
  id: string;
  icon: ReactNode;
  title: string;
  part: CoachPart | undefined;
  confidence?: boolean;
  advice: string;
  children: ReactNode;
}) {
  const available = part?.available === true;
  const level = part?.confidence;
  const reason = reasonText(part?.reason, t) ?? t("coach.need_more");
  return (
    <section className="kv-card space-y-3 p-4" data-testid={`coach-card-${id}`}>
      <div className="flex items-center justify-between gap-2">
        <h3 className="flex items-center gap-2 text-sm font-semibold">
          {icon}
          {title}
        </h3>
        {confidence && typeof level === "string" && level ? (
          <span className={`text-xs ${TONE_TEXT[confidenceTone(level)]}`} data-confidence={level}>
            {t("coach.confidence", { level: t(`coach.confidence_${level}`, level) })}
          </span>
        ) : null}
      </div>
      {available ? (
        <>
          {children}
          {advice ? (
            <p className="text-xs text-text-secondary" data-testid="coach-advice">
              {advice}
            </p>
          ) : null}
        </>
      ) : (
        <div
          className="rounded border border-dashed border-border-default p-3 text-xs text-text-muted"
          data-testid="coach-insufficient"
        >
          {t("coach.insufficient_data", { reason })}
        </div>
      )}
    </section>
  );
}

export function Headline({
  caption,
  primary,
  change,
  pct,
  testId,
}: {
  caption: string;
  primary: string;
  change?: unknown;
  pct?: unknown;
  testId?: string;
}) {
  const shown = change !== undefined && change !== null;
  return (
    <div
      className="flex flex-wrap items-center justify-between gap-2 rounded border border-accent/30 bg-accent/5 p-3"
      data-testid={testId}
    >
      <div>
        <div className="text-[11px] text-text-muted">{caption}</div>
        <div className="font-mono text-lg font-semibold" data-testid="coach-primary">
          {primary}
        </div>
      </div>
      {shown ? (
        <div className="text-right">
          <div className="text-[11px] text-text-muted">{t("coach.in_sample_change")}</div>
          <div className={`font-mono text-sm font-semibold ${TONE_TEXT[changeTone(change)]}`}>
            <span data-testid="coach-change">{moneyText(change)}</span>
            {pctSuffix(pct)}
          </div>
        </div>
      ) : null}
    </div>
  );
}

const QUANTILE_CAPTIONS = ["coach.q_low", "coach.q_mid", "coach.q_high", "coach.q_xhigh"];

export function Quantiles({ values, highlight }: { values: unknown[]; highlight: boolean }) {
  return (
    <div className="grid grid-cols-4 gap-2" data-testid="coach-quantiles">
      {values.map((v, i) => (
        <div
          key={QUANTILE_CAPTIONS[i]}
          className={`rounded border p-2 text-center ${i === 2 && highlight ? "border-accent/40 bg-accent/10" : "border-border-subtle"}`}
          data-highlight={i === 2 && highlight ? "true" : undefined}
        >
          <div className="text-[11px] text-text-muted">{t(QUANTILE_CAPTIONS[i])}</div>
          <div className="font-mono text-xs font-semibold">{quantileText(v)}</div>
        </div>
      ))}
    </div>
  );
}

export function Row({
  left,
  right,
  className = "",
  testId,
}: {
  left: ReactNode;
  right: ReactNode;
  className?: string;
  testId?: string;
}) {
  return (
    <div
      className={`flex items-center justify-between gap-2 rounded px-2 py-1 text-xs ${className}`}
      data-testid={testId}
    >
      <span>{left}</span>
      <span className="font-mono">{right}</span>
    </div>
  );
}
