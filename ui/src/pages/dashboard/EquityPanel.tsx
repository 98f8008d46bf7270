// The dashboard's equity curve, with its basis and start and end balances.
import { EquityCurveChart } from "../../components/charts";
import { EmptyState, LoadingState } from "../../components/analysis";
import { formatCurrency } from "../../lib/format";
import { equityCurveLabel, selectEquityCurve } from "../../features/metric-views";
import { t } from "../../i18n";
import { isBalance } from "./dashboardModel";

type Rec = Record<string, unknown>;

export function EquityPanel({
  metrics,
  loading,
  preparing,
}: {
  metrics: Rec | null;
  loading: boolean;
  preparing: boolean;
}) {
  const curve = selectEquityCurve(metrics, "auto");
  return (
    <section className="rounded-lg border border-border-subtle bg-bg-surface p-4">
      {curve && curve.points.length > 0 ? (
        <>
          <div className="mb-3 flex flex-wrap items-center gap-2 text-xs">
            <h3 className="text-[13px] font-semibold">{t("dashboard.equity_curve")}</h3>
            <span className="rounded bg-accent/10 px-1.5 py-0.5 text-accent">
              {equityCurveLabel(curve)}
            </span>
            {isBalance(curve.initial_balance) && (
              <span className="text-text-muted">
                {t("dashboard.equity_start", { value: formatCurrency(curve.initial_balance) })}
                {isBalance(curve.final_balance) &&
                  ` · ${t("dashboard.equity_end", { value: formatCurrency(curve.final_balance) })}`}
              </span>
            )}
          </div>
          <EquityCurveChart data={curve.points} height={370} />
        </>
      ) : loading ? (
        <LoadingState
          text={preparing ? t("dashboard.preparing_data") : t("dashboard.loading_equity")}
          height={400}
        />
      ) : (
        <EmptyState
          title={t("dashboard.no_equity_title")}
          description={t("dashboard.no_equity_desc")}
          height={400}
        />
      )}
    </section>
  );
}
