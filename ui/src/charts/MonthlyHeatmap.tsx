import { formatCurrency } from "../components/formatters";
import { t } from "../i18n";

export interface MonthlyMatrix {
  matrix?: {
    year: number | string;
    cells?: { month: number; pnl: number; return_pct: number }[];
    year_pnl?: number;
    year_return_pct?: number;
  }[];
}

const pctText = (v: unknown) => {
  const n = Number(v);
  if (!Number.isFinite(n)) return "—";
  return `${n >= 0 ? "+" : ""}${n.toFixed(1)}%`;
};
const tone = (pnl: unknown) => {
  const n = Number(pnl);
  if (n > 0) return "bg-success/20 text-success";
  if (n < 0) return "bg-danger/20 text-danger";
  return "bg-bg-elevated text-text-muted";
};

export function MonthlyHeatmap({
  data,
  className = "",
}: {
  data?: MonthlyMatrix | null;
  className?: string;
}) {
  const rows = data?.matrix ?? [];
  if (rows.length === 0)
    return (
      <div
        className={`flex min-h-[160px] items-center justify-center rounded-lg border border-border-subtle text-xs text-text-muted ${className}`}
      >
        {t("components.monthly_heatmap.empty")}
      </div>
    );
  return (
    <div className={`overflow-x-auto ${className}`}>
      <table className="w-full min-w-[640px] border-separate border-spacing-0.5 text-xs">
        <thead>
          <tr className="text-text-muted">
            <th className="sticky left-0 bg-bg-surface px-2 py-1 text-left">
              {t("components.monthly_heatmap.year")}
            </th>
            {Array.from({ length: 12 }, (_, i) => (
              <th key={i} className="px-1 py-1 font-normal">
                {t("components.monthly_heatmap.month", { n: i + 1 })}
              </th>
            ))}
            <th className="px-1 py-1">YTD</th>
          </tr>
        </thead>
        <tbody>
          {rows.map((row) => (
            <tr key={String(row.year)}>
              <td className="sticky left-0 bg-bg-surface px-2 py-1 font-mono">{row.year}</td>
              {Array.from({ length: 12 }, (_, i) => {
                const cell = row.cells?.find((c) => Number(c.month) === i + 1);
                if (!cell)
                  return (
                    <td key={i} className="px-1 py-1 text-center text-text-muted">
                      —
                    </td>
                  );
                return (
                  <td
                    key={i}
                    className={`rounded px-1 py-1 text-center font-mono ${tone(cell.pnl)}`}
                    title={`${formatCurrency(cell.pnl)} (${Number(cell.return_pct).toFixed(1)}%)`}
                  >
                    {pctText(cell.return_pct)}
                  </td>
                );
              })}
              <td
                className={`rounded px-1 py-1 text-center font-mono font-bold ${tone(row.year_pnl)}`}
                title={`${formatCurrency(row.year_pnl)} (${Number(row.year_return_pct).toFixed(1)}%)`}
              >
                {pctText(row.year_return_pct)}
              </td>
            </tr>
          ))}
        </tbody>
      </table>
    </div>
  );
}
