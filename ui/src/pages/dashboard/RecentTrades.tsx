// The latest closed trades of the scope.
import { ArrowDownRight, ArrowUpRight } from "lucide-react";
import { formatCurrency } from "../../lib/format";
import { t } from "../../i18n";
import { recentEmptyKey, recentTrade } from "./dashboardModel";

type Rec = Record<string, unknown>;

export function RecentTrades({
  rows,
  preparing,
  fallbackShown,
}: {
  rows: Rec[];
  preparing: boolean;
  fallbackShown: boolean;
}) {
  return (
    <section className="max-h-[320px] overflow-auto rounded-lg border border-border-subtle bg-bg-surface p-4">
      <h3 className="mb-2 text-[13px] font-semibold">{t("dashboard.recent_trades")}</h3>
      {rows.length === 0 ? (
        <p className="py-8 text-center text-xs text-text-muted">
          {t(recentEmptyKey(preparing, fallbackShown))}
        </p>
      ) : (
        <table className="w-full min-w-[420px] text-xs">
          <thead className="text-text-muted">
            <tr>
              <th className="py-1 text-left font-normal">{t("trades.symbol")}</th>
              <th className="py-1 text-left font-normal">{t("trades.side")}</th>
              <th className="py-1 text-right font-normal">{t("trades.profit")}</th>
              <th className="py-1 text-right font-normal">{t("dashboard.time")}</th>
            </tr>
          </thead>
          <tbody>
            {rows.map((r, i) => {
              const trade = recentTrade(r);
              return (
                <tr key={String(r.id ?? i)} className="border-t border-border-subtle">
                  <td className="py-1 font-mono">{trade.symbol}</td>
                  <td className={`py-1 ${trade.buy ? "text-success" : "text-danger"}`}>
                    <span className="inline-flex items-center gap-0.5">
                      {trade.buy ? (
                        <ArrowUpRight className="h-3 w-3" />
                      ) : (
                        <ArrowDownRight className="h-3 w-3" />
                      )}
                      {trade.buy ? t("trades.buy") : t("trades.sell")}
                    </span>
                  </td>
                  <td
                    className={`py-1 text-right font-mono ${trade.profit >= 0 ? "text-success" : "text-danger"}`}
                  >
                    {formatCurrency(trade.profit)}
                  </td>
                  <td className="py-1 text-right font-mono text-text-muted">{trade.time}</td>
                </tr>
              );
            })}
          </tbody>
        </table>
      )}
    </section>
  );
}
