// The building blocks of the professional analysis pages: section frame, data-quality strip,
// status badge, method notes and the labelled field frame.
import type { ReactNode } from "react";
import { KpiCard, type KpiTone } from "../../components/analysis";
import { t } from "../../i18n";
import { isFiniteNumber } from "../../lib/format";
import { countText } from "./professionalFormat";
import { messageTexts } from "../../i18n/engineLabels";

export function ProfessionalSection({
  title,
  subtitle,
  aside,
  children,
  testId,
}: {
  title: ReactNode;
  subtitle?: ReactNode;
  aside?: ReactNode;
  children?: ReactNode;
  testId?: string;
}) {
  return (
    <section className="kv-card space-y-3 p-4" data-testid={testId}>
      <header className="flex flex-wrap items-start justify-between gap-2 border-b border-border-subtle pb-2">
        <div>
          <h3 className="text-sm font-semibold">{title}</h3>
          {subtitle ? <p className="text-xs text-text-muted">{subtitle}</p> : null}
        </div>
        {aside}
      </header>
      {children}
    </section>
  );
}

export type BadgeState = "good" | "warn" | "info" | "neutral";
const BADGE: Record<BadgeState, string> = {
  good: "bg-success/10 text-success",
  warn: "bg-warning/10 text-warning",
  info: "bg-info/10 text-info",
  neutral: "bg-bg-hover text-text-muted",
};

export function StatusBadge({ state, children }: { state: BadgeState; children: ReactNode }) {
  return (
    <span className={`rounded-full px-2 py-0.5 text-[11px] ${BADGE[state]}`} data-state={state}>
      {children}
    </span>
  );
}

type Obj = Record<string, unknown>;

export interface QualityCell {
  id: string;
  label: string;
  value: string;
  tone: "good" | "warn" | "neutral";
}

export function qualityCells(quality: unknown): QualityCell[] {
  const q = (quality ?? {}) as Obj;
  const first = [q.finite_count, q.trade_count, q.raw_count].find(isFiniteNumber);
  const cells: Array<[string, string, unknown, QualityCell["tone"]]> = [
    ["valid", t("risk_budget.shared.valid_samples"), first, "good"],
    ["is", t("risk_budget.shared.in_sample"), q.is_count, "neutral"],
    ["oos", t("risk_budget.shared.late_history"), q.oos_count, "neutral"],
    [
      "excluded",
      t("risk_budget.shared.excluded"),
      q.nonfinite_excluded,
      isFiniteNumber(q.nonfinite_excluded) && q.nonfinite_excluded !== 0 ? "warn" : "neutral",
    ],
  ];
  return cells
    .filter(([, , v]) => isFiniteNumber(v))
    .map(([id, label, v, tone]) => ({ id, label, value: countText(v, 0), tone }));
}

/** The quality cells of the result's `data_quality`, or the page's own cells in their place. */
export function DataQualityStrip({ quality, items }: { quality?: unknown; items?: QualityCell[] }) {
  const cells = items ?? qualityCells(quality);
  if (cells.length === 0) return null;
  return (
    <div className="grid grid-cols-2 gap-2 md:grid-cols-4" data-testid="data-quality-strip">
      {cells.map((c) => (
        <div key={c.id} className="rounded border border-border-subtle p-2" data-cell={c.id}>
          <div className="text-[11px] text-text-muted">{c.label}</div>
          <div
            className={`font-mono text-sm ${c.tone === "good" ? "text-success" : c.tone === "warn" ? "text-warning" : ""}`}
          >
            {c.value}
          </div>
        </div>
      ))}
    </div>
  );
}

const texts = (v: unknown): unknown[] =>
  Array.isArray(v) ? v.filter((x): x is string => typeof x === "string" && x !== "") : [];

/** A result's method notes and limitations, each read by its code where the result gives one. */
export function MethodNotes({ result }: { result: Record<string, unknown> }) {
  const boxes: Array<[string, string[]]> = [
    [
      t("risk_budget.shared.method_notes"),
      messageTexts(texts(result.method_notes), result.method_note_codes),
    ],
    [
      t("risk_budget.shared.limitations"),
      messageTexts(texts(result.limitations), result.limitation_codes),
    ],
  ];
  const shown = boxes.filter(([, items]) => items.length > 0);
  if (shown.length === 0) return null;
  return (
    <div className="grid gap-3 md:grid-cols-2" data-testid="method-notes">
      {shown.map(([title, items]) => (
        <div key={title} className="rounded border border-border-subtle p-3 text-xs">
          <div className="mb-1 font-semibold">{title}</div>
          {items.map((x, i) => (
            <p key={i} className="text-text-secondary">
              {`• ${x}`}
            </p>
          ))}
        </div>
      ))}
    </div>
  );
}

export interface SwitchOption<V extends string> {
  value: V;
  label: string;
  disabled?: boolean;
}

// A segmented choice: the chosen option tinted and outlined, a disabled one dimmed.
export function ProfessionalSwitch<V extends string>({
  value,
  options,
  onChange,
  ariaLabel,
}: {
  value: V;
  options: SwitchOption<V>[];
  onChange: (value: V) => void;
  ariaLabel: string;
}) {
  return (
    <div
      className="inline-flex rounded-md border border-border-subtle p-0.5"
      role="group"
      aria-label={ariaLabel}
    >
      {options.map((o) => (
        <button
          key={o.value}
          type="button"
          data-option={o.value}
          aria-pressed={o.value === value}
          disabled={o.disabled}
          onClick={() => o.value !== value && onChange(o.value)}
          className={`h-7 rounded px-3 text-xs disabled:opacity-40 ${o.value === value ? "border border-indigo-500 bg-indigo-500/10 text-indigo-600" : "border border-transparent text-text-secondary hover:bg-bg-hover"}`}
        >
          {o.label}
        </button>
      ))}
    </div>
  );
}

/** Label and value rows, a rule under each but the last. */
export function ValueRows({ rows }: { rows: { id: string; label: string; value: string }[] }) {
  return (
    <dl className="text-xs">
      {rows.map((r, i) => (
        <div
          key={r.id}
          data-row={r.id}
          className={`flex justify-between gap-3 py-1.5 ${i < rows.length - 1 ? "border-b border-border-subtle" : ""}`}
        >
          <dt className="text-text-muted">{r.label}</dt>
          <dd className="font-mono">{r.value}</dd>
        </div>
      ))}
    </dl>
  );
}

/** The tinted panel above a professional page's result: its title, description and controls. */
export function ProfessionalControlPanel({
  title,
  description,
  children,
}: {
  title: string;
  description: string;
  children?: ReactNode;
}) {
  return (
    <section className="space-y-3 rounded-lg border border-indigo-500/30 bg-indigo-500/5 p-4">
      <div>
        <h3 className="text-sm font-semibold">{title}</h3>
        <p className="text-xs text-text-muted">{description}</p>
      </div>
      {children}
    </section>
  );
}

export interface ProfessionalKpi {
  id: string;
  label: string;
  value: number | string | null;
  hint?: string;
  tone: KpiTone;
}

/** Four headline cards, two a row and four on wide screens. */
export function ProfessionalKpiGrid({
  kpis,
  icons,
  small = [],
  testId,
}: {
  kpis: ProfessionalKpi[];
  icons: Record<string, ReactNode>;
  small?: string[];
  testId: string;
}) {
  return (
    <div className="grid grid-cols-2 gap-3 xl:grid-cols-4" data-testid={testId}>
      {kpis.map((kpi) => (
        <div key={kpi.id} data-kpi={kpi.id}>
          <KpiCard
            label={kpi.label}
            value={kpi.value}
            hint={kpi.hint}
            tone={kpi.tone}
            icon={icons[kpi.id]}
            size={small.includes(kpi.id) ? "sm" : "md"}
          />
        </div>
      ))}
    </div>
  );
}
