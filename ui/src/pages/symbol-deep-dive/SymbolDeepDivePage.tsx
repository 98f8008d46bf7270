// The symbol deep dive: the symbols traded in the selection and the full profile of the chosen
// one — key figures, the engine's insights, results by direction and by session, holding times.
// Each symbol's profile is loaded and kept on its own.
import { useEffect, useMemo, useState } from "react";
import { BarChart3, Lightbulb, TrendingDown, TrendingUp } from "lucide-react";
import { commandApi } from "../../api/commandApi";
import {
  AnalysisLadder,
  AnalysisPageFrame,
  DataTable,
  figureColumn,
  StateDisplay,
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
  durationTiles,
  insightsOf,
  LIST_LIMIT,
  nextSelection,
  profileKpis,
  qualityItems,
  sessionRows,
  sideRows,
  symbolEntries,
  symbolsOf,
  type GroupRow,
} from "./symbolDeepDiveModel";

const HEIGHTS = { noScope: 400, loading: 400, empty: 400 };
const SMALL = { loading: 128, empty: 128 };
const money = (v: unknown) => formatMoney(v);

const groupColumns = (firstKey: string, withIcon: boolean): DataColumn<GroupRow>[] => [
  textColumn("label", t(firstKey), (r) => r.label, {
    render: (r) =>
      withIcon ? (
        <span
          className={cx("inline-flex items-center gap-1", r.buy ? "text-success" : "text-danger")}
        >
          {r.buy ? (
            <TrendingUp className="h-3.5 w-3.5" />
          ) : (
            <TrendingDown className="h-3.5 w-3.5" />
          )}
          {r.label}
        </span>
      ) : (
        r.label
      ),
  }),
  figureColumn(
    "trades",
    t("symbol_deep_dive.th_trades"),
    (r) => r.trades,
    (v) => String(v),
  ),
  textColumn("win_rate", t("symbol_deep_dive.th_win_rate"), (r) => r.winRate, {
    align: "right",
    cellClassName: "font-mono",
  }),
  figureColumn("net", t("symbol_deep_dive.th_net"), (r) => r.net, money, {
    cellClassName: (r) => TONE_TEXT[r.netTone],
  }),
];

function GroupTable({
  id,
  titleKey,
  firstKey,
  rows,
  withIcon,
}: {
  id: string;
  titleKey: string;
  firstKey: string;
  rows: GroupRow[];
  withIcon: boolean;
}) {
  if (rows.length === 0) return null;
  return (
    <IconPanel icon={BarChart3} iconClass="text-accent" title={t(titleKey)} testId={`symbol-${id}`}>
      <DataTable
        columns={groupColumns(firstKey, withIcon)}
        rows={rows}
        rowKey={(_, i) => i}
        sortable={false}
        testId={`symbol-${id}-table`}
      />
    </IconPanel>
  );
}

function Profile({ result }: { result: Obj }) {
  const insights = insightsOf(result);
  const tiles = durationTiles(result, t);
  return (
    <div className="space-y-4" data-testid="symbol-profile">
      <KpiRow kpis={profileKpis(result, t)} testId="symbol-kpis" wide />
      {insights.length > 0 ? (
        <section
          className="space-y-1 rounded-lg border border-accent/30 bg-accent/5 p-4 text-sm"
          data-testid="symbol-insights"
        >
          <h3 className="flex items-center gap-2 font-semibold">
            <Lightbulb className="h-4 w-4 text-accent" />
            {t("symbol_deep_dive.insights_title")}
          </h3>
          {insights.map((line, i) => (
            <p key={i}>• {line}</p>
          ))}
        </section>
      ) : null}
      <div className="grid gap-4 md:grid-cols-2">
        <GroupTable
          id="side"
          titleKey="symbol_deep_dive.by_side_title"
          firstKey="symbol_deep_dive.th_side"
          rows={sideRows(result, t)}
          withIcon
        />
        <GroupTable
          id="session"
          titleKey="symbol_deep_dive.by_session_title"
          firstKey="symbol_deep_dive.th_session"
          rows={sessionRows(result)}
          withIcon={false}
        />
      </div>
      {tiles ? (
        <section className="kv-card space-y-3 p-4" data-testid="symbol-duration">
          <h3 className="text-sm font-semibold">{t("symbol_deep_dive.duration_title")}</h3>
          <div className="grid grid-cols-2 gap-3 md:grid-cols-5">
            {tiles.map((tile) => (
              <div
                key={tile.id}
                className="rounded border border-border-subtle p-2"
                data-tile={tile.id}
              >
                <div className="text-xs text-text-muted">{tile.label}</div>
                <div className="font-mono text-sm font-semibold" data-value>
                  {tile.value}
                </div>
              </div>
            ))}
          </div>
        </section>
      ) : null}
    </div>
  );
}

export function SymbolDeepDivePage() {
  const scope = useAnalysisScope();
  const basis = useAnalysisBasis();
  const [selected, setSelected] = useState("");
  const list = useAnalysisResource<Obj>("symbol-deep-list", async (s) =>
    objOf(await commandApi.getSymbolsList(s.accountId, s.projectId, s.filter, LIST_LIMIT)),
  );
  const symbols = useMemo(() => symbolsOf(list.data), [list.data]);
  useEffect(() => {
    setSelected((current) => nextSelection(current, symbols));
  }, [symbols]);
  const detail = useAnalysisResource<Obj>(
    "symbol-deep-detail",
    async (s) =>
      objOf(
        await commandApi.getSymbolDeepDive(
          selected,
          s.accountId,
          s.projectId,
          s.filter,
          basis.initialBalance,
        ),
      ),
    { deps: [selected, basis.initialBalance], enabled: scope.hasScope && selected !== "" },
  );
  const shownSymbol = selected || t("symbol_deep_dive.symbol_fallback");

  return (
    <AnalysisPageFrame
      scope={scope}
      resource={list}
      noScope={{ title: t("symbol_deep_dive.empty_no_scope") }}
      loadingText={t("symbol_deep_dive.loading")}
      errorTitle={t("symbol_deep_dive.list_fail_title")}
      isEmpty={(r) => symbolsOf(r).length === 0}
      emptyTitle={t("symbol_deep_dive.no_data_title")}
      emptyDescription={t("symbol_deep_dive.no_data_hint")}
      heights={HEIGHTS}
      quality={{ basis: qualityBasis(basis), items: qualityItems(symbols.length, t) }}
      testId="symbol-deep-dive-page"
    >
      {() => (
        <div className="grid gap-4 lg:grid-cols-[260px_1fr]">
          <section className="kv-card space-y-2 p-3" data-testid="symbol-list">
            <h3 className="text-sm font-semibold">
              {t("symbol_deep_dive.list_title", { n: symbols.length })}
            </h3>
            <div className="max-h-[600px] space-y-1 overflow-y-auto">
              {symbolEntries(symbols, t).map((entry) => (
                <button
                  key={entry.symbol}
                  type="button"
                  onClick={() => setSelected(entry.symbol)}
                  className={cx(
                    "flex w-full items-center justify-between gap-2 rounded border px-2 py-1.5 text-left",
                    entry.symbol === selected
                      ? "border-accent bg-accent/10"
                      : "border-transparent hover:bg-bg-hover",
                  )}
                  aria-pressed={entry.symbol === selected}
                  data-symbol={entry.symbol}
                >
                  <span className="min-w-0">
                    <span className="block font-mono text-sm font-bold">{entry.symbol}</span>
                    <span className="block text-[11px] text-text-muted">{entry.hint}</span>
                  </span>
                  <span className={cx("font-mono text-xs", TONE_TEXT[entry.netTone])}>
                    {entry.net}
                  </span>
                </button>
              ))}
            </div>
          </section>
          <div className="min-w-0">
            <AnalysisLadder
              resource={detail}
              loadingText={t("symbol_deep_dive.loading")}
              errorTitle={t("symbol_deep_dive.detail_fail_title", { symbol: shownSymbol })}
              isEmpty={(r) => r.available !== true}
              emptyView={
                <StateDisplay
                  variant="empty"
                  title={t("symbol_deep_dive.no_symbol_data", { symbol: shownSymbol })}
                  height={SMALL.empty}
                />
              }
              heights={SMALL}
            >
              {(r) => <Profile result={r} />}
            </AnalysisLadder>
          </div>
        </div>
      )}
    </AnalysisPageFrame>
  );
}
