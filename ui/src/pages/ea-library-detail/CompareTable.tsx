// The shown runs side by side: one column per run, one row per metric, the metric names kept in
// view while the table scrolls sideways.
import { t } from "../../i18n";
import { firstMetric, runId, text, type Rec } from "../../features/ea-library/eaModel";
import { RUN_METRICS } from "../../features/ea-library/runMetrics";

export function CompareTable({ runs }: { runs: Rec[] }) {
  return (
    <div className="kv-card overflow-x-auto" data-compare-table>
      <table className="min-w-full text-xs">
        <thead>
          <tr>
            <th className="sticky left-0 z-10 bg-bg-surface px-3 py-2 text-left">
              {t("ea_library.detail.metric_header")}
            </th>
            {runs.map((r) => (
              <th key={runId(r)} className="px-3 py-2 text-left font-semibold">
                <div>{text(r, "title") || runId(r)}</div>
                <div className="font-normal text-text-muted">
                  {[text(r, "symbol"), text(r, "timeframe")].filter(Boolean).join(" · ")}
                </div>
              </th>
            ))}
          </tr>
        </thead>
        <tbody>
          {RUN_METRICS.map(([key, aliases, fmt]) => (
            <tr key={key} className="border-t border-border-subtle">
              <th className="sticky left-0 z-10 bg-bg-surface px-3 py-1.5 text-left font-normal text-text-muted">
                {t(key)}
              </th>
              {runs.map((r) => {
                const v = firstMetric(r.metrics, ...aliases);
                return (
                  <td key={runId(r)} className="px-3 py-1.5 tabular-nums">
                    {v === undefined ? "—" : fmt(v)}
                  </td>
                );
              })}
            </tr>
          ))}
        </tbody>
      </table>
    </div>
  );
}
