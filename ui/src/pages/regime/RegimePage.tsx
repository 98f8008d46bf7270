// The market-regime tab: each trade placed in the regime of the results before it, performance
// per regime, how regimes follow one another, and the regime of each trade in time.
import { commandApi } from "../../api/commandApi";
import type { HTMLAttributes } from "react";
import {
  DataTable,
  figureColumn,
  KpiCard,
  useAnalysisResource,
  type DataColumn,
} from "../../components/analysis";
import { t } from "../../i18n";
import { formatFixed, formatPercentRaw, formatWholeCurrency, signClass } from "../../lib/format";
import { useAnalysisBasis } from "../../stores/analysisBasis";
import { analysisPage } from "../analysisPage";
import {
  InsightBadge,
  InsightEmpty,
  insightFrame,
  InsightSection,
  renderBoldMarkdown,
} from "../insights-kit";
import {
  bestWorst,
  cellShade,
  probabilityText,
  readRegimeResult,
  regimeColor,
  regimeName,
  regimeQualityItem,
  type RegimeRow,
  type RegimeView,
} from "./regimeModel";

const WINDOW = 20;
const signed = (v: unknown) => formatWholeCurrency(v, { showPlus: true });
const tone = (v: number | null) => signClass(v);

export const RegimePage = analysisPage<RegimeView>({
  useLoad: () => {
    const { initialBalance } = useAnalysisBasis();
    return useAnalysisResource<RegimeView>(
      "insights-regime",
      async (s) =>
        readRegimeResult(
          await commandApi.regimeCompute(
            WINDOW,
            initialBalance,
            s.accountId,
            s.projectId,
            s.filter,
          ),
        ),
      { deps: [initialBalance] },
    );
  },
  frame: (wiring, load) =>
    insightFrame<RegimeView>({
      testId: "regime-page",
      noScope: t("regime.empty_no_scope"),
      insufficient: t("regime.empty_insufficient"),
      quality: regimeQualityItem,
    })(wiring, load),
  render: (view) => <RegimeResult view={view} />,
});

const regimeColumns = (): DataColumn<RegimeRow>[] => [
  {
    key: "regime",
    label: t("regime.col_regime"),
    render: (r) => (
      <span
        className="rounded bg-bg-elevated px-2 py-0.5 text-xs"
        style={{ borderLeft: `3px solid ${regimeColor(r.id, "#666")}` }}
      >
        {r.name}
      </span>
    ),
  },
  figureColumn("trades", t("regime.col_trades"), (r) => r.trades, String),
  figureColumn(
    "share",
    t("regime.col_share"),
    (r) => (r.share ?? 0) * 100,
    (v) => formatPercentRaw(v, 1),
  ),
  figureColumn("net", t("regime.col_total_pnl"), (r) => r.netProfit, signed, {
    cellClassName: (r) => tone(r.netProfit),
  }),
  figureColumn(
    "winrate",
    t("regime.col_winrate"),
    (r) => (r.winRate ?? 0) * 100,
    (v) => formatPercentRaw(v, 1),
  ),
  figureColumn("expectancy", t("regime.col_expectancy"), (r) => r.expectancy ?? 0, signed, {
    cellClassName: (r) => tone(r.expectancy),
  }),
  figureColumn(
    "pf",
    t("regime.col_pf"),
    (r) => r.profitFactor,
    (v) => formatFixed(v, 2),
  ),
];

// The best or the worst regime by expectancy, with that expectancy beneath.
function ExtremeCard({
  id,
  row,
  labelKey,
  tone,
}: {
  id: string;
  row: RegimeRow | undefined;
  labelKey: string;
  tone: "good" | "bad";
}) {
  return (
    <div data-kpi={id}>
      <KpiCard
        label={t(labelKey)}
        value={row?.name ?? "—"}
        hint={row ? t("regime.expectancy_hint", { v: signed(row.expectancy ?? 0) }) : ""}
        tone={tone}
      />
    </div>
  );
}

function RegimeResult({ view }: { view: RegimeView }) {
  const { best, worst } = bestWorst(view.rows);
  return (
    <>
      <div className="grid grid-cols-1 gap-3 md:grid-cols-4" data-testid="regime-kpis">
        <div data-kpi="samples">
          <KpiCard
            label={t("regime.kpi_samples")}
            value={view.nTrades}
            hint={t("regime.kpi_samples_hint", { n: view.window })}
          />
        </div>
        <div data-kpi="types">
          <KpiCard label={t("regime.kpi_types")} value={view.rows.length} />
        </div>
        <ExtremeCard id="best" row={best} labelKey="regime.kpi_best" tone="good" />
        <ExtremeCard id="worst" row={worst} labelKey="regime.kpi_worst" tone="bad" />
      </div>
      {view.narrative !== "" ? (
        <div
          className="rounded border border-accent/30 bg-accent/5 p-3 text-sm"
          data-testid="regime-narrative"
        >
          {renderBoldMarkdown(view.narrative)}
        </div>
      ) : null}
      <InsightSection title={t("regime.table_title")}>
        <div className="overflow-x-auto">
          <DataTable
            testId="regime-table"
            className="w-full text-sm"
            columns={regimeColumns()}
            rows={view.rows}
            rowKey={(r, i) => `${r.id}-${i}`}
            rowProps={(r) => ({ "data-regime": r.id }) as HTMLAttributes<HTMLTableRowElement>}
            cellClassName="py-1.5"
            sortable={false}
          />
        </div>
      </InsightSection>
      <Transitions view={view} />
      <Timeline view={view} />
    </>
  );
}

function Transitions({ view }: { view: RegimeView }) {
  const head = view.transitions[0]?.cells ?? [];
  return (
    <InsightSection title={t("regime.transition_title")} hint={t("regime.transition_hint")}>
      <div className="overflow-x-auto">
        <table className="w-full text-xs" data-testid="regime-transitions">
          <thead>
            <tr>
              <th className="p-1.5 text-left text-text-muted">{t("regime.from_to")}</th>
              {head.map((c, i) => (
                <th key={`${c.id}-${i}`} className="p-1.5 text-center">
                  <InsightBadge>{c.name}</InsightBadge>
                </th>
              ))}
            </tr>
          </thead>
          <tbody>
            {view.transitions.map((row, i) => (
              <tr key={`${row.from}-${i}`} data-from={row.from}>
                <td className="p-1.5">
                  <InsightBadge>{row.name}</InsightBadge>
                </td>
                {row.cells.map((c, j) => {
                  const shade = cellShade(c.probability);
                  return (
                    <td
                      key={`${c.id}-${j}`}
                      className={`p-1.5 text-center font-mono tabular-nums ${shade.light ? "text-white" : ""}`}
                      style={{ background: shade.background }}
                      data-to={c.id}
                    >
                      <div>{probabilityText(c.probability)}</div>
                      <div className={`text-xs ${shade.light ? "opacity-80" : "text-text-muted"}`}>
                        ({c.count})
                      </div>
                    </td>
                  );
                })}
              </tr>
            ))}
          </tbody>
        </table>
      </div>
    </InsightSection>
  );
}

function Timeline({ view }: { view: RegimeView }) {
  const { dates, regimes } = view.timeline;
  return (
    <InsightSection title={t("regime.timeline_title")} hint={t("regime.timeline_hint")}>
      {regimes.length === 0 ? (
        <InsightEmpty text={t("regime.timeline_empty")} height={60} />
      ) : (
        <div data-testid="regime-timeline">
          <div className="flex h-6 w-full overflow-hidden rounded">
            {regimes.map((id, i) => (
              <div
                key={i}
                className="h-full flex-1"
                style={{ background: id === null ? "#222" : regimeColor(id, "#444") }}
                title={`${dates[i] ?? ""}: ${id === null ? t("regime.uncategorized") : regimeName(id)}`}
              />
            ))}
          </div>
          <div className="mt-1 flex justify-between font-mono text-xs text-text-muted">
            <span>{dates[0] ?? ""}</span>
            <span>{dates[dates.length - 1] ?? ""}</span>
          </div>
        </div>
      )}
    </InsightSection>
  );
}
