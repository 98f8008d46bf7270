// The parameter stress tab: the trade history replayed under cost, slippage, missed-winner,
// clustered-loss, reordering and tail-loss shocks, compared against the plain replay.
import type { HTMLAttributes } from "react";
import { RefreshCw, TestTube } from "lucide-react";
import { commandApi } from "../../api/commandApi";
import {
  AnalysisNotice,
  AnalysisPageFrame,
  DataTable,
  ErrorState,
  figureColumn,
  textColumn,
  useAnalysisResource,
  type DataColumn,
} from "../../components/analysis";
import { t } from "../../i18n";
import { formatPercentRaw, formatWholeCurrency, signClass } from "../../lib/format";
import { useAnalysisBasis } from "../../stores/analysisBasis";
import { usePageWiring } from "../analysisPage";
import {
  InsightBadge,
  InsightEmpty,
  insightFrame,
  InsightSection,
  insightButtonClass,
} from "../insights-kit";
import {
  overlay,
  readStressResult,
  scenarioColor,
  signedPercent,
  signTone,
  sparkPoints,
  unavailableText,
  type ComparisonRow,
  type ScenarioRow,
  type SignTone,
  type StressView,
} from "./stressTestModel";

const SEED = 42;
const TONE: Record<SignTone, string> = {
  pos: "text-success",
  neg: "text-danger",
  muted: "text-text-muted",
};

export function StressTestPage() {
  const wiring = usePageWiring();
  const basis = useAnalysisBasis();
  const resource = useAnalysisResource<StressView>(
    "insights-stress-test",
    async (s) =>
      readStressResult(
        await commandApi.stressTestRun(
          basis.initialBalance,
          undefined,
          undefined,
          SEED,
          s.accountId,
          s.projectId,
          s.filter,
        ),
      ),
    { deps: [basis.initialBalance] },
  );
  const view = resource.data;
  const busy = resource.loading || resource.refreshing;
  const resimulate = (
    <button
      type="button"
      className={`${insightButtonClass} disabled:opacity-50`}
      onClick={resource.reload}
      disabled={busy}
      data-testid="stress-reload"
    >
      <RefreshCw className={`h-4 w-4 ${busy ? "kv-spin" : ""}`} />
      {t(busy ? "stress_test.simulating" : "stress_test.resimulate")}
    </button>
  );
  const quality = {
    label: t("stress_test.quality_label"),
    level: "estimated" as const,
    detail: t("stress_test.quality_detail"),
  };
  return (
    <AnalysisPageFrame<StressView>
      {...insightFrame<StressView>({
        testId: "stress-test-page",
        noScope: t("stress_test.empty_no_scope"),
        insufficient: "",
        quality: () => quality,
      })(wiring, resource)}
      chrome="always"
      quality={{ basis: wiring.basis, items: [quality] }}
      loadingText={t("stress_test.loading")}
      errorTitle={t("stress_test.error_title")}
      errorAction={resimulate}
      emptyView={
        <ErrorState
          title={t("stress_test.unavailable_title")}
          description={unavailableText(view)}
          height={360}
          action={resimulate}
        />
      }
      before={
        <>
          <div className="flex flex-wrap items-center justify-between gap-3 rounded border border-border-subtle bg-bg-surface p-4">
            <div className="flex items-center gap-3">
              <TestTube className="h-6 w-6 text-amber-500" />
              <div>
                <h2 className="text-base font-semibold">{t("stress_test.header_title")}</h2>
                <p className="text-xs text-text-muted">
                  {view?.available
                    ? t("stress_test.header_sub", {
                        n: view.nTrades,
                        balance: basis.balanceLabel,
                      })
                    : t("stress_test.header_sub_no_data", { balance: basis.balanceLabel })}
                </p>
              </div>
            </div>
            {resimulate}
          </div>
          <AnalysisNotice tone="warn" title={t("stress_test.notice_title")}>
            {t("stress_test.notice_body")}
          </AnalysisNotice>
        </>
      }
    >
      {(result) => <StressResult view={result} />}
    </AnalysisPageFrame>
  );
}

const comparisonColumns = (): DataColumn<ComparisonRow>[] => [
  textColumn("scenario", t("stress_test.col_scenario"), (r) => r.name),
  figureColumn("final", t("stress_test.col_final"), (r) => r.final, formatWholeCurrency),
  figureColumn(
    "change",
    t("stress_test.col_vs_baseline"),
    (r) => r.change,
    (v) => signedPercent(v, 1, true),
    { cellClassName: (r) => TONE[signTone(r.change)] },
  ),
  figureColumn(
    "dd",
    t("stress_test.col_max_dd"),
    (r) => r.maxDd,
    (v) => formatPercentRaw(v, 1),
    { cellClassName: "text-warning" },
  ),
  figureColumn(
    "dd-change",
    t("stress_test.col_dd_worse"),
    (r) => r.ddChange,
    (v) => signedPercent(v, 1),
    { cellClassName: (r) => TONE[signTone(-r.ddChange)] },
  ),
  {
    key: "ruined",
    label: t("stress_test.col_ruined"),
    align: "right",
    render: (r) => (
      <InsightBadge tone={r.ruined ? "bad" : "good"}>
        {t(r.ruined ? "stress_test.ruined" : "stress_test.survived")}
      </InsightBadge>
    ),
  },
];

function StressResult({ view }: { view: StressView }) {
  return (
    <>
      <InsightSection title={t("stress_test.compare_title")}>
        {view.comparison.length === 0 ? (
          <InsightEmpty text={t("stress_test.compare_empty")} height={180} />
        ) : (
          <div className="overflow-x-auto">
            <DataTable
              testId="stress-comparison"
              className="w-full text-sm"
              columns={comparisonColumns()}
              rows={view.comparison}
              rowKey={(r, i) => `${r.id}-${i}`}
              rowProps={(r) => ({ "data-scenario": r.id }) as HTMLAttributes<HTMLTableRowElement>}
              cellClassName="py-1.5"
              sortable={false}
            />
          </div>
        )}
      </InsightSection>
      <InsightSection title={t("stress_test.overlay_title")} hint={t("stress_test.overlay_hint")}>
        <OverlayChart rows={view.scenarios} />
      </InsightSection>
      {view.scenarios.length === 0 ? (
        <div className="rounded border border-border-subtle p-4 text-sm text-text-muted">
          {t("stress_test.no_detail")}
        </div>
      ) : (
        <div className="grid grid-cols-1 gap-3 md:grid-cols-2" data-testid="stress-cards">
          {view.scenarios.map((r, i) => (
            <ScenarioCard key={`${r.id}-${i}`} row={r} color={scenarioColor(i)} />
          ))}
        </div>
      )}
    </>
  );
}

function OverlayChart({ rows }: { rows: ScenarioRow[] }) {
  if (rows.length === 0) return <InsightEmpty text={t("stress_test.overlay_empty")} height={200} />;
  const drawing = overlay(rows);
  if (!drawing) return <InsightEmpty text={t("stress_test.overlay_no_curve")} height={200} />;
  return (
    <div data-testid="stress-overlay">
      <div className="mb-2 flex flex-wrap gap-3 text-xs">
        {rows.map((r, i) => (
          <span key={`${r.id}-${i}`} className="flex items-center gap-1.5">
            <span
              className="inline-block h-2 w-2 rounded-full"
              style={{ background: scenarioColor(i) }}
            />
            {r.name}
          </span>
        ))}
      </div>
      <svg
        viewBox="0 0 800 240"
        preserveAspectRatio="none"
        className="h-60 w-full"
        role="img"
        aria-label={t("stress_test.overlay_title")}
      >
        {drawing.lines.map((l) => (
          <polyline
            key={l.id}
            points={l.points}
            fill="none"
            stroke={l.color}
            strokeWidth={1.5}
            strokeOpacity={0.85}
            vectorEffect="non-scaling-stroke"
          />
        ))}
      </svg>
      <div className="mt-1 flex justify-between font-mono text-xs text-text-muted">
        <span>{formatWholeCurrency(drawing.low)}</span>
        <span>{formatWholeCurrency(drawing.high)}</span>
      </div>
    </div>
  );
}

function ScenarioCard({ row, color }: { row: ScenarioRow; color: string }) {
  const spark = sparkPoints(row.curve);
  return (
    <div className="rounded border border-border-subtle bg-bg-surface p-3" data-card={row.id}>
      <div className="mb-2 flex items-center justify-between gap-2">
        <span className="flex items-center gap-2 text-sm font-medium">
          <span className="inline-block h-2 w-2 rounded-full" style={{ background: color }} />
          {row.name}
        </span>
        {row.ruined ? <InsightBadge tone="bad">{t("stress_test.ruined")}</InsightBadge> : null}
      </div>
      <div className="grid grid-cols-3 gap-2 text-xs">
        <Tile label={t("stress_test.mini_final")} value={formatWholeCurrency(row.final)} />
        <Tile
          label={t("stress_test.mini_return")}
          value={formatPercentRaw(row.totalReturn, 1)}
          className={signClass(row.totalReturn)}
        />
        <Tile
          label={t("stress_test.mini_max_dd")}
          value={formatPercentRaw(row.maxDdPct, 1)}
          className="text-warning"
        />
      </div>
      {spark ? (
        <svg viewBox="0 0 400 60" preserveAspectRatio="none" className="mt-2 h-12 w-full">
          <polyline
            points={spark}
            fill="none"
            stroke={color}
            strokeWidth={1.5}
            vectorEffect="non-scaling-stroke"
          />
        </svg>
      ) : null}
    </div>
  );
}

function Tile({ label, value, className }: { label: string; value: string; className?: string }) {
  return (
    <div className="rounded bg-bg-elevated px-2 py-1.5">
      <div className="text-text-muted">{label}</div>
      <div className={`font-mono tabular-nums ${className ?? ""}`}>{value}</div>
    </div>
  );
}
