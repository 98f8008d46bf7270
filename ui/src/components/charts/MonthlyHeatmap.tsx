// The year-by-month table of profit and return, each cell toned by its sign.
import { useTranslation } from "react-i18next";
import { cx } from "../analysis/cx";
import { DataTableHead } from "../analysis/DataTable";
import { heatRow, type HeatCell, type MonthlyRow } from "./heatmap";

export interface MonthlyHeatmapProps {
  data?: { matrix?: MonthlyRow[] } | null;
  className?: string;
}

const MONTHS = Array.from({ length: 12 }, (_, i) => i + 1);

function Cell({ cell, strong }: { cell: HeatCell; strong?: boolean }) {
  return (
    <td
      className={cx(
        "kv-heat__cell",
        `kv-heat__cell--${cell.tone}`,
        strong && "kv-heat__cell--strong",
      )}
      title={cell.title}
    >
      {cell.text}
    </td>
  );
}

export function MonthlyHeatmap({ data, className }: MonthlyHeatmapProps) {
  const { t } = useTranslation();
  const matrix = Array.isArray(data?.matrix) ? data.matrix : [];
  if (matrix.length === 0) {
    return (
      <div className={cx("kv-heat-empty", className)}>{t("components.monthly_heatmap.empty")}</div>
    );
  }
  return (
    <div className={cx("kv-heat", className)}>
      <table className="kv-heat__table">
        <DataTableHead
          className=""
          cellClassName=""
          columns={[
            {
              label: t("components.monthly_heatmap.year"),
              align: "center",
              className: "kv-heat__year",
            },
            ...MONTHS.map((n) => ({
              key: String(n),
              label: t("components.monthly_heatmap.month", { n }),
              align: "center" as const,
            })),
            { key: "ytd", label: "YTD", align: "center" },
          ]}
        />
        <tbody>
          {matrix.map((row, i) => {
            const { months, ytd } = heatRow(row);
            return (
              <tr key={`${row.year}-${i}`}>
                <th className="kv-heat__year">{String(row.year)}</th>
                {months.map((cell, m) => (
                  <Cell key={m} cell={cell} />
                ))}
                <Cell cell={ytd} strong />
              </tr>
            );
          })}
        </tbody>
      </table>
    </div>
  );
}
