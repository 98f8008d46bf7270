// The latest closed trades of the scope.
import { ArrowDownRight, ArrowUpRight } from "lucide-react";
import { DataTable, figureColumn, textColumn, type DataColumn } from "../../components/analysis";
import { formatCurrency, signClass } from "../../lib/format";
import { t } from "../../i18n";
import { recentEmptyKey, recentTrade } from "./dashboardModel";

type Rec = Record<string, unknown>;
type Recent = ReturnType<typeof recentTrade> & { key: string };

const columns = (): DataColumn<Recent>[] => [
  textColumn("symbol", t("trades.symbol"), (r) => r.symbol, { cellClassName: "font-mono" }),
  {
    key: "side",
    label: t("trades.side"),
    cellClassName: (r) => (r.buy ? "text-success" : "text-danger"),
    render: (r) => (
      <span className="inline-flex items-center gap-0.5">
        {r.buy ? <ArrowUpRight className="h-3 w-3" /> : <ArrowDownRight className="h-3 w-3" />}
        {r.buy ? t("trades.buy") : t("trades.sell")}
      </span>
    ),
  },
  figureColumn(
    "profit",
    t("trades.profit"),
    (r) => r.profit,
    (v) => formatCurrency(v),
    {
      cellClassName: (r) => signClass(r.profit),
    },
  ),
  figureColumn("time", t("dashboard.time"), (r) => r.time, undefined, {
    cellClassName: "text-text-muted",
  }),
];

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
        <DataTable
          className="w-full min-w-[420px] text-xs"
          columns={columns()}
          rows={rows.map((r, i) => ({ ...recentTrade(r), key: String(r.id ?? i) }))}
          rowKey={(r) => r.key}
          sortable={false}
        />
      )}
    </section>
  );
}
