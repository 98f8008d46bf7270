// Framing pieces shared by the insight pages: section, labelled field, tone badge and the three
// whole-page states. They hold no state and read no store.
import type { ReactNode } from "react";
import { EmptyState, ErrorState, LoadingState } from "../../components/analysis";
import { cx } from "../../components/analysis/cx";
import { t } from "../../i18n";
import { insightToneClass } from "./classes";

export function InsightSection({
  title,
  hint,
  right,
  className,
  children,
}: {
  title?: ReactNode;
  hint?: ReactNode;
  right?: ReactNode;
  className?: string;
  children?: ReactNode;
}) {
  return (
    <section className={cx("rounded border border-border-subtle bg-bg-surface p-4", className)}>
      <div className="mb-3 flex items-start justify-between gap-2">
        <div>
          <h3 className="text-sm font-semibold">{title}</h3>
          {hint ? <div className="mt-0.5 text-xs text-text-muted">{hint}</div> : null}
        </div>
        {right ?? null}
      </div>
      {children}
    </section>
  );
}

export function InsightField({
  label,
  hint,
  children,
}: {
  label?: ReactNode;
  hint?: ReactNode;
  children?: ReactNode;
}) {
  return (
    <label className="block">
      <span className="mb-1 block text-xs text-text-muted">{label}</span>
      {children}
      {hint ? <span className="mt-1 block text-xs text-text-muted">{hint}</span> : null}
    </label>
  );
}

export function InsightBadge({
  tone = "neutral",
  className,
  children,
}: {
  tone?: string;
  className?: string;
  children?: ReactNode;
}) {
  return (
    <span
      className={cx(
        "inline-flex items-center gap-1 rounded-full px-2 py-0.5 text-xs font-medium",
        insightToneClass(tone),
        className,
      )}
      data-tone={tone}
    >
      {children}
    </span>
  );
}

export function InsightLoading({ text }: { text?: ReactNode }) {
  return <LoadingState text={text ?? t("insights_kit.loading")} />;
}

export function InsightError({ text, height = 360 }: { text?: ReactNode; height?: number }) {
  return <ErrorState title={t("insights_kit.load_failed")} description={text} height={height} />;
}

export function InsightEmpty({ text, height = 360 }: { text?: ReactNode; height?: number }) {
  return <EmptyState title={text || undefined} height={height} />;
}
