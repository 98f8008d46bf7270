// The periodic snapshot page: the selection's figures over a recent window (ending today or at
// the last trade) beside the window before it, with a poster to share.
import { lazy, Suspense, useMemo, useState } from "react";
import { toast } from "sonner";
import { commandApi } from "../../api/commandApi";
import { decodeMetrics } from "../../api/decode";
import {
  AnalysisNotice,
  AnalysisPageFrame,
  Button,
  useAnalysisResource,
} from "../../components/analysis";
import { errorText } from "../../errors/errorText";
import { builtinBrand } from "../../frame/brand";
import { t } from "../../i18n";
import { useAnalysisBasis } from "../../stores/analysisBasis";
import { useAnalysisScope } from "../../stores/analysisScope";
import {
  changeText,
  latestCloseTime,
  loadSnapshot,
  snapshotCards,
  snapshotHasTrades,
  snapshotMarkdown,
  WINDOWS,
  windowBounds,
  windowFilter,
  windowOf,
  type Anchor,
  type SnapshotValue,
  type WindowId,
} from "./periodicModel";

const SharePoster = lazy(() =>
  import("../../components/share-poster").then((m) => ({ default: m.SharePoster })),
);

const COLOUR = { good: "text-success", bad: "text-danger", plain: "" } as const;

export function PeriodicSnapshotPage() {
  const scope = useAnalysisScope();
  const basis = useAnalysisBasis();
  const [range, setRange] = useState<WindowId>("7d");
  const [anchor, setAnchor] = useState<Anchor>("today");
  const [posterOpen, setPosterOpen] = useState(false);
  const resource = useAnalysisResource<SnapshotValue>(
    "weekly-report-v2",
    async (at) => {
      const end =
        anchor === "last-trade"
          ? latestCloseTime(
              await commandApi.listTrades({
                accountId: at.accountId,
                projectId: at.projectId,
                filter: at.filter,
                page: 1,
                pageSize: 1,
                sort: { column: "close_time_utc", direction: "desc" },
              }),
            )
          : null;
      return loadSnapshot(
        range,
        async (from, to) =>
          decodeMetrics(
            await commandApi.getMetrics(
              at.accountId,
              at.projectId,
              windowFilter(at.filter, from, to),
              basis.initialBalance,
            ),
          ),
        end ?? new Date(),
      );
    },
    { deps: [range, basis.initialBalance, anchor] },
  );
  const value = resource.data;
  const siteName = builtinBrand().siteName;
  const markdown = useMemo(
    () => (value ? snapshotMarkdown(value, scope.label, basis.balanceLabel, siteName, t) : ""),
    [value, scope.label, basis.balanceLabel, siteName],
  );
  const withTrades = snapshotHasTrades(value);
  const label = value ? t(windowOf(value.effectiveRange).labelKey) : t(windowOf(range).labelKey);
  const shown = value ?? null;
  const copy = async () => {
    try {
      await navigator.clipboard.writeText(markdown);
      toast.success(t("periodic_snapshot.copy_success"));
    } catch (e) {
      toast.error(t("periodic_snapshot.copy_fail", { err: errorText(e) }));
    }
  };
  // Every window ends on one day: the requested one ends where the loaded one does.
  const requested = windowBounds(
    windowOf(range).days,
    value ? new Date(`${value.dateTo}T00:00:00Z`) : undefined,
  );
  const body = (value: NonNullable<typeof resource.data>) => (
    <div className="space-y-4">
      {value.fallbackUsed ? (
        <AnalysisNotice tone="warn">
          {t("periodic_snapshot.fallback_notice", {
            requested: t(windowOf(value.requestedRange).labelKey),
            requestedFrom: requested.from,
            requestedTo: requested.to,
            effective: label,
            effectiveFrom: value.dateFrom,
            effectiveTo: value.dateTo,
          })}
        </AnalysisNotice>
      ) : null}
      {value.previous ? (
        <p className="text-xs text-text-muted" data-testid="comparison-basis">
          {t("periodic_snapshot.comparison_basis", {
            currentFrom: value.dateFrom,
            currentTo: value.dateTo,
            prevFrom: value.prevFrom,
            prevTo: value.prevTo,
          })}
        </p>
      ) : null}
      <div className="grid grid-cols-2 gap-3 md:grid-cols-4" data-testid="snapshot-cards">
        {snapshotCards(value, t).map((c) => (
          <div key={c.key} className="kv-card p-3" data-card={c.key}>
            <div className="text-xs text-text-muted">{c.label}</div>
            <div className={`font-mono text-lg font-semibold ${COLOUR[c.colour]}`} data-value>
              {c.value}
            </div>
            {c.change ? (
              <div className={`text-xs ${c.change.good ? "text-success" : "text-danger"}`}>
                {changeText(c.change)}
              </div>
            ) : null}
          </div>
        ))}
      </div>
      <section className="kv-card p-3">
        <h3 className="mb-2 text-xs font-semibold">{t("periodic_snapshot.text_preview")}</h3>
        <pre
          className="overflow-auto whitespace-pre-wrap font-mono text-xs"
          style={{ maxHeight: 200 }}
          data-testid="snapshot-text"
        >
          {markdown}
        </pre>
      </section>
    </div>
  );
  return (
    <AnalysisPageFrame
      scope={scope}
      resource={resource}
      chrome="always"
      noScope={{ description: t("periodic_snapshot.no_account") }}
      heights={{ loading: 280 }}
      loadingText={t("periodic_snapshot.loading")}
      errorTitle={t("periodic_snapshot.load_fail")}
      isEmpty={(v) => !snapshotHasTrades(v)}
      emptyTitle={t("periodic_snapshot.empty_title")}
      emptyDescription={t("periodic_snapshot.empty_desc")}
      emptyAction={
        anchor === "today" ? (
          <Button size="sm" onClick={() => setAnchor("last-trade")} data-testid="anchor-jump">
            {t("periodic_snapshot.anchor_jump")}
          </Button>
        ) : undefined
      }
      refresh
      before={
        <>
          <header className="flex flex-wrap items-center gap-3">
            <div className="min-w-0 flex-1">
              <h2 className="text-base font-semibold">{t("periodic_snapshot.header_title")}</h2>
              <p className="text-xs text-text-muted">
                {(scope.label || t("periodic_snapshot.current_data")) +
                  " · " +
                  label +
                  " · " +
                  (shown
                    ? `${shown.dateFrom} ~ ${shown.dateTo}`
                    : `${requested.from} ~ ${requested.to}`)}
              </p>
            </div>
            <div className="flex gap-1" role="group">
              {WINDOWS.map((w) => (
                <Button
                  key={w.id}
                  size="sm"
                  variant={range === w.id ? "default" : "outline"}
                  aria-pressed={range === w.id}
                  data-range={w.id}
                  onClick={() => setRange(w.id)}
                >
                  {t(w.labelKey)}
                </Button>
              ))}
            </div>
            <div className="flex gap-1" role="group" data-testid="snapshot-anchor">
              {(["today", "last-trade"] as const).map((a) => (
                <Button
                  key={a}
                  size="sm"
                  variant={anchor === a ? "default" : "outline"}
                  aria-pressed={anchor === a}
                  data-anchor={a}
                  onClick={() => setAnchor(a)}
                >
                  {t(
                    a === "today"
                      ? "periodic_snapshot.anchor_today"
                      : "periodic_snapshot.anchor_last_trade",
                  )}
                </Button>
              ))}
            </div>
            <Button size="sm" variant="outline" disabled={!withTrades} onClick={() => void copy()}>
              {t("periodic_snapshot.copy_text")}
            </Button>
            <Button
              size="sm"
              variant="outline"
              disabled={!withTrades}
              onClick={() => setPosterOpen(true)}
            >
              {t("periodic_snapshot.export_poster")}
            </Button>
          </header>
        </>
      }
      testId="periodic-page"
    >
      {(v) => (
        <>
          {body(v)}
          {posterOpen && value ? (
            <Suspense fallback={null}>
              <SharePoster
                open
                onClose={() => setPosterOpen(false)}
                metrics={value.current}
                accountName={scope.label}
                subtitle={`${label} · ${value.dateFrom} ~ ${value.dateTo}`}
              />
            </Suspense>
          ) : null}
        </>
      )}
    </AnalysisPageFrame>
  );
}
