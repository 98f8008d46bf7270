// The custom-report page: the trader picks report components or a quick template, sees them
// previewed from the core pack, and has the engine render the report to a file.
import { useCallback, useEffect, useMemo, useState } from "react";
import { toast } from "sonner";
import {
  Check,
  ChevronDown,
  FileText,
  RefreshCw,
  Settings,
  TrendingDown,
  TrendingUp,
} from "lucide-react";
import { commandApi } from "../../api/commandApi";
import { recordOf, recordOrNull, type Rec } from "../../api/decode/shape";
import {
  AnalysisPageFrame,
  DataTable,
  ErrorState,
  figureColumn,
  NoAccountState,
  textColumn,
  type AnalysisScopeView,
  type DataColumn,
} from "../../components/analysis";
import { MonthlyHeatmap } from "../../components/charts";
import { errorText } from "../../errors/errorText";
import { PATH_DRAWDOWN_BASIS, drawdownBasisText } from "../../features/metric-views";
import { builtinBrand } from "../../frame/brand";
import { t } from "../../i18n";
import { useAnalysisBasis } from "../../stores/analysisBasis";
import { useAnalysisScope } from "../../stores/analysisScope";
import { usePackResource } from "../usePackResource";
import {
  categoryLabel,
  drawdownRows,
  type DrawdownRow,
  equityLine,
  folderOf,
  groupByCategory,
  kpiCells,
  matchingTemplate,
  metaLine,
  previewCards,
  riskCells,
  toggleComponent,
  type MetricCell,
  type PreviewCard,
} from "./customReportModel";
import { useReportCatalogue } from "./useReportCatalogue";

const FORMATS = [
  { id: "html", label: "custom_report.fmt_html", desc: "custom_report.fmt_html_desc" },
  { id: "pdf", label: "custom_report.fmt_pdf", desc: "custom_report.fmt_pdf_desc" },
] as const;
type Format = (typeof FORMATS)[number]["id"];

const TITLE_DELAY_MS = 350;
const PREVIEW_HEIGHT = 320;

interface PreviewData {
  metrics: Rec;
  drawdown: Rec | null;
  monthly: Rec | null;
}

const toneClass = (c: MetricCell) =>
  c.tone === "good" ? "text-success" : c.tone === "bad" ? "text-danger" : "text-text-primary";

function Cells({ cells }: { cells: MetricCell[] }) {
  return (
    <div className="grid grid-cols-2 gap-3 md:grid-cols-4">
      {cells.map((c) => (
        <div key={c.label} className="rounded-md border border-border-subtle p-2">
          <div className="text-xs text-text-muted">{c.label}</div>
          <div className={`font-mono text-base font-bold ${toneClass(c)}`}>{c.value}</div>
          {c.hint ? (
            <div className="text-[11px] text-text-muted" data-basis-hint>
              {c.hint}
            </div>
          ) : null}
        </div>
      ))}
    </div>
  );
}

const CARD_TITLES: Record<PreviewCard, string> = {
  kpi_grid: "custom_report.comp_kpi_grid",
  advanced_risk: "custom_report.comp_advanced_risk",
  monthly_heatmap: "custom_report.comp_monthly_heatmap",
  equity_curve: "custom_report.comp_equity_curve",
  drawdown_table: "custom_report.comp_drawdown_table",
  ai_summary: "custom_report.comp_ai_summary",
  behavior_patterns: "custom_report.comp_behavior_patterns",
};

const drawdownColumns = (): DataColumn<DrawdownRow>[] => [
  textColumn("n", "#", (r) => r.n),
  figureColumn("depth", t("custom_report.report.dd.depth"), (r) => r.depth, undefined, {
    cellClassName: "text-danger",
  }),
  figureColumn("depth_pct", t("custom_report.report.dd.depth_pct"), (r) => r.depthPct, undefined, {
    cellClassName: "text-danger",
  }),
  figureColumn("duration", t("custom_report.report.dd.duration"), (r) => r.duration),
  {
    key: "recovered",
    label: t("custom_report.report.dd.recovered"),
    align: "center",
    render: (r) =>
      r.recovered ? (
        <TrendingUp className="inline h-4 w-4 text-success" aria-hidden="true" />
      ) : (
        <TrendingDown className="inline h-4 w-4 text-danger" aria-hidden="true" />
      ),
  },
];

function CardBody({ id, data }: { id: PreviewCard; data: PreviewData }) {
  if (id === "kpi_grid") return <Cells cells={kpiCells(data.metrics, t)} />;
  if (id === "advanced_risk") return <Cells cells={riskCells(data.metrics, t)} />;
  if (id === "monthly_heatmap") return <MonthlyHeatmap data={data.monthly} />;
  if (id === "equity_curve") {
    const e = equityLine(data.metrics);
    return (
      <p className="flex flex-wrap gap-4 text-sm">
        <span>
          {t("custom_report.report.equity_initial")}: <b className="font-mono">{e.initial}</b>
        </span>
        <span>
          {t("custom_report.report.equity_final")}: <b className="font-mono">{e.final}</b>
        </span>
        <span>
          {t("custom_report.report.equity_growth")}:{" "}
          <b className={`font-mono ${e.gain ? "text-success" : "text-danger"}`}>{e.growth}</b>
        </span>
      </p>
    );
  }
  if (id === "drawdown_table") {
    const rows = drawdownRows(data.drawdown);
    if (rows.length === 0) return null;
    return (
      <>
        <p className="mb-1 text-[11px] text-text-muted" data-basis-hint>
          {drawdownBasisText(PATH_DRAWDOWN_BASIS, t)}
        </p>
        <DataTable
          className="w-full text-sm"
          headClassName="text-xs text-text-muted"
          headCellClassName="font-normal"
          cellClassName=""
          rows={rows}
          rowKey={(r) => r.n}
          sortable={false}
          columns={drawdownColumns()}
        />
      </>
    );
  }
  if (id === "ai_summary")
    return <p className="text-sm text-text-muted">{t("custom_report.ai_summary_note")}</p>;
  return <p className="text-sm text-text-muted">{t("custom_report.behavior_note")}</p>;
}

function Preview({
  scope,
  selection,
  title,
}: {
  scope: AnalysisScopeView;
  selection: string[];
  title: string;
}) {
  const resource = usePackResource<PreviewData>("custom-report-preview", "core", (pack) => ({
    metrics: recordOf(pack.metrics),
    drawdown: recordOrNull(pack.drawdown),
    monthly: recordOrNull(pack.monthly),
  }));
  const refresh = (
    <button
      type="button"
      className="inline-flex items-center gap-1 rounded-md border border-border-subtle px-2 py-1 text-xs hover:bg-bg-hover"
      onClick={resource.reload}
    >
      <RefreshCw className="h-3.5 w-3.5" aria-hidden="true" />
      {t("custom_report.refresh")}
    </button>
  );
  // Nothing chosen is its own empty step, asked of no pack.
  const chosen = selection.length > 0;
  const shown = chosen ? resource.data : null;
  return (
    <AnalysisPageFrame<PreviewData>
      scope={scope}
      resource={{ data: shown, error: chosen && !shown ? resource.error : null }}
      pending={chosen && resource.loading && !shown}
      testId="report-preview"
      className="space-y-3"
      noScope={{ description: t("custom_report.no_account") }}
      loadingText={t("custom_report.preview_loading")}
      errorTitle={t("custom_report.preview_error_title")}
      emptyTitle={t(chosen ? "custom_report.no_preview_title" : "custom_report.empty_title")}
      emptyDescription={t(chosen ? "custom_report.no_preview_desc" : "custom_report.empty_desc")}
      emptyAction={chosen ? refresh : undefined}
      heights={{ loading: PREVIEW_HEIGHT, error: PREVIEW_HEIGHT, empty: PREVIEW_HEIGHT }}
    >
      {(data) => (
        <>
          <div className="kv-card flex flex-wrap items-center justify-between gap-2 p-4">
            <div>
              <h3 className="text-base font-semibold" data-testid="report-preview-title">
                {title}
              </h3>
              <p className="text-xs text-text-muted">{t("custom_report.preview_generated_now")}</p>
            </div>
            {refresh}
          </div>
          {previewCards(selection).map((id) => (
            <section key={id} className="kv-card p-4" data-card={id}>
              <h4 className="mb-2 text-sm font-semibold">{t(CARD_TITLES[id])}</h4>
              <CardBody id={id} data={data} />
            </section>
          ))}
        </>
      )}
    </AnalysisPageFrame>
  );
}

export function CustomReportPage() {
  const scope = useAnalysisScope();
  const basis = useAnalysisBasis();
  const [selection, setSelection] = useState<string[]>([]);
  const [title, setTitle] = useState(() => t("custom_report.default_title"));
  const [shownTitle, setShownTitle] = useState(title);
  const [format, setFormat] = useState<Format>("html");
  const [advanced, setAdvanced] = useState(false);
  const [generating, setGenerating] = useState(false);
  const [brand] = useState(builtinBrand);
  const catalogue = useReportCatalogue(useCallback((ids: string[]) => setSelection(ids), []));

  useEffect(() => {
    const timer = window.setTimeout(() => setShownTitle(title), TITLE_DELAY_MS);
    return () => window.clearTimeout(timer);
  }, [title]);

  const meta = metaLine(catalogue.components, catalogue.templates, selection, t);
  const matching = matchingTemplate(catalogue.templates, selection);
  const groups = useMemo(() => groupByCategory(catalogue.components), [catalogue.components]);

  const generate = async () => {
    if (selection.length === 0) {
      toast.error(t("custom_report.toast_select_one"));
      return;
    }
    setGenerating(true);
    try {
      const result = recordOrNull(
        await commandApi.renderCustomReport(
          selection,
          title,
          scope.accountId,
          scope.projectId,
          scope.filter,
          basis.initialBalance,
          basis.currency,
          basis.leverage,
          undefined,
          undefined,
          format,
        ),
      );
      const path = typeof result?.path === "string" ? result.path : "";
      if (!path) throw new Error(t("custom_report.toast_no_path"));
      toast.success(t("custom_report.toast_done"));
      try {
        await commandApi.openPath(folderOf(path));
      } catch (e) {
        toast.warning(t("custom_report.toast_open_dir_failed", { err: errorText(e) }));
      }
    } catch (e) {
      toast.error(t("custom_report.toast_gen_failed", { err: errorText(e) }));
    } finally {
      setGenerating(false);
    }
  };

  if (!scope.hasScope) return <NoAccountState description={t("custom_report.no_account")} />;

  return (
    <div className="space-y-4" data-testid="custom-report-page">
      {catalogue.error && (
        <ErrorState
          title={t("custom_report.template_failed")}
          description={catalogue.error}
          height={180}
        />
      )}
      <section className="kv-card space-y-3 p-4">
        <div className="flex flex-wrap items-center justify-between gap-3">
          <div className="flex items-center gap-2">
            <FileText className="h-5 w-5 text-accent" aria-hidden="true" />
            <div>
              <h2 className="text-base font-semibold">{t("custom_report.report_gen")}</h2>
              <p className="text-xs text-text-muted" data-testid="report-meta">
                {meta}
              </p>
            </div>
          </div>
          <div className="flex flex-wrap items-center gap-2">
            <div className="flex rounded-md border border-border-subtle p-0.5" role="group">
              {FORMATS.map((f) => (
                <button
                  key={f.id}
                  type="button"
                  title={t(f.desc)}
                  aria-pressed={format === f.id}
                  className={`rounded px-3 py-1 text-xs ${format === f.id ? "bg-accent text-white" : "hover:bg-bg-hover"}`}
                  onClick={() => setFormat(f.id)}
                >
                  {t(f.label)}
                </button>
              ))}
            </div>
            <button
              type="button"
              className="inline-flex items-center gap-1 rounded-md border border-border-subtle px-2.5 py-1.5 text-xs hover:bg-bg-hover"
              aria-expanded={advanced}
              onClick={() => setAdvanced((v) => !v)}
            >
              <Settings className="h-3.5 w-3.5" aria-hidden="true" />
              {t("custom_report.secondary_settings")}
              <ChevronDown
                className={`h-3.5 w-3.5 transition-transform ${advanced ? "rotate-180" : ""}`}
                aria-hidden="true"
              />
            </button>
            <button
              type="button"
              className="rounded-md bg-accent px-3 py-1.5 text-sm font-medium text-white disabled:opacity-50"
              disabled={generating || selection.length === 0}
              data-testid="report-generate"
              onClick={() => void generate()}
            >
              {generating
                ? t("custom_report.generating")
                : t("custom_report.generate_n", { n: selection.length })}
            </button>
          </div>
        </div>
        <div className="flex flex-wrap items-center gap-2 text-xs">
          <span className="text-text-muted">{t("custom_report.quick_template")}</span>
          {catalogue.templates.map((tpl) => (
            <button
              key={tpl.id}
              type="button"
              title={tpl.description}
              data-template={tpl.id}
              className={`rounded-full border px-2.5 py-1 ${matching?.id === tpl.id ? "border-accent bg-accent/10 text-accent" : "border-border-subtle hover:bg-bg-hover"}`}
              onClick={() => setSelection([...tpl.components])}
            >
              {tpl.name}
            </button>
          ))}
        </div>
        {advanced && (
          <div className="grid gap-3 md:grid-cols-2">
            <label className="flex flex-col gap-1 text-xs text-text-muted">
              {t("custom_report.report_title_label")}
              <input
                className="rounded-md border border-border-subtle bg-bg-surface px-2 py-1.5 text-sm text-text-primary"
                value={title}
                maxLength={200}
                data-testid="report-title"
                onChange={(e) => setTitle(e.target.value)}
              />
            </label>
            <div className="rounded-md border border-border-subtle p-2 text-xs">
              <div className="font-medium">{t("custom_report.brand_identity")}</div>
              <div className="mt-1">{brand.siteName}</div>
              <div className="truncate text-text-muted">{brand.siteUrl}</div>
              <div className="mt-1 text-text-muted">{t("custom_report.brand_note")}</div>
            </div>
          </div>
        )}
      </section>
      {/* The preview column may not grow past the window: wide content such as the monthly
          heatmap scrolls inside its own box. */}
      <div className="grid gap-4 lg:grid-cols-[320px_minmax(0,1fr)]">
        <section className="kv-card space-y-3 p-4" data-testid="report-components">
          <div className="flex items-baseline justify-between">
            <h3 className="text-sm font-semibold">{t("custom_report.select_content")}</h3>
            <span className="text-xs text-text-muted">
              {t("custom_report.selected_count", {
                n: selection.length,
                total: catalogue.components.length,
              })}
            </span>
          </div>
          {groups.map((g) => (
            <div key={g.category} className="space-y-1.5">
              <div className="text-xs font-medium text-text-muted">
                {categoryLabel(g.category, t)}
              </div>
              {g.items.map((c) => {
                const on = selection.includes(c.id);
                return (
                  <button
                    key={c.id}
                    type="button"
                    aria-pressed={on}
                    data-component={c.id}
                    className={`flex w-full items-center gap-2 rounded-md border px-2 py-1.5 text-left text-sm ${on ? "border-accent" : "border-border-subtle hover:bg-bg-hover"}`}
                    onClick={() => setSelection((s) => toggleComponent(s, c.id))}
                  >
                    <span
                      className={`flex h-4 w-4 items-center justify-center rounded border ${on ? "border-accent bg-accent text-white" : "border-border-subtle"}`}
                    >
                      {on && <Check className="h-3 w-3" aria-hidden="true" />}
                    </span>
                    {c.name}
                  </button>
                );
              })}
            </div>
          ))}
        </section>
        <Preview scope={scope} selection={selection} title={shownTitle} />
      </div>
    </div>
  );
}
