// View pieces shared by the execution and exposure pages: a row of KPI cards, a titled sample
// card, label/value pairs and signed-money columns.
import type { ReactNode } from "react";
import { figureColumn, KpiCard, type DataColumn, type KpiTone } from "../../components/analysis";
import { pnlClass, type BucketFigures } from "./dailyFigures";

export interface KpiItem {
  id: string;
  label: string;
  value: string;
  hint?: string;
  tone: KpiTone;
}

export function KpiRow({
  items,
  className,
  testId,
}: {
  items: KpiItem[];
  className: string;
  testId: string;
}) {
  return (
    <div className={`grid gap-4 ${className}`} data-testid={testId}>
      {items.map((kpi) => (
        <div key={kpi.id} data-kpi={kpi.id}>
          <KpiCard label={kpi.label} value={kpi.value} hint={kpi.hint} tone={kpi.tone} />
        </div>
      ))}
    </div>
  );
}

/** A card with its title, an aside on the right and its content, or the no-sample line. */
export function SampleCard({
  title,
  aside,
  empty,
  testId,
  accent,
  children,
}: {
  title: string;
  aside?: string;
  empty: string | null;
  testId: string;
  accent?: string;
  children?: ReactNode;
}) {
  return (
    <div
      className="kv-card space-y-3 p-4"
      data-testid={testId}
      style={accent ? { borderTop: `2px solid ${accent}` } : undefined}
    >
      <div className="flex items-baseline justify-between gap-2">
        <h3 className="text-sm font-semibold">{title}</h3>
        {aside && empty === null ? <span className="text-xs text-text-muted">{aside}</span> : null}
      </div>
      {empty === null ? children : <p className="text-xs text-text-muted">{empty}</p>}
    </div>
  );
}

export interface PairRow {
  id: string;
  label: string;
  value: string;
  className?: string;
  color?: string;
}

/** Label/value pairs in two columns. */
export function Pairs({ rows }: { rows: PairRow[] }) {
  return (
    <dl className="grid grid-cols-2 gap-x-4 gap-y-2 text-xs">
      {rows.map((r) => (
        <div key={r.id} className="flex justify-between gap-2" data-row={r.id}>
          <dt className="text-text-muted">{r.label}</dt>
          <dd
            className={`font-mono ${r.className ?? ""}`}
            style={r.color ? { color: r.color } : undefined}
          >
            {r.value}
          </dd>
        </div>
      ))}
    </dl>
  );
}

/** The trades, win rate, average and total columns of a bucket table, under the page's labels. */
export function bucketColumns<R extends BucketFigures>(
  labels: { count: string; winRate: string; avg: string; total: string },
  count: (r: R) => number,
): DataColumn<R>[] {
  return [
    figureColumn<R>("count", labels.count, (r) => String(count(r))),
    figureColumn<R>("winrate", labels.winRate, (r) => r.winRate),
    figureColumn<R>("avg", labels.avg, (r) => r.avg, undefined, {
      cellClassName: (r) => pnlClass(r.avgValue),
    }),
    figureColumn<R>("total", labels.total, (r) => r.total, undefined, {
      cellClassName: (r) => pnlClass(r.totalValue),
    }),
  ];
}
