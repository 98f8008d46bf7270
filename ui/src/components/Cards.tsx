import type { ReactNode } from "react";
import { CircleHelp, Info, AlertTriangle } from "lucide-react";
import { Link } from "react-router-dom";
import { t } from "../i18n";

type KpiTone = "good" | "warn" | "bad" | "info" | "neutral";
type KpiVariant = "default" | "positive" | "negative" | "warning";

const toneText: Record<KpiTone, string> = {
  good: "text-success",
  warn: "text-warning",
  bad: "text-danger",
  info: "text-info",
  neutral: "text-text-primary",
};
const toneTint: Record<KpiTone, string> = {
  good: "bg-success/10",
  warn: "bg-warning/10",
  bad: "bg-danger/10",
  info: "bg-info/10",
  neutral: "bg-bg-elevated",
};

export function kpiValueText(value: unknown): string {
  if (value === undefined || value === null) return "—";
  if (typeof value === "number") {
    if (!Number.isFinite(value)) return "—";
    return Number.isInteger(value)
      ? value.toLocaleString()
      : value.toLocaleString(undefined, { maximumFractionDigits: 2 });
  }
  return String(value);
}

export interface KpiCardProps {
  label: ReactNode;
  value: unknown;
  unit?: ReactNode;
  hint?: ReactNode;
  icon?: ReactNode;
  tone?: KpiTone;
  variant?: KpiVariant;
  size?: "sm" | "md" | "lg";
  className?: string;
}

export function KpiCard({
  label,
  value,
  unit,
  hint,
  icon,
  tone,
  variant,
  size = "md",
  className = "",
}: KpiCardProps) {
  const resolved: KpiTone =
    tone ??
    (variant === "positive"
      ? "good"
      : variant === "negative"
        ? "bad"
        : variant === "warning"
          ? "warn"
          : "neutral");
  const valueSize =
    size === "sm"
      ? "text-[14px]"
      : size === "lg"
        ? "text-[36px] leading-tight"
        : "text-[28px] leading-tight";
  const labelSize = size === "lg" ? "text-[13px]" : "text-xs";
  return (
    <div className={`rounded-lg border border-border-subtle bg-bg-surface p-4 ${className}`}>
      <div className="flex items-start justify-between gap-2">
        <div className={`${labelSize} text-text-muted`}>{label}</div>
        {icon && (
          <div
            className={`flex h-6 w-6 items-center justify-center rounded-md ${toneTint[resolved]} ${toneText[resolved]}`}
          >
            {icon}
          </div>
        )}
      </div>
      <div className="mt-1 flex items-baseline gap-1">
        <span className={`font-mono font-semibold tabular-nums ${valueSize} ${toneText[resolved]}`}>
          {kpiValueText(value)}
        </span>
        {unit && <span className="text-xs text-text-muted">{unit}</span>}
      </div>
      {hint && <div className="mt-1 text-[10px] text-text-muted">{hint}</div>}
    </div>
  );
}

export function ChartCard(props: {
  title: ReactNode;
  value?: ReactNode;
  subtitle?: ReactNode;
  action?: ReactNode;
  padContent?: boolean;
  className?: string;
  children?: ReactNode;
}) {
  const { title, value, subtitle, action, padContent = true, className = "", children } = props;
  return (
    <section className={`rounded-lg border border-border-subtle bg-bg-surface ${className}`}>
      <header className="flex flex-wrap items-center gap-2 border-b border-border-subtle px-4 py-3">
        <h3 className="text-[13px] font-semibold">{title}</h3>
        {value !== undefined && <span className="font-mono font-bold">{value}</span>}
        {subtitle !== undefined && <span className="text-xs text-text-muted">{subtitle}</span>}
        {action && <div className="ml-auto flex items-center gap-2">{action}</div>}
      </header>
      <div className={padContent ? "p-4" : ""}>{children}</div>
    </section>
  );
}

export function PageHeader(props: {
  title: ReactNode;
  badge?: ReactNode;
  description?: ReactNode;
  actions?: ReactNode;
  className?: string;
}) {
  return (
    <div className={`flex flex-wrap items-start justify-between gap-3 ${props.className ?? ""}`}>
      <div className="min-w-0">
        <div className="flex items-center gap-2">
          <h1 className="text-xl font-semibold">{props.title}</h1>
          {props.badge}
        </div>
        {props.description && (
          <p className="mt-1 max-w-[1152px] text-xs text-text-muted">{props.description}</p>
        )}
      </div>
      {props.actions && <div className="flex flex-wrap items-center gap-2">{props.actions}</div>}
    </div>
  );
}

export function GlossaryTerm({
  slug,
  title,
  children,
}: {
  slug: string;
  title?: string;
  children: ReactNode;
}) {
  return (
    <Link
      to={`/glossary#${slug}`}
      title={title ?? t("components.glossary_term.view_term")}
      className="inline-flex items-center gap-0.5 text-inherit underline decoration-accent decoration-dotted underline-offset-2"
    >
      {children}
      <CircleHelp className="h-3 w-3 text-accent" />
    </Link>
  );
}

type NoticeTone = "info" | "warn" | "danger" | "neutral";
const noticeBox: Record<NoticeTone, string> = {
  info: "border-accent/30 bg-accent/5 text-accent",
  warn: "border-warning/30 bg-warning/5 text-warning",
  danger: "border-danger/30 bg-danger/5 text-danger",
  neutral: "border-border-subtle bg-bg-surface text-text-secondary",
};

export function AnalysisNotice({
  title,
  tone = "info",
  className = "",
  children,
}: {
  title?: ReactNode;
  tone?: NoticeTone;
  className?: string;
  children?: ReactNode;
}) {
  const Icon = tone === "warn" || tone === "danger" ? AlertTriangle : Info;
  return (
    <div className={`flex gap-2 rounded-lg border p-3 ${noticeBox[tone]} ${className}`}>
      <Icon className="mt-0.5 h-4 w-4 shrink-0" />
      <div className="min-w-0">
        {title && <div className="text-[13px] font-semibold">{title}</div>}
        <div className="text-xs text-text-secondary">{children}</div>
      </div>
    </div>
  );
}

export function AnalysisWarningList({
  warnings,
  title,
  tone = "warn",
}: {
  warnings: unknown[];
  title?: ReactNode;
  tone?: NoticeTone;
}) {
  const items = (warnings ?? []).filter(
    (w): w is string => typeof w === "string" && w.trim() !== "",
  );
  if (items.length === 0) return null;
  return (
    <AnalysisNotice title={title ?? t("components.analysis_notice.warnings_title")} tone={tone}>
      <ul className="list-disc pl-4">
        {items.map((w, i) => (
          <li key={i}>{w}</li>
        ))}
      </ul>
    </AnalysisNotice>
  );
}

export function InstantRefreshIndicator({
  refreshing,
  error,
  showError = false,
  className = "",
}: {
  refreshing: boolean;
  error: string | null;
  showError?: boolean;
  className?: string;
}) {
  if (error) {
    if (!showError) return null;
    return (
      <span
        className={`inline-flex items-center gap-1 rounded-full bg-warning/10 px-2 py-0.5 text-xs text-warning ${className}`}
        title={t("components.instant_refresh.refresh_failed_title", { error })}
      >
        <AlertTriangle className="h-3 w-3" />
        {t("components.instant_refresh.refresh_failed_short")}
      </span>
    );
  }
  if (refreshing)
    return (
      <span className="sr-only" aria-live="polite">
        {t("components.instant_refresh.refreshing_label")}
      </span>
    );
  return null;
}
