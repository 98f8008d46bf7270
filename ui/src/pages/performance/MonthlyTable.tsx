// Profit by month and year, with each year's total and return.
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
        <thead className="text-text-muted">
          <tr>
            <th className="py-1 text-left font-normal">{t("performance.tbl_year")}</th>
            {Array.from({ length: 12 }, (_, i) => (
              <th key={i} className="py-1 text-right font-normal">
                {t("performance.month_n", { n: i + 1 })}
              </th>
            ))}
            <th className="py-1 text-right font-normal">{t("performance.tbl_year_total")}</th>
            <th className="py-1 text-right font-normal">{t("performance.tbl_return")}</th>
          </tr>
        </thead>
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
