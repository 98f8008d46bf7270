// The dashboard's equity curve, with its basis and start and end balances.
import { EquityCurveChart } from "../../components/charts";
import { AnalysisLadder } from "../../components/analysis";
import { formatCurrency } from "../../lib/format";
import { equityCurveLabel, selectEquityCurve } from "../../features/metric-views";
import { t } from "../../i18n";
import { isBalance } from "./dashboardModel";

type Rec = Record<string, unknown>;

export function EquityPanel({
  metrics,
  loading,
  preparing,
  held = false,
}: {
  metrics: Rec | null;
  loading: boolean;
  preparing: boolean;
  /** Kept figures waiting for the start's calls: the curve is drawn once they are let go. */
  held?: boolean;
}) {
  const curve = selectEquityCurve(metrics, "auto");
  const drawn = Boolean(curve && curve.points.length > 0);
  return (
    <section className="rounded-lg border border-border-subtle bg-bg-surface p-4">
      <AnalysisLadder
        resource={{ data: curve }}
        // A curve on screen stays while the figures reload.
        pending={(loading && !drawn) || held}
        loadingText={preparing ? t("dashboard.preparing_data") : t("dashboard.loading_equity")}
        isEmpty={(c) => c.points.length === 0}
        emptyTitle={t("dashboard.no_equity_title")}
        emptyDescription={t("dashboard.no_equity_desc")}
        heights={{ loading: 400, empty: 400 }}
      >
        {(c) => (
          <>
            <div className="mb-3 flex flex-wrap items-center gap-2 text-xs">
              <h3 className="text-[13px] font-semibold">{t("dashboard.equity_curve")}</h3>
              <span className="rounded bg-accent/10 px-1.5 py-0.5 text-accent">
                {equityCurveLabel(c)}
              </span>
              {isBalance(c.initial_balance) && (
                <span className="text-text-muted">
                  {t("dashboard.equity_start", { value: formatCurrency(c.initial_balance) })}
                  {isBalance(c.final_balance) &&
                    ` · ${t("dashboard.equity_end", { value: formatCurrency(c.final_balance) })}`}
                </span>
              )}
            </div>
            <EquityCurveChart data={c.points} height={370} boundedPoints />
          </>
        )}
      </AnalysisLadder>
    </section>
  );
}
