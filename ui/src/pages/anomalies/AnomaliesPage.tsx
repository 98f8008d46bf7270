// The anomaly tab: the trades that anomaly detection flags for the current account or scenario,
// one table per dimension. It sends only the selection, so the command's thresholds apply.
import { useState } from "react";
import { commandApi } from "../../api/commandApi";
import {
  decodeAnomalies,
  type AnomalyReport,
  type AnomalySectionKey,
} from "../../api/decode/workspace";
import {
  AnalysisPageFrame,
  DataTable,
  figureColumn,
  GlossaryTerm,
  textColumn,
  useAnalysisResource,
  type DataColumn,
} from "../../components/analysis";
import { t } from "../../i18n";
import { formatCurrency, signClass } from "../../lib/format";
import { useAnalysisBasis } from "../../stores/analysisBasis";
import { useAnalysisScope } from "../../stores/analysisScope";
import { qualityBasis } from "../qualityBasis";
import {
  anomalyQualityItem,
  anomalyRow,
  type AnomalyRow,
  anomalyTotal,
  DIMENSIONS,
  limitOf,
} from "./anomalyModel";

const columns = (): DataColumn<AnomalyRow>[] => [
  textColumn("trade", t("anomalies.col_trade_id"), (r) => r.tradeId, {
    cellClassName: "font-mono",
  }),
  textColumn("symbol", t("anomalies.col_symbol"), (r) => r.symbol),
  figureColumn("lots", t("anomalies.col_lots"), (r) => r.lots),
  figureColumn(
    "pnl",
    t("anomalies.col_pnl"),
    (r) => r.profit,
    (v) => formatCurrency(v),
    {
      cellClassName: (r) => signClass(r.profit),
    },
  ),
  figureColumn("value", t("anomalies.col_anomaly"), (r) => r.value),
  figureColumn("close", t("anomalies.col_close_time"), (r) => r.closeTime),
];

function Section({ report, dim }: { report: AnomalyReport; dim: AnomalySectionKey }) {
  const section = report.sections[dim];
  if (section.items.length === 0)
    return (
      <div className="rounded-lg border border-success/40 bg-success/10 p-4 text-sm text-success">
        {t("anomalies.none_this_dim")}
      </div>
    );
  const limit = limitOf(section);
  return (
    <div className="space-y-2">
      <div className="overflow-x-auto">
        <DataTable
          testId="anomaly-table"
          columns={columns()}
          rows={section.items.map(anomalyRow)}
          rowKey={(r, i) => `${r.tradeId}-${i}`}
        />
      </div>
      {limit && <p className="text-xs text-text-muted">{t("anomalies.limited", limit)}</p>}
    </div>
  );
}

export function AnomaliesPage() {
  const scope = useAnalysisScope();
  const basis = useAnalysisBasis();
  const [dim, setDim] = useState<AnomalySectionKey>("iqr_profit");
  const resource = useAnalysisResource<AnomalyReport>("anomalies", async (s) =>
    decodeAnomalies(await commandApi.detectAnomalies(s.accountId, s.projectId, s.filter)),
  );
  return (
    <AnalysisPageFrame
      scope={scope}
      resource={resource}
      noScope={{ description: t("anomalies.no_account") }}
      loadingText={t("anomalies.loading")}
      errorTitle={t("anomalies.fail_title")}
      isEmpty={(report) => !report.available}
      emptyTitle={t("anomalies.empty_title")}
      emptyDescription={t("anomalies.empty_desc")}
      quality={{
        basis: qualityBasis(basis),
        items: (report) => [anomalyQualityItem(report ? anomalyTotal(report) : 0, t)],
      }}
      testId="anomalies-page"
    >
      {(report) => <Dimensions report={report} dim={dim} setDim={setDim} />}
    </AnalysisPageFrame>
  );
}

function Dimensions({
  report,
  dim,
  setDim,
}: {
  report: AnomalyReport;
  dim: AnomalySectionKey;
  setDim: (d: AnomalySectionKey) => void;
}) {
  const total = anomalyTotal(report);
  const selected = DIMENSIONS.find((d) => d.key === dim) ?? DIMENSIONS[0];
  return (
    <>
      <section className="kv-card space-y-3 p-4">
        <div className="flex flex-wrap items-end justify-between gap-2 border-b border-border-subtle">
          <div className="flex flex-wrap gap-1" role="tablist">
            {DIMENSIONS.map((d) => {
              const count = report.sections[d.key].count;
              const active = d.key === selected.key;
              return (
                <button
                  key={d.key}
                  type="button"
                  role="tab"
                  aria-selected={active}
                  data-dimension={d.key}
                  onClick={() => setDim(d.key)}
                  className={`-mb-px flex items-center gap-1 border-b-2 px-3 py-2 text-sm ${active ? "border-accent font-semibold" : "border-transparent text-text-muted"}`}
                >
                  {t(d.labelKey)}
                  {count > 0 && (
                    <span className="rounded-full bg-danger/15 px-1.5 text-[10px] text-danger">
                      {count}
                    </span>
                  )}
                </button>
              );
            })}
          </div>
          <div className="pb-2 text-xs text-text-muted" data-testid="anomaly-total">
            {t("anomalies.found_prefix")}{" "}
            <span className="font-semibold text-text-primary">{total}</span>{" "}
            {t("anomalies.found_suffix")}
          </div>
        </div>
        <p className="text-xs text-text-muted">
          {t(selected.descKey)} · <GlossaryTerm slug="iqr">IQR</GlossaryTerm>
          {t("anomalies.hint_iqr_mid")}
          <GlossaryTerm slug="z-score">Z-Score</GlossaryTerm>
          {t("anomalies.hint_zscore_suffix")}
        </p>
        <Section report={report} dim={selected.key} />
      </section>
    </>
  );
}
