// The performance attribution page: the net profit split into session timing, symbol selection,
// position sizing and costs, the waterfall from the base edge to the net profit, and the three
// breakdowns behind the factors.
import { commandApi } from "../../api/commandApi";
import {
  DataTable,
  figureColumn,
  KpiCard,
  textColumn,
  useAnalysisResource,
  type DataColumn,
} from "../../components/analysis";
import { cx } from "../../components/analysis/cx";
import { t } from "../../i18n";
import {
  formatFixed,
  formatPercentClamped,
  formatPercentRaw,
  formatWholeCurrency,
  signClass,
} from "../../lib/format";
import { analysisPage } from "../analysisPage";
import { InsightEmpty, insightFrame, InsightSection, renderBoldMarkdown } from "../insights-kit";
import {
  factorDesc,
  factorLabel,
  moneyTone,
  readAttributionResult,
  waterfallRows,
  type AttributionView,
  type BreakdownRow,
  type Step,
} from "./attributionModel";

const signed = (v: unknown) => formatWholeCurrency(v, { showPlus: true });
const share = (v: unknown) => formatPercentRaw(typeof v === "number" ? v * 100 : null, 1);

export const AttributionPage = analysisPage<AttributionView>({
  useLoad: () =>
    useAnalysisResource<AttributionView>("insights-attribution", async (s) =>
      readAttributionResult(
        await commandApi.attributionCompute(s.accountId, s.projectId, s.filter),
      ),
    ),
  frame: (wiring, load) =>
    insightFrame<AttributionView>({
      testId: "attribution-page",
      noScope: t("attribution.empty_no_scope"),
      insufficient: t("attribution.empty_insufficient"),
      quality: () => ({
        label: t("attribution.quality_label"),
        level: "estimated",
        detail: t("attribution.quality_detail"),
      }),
    })(wiring, load),
  render: (view) => <AttributionResult view={view} />,
});

function AttributionResult({ view }: { view: AttributionView }) {
  return (
    <>
      <div className="grid grid-cols-1 gap-3 md:grid-cols-5" data-testid="attribution-kpis">
        <div data-kpi="net">
          <KpiCard
            label={t("attribution.kpi_net_profit")}
            value={signed(view.netProfit)}
            tone={moneyTone(view.netProfit)}
          />
        </div>
        {view.factors.map((f) => (
          <div key={f.id} data-kpi={f.id}>
            <KpiCard
              label={factorLabel(f.id)}
              value={signed(f.value)}
              unit={f.pct === null ? undefined : formatPercentClamped(f.pct, 1)}
              tone={moneyTone(f.value)}
              hint={factorDesc(f.id)}
            />
          </div>
        ))}
      </div>
      {view.narrative !== "" ? (
        <div
          className="rounded border border-accent/30 bg-accent/5 p-3 text-sm"
          data-testid="attribution-narrative"
        >
          {renderBoldMarkdown(view.narrative)}
        </div>
      ) : null}
      <InsightSection title={t("attribution.waterfall_title")}>
        <Waterfall steps={view.steps} />
      </InsightSection>
      <div className="grid grid-cols-1 gap-3 lg:grid-cols-3">
        {(
          [
            [
              "sessions",
              t("attribution.session_title"),
              t("attribution.col_session"),
              view.sessions,
              "share",
            ],
            [
              "symbols",
              t("attribution.symbol_title"),
              t("attribution.col_symbol"),
              view.symbols,
              "share",
            ],
            [
              "buckets",
              t("attribution.size_title"),
              t("attribution.col_bucket"),
              view.buckets,
              "lots",
            ],
          ] as const
        ).map(([id, title, first, rows, middle]) => (
          <Breakdown
            key={id}
            testId={`attribution-${id}`}
            title={title}
            first={first}
            rows={rows}
            middle={middle}
          />
        ))}
      </div>
    </>
  );
}

function Waterfall({ steps }: { steps: Step[] }) {
  if (steps.length === 0)
    return <InsightEmpty text={t("attribution.waterfall_empty")} height={120} />;
  return (
    <div className="space-y-1.5" data-testid="attribution-waterfall">
      {waterfallRows(steps).map((r, i) => (
        <div key={i} className="flex items-center gap-2 text-xs" data-type={r.type}>
          <span className="w-20 shrink-0 truncate text-text-secondary">{r.label}</span>
          <div className="relative h-6 flex-1 overflow-hidden rounded bg-bg-elevated">
            <div
              className={cx("absolute inset-y-0", r.barClass)}
              style={{ left: `${r.left}%`, width: `${r.width}%` }}
            />
            <span
              className="absolute inset-y-0 left-2 flex items-center font-mono tabular-nums"
              data-value
            >
              {r.text}
            </span>
          </div>
          <span className="w-36 shrink-0 whitespace-nowrap text-text-muted" data-side>
            {r.side}
          </span>
        </div>
      ))}
    </div>
  );
}

const lotsText = (v: unknown) =>
  typeof v === "number" ? t("attribution.lots", { v: formatFixed(v, 2) }) : "—";
const countText = (v: unknown) => (typeof v === "number" ? String(v) : "—");
const moneyClass = (v: number | null) => signClass(v);

// Left-aligned like their headers, digits of even width; money green for a gain, red for a loss.
function figure(
  key: string,
  label: string,
  value: (r: BreakdownRow) => number | null,
  format: (v: unknown) => string,
  money = false,
): DataColumn<BreakdownRow> {
  return figureColumn(key, label, value, format, {
    align: "left",
    cellClassName: (r) => cx("tabular-nums", money && moneyClass(value(r))),
  });
}

function breakdownColumns(first: string, middle: "share" | "lots"): DataColumn<BreakdownRow>[] {
  return [
    textColumn("name", first, (r) => r.name),
    figure("trades", t("attribution.col_trades"), (r) => r.trades, countText),
    middle === "share"
      ? figure("share", t("attribution.col_share"), (r) => r.share, share)
      : figure("lots", t("attribution.col_avg_lots"), (r) => r.avgLots, lotsText),
    figure("pnl", t("attribution.col_total_pnl"), (r) => r.pnl, signed, true),
    figure("per", t("attribution.col_avg_per_trade"), (r) => r.perTrade, signed, true),
  ];
}

function Breakdown({
  testId,
  title,
  first,
  rows,
  middle,
}: {
  testId: string;
  title: string;
  first: string;
  rows: BreakdownRow[];
  middle: "share" | "lots";
}) {
  return (
    <InsightSection title={title}>
      <div className="overflow-x-auto">
        <DataTable
          testId={testId}
          className="w-full text-xs"
          columns={breakdownColumns(first, middle)}
          rows={rows}
          rowKey={(r, i) => `${r.name}-${i}`}
          cellClassName="py-1 pr-3"
          sortable={false}
        />
      </div>
    </InsightSection>
  );
}
