// The portfolio tab: each account's figures side by side and their total, read from the accounts'
// stored trades.
import { useMemo } from "react";
import { commandApi } from "../../api/commandApi";
import { useMutationEpoch } from "../../api/client";
import { decodeMetrics } from "../../api/decode";
import {
  AnalysisNotice,
  AnalysisPageFrame,
  ChartCard,
  DataTable,
  DataTableHead,
  EmptyState,
  figureColumn,
  InstantRefreshIndicator,
  KpiCard,
  textColumn,
  useAnalysisResource,
  type DataColumn,
} from "../../components/analysis";
import { EquityCurveChart } from "../../components/charts";
import { t } from "../../i18n";
import { accountName } from "../../i18n/engineLabels";
import {
  formatCurrency,
  formatFixed,
  formatMoneyOrDash,
  formatNumber,
  formatNumberOrDash,
  formatPercentOrDash,
  isFiniteNumber,
  signClass,
} from "../../lib/format";
import { useAccountsStore } from "../../stores/accountsStore";
import { accountInitialBalance, useAnalysisBasis } from "../../stores/analysisBasis";
import { useAnalysisScope } from "../../stores/analysisScope";
import type { AccountRow } from "../../stores/types";
import { qualityBasis } from "../qualityBasis";
import {
  cellBackground,
  combinedCurve,
  correlationMatrix,
  defaultAccountBalance,
  normalisedCurve,
  portfolioQualityItem,
  portfolioRow,
  portfolioTotals,
  type PortfolioRow,
} from "./portfolioModel";

const portfolioColumns = (): DataColumn<PortfolioRow>[] => [
  textColumn("account", t("portfolio.col_account"), (r) => r.name),
  textColumn("broker", t("portfolio.col_broker"), (r) => r.broker, {
    cellClassName: "text-text-muted",
  }),
  figureColumn(
    "trades",
    t("portfolio.col_trades"),
    (r) => r.trades,
    (v) => formatNumberOrDash(v, 0),
  ),
  figureColumn("win_rate", t("portfolio.col_winrate"), (r) => r.win_rate, formatPercentOrDash),
  figureColumn("net", t("portfolio.col_net"), (r) => r.net_profit, formatMoneyOrDash, {
    cellClassName: (r) => signClass(r.net_profit),
  }),
  figureColumn("sharpe", t("portfolio.col_sharpe"), (r) => r.sharpe, formatNumberOrDash),
  figureColumn("max_dd", t("portfolio.col_maxdd"), (r) => r.max_dd, formatPercentOrDash, {
    cellClassName: "text-danger",
  }),
];

export function PortfolioPage() {
  const scope = useAnalysisScope();
  const basis = useAnalysisBasis();
  const epoch = useMutationEpoch();
  const accounts = useAccountsStore((s) => s.accounts);
  const covered = useMemo<AccountRow[]>(() => {
    if (scope.isProject) return accounts.filter((a) => scope.accountIds.includes(a.id));
    if (!scope.accountId) return [];
    return [
      accounts.find((a) => a.id === scope.accountId) ?? { id: scope.accountId, name: scope.label },
    ];
  }, [accounts, scope.isProject, scope.accountIds, scope.accountId, scope.label]);
  const ids = covered.map((a) => a.id).join("|");
  const resource = useAnalysisResource<PortfolioRow[]>(
    "portfolio",
    async () => {
      const fallback = defaultAccountBalance(scope.isProject, basis, scope.accountIds.length);
      return Promise.all(
        covered.map(async (account) =>
          portfolioRow(
            { ...account, name: accountName(account.name) },
            decodeMetrics(
              await commandApi.getMetrics(
                account.id,
                undefined,
                scope.isProject ? scope.filter : undefined,
                accountInitialBalance(account, fallback),
              ),
            ),
          ),
        ),
      );
    },
    {
      cacheKey: [
        "portfolio",
        epoch,
        basis.initialBalance,
        scope.filter ?? null,
        scope.isProject,
        ids,
      ],
      deps: [ids, basis.initialBalance, basis.source],
      enabled: covered.length > 0,
    },
  );
  const rows = covered.length > 0 ? (resource.data ?? null) : [];
  const combined = useMemo(
    () => combinedCurve((rows ?? []).map((r) => normalisedCurve(r.equity_curve))),
    [rows],
  );
  const matrix = useMemo(() => correlationMatrix(rows ?? []), [rows]);
  const curveData = useMemo(
    () => combined.map((p) => ({ time: new Date(p.ms).toISOString(), equity: p.equity })),
    [combined],
  );
  const notice = scope.isProject ? null : (
    <AnalysisNotice title={t("portfolio.notice_title")}>
      {t("portfolio.notice_body")}
    </AnalysisNotice>
  );
  const body = (rows: PortfolioRow[]) => {
    const totals = portfolioTotals(rows, combined);
    return (
      <div className="space-y-4">
        <div className="grid grid-cols-2 gap-3 md:grid-cols-4" data-testid="portfolio-totals">
          <div data-total="accounts">
            <KpiCard label={t("portfolio.stat_accounts")} value={String(totals.accounts)} />
          </div>
          <div data-total="trades">
            <KpiCard label={t("portfolio.stat_trades")} value={formatNumber(totals.trades, 0)} />
          </div>
          <div data-total="net_profit">
            <KpiCard
              label={t("portfolio.stat_net")}
              value={formatCurrency(totals.netProfit)}
              variant={totals.netProfit >= 0 ? "positive" : "negative"}
            />
          </div>
          <div data-total="final_equity">
            <KpiCard
              label={t("portfolio.stat_final_equity")}
              value={totals.finalEquity === null ? "N/A" : formatCurrency(totals.finalEquity)}
            />
          </div>
        </div>
        <section className="kv-card overflow-x-auto p-3">
          <DataTable
            testId="portfolio-table"
            rows={rows}
            rowKey={(r) => r.id}
            rowProps={(r) => ({ "data-row": r.id }) as React.HTMLAttributes<HTMLTableRowElement>}
            columns={portfolioColumns()}
          />
        </section>
        <ChartCard
          title={t("portfolio.curve_title")}
          subtitle={t("portfolio.curve_subtitle")}
          value={totals.finalEquity === null ? undefined : formatCurrency(totals.finalEquity)}
        >
          {curveData.length > 0 ? (
            <EquityCurveChart data={curveData} height={360} />
          ) : (
            <EmptyState
              title={t("portfolio.curve_empty_title")}
              description={t("portfolio.curve_empty_desc")}
            />
          )}
        </ChartCard>
        <ChartCard title={t("portfolio.corr_title")} subtitle={t("portfolio.corr_subtitle")}>
          <div className="overflow-x-auto">
            <table className="text-xs" data-testid="correlation-matrix">
              <DataTableHead
                className=""
                cellClassName="p-1 font-normal"
                columns={[
                  { label: t("portfolio.corr_account"), className: "text-text-muted" },
                  ...rows.map((r) => ({ key: r.id, label: r.name, align: "center" as const })),
                ]}
              />
              <tbody>
                {rows.map((r, i) => (
                  <tr key={r.id}>
                    <th className="p-1 text-left font-normal">{r.name}</th>
                    {matrix[i].map((rho, j) => (
                      <td
                        key={j}
                        className="min-w-16 p-2 text-center font-mono"
                        style={{ background: cellBackground(rho, i === j) }}
                        title={rho === null ? t("portfolio.corr_insufficient") : undefined}
                      >
                        {formatFixed(rho, 2)}
                      </td>
                    ))}
                  </tr>
                ))}
              </tbody>
            </table>
          </div>
          <p className="mt-2 text-xs text-text-muted">{t("portfolio.corr_legend")}</p>
        </ChartCard>
      </div>
    );
  };
  return (
    <AnalysisPageFrame<PortfolioRow[]>
      scope={scope}
      // No selection covers no account: the table's empty state says so.
      needsScope={false}
      resource={{ data: rows, error: resource.error }}
      testId="portfolio-page"
      chrome="always"
      quality={{
        basis: qualityBasis(basis),
        items: [portfolioQualityItem(scope.isProject, covered.length, t)],
      }}
      before={
        <>
          {notice}
          {/* Under the notice, where the page has always shown it. */}
          <InstantRefreshIndicator
            refreshing={resource.refreshing}
            error={resource.remoteError}
            showError
          />
        </>
      }
      loadingText={t("portfolio.loading")}
      heights={{ loading: 300 }}
      errorTitle={t("portfolio.load_failed")}
      isEmpty={(r) => r.length === 0}
      emptyTitle={t("portfolio.empty_title")}
      emptyDescription={t("portfolio.empty_desc")}
    >
      {body}
    </AnalysisPageFrame>
  );
}
