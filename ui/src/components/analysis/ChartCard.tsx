// A titled card around a chart, so charts share one frame, heading and spacing.
import type { ReactNode } from "react";
import { cx } from "./cx";

export interface ChartCardProps {
  title: ReactNode;
  value?: ReactNode;
  subtitle?: ReactNode;
  action?: ReactNode;
  padContent?: boolean;
  className?: string;
  children?: ReactNode;
}

export function ChartCard({
  title,
  value,
  subtitle,
  action,
  padContent = true,
  className,
  children,
}: ChartCardProps) {
  return (
    <section className={cx("kv-card kv-chart-card", className)}>
      <header className="kv-chart-card__header">
        <div className="kv-chart-card__titles">
          <h3 className="kv-chart-card__title">{title}</h3>
          {value !== undefined && value !== null ? (
            <span className="kv-chart-card__value">{value}</span>
          ) : null}
          {subtitle ? <span className="kv-chart-card__subtitle">{subtitle}</span> : null}
        </div>
        {action ? <div className="kv-chart-card__action">{action}</div> : null}
      </header>
      <div className={cx("kv-chart-card__body", padContent && "kv-chart-card__body--pad")}>
        {children}
      </div>
    </section>
  );
}
