// The win-rate tendency page: how well a light classifier over past trade features separates
// wins from losses in forward validation, which features weigh most, how the latest trade's
// features score, and how predicted probabilities match observed win rates.
import { Brain, RefreshCw, Sparkles } from "lucide-react";
import { commandApi } from "../../api/commandApi";
import {
  AnalysisNotice,
  AnalysisPageFrame,
  AnalysisQualityBar,
  AnalysisWarningList,
  DataTable,
  figureColumn,
  KpiCard,
  textColumn,
  useAnalysisResource,
  type DataColumn,
} from "../../components/analysis";
import { t } from "../../i18n";
import { formatFixed, formatPercentRaw } from "../../lib/format";
import { usePageWiring } from "../analysisPage";
import { InsightBadge, insightFrame, InsightSection, insightButtonClass } from "../insights-kit";
import {
  accuracyTone,
  barShare,
  calibrationBias,
  emptyText,
  featureScale,
  mlQualityItem,
  modelEdge,
  readMlResult,
  WEAK_EDGE,
  type MlBin,
  type MlView,
} from "./mlPredictorModel";

const CV_FOLDS = 5;
const pct = (v: number | null, d: number) => formatPercentRaw((v ?? 0) * 100, d);

function ReanalyzeButton({ onClick }: { onClick: () => void }) {
  return (
    <button type="button" className={insightButtonClass} onClick={onClick} data-testid="ml-reload">
      <RefreshCw className="h-4 w-4" />
      {t("ml_predictor.reanalyze")}
    </button>
  );
}

export function MLPredictorPage() {
  const wiring = usePageWiring();
  const resource = useAnalysisResource<MlView>("insights-ml-predictor", async (s) =>
    readMlResult(await commandApi.mlPredictorCompute(CV_FOLDS, s.accountId, s.projectId, s.filter)),
  );
  return (
    <AnalysisPageFrame<MlView>
      {...insightFrame<MlView>({
        testId: "ml-predictor-page",
        noScope: t("ml_predictor.empty_no_scope"),
        insufficient: emptyText(resource.data ?? null),
        quality: (view) => mlQualityItem(view.nTrades),
      })(wiring, resource)}
      // The quality bar stands inside the result, beside the model's own notes.
      quality={undefined}
      loadingText={t("ml_predictor.training")}
      errorTitle={t("ml_predictor.error_title")}
      errorAction={<ReanalyzeButton onClick={resource.reload} />}
    >
      {(view) => (
        <MlResult
          view={view}
          onReload={resource.reload}
          quality={
            <AnalysisQualityBar
              scope={wiring.scope}
              basis={wiring.basis}
              items={[mlQualityItem(view.nTrades)]}
            />
          }
        />
      )}
    </AnalysisPageFrame>
  );
}

function MlResult({
  view,
  onReload,
  quality,
}: {
  view: MlView;
  onReload: () => void;
  quality: React.ReactNode;
}) {
  const edge = modelEdge(view);
  return (
    <>
      {quality}
      <div className="flex flex-wrap items-center justify-between gap-3 rounded border border-border-subtle bg-bg-surface p-4">
        <div className="flex items-center gap-3">
          <Brain className="h-6 w-6 text-purple-500" />
          <div>
            <h2 className="text-base font-semibold">{t("ml_predictor.header_title")}</h2>
            <p className="text-xs text-text-muted">
              {t("ml_predictor.header_sub", { n: view.nTrades })}
            </p>
          </div>
        </div>
        <ReanalyzeButton onClick={onReload} />
      </div>
      <AnalysisNotice tone="warn" title={t("ml_predictor.notice_boundary_title")}>
        {t("ml_predictor.notice_boundary_body")}
      </AnalysisNotice>
      {edge <= WEAK_EDGE ? (
        <AnalysisNotice tone="warn" title={t("ml_predictor.notice_weak_title")}>
          {t("ml_predictor.notice_weak_body")}
        </AnalysisNotice>
      ) : null}
      <AnalysisWarningList warnings={view.warnings} />
      <div className="grid grid-cols-1 gap-3 md:grid-cols-4" data-testid="ml-kpis">
        <div data-kpi="accuracy">
          <KpiCard
            label={t("ml_predictor.kpi_accuracy")}
            value={pct(view.accuracy, 1)}
            hint={t("ml_predictor.kpi_accuracy_hint", { v: pct(view.baseline, 1) })}
            tone={accuracyTone(edge)}
          />
        </div>
        <div data-kpi="cv">
          <KpiCard
            label={t("ml_predictor.kpi_cv_accuracy")}
            value={pct(view.cvMean, 1)}
            hint={`±${pct(view.cvStd, 2)}`}
          />
        </div>
        <div data-kpi="auc">
          <KpiCard label={t("ml_predictor.kpi_auc")} value={formatFixed(view.auc, 3)} />
        </div>
        <div data-kpi="f1">
          <KpiCard label={t("ml_predictor.kpi_f1")} value={formatFixed(view.f1, 3)} />
        </div>
      </div>
      {view.prediction ? <Tendency prediction={view.prediction} /> : null}
      <Importance view={view} />
      {view.calibration.length > 0 ? <Calibration view={view} /> : null}
    </>
  );
}

function Tendency({ prediction }: { prediction: NonNullable<MlView["prediction"]> }) {
  const p = prediction.probability;
  const win = prediction.label === "win";
  const width = Math.min(100, Math.max(0, (p ?? 0) * 100));
  return (
    <InsightSection title={t("ml_predictor.tendency_title")} hint={t("ml_predictor.tendency_hint")}>
      <div className="grid grid-cols-1 gap-4 md:grid-cols-3" data-testid="ml-tendency">
        <div className="space-y-2 rounded border border-purple-500/30 bg-purple-500/5 p-4">
          <div className="flex items-center gap-2 text-xs text-text-muted">
            <Sparkles className="h-4 w-4 text-purple-500" />
            {t("ml_predictor.profit_tendency")}
          </div>
          <div className="font-mono text-3xl font-bold tabular-nums" data-testid="ml-prob">
            {p === null ? "—" : formatFixed(p * 100, 1)}
            <span className="text-sm font-normal">%</span>
          </div>
          <div className="flex flex-wrap items-center gap-2">
            <InsightBadge tone={win ? "good" : "bad"}>
              {t(win ? "ml_predictor.label_win" : "ml_predictor.label_loss")}
            </InsightBadge>
            <span className="text-xs text-text-muted">
              {t("ml_predictor.confidence", {
                v: formatPercentRaw(
                  prediction.confidence === null ? null : prediction.confidence * 100,
                  1,
                ),
              })}
            </span>
          </div>
          <div className="h-1.5 overflow-hidden rounded-full bg-bg-elevated">
            <div
              className="h-full rounded-full bg-gradient-to-r from-purple-500 to-pink-500"
              style={{ width: `${width}%` }}
            />
          </div>
        </div>
        <div className="md:col-span-2">
          <div className="mb-2 text-xs font-semibold">{t("ml_predictor.feature_context")}</div>
          <div className="grid grid-cols-2 gap-2 lg:grid-cols-3">
            {prediction.context.map((c) => (
              <div
                key={c.id}
                className="rounded border border-border-subtle bg-bg-elevated px-3 py-2"
                data-feature={c.id}
              >
                <div className="text-xs text-text-muted">{c.label}</div>
                <div className="font-mono text-sm tabular-nums">{formatFixed(c.value, 2)}</div>
              </div>
            ))}
          </div>
        </div>
      </div>
    </InsightSection>
  );
}

function Importance({ view }: { view: MlView }) {
  const scale = featureScale(view.features);
  return (
    <InsightSection title={t("ml_predictor.fi_title")} hint={t("ml_predictor.fi_hint")}>
      <div className="space-y-1.5" data-testid="ml-features">
        {view.features.map((f, i) => {
          const share = barShare(f, scale) * 100;
          const positive = f.direction === "positive";
          return (
            <div
              key={`${f.feature}-${i}`}
              className="flex items-center gap-3 text-xs"
              data-feature={f.feature}
            >
              <span className="w-32 shrink-0 truncate" title={f.label}>
                {f.label}
              </span>
              <div className="relative flex h-3 flex-1">
                <div className="flex flex-1 justify-end">
                  {f.direction === "negative" ? (
                    <div className="h-full bg-red-500/40" style={{ width: `${share}%` }} />
                  ) : null}
                </div>
                <div className="w-px bg-border-default" />
                <div className="flex-1">
                  {positive ? (
                    <div className="h-full bg-green-500/40" style={{ width: `${share}%` }} />
                  ) : null}
                </div>
              </div>
              <span
                className={`w-16 shrink-0 text-right font-mono tabular-nums ${positive ? "text-success" : "text-danger"}`}
                data-testid="ml-coef"
              >
                {formatFixed(f.coefficient ?? 0, 3)}
              </span>
            </div>
          );
        })}
      </div>
    </InsightSection>
  );
}

const calibrationColumns = (): DataColumn<MlBin>[] => [
  textColumn("bin", t("ml_predictor.col_bin"), (b) => b.bin, { format: String }),
  figureColumn("pred", t("ml_predictor.col_pred_prob"), (b) => pct(b.predicted, 1)),
  figureColumn("actual", t("ml_predictor.col_actual_winrate"), (b) => pct(b.actual, 1)),
  figureColumn("samples", t("ml_predictor.col_samples"), (b) => b.samples, String),
  figureColumn("bias", t("ml_predictor.col_bias"), (b) => calibrationBias(b).text, undefined, {
    cellClassName: (b) => (calibrationBias(b).close ? "text-success" : "text-warning"),
  }),
];

function Calibration({ view }: { view: MlView }) {
  return (
    <InsightSection title={t("ml_predictor.calib_title")} hint={t("ml_predictor.calib_hint")}>
      <div className="overflow-x-auto">
        <DataTable
          testId="ml-calibration"
          columns={calibrationColumns()}
          rows={view.calibration}
          rowKey={(b, i) => `${b.bin}-${i}`}
          sortable={false}
        />
      </div>
    </InsightSection>
  );
}
