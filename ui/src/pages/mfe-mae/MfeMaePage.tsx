// The MFE/MAE page: how far each trade ran for and against the trader before it closed, and what
// tighter stops would have done.
import { useState } from "react";
import { commandApi } from "../../api/commandApi";
import {
  decodeMfeMae,
  decodeSlSimulation,
  type MfeMae,
  type SlSimulation,
} from "../../api/decode/riskPack";
import {
  AnalysisNotice,
  AnalysisPageFrame,
  Button,
  ChartCard,
  DataTable,
  EmptyState,
  figureColumn,
  GlossaryTerm,
  KpiCard,
  textColumn,
  type DataColumn,
} from "../../components/analysis";
import type { AnalysisScopeView } from "../../components/analysis";
import { HistogramChart } from "../../components/charts";
import { errorText } from "../../errors/errorText";
import { t } from "../../i18n";
import { excursionText } from "../../i18n/engineLabels";
import { useAnalysisBasis } from "../../stores/analysisBasis";
import { useAnalysisScope } from "../../stores/analysisScope";
import { qualityBasis } from "../qualityBasis";
import { usePackResource } from "../usePackResource";
import {
  DEFAULT_THRESHOLDS,
  parseThresholds,
  pipSizeText,
  qualityItems,
  simulationRows,
  stopLossView,
  takeProfitView,
  unavailableItem,
  type DiagnosisView,
} from "./mfeMaeModel";

const DELTA_CLASS = { positive: "text-success", negative: "text-danger", neutral: "" } as const;

function Diagnosis({
  title,
  view,
  testId,
}: {
  title: string;
  view: DiagnosisView;
  testId: string;
}) {
  return (
    <section className="kv-card p-4" data-testid={testId}>
      <h3 className="mb-3 text-sm font-semibold">{title}</h3>
      {view.available ? (
        <>
          <div className="grid grid-cols-2 gap-3">
            {view.cards.map((c) => (
              <KpiCard
                key={c.label}
                size="sm"
                label={c.label}
                value={c.value}
                variant={c.variant}
              />
            ))}
          </div>
          {view.diagnosis ? <p className="mt-3 text-xs">{view.diagnosis}</p> : null}
          {view.advice ? <p className="mt-1 text-xs text-text-muted">{view.advice}</p> : null}
        </>
      ) : (
        <p className="text-xs text-text-muted">{view.message}</p>
      )}
    </section>
  );
}

type SpecRow = MfeMae["symbolSpecs"][number];
const specColumns = (): DataColumn<SpecRow>[] => [
  textColumn("symbol", t("mfemae.spec_symbol"), (s) => s.symbol, {
    cellClassName: "font-mono",
  }),
  figureColumn("size", t("mfemae.spec_size"), (s) => s.pipSize, pipSizeText),
  textColumn("rule", t("mfemae.spec_rule"), (s) => s.rule, {
    className: "pl-4",
    cellClassName: "pl-4",
  }),
  textColumn(
    "note",
    t("mfemae.spec_note"),
    (s) => t(s.estimated ? "mfemae.spec_estimated" : "mfemae.spec_from_report"),
    { cellClassName: "text-text-muted" },
  ),
];

type SimulationRow = ReturnType<typeof simulationRows>[number];
const simulationColumns = (): DataColumn<SimulationRow>[] => [
  textColumn("sl", t("mfemae.col_sl_pips"), (r) => r.sl, { cellClassName: "font-mono" }),
  figureColumn("total", t("mfemae.col_total_pips"), (r) => r.total),
  figureColumn("delta", t("mfemae.col_delta"), (r) => r.delta, undefined, {
    cellClassName: (r) => DELTA_CLASS[r.deltaTone],
  }),
  figureColumn("win", t("mfemae.col_winrate"), (r) => r.winRate),
];

function SymbolSpecs({ m }: { m: MfeMae }) {
  if (m.symbolSpecs.length === 0) return null;
  return (
    <ChartCard title={t("mfemae.spec_title")}>
      <div className="max-h-72 overflow-auto">
        <DataTable
          testId="symbol-specs"
          columns={specColumns()}
          headClassName="sticky top-0 bg-bg-surface text-text-muted"
          rows={m.symbolSpecs}
          rowKey={(s, i) => `${s.symbol}-${i}`}
        />
      </div>
    </ChartCard>
  );
}

function Simulation({ scope }: { scope: AnalysisScopeView }) {
  const [text, setText] = useState(DEFAULT_THRESHOLDS);
  const [result, setResult] = useState<SlSimulation | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [busy, setBusy] = useState(false);
  const run = async () => {
    const values = parseThresholds(text);
    if (values.length === 0) return;
    setError(null);
    setBusy(true);
    try {
      setResult(
        decodeSlSimulation(
          await commandApi.simulateSlThresholds(
            values,
            scope.accountId,
            scope.projectId,
            scope.filter,
          ),
        ),
      );
    } catch (e) {
      setResult(null);
      setError(t("mfemae.sim_failed", { err: errorText(e) }));
    } finally {
      setBusy(false);
    }
  };
  const rows = result ? simulationRows(result, t) : [];
  return (
    <ChartCard title={t("mfemae.sl_sim_title")}>
      <div className="flex flex-wrap gap-2">
        <input
          className="min-w-64 flex-1 rounded-md border border-border-subtle bg-bg-surface px-2 py-1 text-xs"
          value={text}
          placeholder={t("mfemae.sl_sim_ph")}
          aria-label={t("mfemae.sl_sim_ph")}
          data-testid="sl-thresholds"
          onChange={(e) => setText(e.target.value)}
        />
        <Button size="sm" onClick={() => void run()} disabled={busy} data-testid="sl-simulate">
          {t("mfemae.simulate")}
        </Button>
      </div>
      {rows.length > 0 ? (
        <DataTable
          testId="sl-results"
          columns={simulationColumns()}
          className="mt-3 w-full text-xs"
          rows={rows}
          rowKey={(_, i) => i}
          sortable={false}
        />
      ) : null}
      {error ? (
        <p className="mt-2 text-xs text-danger" role="alert" data-testid="sl-error">
          {error}
        </p>
      ) : null}
    </ChartCard>
  );
}

export function MfeMaePage() {
  const scope = useAnalysisScope();
  const basis = useAnalysisBasis();
  const resource = usePackResource("mfe-mae", "risk", (pack) => ({
    mfeMae: decodeMfeMae(pack.mfe_mae),
  }));
  return (
    <AnalysisPageFrame
      scope={scope}
      resource={resource}
      noScope={{ description: t("mfemae.no_account") }}
      loadingText={t("mfemae.loading")}
      errorTitle={t("mfemae.failed")}
      quality={{
        basis: qualityBasis(basis),
        items: (d) =>
          !d ? [] : d.mfeMae.available ? qualityItems(d.mfeMae, t) : [unavailableItem(d.mfeMae, t)],
      }}
      refresh
      testId="mfe-mae-page"
    >
      {({ mfeMae: m }) =>
        m.available ? (
          <MfeMaeBody m={m} scope={scope} />
        ) : (
          <EmptyState
            title={t("mfemae.unavailable_title")}
            description={excursionText(m.message) ?? t("mfemae.unavailable_desc")}
          />
        )
      }
    </AnalysisPageFrame>
  );
}

function MfeMaeBody({ m, scope }: { m: MfeMae; scope: AnalysisScopeView }) {
  return (
    <>
      <AnalysisNotice title={t("mfemae.notice_title")}>
        <GlossaryTerm slug="mfe">{t("mfemae.term_mfe")}</GlossaryTerm>
        {t("mfemae.notice_p1")}
        <GlossaryTerm slug="mae">{t("mfemae.term_mae")}</GlossaryTerm>
        {t("mfemae.notice_p2")}
        <GlossaryTerm slug="pips">{t("mfemae.term_pips")}</GlossaryTerm>
        {t("mfemae.notice_p3")}
      </AnalysisNotice>
      <SymbolSpecs m={m} />
      <div className="grid gap-4 lg:grid-cols-2">
        <Diagnosis title={t("mfemae.sl_title")} view={stopLossView(m, t)} testId="sl-diagnosis" />
        <Diagnosis title={t("mfemae.tp_title")} view={takeProfitView(m, t)} testId="tp-diagnosis" />
      </div>
      <div className="grid gap-4 lg:grid-cols-2">
        {m.mfeHistogram.counts.length > 0 ? (
          <ChartCard title={t("mfemae.mfe_dist")}>
            <HistogramChart
              bins={m.mfeHistogram.edges}
              counts={m.mfeHistogram.counts}
              height={250}
            />
          </ChartCard>
        ) : null}
        {m.maeHistogram.counts.length > 0 ? (
          <ChartCard title={t("mfemae.mae_dist")}>
            <HistogramChart
              bins={m.maeHistogram.edges}
              counts={m.maeHistogram.counts}
              height={250}
            />
          </ChartCard>
        ) : null}
      </div>
      <Simulation scope={scope} />
    </>
  );
}
