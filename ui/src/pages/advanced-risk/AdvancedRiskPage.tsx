// The advanced-risk page: the risk pack's deeper risk figures for the selection, headed by a
// summary of the statistical evidence behind its results.
import { useNavigate } from "react-router-dom";
import { commandApi } from "../../api/commandApi";
import { useMutationEpoch } from "../../api/client";
import {
  decodeAdvancedRisk,
  decodeStatisticalEvidence,
  type AdvancedRisk,
  type StatisticalEvidence,
} from "../../api/decode/riskPack";
import {
  AnalysisPageFrame,
  Button,
  GlossaryTerm,
  KpiCard,
  useAnalysisResource,
} from "../../components/analysis";
import { t } from "../../i18n";
import { useAnalysisBasis } from "../../stores/analysisBasis";
import { useAnalysisScope } from "../../stores/analysisScope";
import { qualityBasis } from "../qualityBasis";
import { pageResourceKey } from "../resourceKey";
import { usePackResource } from "../usePackResource";
import {
  evidenceSummary,
  riskCards,
  sqnBasisText,
  sqnRows,
  stagnationView,
  underwaterRows,
  zRows,
  type RatingTone,
  type Row,
} from "./advancedRiskModel";

const TONE_CLASS: Record<RatingTone, string> = {
  danger: "text-danger",
  warning: "text-warning",
  success: "text-success",
  cyan: "text-cyan-500",
  violet: "text-violet-500",
  muted: "text-text-muted",
  plain: "",
};

export const EVIDENCE_ROUTE = "/analysis/professional/statistical-evidence";

function Panel({
  title,
  children,
  testId,
}: {
  title: string;
  children: React.ReactNode;
  testId?: string;
}) {
  return (
    <section className="kv-card p-4" data-testid={testId}>
      <h3 className="mb-3 text-sm font-semibold">{title}</h3>
      {children}
    </section>
  );
}

function Rows({ rows }: { rows: Row[] }) {
  return (
    <table className="w-full text-xs">
      <tbody>
        {rows.map(([label, value, tone]) => (
          <tr key={label} className="border-t border-border-subtle first:border-t-0">
            <td className="py-1 text-text-muted">{label}</td>
            <td className={`py-1 text-right font-mono ${tone ? TONE_CLASS[tone] : ""}`}>{value}</td>
          </tr>
        ))}
      </tbody>
    </table>
  );
}

function EvidenceSummaryCard({
  evidence,
  loading,
}: {
  evidence: StatisticalEvidence | null;
  loading: boolean;
}) {
  const navigate = useNavigate();
  const summary = evidenceSummary(evidence, t);
  return (
    <section className="kv-card p-4" data-testid="evidence-summary">
      <div className="flex flex-wrap items-start justify-between gap-2">
        <div>
          <h3 className="text-sm font-semibold">{t("advanced_risk.evidence_title")}</h3>
          <p className="text-xs text-text-muted">{t("advanced_risk.evidence_desc")}</p>
        </div>
        <Button size="sm" variant="outline" onClick={() => navigate(EVIDENCE_ROUTE)}>
          {t("advanced_risk.evidence_open")}
        </Button>
      </div>
      {summary ? (
        <div className="mt-3 grid grid-cols-2 gap-3 md:grid-cols-4">
          {(
            [
              ["mean", "advanced_risk.evidence_mean", summary.mean],
              ["ci", "advanced_risk.evidence_ci", summary.ci],
              ["p_value", "advanced_risk.evidence_p_value", summary.p],
              ["runs", "advanced_risk.evidence_runs", summary.runs],
            ] as const
          ).map(([figure, label, value]) => (
            <div key={figure} data-evidence={figure}>
              <KpiCard
                size="sm"
                label={t(label)}
                value={value}
                // The runs reading is words, not a figure: it wraps rather than being cut.
                className={figure === "runs" ? "kv-kpi--wrap" : undefined}
              />
            </div>
          ))}
        </div>
      ) : (
        <p className="mt-3 text-xs text-text-muted">
          {t(loading ? "advanced_risk.evidence_loading" : "advanced_risk.evidence_unavailable")}
        </p>
      )}
    </section>
  );
}

function RiskBody({ a }: { a: AdvancedRisk }) {
  const cards = riskCards(a, t);
  const sqn = sqnRows(a, t);
  const z = zRows(a, t);
  const stag = stagnationView(a);
  return (
    <>
      <div className="grid grid-cols-2 gap-3 md:grid-cols-4" data-testid="risk-cards">
        {cards.map((c) => (
          <div key={c.key} data-card={c.key}>
            <KpiCard label={c.label} value={c.value} hint={c.hint} variant={c.variant} />
          </div>
        ))}
      </div>
      <p className="text-xs text-text-muted">
        {t("advanced_risk.indicator_p1")}
        <GlossaryTerm slug="sqn">{t("advanced_risk.term_sqn")}</GlossaryTerm>
        {t("advanced_risk.indicator_p2")}
        <GlossaryTerm slug="z-score">{t("advanced_risk.term_z")}</GlossaryTerm>
        {t("advanced_risk.indicator_p3")}
        <GlossaryTerm slug="ulcer">{t("advanced_risk.term_ulcer")}</GlossaryTerm>
        {t("advanced_risk.indicator_p4")}
        <GlossaryTerm slug="k-ratio">{t("advanced_risk.term_k")}</GlossaryTerm>
        {t("advanced_risk.indicator_p5")}
      </p>
      <div className="grid gap-4 lg:grid-cols-2">
        <Panel title={t("advanced_risk.panel_sqn")} testId="panel-sqn">
          {sqn ? (
            <>
              <Rows rows={sqn} />
              <p className="mt-2 text-xs text-text-muted">
                {t("advanced_risk.interpret")}
                {t("advanced_risk.sqn_interpret")}
              </p>
              <p className="mt-1 text-xs text-text-muted" data-testid="sqn-basis">
                {sqnBasisText(t)}
              </p>
            </>
          ) : (
            <p className="text-xs text-text-muted">{t("advanced_risk.insufficient")}</p>
          )}
        </Panel>
        <Panel title={t("advanced_risk.panel_z")} testId="panel-z">
          {z ? (
            <>
              <Rows rows={z} />
              <p className="mt-2 text-xs text-text-muted">
                {t("advanced_risk.interpret")}
                {t("advanced_risk.z_interpret")}
              </p>
            </>
          ) : (
            <p className="text-xs text-text-muted">{t("advanced_risk.insufficient")}</p>
          )}
        </Panel>
        <Panel title={t("advanced_risk.panel_stag")} testId="panel-stagnation">
          <Rows
            rows={[
              [
                t("advanced_risk.row_max_stag"),
                t("advanced_risk.stag_no_high", { n: stag.longest }),
              ],
              [t("advanced_risk.row_cur_stag"), t("advanced_risk.trades_n", { n: stag.current })],
              [t("advanced_risk.row_stag_count"), String(stag.count)],
            ]}
          />
          <div className="mt-3 space-y-1">
            {stag.bars.map((b) => (
              <div key={b.index} className="flex items-center gap-2 text-xs">
                <span className="w-6 font-mono text-text-muted">#{b.index}</span>
                <div className="h-2 flex-1 rounded bg-bg-elevated">
                  <div className="h-2 rounded bg-warning" style={{ width: `${b.widthPct}%` }} />
                </div>
                <span className="w-10 text-right font-mono">{b.length}</span>
              </div>
            ))}
          </div>
        </Panel>
        <Panel title={t("advanced_risk.panel_tuw")} testId="panel-tuw">
          <Rows rows={underwaterRows(a, t)} />
        </Panel>
      </div>
    </>
  );
}

export function AdvancedRiskPage() {
  const scope = useAnalysisScope();
  const basis = useAnalysisBasis();
  const epoch = useMutationEpoch();
  const risk = usePackResource("advanced-risk", "risk", (pack) => ({
    advanced: decodeAdvancedRisk(pack.advanced),
  }));
  const evidence = useAnalysisResource<StatisticalEvidence>(
    "advanced-risk:evidence",
    async (at) =>
      decodeStatisticalEvidence(
        await commandApi.professionalStatisticalEvidence({
          accountId: at.accountId,
          projectId: at.projectId,
          filter: at.filter,
          measure: "profit_net",
          confidence: 0.95,
          bootstrapIterations: 1000,
          bootstrapSeed: 42,
          oosRatio: 0.3,
        }),
      ),
    { cacheKey: pageResourceKey("advanced-risk:evidence", scope, [], epoch) },
  );

  return (
    <AnalysisPageFrame
      scope={scope}
      resource={risk}
      noScope={{ description: t("advanced_risk.no_account") }}
      loadingText={t("advanced_risk.loading")}
      errorTitle={t("advanced_risk.failed")}
      isEmpty={(d) => !d.advanced}
      emptyTitle={t("advanced_risk.empty_title")}
      emptyDescription={t("advanced_risk.empty_desc")}
      quality={{
        basis: qualityBasis(basis),
        items: [
          { label: t("advanced_risk.q_label"), level: "ok", detail: t("advanced_risk.q_detail") },
        ],
      }}
      refresh
      testId="advanced-risk-page"
    >
      {(d) => (
        <>
          <EvidenceSummaryCard evidence={evidence.data ?? null} loading={evidence.loading} />
          <RiskBody a={d.advanced!} />
        </>
      )}
    </AnalysisPageFrame>
  );
}
