// The pieces the retail-trader pages draw alike: a row of KPI cards and a card panel whose
// title carries an icon in its tone.
import type { ReactNode } from "react";
import { RefreshCw, type LucideIcon } from "lucide-react";
import { Button, KpiCard, type KpiVariant } from "../analysis";
import { cx } from "../analysis/cx";

export interface RetailKpi {
  id: string;
  label: string;
  value: string;
  hint?: string;
  variant?: KpiVariant;
}

/** Two cards a row on narrow screens; four on wide ones, or three then six when `wide`. */
export function KpiRow({
  kpis,
  testId,
  wide = false,
}: {
  kpis: RetailKpi[];
  testId: string;
  wide?: boolean;
}) {
  const cols = wide ? "md:grid-cols-3 xl:grid-cols-6" : "lg:grid-cols-4";
  return (
    <div className={cx("grid grid-cols-2 gap-3", cols)} data-testid={testId}>
      {kpis.map((k) => (
        <div key={k.id} data-kpi={k.id}>
          <KpiCard label={k.label} value={k.value} hint={k.hint || undefined} variant={k.variant} />
        </div>
      ))}
    </div>
  );
}

export function IconPanel({
  icon: Icon,
  iconClass,
  title,
  testId,
  className = "space-y-3",
  children,
}: {
  icon: LucideIcon;
  iconClass: string;
  title: ReactNode;
  testId: string;
  className?: string;
  children: ReactNode;
}) {
  return (
    <section className={cx("kv-card p-4", className)} data-testid={testId}>
      <h3 className="flex items-center gap-2 text-sm font-semibold">
        <Icon className={cx("h-4 w-4", iconClass)} />
        {title}
      </h3>
      {children}
    </section>
  );
}

/**
 * A row of parameter fields with the button that loads them; at its right the refusal of the
 * fields (`{id}-problem`) or, when there is none, `aside`.
 */
export function ParamRow({
  id,
  children,
  submitLabel,
  submitTestId,
  onSubmit,
  problem,
  aside,
}: {
  id: string;
  children: ReactNode;
  submitLabel: string;
  submitTestId: string;
  onSubmit: () => void;
  problem: string | null;
  aside?: ReactNode;
}) {
  return (
    <section
      className="kv-card flex flex-wrap items-end justify-between gap-3 p-4"
      data-testid={`${id}-form`}
    >
      <div className="flex flex-wrap items-end gap-3">
        {children}
        <Button onClick={onSubmit} data-testid={submitTestId}>
          <RefreshCw className="h-4 w-4" />
          {submitLabel}
        </Button>
      </div>
      {problem ? (
        <p className="text-xs text-danger" role="alert" data-testid={`${id}-problem`}>
          {problem}
        </p>
      ) : (
        (aside ?? null)
      )}
    </section>
  );
}
