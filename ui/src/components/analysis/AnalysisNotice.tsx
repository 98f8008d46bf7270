// A boxed note above an analysis (information, caution, danger) and the list of an answer's
// warnings, so every page words and colours them alike.
import type { ReactNode } from "react";
import { useTranslation } from "react-i18next";
import { cx } from "./cx";
import { InfoIcon, WarningIcon } from "./icons";

export type NoticeTone = "info" | "warn" | "danger" | "neutral";

export interface AnalysisNoticeProps {
  title?: ReactNode;
  children?: ReactNode;
  tone?: NoticeTone;
  className?: string;
}

export function AnalysisNotice({ title, children, tone = "info", className }: AnalysisNoticeProps) {
  const Glyph = tone === "warn" || tone === "danger" ? WarningIcon : InfoIcon;
  return (
    <div className={cx("kv-notice", `kv-notice--${tone}`, className)} role="note">
      <Glyph className="kv-notice__icon" />
      <div className="kv-notice__content">
        {title ? <div className="kv-notice__title">{title}</div> : null}
        <div className="kv-notice__text">{children}</div>
      </div>
    </div>
  );
}

export const keptWarnings = (warnings: readonly unknown[] | null | undefined): string[] =>
  (warnings ?? []).filter((w): w is string => typeof w === "string" && w.trim() !== "");

export interface AnalysisWarningListProps {
  warnings: readonly unknown[] | null | undefined;
  title?: ReactNode;
  tone?: NoticeTone;
}

export function AnalysisWarningList({ warnings, title, tone = "warn" }: AnalysisWarningListProps) {
  const { t } = useTranslation();
  const kept = keptWarnings(warnings);
  if (kept.length === 0) return null;
  return (
    <AnalysisNotice tone={tone} title={title ?? t("components.analysis_notice.warnings_title")}>
      <ul className="kv-notice__list">
        {kept.map((w, i) => (
          <li key={i}>{w}</li>
        ))}
      </ul>
    </AnalysisNotice>
  );
}
