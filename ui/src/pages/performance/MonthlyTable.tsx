// Profit by month and year, with each year's total and return.
import { DataTableHead } from "../../components/analysis";
import { formatCurrency, formatPercent } from "../../lib/format";
import { t } from "../../i18n";
import { compactMoney, signTone, toneClass } from "./performanceFigures";
import { yearMonths } from "./performanceModel";

type Rec = Record<string, unknown>;

export function MonthlyTable({ matrix }: { matrix: Rec[] }) {
  if (matrix.length === 0)
    return <p className="text-xs text-text-muted">{t("performance.no_monthly")}</p>;
  return (
    <div className="overflow-x-auto">
      <table className="w-full min-w-[760px] text-xs">
        <DataTableHead
          columns={[
            { label: t("performance.tbl_year") },
            ...Array.from({ length: 12 }, (_, i) => ({
              label: t("performance.month_n", { n: i + 1 }),
              align: "right" as const,
            })),
            { label: t("performance.tbl_year_total"), align: "right" },
            { label: t("performance.tbl_return"), align: "right" },
          ]}
        />
        <tbody>
          {matrix.map((row) => (
            <tr key={String(row.year)} className="border-t border-border-subtle">
              <td className="py-1 font-mono">{String(row.year)}</td>
              {yearMonths(row).map((cell, i) =>
                cell ? (
                  <td
                    key={i}
                    className={`py-1 text-right font-mono ${toneClass(signTone(cell.pnl))}`}
                    title={`${formatCurrency(cell.pnl)} ${formatPercent(cell.return_pct, 1)}`}
                  >
                    {compactMoney(cell.pnl)}
                  </td>
                ) : (
                  <td key={i} className="py-1" />
                ),
              )}
              <td className={`py-1 text-right font-mono ${toneClass(signTone(row.year_pnl))}`}>
                {compactMoney(row.year_pnl)}
              </td>
              <td className="py-1 text-right font-mono">{formatPercent(row.year_return_pct, 1)}</td>
            </tr>
          ))}
        </tbody>
      </table>
    </div>
  );
}
