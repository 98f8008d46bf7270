// The cost breakdown tab: commission, swap and rebates against gross and net profit, how much of
// the pre-cost profit they take, and which symbols cost the most. Spread is shown only when the
// report carries it; most MetaTrader reports do not.
import { Coins, Moon, Receipt, TriangleAlert } from "lucide-react";
import { commandApi } from "../../api/commandApi";
import {
  AnalysisPageFrame,
  DataTable,
  figureColumn,
  InstantRefreshIndicator,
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
  costKpis,
  impactTiles,
  isEmptyResult,
  qualityItems,
  ratioView,
  spreadMissing,
  symbolRows,
  type SymbolRow,
} from "./costModel";

const money = (v: unknown) => formatMoney(v);

function Impact({ result }: { result: Obj }) {
  const ratio = ratioView(result, t);
  return (
    <IconPanel
      icon={Receipt}
      iconClass="text-warning"
      title={t("cost_transparency.impact_title")}
      testId="cost-impact"
    >
      <div className="grid gap-3 md:grid-cols-3">
        {impactTiles(result, t).map((tile) => (
          <div
            key={tile.id}
            className="rounded-lg border border-border-subtle p-3"
            data-tile={tile.id}
          >
            <div className="text-xs text-text-muted">{tile.label}</div>
            <div className={cx("font-mono text-lg font-semibold", TONE_TEXT[tile.tone])} data-value>
              {tile.value}
            </div>
          </div>
        ))}
      </div>
      {ratio?.kind === "high" ? (
        <div
          className="flex items-start gap-2 rounded border border-danger/40 bg-danger/10 p-3 text-xs text-danger"
          data-testid="cost-ratio"
          data-kind="high"
        >
          <TriangleAlert className="h-4 w-4 shrink-0" />
          <span>{ratio.text}</span>
        </div>
      ) : ratio ? (
        <p
          className={cx("text-xs", ratio.kind === "low" ? "text-success" : "text-text-muted")}
          data-testid="cost-ratio"
          data-kind={ratio.kind}
        >
          {ratio.text}
        </p>
      ) : null}
    </IconPanel>
  );
}

const symbolColumns = (): DataColumn<SymbolRow>[] => [
  textColumn("symbol", t("cost_transparency.th_symbol"), (r) => r.symbol, {
    cellClassName: "font-mono",
  }),
  figureColumn(
    "trades",
    t("cost_transparency.th_trades"),
    (r) => r.trades,
    (v) => String(v),
  ),
  figureColumn("total_cost", t("cost_transparency.th_total_cost"), (r) => r.totalCost, money, {
    cellClassName: "text-warning",
  }),
  figureColumn(
    "cost_per_trade",
    t("cost_transparency.th_cost_per_trade"),
    (r) => r.costPerTrade,
    money,
  ),
  figureColumn("commission", t("cost_transparency.th_commission"), (r) => r.commission, money),
  figureColumn("swap", t("cost_transparency.th_swap"), (r) => r.swap, money),
  textColumn("swap_income", t("cost_transparency.th_swap_income"), (r) => r.swapIncome, {
    align: "right",
    sortable: false,
    cellClassName: (r) => cx("font-mono", TONE_TEXT[r.swapIncomeTone]),
  }),
  figureColumn("net", t("cost_transparency.th_net"), (r) => r.net, money, {
    cellClassName: (r) => TONE_TEXT[r.netTone],
  }),
];

function BySymbol({ result }: { result: Obj }) {
  const rows = symbolRows(result);
  if (rows.length === 0) return null;
  return (
    <IconPanel
      icon={Coins}
      iconClass="text-warning"
      title={t("cost_transparency.by_symbol_title")}
      testId="cost-by-symbol"
    >
      <div className="overflow-x-auto">
        <DataTable
          columns={symbolColumns()}
          rows={rows}
          rowKey={(r, i) => `${r.symbol}-${i}`}
          sortable={false}
          testId="cost-symbol-table"
        />
      </div>
    </IconPanel>
  );
}

export function CostTransparencyPage() {
  const scope = useAnalysisScope();
  const basis = useAnalysisBasis();
  const resource = useAnalysisResource<Obj>("retail-cost", async (s) =>
    objOf(await commandApi.getCostTransparency(s.accountId, s.projectId, s.filter)),
  );
  return (
    <AnalysisPageFrame
      scope={scope}
      resource={resource}
      noScope={{ description: t("cost_transparency.no_account") }}
      loadingText={t("cost_transparency.loading")}
      errorTitle={t("cost_transparency.fail_title")}
      isEmpty={isEmptyResult}
      emptyTitle={t("cost_transparency.empty_title")}
      emptyDescription={t("cost_transparency.empty_desc")}
      quality={{ basis: qualityBasis(basis), items: (r) => qualityItems(r, t) }}
      testId="cost-page"
    >
      {(result) => (
        <>
          <InstantRefreshIndicator
            refreshing={Boolean(resource.refreshing)}
            error={resource.remoteError ?? null}
          />
          <KpiRow kpis={costKpis(result, t)} testId="cost-kpis" />
          <Impact result={result} />
          <BySymbol result={result} />
          {spreadMissing(result) ? (
            <div
              className="flex items-start gap-2 rounded border border-warning/40 bg-warning/10 p-3 text-xs"
              data-testid="cost-spread-warning"
            >
              <Moon className="h-4 w-4 shrink-0 text-warning" />
              <span>{t("cost_transparency.spread_warning")}</span>
            </div>
          ) : null}
        </>
      )}
    </AnalysisPageFrame>
  );
}
