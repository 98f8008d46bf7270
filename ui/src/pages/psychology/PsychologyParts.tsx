// The psychology diagnosis's small pieces: tone colours, the verdict pill, stat tiles and the card
// frame with its insufficient-data box.
import type { ReactNode } from "react";
import type { PsychologySection } from "../../api/decode";
import { t } from "../../i18n";
import { verdictTone, type Tone } from "./psychologyModel";
import { psychologyText, reasonText } from "./psychologyPhrases";

export const TONE_TEXT: Record<Tone, string> = {
  success: "text-success",
  warning: "text-warning",
  danger: "text-danger",
  muted: "text-text-muted",
  info: "text-info",
};

const TONE_PILL: Record<Tone, string> = {
  success: "border-success/40 bg-success/10 text-success",
  warning: "border-warning/40 bg-warning/10 text-warning",
  danger: "border-danger/40 bg-danger/10 text-danger",
  muted: "border-border-default bg-bg-elevated text-text-muted",
  info: "border-info/40 bg-info/10 text-info",
};

export function Pill({
  tone,
  children,
  testId,
}: {
  tone: Tone;
  children: ReactNode;
  testId?: string;
}) {
  return (
    <span
      className={`inline-block whitespace-nowrap rounded-full border px-2 py-0.5 text-[11px] ${TONE_PILL[tone]}`}
      data-tone={tone}
      data-testid={testId}
    >
      {children}
    </span>
  );
}

export const VerdictBadge = ({ verdict }: { verdict: unknown }) =>
  typeof verdict === "string" && verdict ? (
    <Pill tone={verdictTone(verdict)} testId="psy-verdict">
      {psychologyText(verdict)}
    </Pill>
  ) : null;

export function StatTile({
  label,
  value,
  tone,
  id,
}: {
  label: string;
  value: string;
  tone?: Tone;
  id: string;
}) {
  return (
    <div className="rounded border border-border-subtle p-2" data-stat={id}>
      <div className="text-[11px] text-text-muted">{label}</div>
      <div
        className={`font-mono text-sm font-semibold ${tone ? TONE_TEXT[tone] : ""}`}
        data-testid="psy-stat-value"
      >
        {value}
      </div>
    </div>
  );
}

export function SectionCard({
  id,
  icon,
  title,
  description,
  section,
  badge,
  children,
}: {
  id: string;
  icon: ReactNode;
  title: string;
  description: string;
  section: PsychologySection | undefined;
  badge?: ReactNode;
  children: ReactNode;
}) {
  const available = section?.available === true;
  const reason = reasonText(section?.reason);
  return (
    <section className="kv-card space-y-3 p-4" data-testid={`psy-card-${id}`}>
      <div className="flex items-start justify-between gap-2">
        <div>
          <h3 className="flex items-center gap-2 text-sm font-semibold">
            {icon}
            {title}
          </h3>
          <p className="mt-1 text-xs text-text-muted">{description}</p>
        </div>
        {badge ?? <VerdictBadge verdict={section?.verdict} />}
      </div>
      {available ? (
        children
      ) : (
        <div
          className="rounded border border-dashed border-border-default p-3 text-xs text-text-muted"
          data-testid="psy-insufficient"
        >
          {reason ? t("psychology.insufficient_reason", { reason }) : t("psychology.insufficient")}
        </div>
      )}
    </section>
  );
}
