import { useMemo } from "react";
import { commandApi } from "../../api/commandApi";
import { useMutationEpoch } from "../../api/client";
import { decodeMetrics } from "../../api/decode";
import {
  AnalysisNotice,
  AnalysisQualityBar,
  ChartCard,
  EmptyState,
  ErrorState,
  InstantRefreshIndicator,
  KpiCard,
  LoadingState,
  useAnalysisResource,
} from "../../components/analysis";
import { EquityCurveChart } from "../../components/charts";
import { t } from "../../i18n";
import { accountName } from "../../i18n/engineLabels";
import {
  formatCurrency,
  formatMoneyOrDash,
  formatNumber,
  formatNumberOrDash,
  formatPercentOrDash,
  isFiniteNumber,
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
  const quality = (
    <AnalysisQualityBar
      scope={scope}
      basis={qualityBasis(basis)}
      items={[portfolioQualityItem(scope.isProject, covered.length, t)]}
    />
  );
  const notice = scope.isProject ? null : (
    <AnalysisNotice title={t("portfolio.notice_title")}>
      {t("portfolio.notice_body")}
    </AnalysisNotice>
  );
  let body;
  if (!rows && resource.error)
    body = <ErrorState title={t("portfolio.load_failed")} description={resource.error} />;
  else if (!rows) body = <LoadingState text={t("portfolio.loading")} height={300} />;
  else if (rows.length === 0)
    body = (
      <EmptyState title={t("portfolio.empty_title")} description={t("portfolio.empty_desc")} />
    );
  else {
    const totals = portfolioTotals(rows, combined);
    body = (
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
          <table className="w-full text-xs" data-testid="portfolio-table">
            <thead className="text-text-muted">
              <tr>
                <th className="py-1 text-left font-normal">{t("portfolio.col_account")}</th>
                <th className="py-1 text-left font-normal">{t("portfolio.col_broker")}</th>
                <th className="py-1 text-right font-normal">{t("portfolio.col_trades")}</th>
                <th className="py-1 text-right font-normal">{t("portfolio.col_winrate")}</th>
                <th className="py-1 text-right font-normal">{t("portfolio.col_net")}</th>
                <th className="py-1 text-right font-normal">{t("portfolio.col_sharpe")}</th>
                <th className="py-1 text-right font-normal">{t("portfolio.col_maxdd")}</th>
              </tr>
            </thead>
            <tbody>
              {rows.map((r) => (
                <tr key={r.id} className="border-t border-border-subtle" data-row={r.id}>
                  <td className="py-1">{r.name}</td>
                  <td className="py-1 text-text-muted">{r.broker}</td>
                  <td className="py-1 text-right font-mono">{formatNumberOrDash(r.trades, 0)}</td>
                  <td className="py-1 text-right font-mono">{formatPercentOrDash(r.win_rate)}</td>
                  <td
                    className={`py-1 text-right font-mono ${isFiniteNumber(r.net_profit) && r.net_profit < 0 ? "text-danger" : "text-success"}`}
                  >
                    {formatMoneyOrDash(r.net_profit)}
                  </td>
                  <td className="py-1 text-right font-mono">{formatNumberOrDash(r.sharpe)}</td>
                  <td className="py-1 text-right font-mono text-danger">
                    {formatPercentOrDash(r.max_dd)}
                  </td>
                </tr>
              ))}
            </tbody>
          </table>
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
              <thead>
                <tr>
                  <th className="p-1 text-left font-normal text-text-muted">
                    {t("portfolio.corr_account")}
                  </th>
                  {rows.map((r) => (
                    <th key={r.id} className="p-1 font-normal">
                      {r.name}
                    </th>
                  ))}
                </tr>
              </thead>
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
                        {rho === null ? "—" : rho.toFixed(2)}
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
  }
  return (
    <div className="space-y-4" data-testid="portfolio-page">
      {quality}
      {notice}
      <InstantRefreshIndicator
        refreshing={resource.refreshing}
        error={resource.remoteError}
        showError
      />
      {body}
    </div>
  );
}
