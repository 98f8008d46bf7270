// One key figure as a card with its label, hint and tone; pages give a tone or a variant and
// both read the same colours.
import type { CSSProperties, ReactNode } from "react";
import { formatKpiValue } from "../../lib/format";
import { cx } from "./cx";

export type KpiTone = "good" | "warn" | "bad" | "info" | "neutral";
export type KpiVariant = "default" | "positive" | "negative" | "warning";

export interface KpiCardProps {
  label: ReactNode;
  value: number | string | null | undefined;
  unit?: ReactNode;
  hint?: ReactNode;
  icon?: ReactNode;
  tone?: KpiTone;
  variant?: KpiVariant;
  size?: "sm" | "md" | "lg";
  className?: string;
}

const VARIANT_TONE: Record<KpiVariant, KpiTone | undefined> = {
  default: undefined,
  positive: "good",
  negative: "bad",
  warning: "warn",
};

export function kpiTone(tone?: KpiTone, variant?: KpiVariant): KpiTone {
  return tone ?? (variant ? VARIANT_TONE[variant] : undefined) ?? "neutral";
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
  className,
}: KpiCardProps) {
  const resolved = kpiTone(tone, variant);
  const text = formatKpiValue(value);
  // The card sizes the value's type by its length; the whole figure is also its title.
  const fit = { "--kv-kpi-chars": Math.max(4, text.length) } as CSSProperties;
  return (
    <div className={cx("kv-card kv-kpi", `kv-kpi--${size}`, `kv-kpi--${resolved}`, className)}>
      <div className="kv-kpi__head">
        <span className="kv-kpi__label">{label}</span>
        {icon ? <span className="kv-kpi__icon">{icon}</span> : null}
      </div>
      <div className="kv-kpi__body">
        <span className="kv-kpi__value" style={fit} title={text}>
          {text}
        </span>
        {unit ? <span className="kv-kpi__unit">{unit}</span> : null}
      </div>
      {hint ? <div className="kv-kpi__hint">{hint}</div> : null}
    </div>
  );
}
