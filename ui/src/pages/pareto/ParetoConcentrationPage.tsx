// The profit concentration page: how much of the profit and of the loss the largest trades
// carry, and what the net profit would be without the best or the worst few trades.
import { Lightbulb, TrendingDown, TrendingUp } from "lucide-react";
import { commandApi } from "../../api/commandApi";
import {
  AnalysisPageFrame,
  DataTable,
  figureColumn,
  textColumn,
  useAnalysisResource,
  type DataColumn,
} from "../../components/analysis";
import { cx } from "../../components/analysis/cx";
import { t } from "../../i18n";
import { formatMoney } from "../../lib/format";
import { useAnalysisBasis } from "../../stores/analysisBasis";
import { useAnalysisScope } from "../../stores/analysisScope";
import { qualityBasis } from "../qualityBasis";
import { IconPanel, KpiRow } from "../../components/retail/RetailParts";
import { objOf, TONE_TEXT, type Obj } from "../retailView";
import {
  isEmptyResult,
  paretoKpis,
  qualityItems,
  removedRows,
  sidePanel,
  type RemovedRow,
} from "./paretoModel";

const HEIGHTS = { noScope: 400, loading: 400, empty: 400 };

const money = (v: unknown) => formatMoney(v);

function SideBars({ result, kind }: { result: Obj; kind: "winners" | "losers" }) {
  const panel = sidePanel(result[kind], kind, t);
  if (!panel) return null;
  const win = kind === "winners";
  const colour = win ? "success" : "danger";
  return (
    <IconPanel
      icon={win ? TrendingUp : TrendingDown}
      iconClass={TONE_TEXT[colour]}
      title={t(`pareto.${kind}_title`)}
      testId={`pareto-${kind}`}
    >
      {panel.bars.map((bar) => (
        <div key={bar.id} className="flex items-center gap-3 text-xs" data-bar={bar.id}>
          <span className="w-16 shrink-0 text-text-muted">{bar.label}</span>
          <div className="h-3 flex-1 rounded bg-bg-elevated">
            <div
              className={cx("h-3 rounded", win ? "bg-success" : "bg-danger")}
              style={{ width: `${bar.width}%` }}
            />
          </div>
          <span className="w-14 shrink-0 text-right font-mono" data-value>
            {bar.text}
          </span>
        </div>
      ))}
      <p className="text-xs text-text-muted" data-testid={`pareto-${kind}-insight`}>
        {panel.insight}
      </p>
    </IconPanel>
  );
}

const removedColumns = (): DataColumn<RemovedRow>[] => [
  textColumn("n", t("pareto.th_remove_n"), (r) => r.n),
  figureColumn("best", t("pareto.th_without_best"), (r) => r.withoutBest, money),
  textColumn("best_change", t("pareto.th_change"), (r) => r.bestChange, {
    align: "right",
    sortable: false,
    cellClassName: (r) => cx("font-mono", TONE_TEXT[r.bestTone]),
  }),
  figureColumn("worst", t("pareto.th_without_worst"), (r) => r.withoutWorst, money),
  textColumn("worst_change", t("pareto.th_change"), (r) => r.worstChange, {
    align: "right",
    sortable: false,
    cellClassName: (r) => cx("font-mono", TONE_TEXT[r.worstTone]),
  }),
];

function Removed({ result }: { result: Obj }) {
  const rows = removedRows(result, t);
  if (rows.length === 0) return null;
  return (
    <IconPanel
      icon={Lightbulb}
      iconClass="text-warning"
      title={t("pareto.removed_title")}
      testId="pareto-removed"
    >
      <div className="overflow-x-auto">
        <DataTable
          columns={removedColumns()}
          rows={rows}
          rowKey={(_, i) => i}
          sortable={false}
          testId="pareto-removed-table"
        />
      </div>
      <p className="text-xs text-text-muted">{t("pareto.removed_note")}</p>
    </IconPanel>
  );
}

export function ParetoConcentrationPage() {
  const scope = useAnalysisScope();
  const basis = useAnalysisBasis();
  const resource = useAnalysisResource<Obj>("retail-pareto", async (s) =>
    objOf(await commandApi.getParetoConcentration(s.accountId, s.projectId, s.filter)),
  );
  return (
    <AnalysisPageFrame
      scope={scope}
      resource={resource}
      noScope={{ title: t("pareto.empty_no_scope") }}
      loadingText={t("pareto.loading")}
      errorTitle={t("pareto.fail_title")}
      isEmpty={isEmptyResult}
      emptyTitle={t("pareto.no_data_title")}
      emptyDescription={t("pareto.no_data_hint")}
      heights={HEIGHTS}
      quality={{ basis: qualityBasis(basis), items: (r) => qualityItems(r, t) }}
      testId="pareto-page"
    >
      {(result) => (
        <>
          <KpiRow kpis={paretoKpis(result, t)} testId="pareto-kpis" />
          <div className="grid gap-4 lg:grid-cols-2">
            <SideBars result={result} kind="winners" />
            <SideBars result={result} kind="losers" />
          </div>
          <Removed result={result} />
        </>
      )}
    </AnalysisPageFrame>
  );
}
