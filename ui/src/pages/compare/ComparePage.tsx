// The account comparison page: the chosen accounts side by side in a matrix of core figures,
// equity curves from a common start and the correlation of their daily results.
import { useEffect, useState } from "react";
import { useMutationEpoch } from "../../api/client";
import type { Rec } from "../../api/decode/shape";
import {
  AnalysisPageFrame,
  Button,
  ChartCard,
  EmptyState,
  InstantRefreshIndicator,
} from "../../components/analysis";
import { MultiLineChart } from "../../components/charts";
import { t } from "../../i18n";
import { shownText } from "../../i18n/zhHant";
import { useAccountsStore } from "../../stores/accountsStore";
import { useAnalysisBasis } from "../../stores/analysisBasis";
import { useAnalysisScope } from "../../stores/analysisScope";
import type { AccountRow } from "../../stores/types";
import { usePageWiring } from "../analysisPage";
import {
  balancesFor,
  colourOf,
  curveSeries,
  displayName,
  heatBackground,
  heatText,
  heatView,
  matrixText,
  columnCurrency,
  matrixTone,
  matrixView,
  metricLabel,
  compareText,
  offeredAccounts,
  qualityItem,
  startChoice,
  TABS,
  toggled,
  type CompareTab,
} from "./compareModel";
import { useCompareTab } from "./useCompareTab";

import { formatFixed } from "../../lib/format";
const k = "compare.";
const TONE = { good: "text-success", bad: "text-danger" } as const;

function Dot({ colour }: { colour: string }) {
  return (
    <span
      className="inline-block h-2 w-2 shrink-0 rounded-full"
      style={{ backgroundColor: colour }}
      aria-hidden="true"
    />
  );
}

interface TabProps {
  result: Rec;
  selected: string[];
  accounts: AccountRow[];
}

function Matrix({ result, selected, accounts }: TabProps) {
  const m = matrixView(result);
  return (
    <div className="kv-card overflow-x-auto p-2" data-testid="compare-matrix">
      <table className="w-full text-xs">
        <thead className="text-text-muted">
          <tr>
            <th className="sticky left-0 bg-bg-surface px-2 py-1 text-left font-normal">
              {t(`${k}metric`)}
            </th>
            {m.accounts.map((a) => (
              <th key={a.id} className="px-2 py-1 text-right font-normal" data-account={a.id}>
                <span className="inline-flex items-center gap-1">
                  <Dot colour={colourOf(a.id, selected)} />
                  {shownText(a.name)}
                </span>
              </th>
            ))}
          </tr>
        </thead>
        <tbody>
          {m.rows.map((row) => (
            <tr key={row.key} className="border-t border-border-subtle" data-row={row.key}>
              <td className="sticky left-0 bg-bg-surface px-2 py-1 text-text-muted">
                {metricLabel(row.key, row.metric)}
              </td>
              {m.accounts.map((a, i) => {
                const tone = matrixTone(row.key, row.values[i]);
                const code = columnCurrency(a.id, accounts);
                return (
                  <td
                    key={a.id}
                    data-account={a.id}
                    className={`px-2 py-1 text-right font-mono ${tone ? TONE[tone] : ""}`}
                  >
                    {matrixText(row.key, row.values[i], code)}
                  </td>
                );
              })}
            </tr>
          ))}
        </tbody>
      </table>
    </div>
  );
}

function Curves({ result, selected }: { result: Rec; selected: string[] }) {
  const c = curveSeries(result);
  if (c.series.length === 0)
    return (
      <EmptyState title={t(`${k}curves_empty_title`)} description={t(`${k}curves_empty_desc`)} />
    );
  return (
    <div className="kv-card space-y-2 p-4" data-testid="compare-curves">
      <p className="text-xs text-text-muted">{t(`${k}curves_base`, { value: c.base ?? "—" })}</p>
      <MultiLineChart
        height={400}
        series={c.series.map((s) => ({
          label: shownText(s.name),
          color: colourOf(s.accountId, selected),
          data: s.points,
        }))}
      />
    </div>
  );
}

function PairCard({
  tone,
  title,
  pair,
  accounts,
}: {
  tone: "good" | "bad";
  title: string;
  pair: { a: string; b: string; rho: number | null };
  accounts: AccountRow[];
}) {
  const box =
    tone === "good" ? "border-emerald-500/40 bg-emerald-500/5" : "border-rose-500/40 bg-rose-500/5";
  return (
    <div className={`flex-1 rounded-lg border p-3 text-xs ${box}`} data-pair={tone}>
      <div className="font-semibold">{title}</div>
      <div className="mt-1">
        {displayName(pair.a, accounts)} ↔ {displayName(pair.b, accounts)} ·{" "}
        {t(`${k}corr_value`, { value: pair.rho === null ? "—" : formatFixed(pair.rho, 3) })}
      </div>
    </div>
  );
}

function Heatmap({ result, selected, accounts }: TabProps) {
  const h = heatView(result);
  if (h.message)
    return (
      <EmptyState title={t(`${k}corr_unavailable_title`)} description={compareText(h.message)} />
    );
  if (h.accounts.length < 2)
    return <EmptyState title={t(`${k}need_two`)} description={t(`${k}corr_need_two_desc`)} />;
  const head = (id: string) => (
    <span className="inline-flex items-center gap-1">
      <Dot colour={colourOf(id, selected)} />
      {displayName(id, accounts)}
    </span>
  );
  return (
    <div className="space-y-3" data-testid="compare-heatmap">
      <div className="flex flex-wrap gap-3">
        {h.best ? (
          <PairCard tone="good" title={t(`${k}best_pair`)} pair={h.best} accounts={accounts} />
        ) : null}
        {h.worst ? (
          <PairCard tone="bad" title={t(`${k}worst_pair`)} pair={h.worst} accounts={accounts} />
        ) : null}
      </div>
      <p className="text-xs text-text-muted">{t(`${k}corr_legend`)}</p>
      <ChartCard title={t(`${k}corr_title`)} subtitle={t(`${k}corr_subtitle`)}>
        <div className="overflow-x-auto">
          <table className="text-xs">
            <thead className="text-text-muted">
              <tr>
                <th className="px-2 py-1 text-left font-normal">{t(`${k}account`)}</th>
                {h.accounts.map((id) => (
                  <th key={id} className="px-2 py-1 font-normal">
                    {head(id)}
                  </th>
                ))}
              </tr>
            </thead>
            <tbody>
              {h.accounts.map((r) => (
                <tr key={r}>
                  <th className="px-2 py-1 text-left font-normal">{head(r)}</th>
                  {h.accounts.map((c) => {
                    const v = h.rho(r, c);
                    return (
                      <td
                        key={c}
                        data-cell={`${r}:${c}`}
                        className="px-3 py-2 text-center font-mono"
                        style={{ backgroundColor: heatBackground(v, r === c) }}
                        title={v === null ? t(`${k}reason_no_rho`) : undefined}
                      >
                        {heatText(v)}
                      </td>
                    );
                  })}
                </tr>
              ))}
            </tbody>
          </table>
        </div>
      </ChartCard>
    </div>
  );
}

export function ComparePage() {
  const wiring = usePageWiring();
  const ready = wiring.engineReady;
  // The store's scope, with the project's accounts the choice offers.
  const scope = useAnalysisScope();
  const basis = useAnalysisBasis();
  const epoch = useMutationEpoch();
  const accounts = useAccountsStore((s) => s.accounts);
  const scopeKey = JSON.stringify([scope.isProject, scope.accountId, scope.accountIds]);
  const [selected, setSelected] = useState<string[]>(() => startChoice(scope));
  const [tab, setTab] = useState<CompareTab>("matrix");
  const [reload, setReload] = useState(0);
  // eslint-disable-next-line react-hooks/exhaustive-deps
  useEffect(() => setSelected(startChoice(scope)), [scopeKey]);

  const offered = offeredAccounts(scope, accounts);
  const balances = balancesFor(selected, accounts, scope, basis);
  const state = useCompareTab({
    tab,
    selected,
    filter: scope.filter ?? null,
    initialBalance: basis.initialBalance,
    balances,
    epoch,
    ready,
    reload,
  });
  const result = state.results[tab];

  const none = selected.length === 0;
  // Without a chosen account the empty step says how to choose one; with accounts chosen each
  // tab names what its answer lacks (the heat map shows nothing in place of its answer).
  const emptyTexts = none
    ? {
        title: t(`${k}empty_title`),
        description: t(offered.length === 0 ? `${k}empty_desc_none` : `${k}empty_desc_some`),
      }
    : tab === "matrix"
      ? { title: t(`${k}matrix_empty_title`), description: t(`${k}matrix_empty_desc`) }
      : tab === "curves"
        ? { title: t(`${k}curves_empty_title`), description: t(`${k}curves_empty_desc`) }
        : null;
  return (
    <AnalysisPageFrame<Rec>
      scope={scope}
      needsScope={false}
      resource={{ data: none ? null : result, error: none ? null : state.error }}
      pending={!none && !state.error && state.loading}
      chrome="always"
      testId="compare-page"
      quality={{ basis: wiring.basis, items: [qualityItem(scope, selected.length, t)] }}
      before={
        <>
          <div className="flex flex-wrap gap-2" data-testid="compare-accounts">
            {offered.length === 0 ? (
              <span className="text-xs text-text-muted">
                {t(scope.isProject ? `${k}no_project_accounts` : `${k}no_accounts`)}
              </span>
            ) : (
              offered.map((a) => {
                const on = selected.includes(a.id);
                return (
                  <button
                    key={a.id}
                    type="button"
                    data-account={a.id}
                    aria-pressed={on}
                    onClick={() => setSelected((s) => toggled(s, a.id))}
                    className={`inline-flex items-center gap-1.5 rounded-full border px-3 py-1 text-xs ${
                      on
                        ? "border-accent bg-accent text-white"
                        : "border-border-default text-text-muted hover:text-text-primary"
                    }`}
                  >
                    {on ? <Dot colour={colourOf(a.id, selected)} /> : null}
                    {displayName(a.id, accounts)}
                  </button>
                );
              })
            )}
          </div>
          {none ? null : (
            <div className="flex flex-wrap items-center gap-2" role="tablist">
              {TABS.map((id) => (
                <Button
                  key={id}
                  size="sm"
                  role="tab"
                  data-tab={id}
                  aria-selected={tab === id}
                  variant={tab === id ? "default" : "outline"}
                  onClick={() => setTab(id)}
                >
                  {t(`${k}tab_${id}`)}
                </Button>
              ))}
              <InstantRefreshIndicator
                refreshing={state.refreshing}
                error={state.refreshError}
                showError
              />
            </div>
          )}
        </>
      }
      loadingText={t(`${k}loading`)}
      errorTitle={t(`${k}load_failed`)}
      errorAction={
        <Button size="sm" variant="outline" onClick={() => setReload((n) => n + 1)}>
          {t(`${k}reload`)}
        </Button>
      }
      emptyTitle={emptyTexts?.title}
      emptyDescription={emptyTexts?.description}
      emptyView={emptyTexts ? undefined : null}
      heights={{ loading: 400, error: 400, empty: none ? 400 : undefined }}
    >
      {(r) =>
        tab === "matrix" ? (
          <Matrix result={r} selected={selected} accounts={accounts} />
        ) : tab === "curves" ? (
          <Curves result={r} selected={selected} />
        ) : (
          <Heatmap result={r} selected={selected} accounts={accounts} />
        )
      }
    </AnalysisPageFrame>
  );
}
