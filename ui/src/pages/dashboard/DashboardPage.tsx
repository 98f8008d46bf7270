// The dashboard: the first page a trader sees, its kept figures drawn at once and the engine's
// fresh ones after.
import { lazy, Suspense, useState } from "react";
import { toast } from "sonner";
import { ErrorState, InstantRefreshIndicator, Button } from "../../components/analysis";
import { MonthlyHeatmap } from "../../components/charts";
import { t } from "../../i18n";
import { mixedCurrencies } from "../../stores/analysisScope";
import { NoAccountPanel } from "./NoAccountPanel";
import { DrawdownStrip, MetricCards } from "./MetricCards";
import { EquityPanel } from "./EquityPanel";
import { RecentTrades } from "./RecentTrades";
import { CaliberDialog } from "./CaliberDialog";
import { useDashboardData } from "./useDashboardData";
import { useStartHold } from "./useStartHold";

const SharePoster = lazy(() =>
  import("../../components/share-poster").then((m) => ({ default: m.SharePoster })),
);

export function DashboardPage() {
  const { scope, resource, data, metrics, loadingEmpty, error, preparing, fallbackShown } =
    useDashboardData();
  const held = useStartHold(resource.fromCache || fallbackShown);
  const [caliberOpen, setCaliberOpen] = useState(false);
  const [posterOpen, setPosterOpen] = useState(false);

  if (!scope.hasScope && !data) return <NoAccountPanel />;
  // Figures of accounts in different currencies cannot be summed: say so rather than show a sum
  // or a member account's snapshot under the project's name.
  const mixed = mixedCurrencies(scope);
  if (mixed)
    return (
      <ErrorState
        title={t("dashboard.mixed_currencies_title")}
        description={t("errors.mixed_currencies", { currencies: mixed.join(" / ") })}
      />
    );
  if (error) return <ErrorState title={t("dashboard.load_failed")} description={error} />;

  return (
    <div className="space-y-4" data-testid="dashboard">
      {fallbackShown && (
        <span className="sr-only" aria-live="polite">
          {t("dashboard.last_snapshot_refreshing")}
        </span>
      )}
      <InstantRefreshIndicator refreshing={resource.refreshing} error={resource.remoteError} />
      {data?.partialError && (
        <div className="rounded-lg border border-warning/40 bg-warning/10 px-3 py-2 text-xs text-warning">
          {data.partialError}
        </div>
      )}
      <div className="flex justify-end gap-2">
        <Button size="sm" variant="outline" onClick={() => setCaliberOpen(true)}>
          {t("dashboard.caliber_help")}
        </Button>
        <Button
          size="sm"
          variant="outline"
          onClick={() =>
            metrics ? setPosterOpen(true) : toast.warning(t("dashboard.poster_unavailable"))
          }
        >
          {t("dashboard.generate_poster")}
        </Button>
      </div>
      <MetricCards metrics={metrics} loading={loadingEmpty} />
      <DrawdownStrip metrics={metrics} preparing={preparing} />
      <EquityPanel metrics={metrics} loading={loadingEmpty} preparing={preparing} held={held} />
      {/* Side by side only when the heat map's fourteen columns fit beside the recent trades'
          table; a narrower row stacks them rather than cut off the months and the year total. */}
      <div className="flex flex-wrap gap-4" data-testid="dashboard-heat-row">
        <section className="min-h-[260px] min-w-0 flex-[3_1_766px] rounded-lg border border-border-subtle bg-bg-surface p-4">
          <MonthlyHeatmap data={data?.monthly as { matrix?: never[] } | null} />
        </section>
        <div className="min-w-0 flex-[2_1_452px]">
          <RecentTrades
            rows={data?.recentTrades ?? []}
            preparing={preparing}
            fallbackShown={fallbackShown}
          />
        </div>
      </div>
      <CaliberDialog open={caliberOpen} onOpenChange={setCaliberOpen} />
      {posterOpen && (
        <Suspense fallback={null}>
          <SharePoster
            open={posterOpen}
            onClose={() => setPosterOpen(false)}
            metrics={metrics ?? undefined}
            accountName={scope.label}
          />
        </Suspense>
      )}
    </div>
  );
}
