// The portfolio-master tab: the project's accounts searched for the best combination under the
// trader's limits and weighting, with searches kept by the engine.
import { Briefcase, Save, Search } from "lucide-react";
import { useMemo, useState } from "react";
import { useTranslation } from "react-i18next";
import { commandApi } from "../../api/commandApi";
import {
  AnalysisNotice,
  AnalysisPageFrame,
  AnalysisWarningList,
  Button,
  KpiCard,
  useAnalysisResource,
} from "../../components/analysis";
import { cx } from "../../components/analysis/cx";
import { formatMoment, formatFixed, formatCount } from "../../lib/format";
import { accountInitialBalance, useAnalysisBasis } from "../../stores/analysisBasis";
import { accountDisplayName } from "../../i18n/engineLabels";
import { useAccountsStore } from "../../stores/accountsStore";
import { useAnalysisScope } from "../../stores/analysisScope";
import { usePageWiring } from "../analysisPage";
import {
  InsightBadge,
  InsightEmpty,
  InsightField,
  InsightSection,
  insightButtonClass,
  insightInputClass,
} from "../insights-kit";
import {
  fixedOrDash,
  money,
  moneySigned,
  pctText,
  signClass,
  ErrorBanner,
  useRecordList,
} from "../insight-figures";
import {
  EMPTY_SEARCH,
  PARETO_H,
  PARETO_W,
  WEIGHT_METHODS,
  constraintsOf,
  corrRows,
  corrTone,
  equityDrawing,
  fallbackBalance,
  fieldNumber,
  memberChip,
  methodLabel,
  normalise,
  paretoPoints,
  rhoOf,
  savedOf,
  totalText,
  weightLabel,
  type Candidate,
  type Normalised,
  type SearchForm,
} from "./portfolioMasterModel";

const P = "insights_plus.portfolio.";

// The accounts' names, by which members and rows are shown.
const useAccounts = () => useAccountsStore((s) => s.accounts);

function TopTable({ n }: { n: Normalised }) {
  const accounts = useAccounts();
  const { t } = useTranslation();
  const k = (id: string) => t(P + id);
  if (n.top_portfolios.length === 0) return <InsightEmpty text={k("top_empty")} height={200} />;
  const cols = ["col_members", "col_basis", "col_net", "col_return", "col_max_dd", "col_sharpe"];
  return (
    <div className="overflow-x-auto">
      <table className="w-full text-xs" data-testid="pm-top">
        <thead className="text-text-muted">
          <tr>
            <th className="py-1 text-left font-normal">#</th>
            {cols.concat(["col_calmar", "col_avg_corr", "col_fitness"]).map((c, i) => (
              <th key={c} className={cx("py-1 font-normal", i ? "text-right" : "text-left")}>
                {k(c)}
              </th>
            ))}
          </tr>
        </thead>
        <tbody>
          {n.top_portfolios.map((c, i) => (
            <tr
              key={i}
              className={cx("border-t border-border-subtle", i === 0 && "bg-success/10")}
              data-rank={i + 1}
            >
              <td className="py-1">
                {i === 0 ? <InsightBadge tone="good">★ #1</InsightBadge> : `#${i + 1}`}
              </td>
              <td className="py-1">
                <div className="flex flex-wrap gap-1">
                  {c.members.map((m, j) => (
                    <span key={j} className="rounded bg-bg-elevated px-1.5 py-0.5 font-mono">
                      {memberChip(m, c.weights[j], accounts)}
                    </span>
                  ))}
                </div>
              </td>
              <td className="py-1 text-right font-mono">{money(c.stats.initial_balance)}</td>
              <td className={cx("py-1 text-right font-mono", signClass(c.stats.net_profit))}>
                {moneySigned(c.stats.net_profit)}
              </td>
              <td className={cx("py-1 text-right font-mono", signClass(c.stats.return_pct))}>
                {pctText(c.stats.return_pct)}
              </td>
              <td className="py-1 text-right font-mono text-warning">
                {pctText(c.stats.max_dd_pct)}
              </td>
              <td className="py-1 text-right font-mono">{fixedOrDash(c.stats.sharpe)}</td>
              <td className="py-1 text-right font-mono">{fixedOrDash(c.stats.calmar)}</td>
              <td className="py-1 text-right font-mono">
                {fixedOrDash(c.stats.avg_correlation, 3)}
              </td>
              <td className="py-1 text-right font-mono font-bold">{fixedOrDash(c.fitness, 1)}</td>
            </tr>
          ))}
        </tbody>
      </table>
    </div>
  );
}

function ParetoChart({ n }: { n: Normalised }) {
  const { t } = useTranslation();
  const pts = paretoPoints(n.pareto_frontier);
  if (pts.length === 0) return <InsightEmpty text={t(P + "pareto_empty")} height={200} />;
  return (
    <div>
      <svg
        viewBox={`0 0 ${PARETO_W} ${PARETO_H}`}
        preserveAspectRatio="none"
        className="h-64 w-full"
        data-testid="pm-pareto"
      >
        <polyline
          points={pts.map((p) => `${p.x},${p.y}`).join(" ")}
          fill="none"
          stroke="#a855f7"
          strokeDasharray="4 2"
          strokeWidth={1}
          opacity={0.4}
        />
        {pts.map((p, i) => (
          <circle key={i} cx={p.x} cy={p.y} r={4} fill="#a855f7" opacity={0.7} />
        ))}
      </svg>
      <div className="flex justify-between text-xs text-text-muted">
        <span>{t(P + "pareto_x")}</span>
        <span>{t(P + "pareto_points", { n: pts.length })}</span>
        <span>{t(P + "pareto_y")}</span>
      </div>
    </div>
  );
}

function Best({ c }: { c: Candidate }) {
  const accounts = useAccounts();
  const { t } = useTranslation();
  const k = (id: string) => t(P + id);
  const d = equityDrawing(c.equity_curve_sample, c.stats.initial_balance);
  return (
    <InsightSection title={t(P + "best_title", { n: c.members.length })}>
      <div className="grid grid-cols-2 gap-3 md:grid-cols-4" data-testid="pm-best">
        <div data-kpi="basis">
          <KpiCard size="sm" label={k("kpi_basis")} value={money(c.stats.initial_balance)} />
        </div>
        <div data-kpi="net">
          <KpiCard
            size="sm"
            label={k("kpi_net")}
            value={moneySigned(c.stats.net_profit)}
            tone="good"
          />
        </div>
        <div data-kpi="return">
          <KpiCard
            size="sm"
            label={k("kpi_return")}
            value={pctText(c.stats.return_pct)}
            tone={c.stats.return_pct >= 0 ? "good" : "bad"}
          />
        </div>
        <div data-kpi="max_dd">
          <KpiCard
            size="sm"
            label={k("kpi_max_dd")}
            value={pctText(c.stats.max_dd_pct)}
            tone="warn"
          />
        </div>
      </div>
      <div className="mt-3 flex flex-wrap gap-1">
        {c.members.map((m) => (
          <InsightBadge key={m} tone="info">
            {accountDisplayName(m, accounts)}
          </InsightBadge>
        ))}
      </div>
      {d ? (
        <div className="mt-3" data-testid="pm-curve">
          <div className="flex justify-between text-xs">
            <span className="font-medium">{k("curve_title")}</span>
            <span className="text-text-muted">{t(P + "curve_sub", { n: d.n })}</span>
          </div>
          <svg
            viewBox="0 0 800 180"
            preserveAspectRatio="none"
            className="h-44 w-full text-text-muted"
          >
            <line
              x1={16}
              x2={784}
              y1={d.basisY}
              y2={d.basisY}
              stroke="currentColor"
              strokeDasharray="4 4"
              opacity={0.45}
            />
            <polyline
              points={d.points}
              fill="none"
              stroke="#10b981"
              strokeWidth={2}
              vectorEffect="non-scaling-stroke"
            />
          </svg>
          <div className="flex justify-between text-xs text-text-muted">
            <span>{money(d.lo)}</span>
            <span>{k("curve_initial")}</span>
            <span>{money(d.hi)}</span>
          </div>
        </div>
      ) : null}
    </InsightSection>
  );
}

function CorrTable({ n }: { n: Normalised }) {
  const accounts = useAccounts();
  const { t } = useTranslation();
  const rows = corrRows(n);
  if (rows.length === 0) return <InsightEmpty text={t(P + "corr_empty")} height={180} />;
  return (
    <div className="overflow-x-auto">
      <table className="text-xs" data-testid="pm-corr">
        <thead>
          <tr>
            <th className="px-2 py-1 text-left font-normal text-text-muted">
              {t(P + "corr_account")}
            </th>
            {rows.map((r) => (
              <th key={r.account_id} className="px-2 py-1 font-mono font-normal text-text-muted">
                {accountDisplayName(r.account_id, accounts)}
              </th>
            ))}
          </tr>
        </thead>
        <tbody>
          {rows.map((r) => (
            <tr key={r.account_id} data-row={r.account_id}>
              <th className="px-2 py-1 text-left font-mono font-normal">
                {accountDisplayName(r.account_id, accounts)}
              </th>
              {rows.map((c) => {
                const rho = rhoOf(r, c.account_id);
                return (
                  <td
                    key={c.account_id}
                    className={cx("px-3 py-1 text-center font-mono", corrTone(rho))}
                    data-column={c.account_id}
                  >
                    {formatFixed(rho, 2)}
                  </td>
                );
              })}
            </tr>
          ))}
        </tbody>
      </table>
      <p className="mt-2 text-xs text-text-muted">{t(P + "corr_footer")}</p>
    </div>
  );
}

function Result({
  n,
  saved,
}: {
  n: Normalised;
  saved: { id: string; name: string; created_at: string }[];
}) {
  const { t, i18n } = useTranslation();
  const accounts = useAccounts();
  const k = (id: string) => t(P + id);
  const best = n.top_portfolios[0];
  return (
    <div className="space-y-4" data-testid="pm-result">
      <AnalysisWarningList warnings={n.warnings} />
      {n.total_combinations > 0 ? (
        <AnalysisNotice
          tone={n.searched_combinations < n.total_combinations ? "warn" : "info"}
          title={k("notice_coverage_title")}
        >
          <span data-testid="pm-coverage">
            {t(P + "notice_coverage_body", {
              searched: formatCount(n.searched_combinations, i18n.language),
              total: totalText(n, i18n.language),
            })}
          </span>
        </AnalysisNotice>
      ) : null}
      <InsightSection title={k("top_title")}>
        <TopTable n={n} />
      </InsightSection>
      <InsightSection title={k("pareto_title")} hint={k("pareto_hint")}>
        <ParetoChart n={n} />
      </InsightSection>
      {best ? <Best c={best} /> : null}
      <InsightSection title={k("corr_title")} hint={k("corr_hint")}>
        <CorrTable n={n} />
      </InsightSection>
      {saved.length > 0 ? (
        <InsightSection title={k("saved_title")}>
          <div data-testid="pm-saved">
            {saved.map((s) => (
              <div
                key={s.id}
                className="flex justify-between border-t border-border-subtle py-1 text-sm"
              >
                <span>{s.name}</span>
                <span className="text-xs text-text-muted">
                  {formatMoment(s.created_at, i18n.language)}
                </span>
              </div>
            ))}
          </div>
        </InsightSection>
      ) : null}
      <InsightSection title={k("single_title")}>
        {n.single_account_stats.length === 0 ? (
          <InsightEmpty text={k("single_empty")} height={160} />
        ) : (
          <div className="overflow-x-auto">
            <table className="w-full text-xs" data-testid="pm-single">
              <thead className="text-text-muted">
                <tr>
                  {["col_account", "col_net", "col_max_dd", "col_sharpe", "col_calmar"].map(
                    (c, i) => (
                      <th
                        key={c}
                        className={cx("py-1 font-normal", i ? "text-right" : "text-left")}
                      >
                        {k(c)}
                      </th>
                    ),
                  )}
                </tr>
              </thead>
              <tbody>
                {n.single_account_stats.map((s) => (
                  <tr
                    key={s.account_id}
                    className="border-t border-border-subtle"
                    data-account={s.account_id}
                  >
                    <td className="py-1">{accountDisplayName(s.account_id, accounts)}</td>
                    <td className={cx("py-1 text-right font-mono", signClass(s.net_profit))}>
                      {moneySigned(s.net_profit)}
                    </td>
                    <td className="py-1 text-right font-mono">{pctText(s.max_dd_pct)}</td>
                    <td className="py-1 text-right font-mono">{fixedOrDash(s.sharpe)}</td>
                    <td className="py-1 text-right font-mono">{fixedOrDash(s.calmar)}</td>
                  </tr>
                ))}
              </tbody>
            </table>
          </div>
        )}
      </InsightSection>
    </div>
  );
}

export function PortfolioMasterPage() {
  const { t } = useTranslation();
  const wiring = usePageWiring();
  const ready = wiring.engineReady;
  // The store's scope, with the project's accounts the search ranges over.
  const scope = useAnalysisScope();
  const basis = useAnalysisBasis();
  const accounts = useAccountsStore((s) => s.accounts);
  const [form, setForm] = useState<SearchForm>(EMPTY_SEARCH);
  const [applied, setApplied] = useState<SearchForm>(EMPTY_SEARCH);
  const [modified, setModified] = useState(false);
  const [saveName, setSaveName] = useState("");
  const [attempt, setAttempt] = useState(0);
  const ids = scope.isProject ? scope.accountIds : [];
  const fallback = fallbackBalance(scope.isProject, basis.source, basis.initialBalance, ids.length);
  const constraints = useMemo(
    () =>
      constraintsOf(applied, ids, (id) =>
        accountInitialBalance(
          accounts.find((a) => a.id === id),
          fallback,
        ),
      ),
    // eslint-disable-next-line react-hooks/exhaustive-deps
    [applied, ids.join("|"), accounts, fallback],
  );

  const res = useAnalysisResource<Normalised>(
    "insights-portfolio-master",
    async (s) =>
      normalise(
        await commandApi.portfolioMasterSearch(
          fieldNumber(applied.k) ?? undefined,
          basis.initialBalance,
          constraints,
          42,
          s.projectId,
          s.filter,
        ),
      ),
    {
      deps: [JSON.stringify(applied), ids.join("|"), basis.initialBalance, fallback],
      reloadDeps: [attempt],
      enabled: scope.isProject && scope.hasScope,
    },
  );

  const savedList = useRecordList(
    ready,
    () => commandApi.portfolioMasterList(),
    (reply) => savedOf(reply, t),
  );
  const saved = savedList.items;

  const k = (id: string) => t(P + id);
  const n = res.data;
  const enough = scope.isProject && scope.accountCount >= 2;
  const edit = (patch: Partial<SearchForm>) => {
    setForm({ ...form, ...patch });
    setModified(true);
  };
  const search = () => {
    setApplied(form);
    setModified(false);
    setAttempt((x) => x + 1);
  };
  const save = () => {
    if (!n || saveName.trim() === "") return;
    commandApi
      .portfolioMasterSave(saveName, scope.projectId, n.k ?? undefined, constraints, n)
      .then(() => {
        setSaveName("");
        savedList.reload();
      }, savedList.fail);
  };
  const coverage = basis.basisCoverage;

  const limitField = (
    key: "minSharpe" | "maxDd" | "maxCorr",
    label: string,
    step: number,
    extra: { min?: number; max?: number } = {},
  ) => (
    <InsightField label={k(label)}>
      <input
        type="number"
        step={step}
        {...extra}
        className={insightInputClass}
        placeholder={k("no_limit")}
        value={form[key]}
        onChange={(e) => edit({ [key]: e.target.value })}
        data-testid={`pm-${key}`}
      />
    </InsightField>
  );

  const shown = scope.isProject ? n : null;
  return (
    <AnalysisPageFrame<Normalised>
      scope={scope}
      // It stands without a project too: then its empty step asks for one.
      needsScope={false}
      resource={{ data: shown, error: scope.isProject && !n ? res.error : null }}
      pending={scope.isProject && res.loading && !n}
      chrome="always"
      testId="pm-page"
      quality={{
        basis: wiring.basis,
        items: [
          {
            label: k("quality_range_label"),
            level: enough ? "ok" : "missing",
            detail: scope.isProject
              ? t(P + "quality_range_project", { n: scope.accountCount })
              : k("quality_range_single"),
          },
          {
            label: k("quality_weight_label"),
            level: form.weightMethod === "equal" ? "ok" : "estimated",
            detail: t(`${P}weight_methods.${form.weightMethod}.desc`),
          },
          {
            label: k("quality_basis_label"),
            level: coverage && coverage.covered < coverage.total ? "estimated" : "ok",
            detail: coverage
              ? t(P + "quality_basis_partial", { covered: coverage.covered, total: coverage.total })
              : k("quality_basis_full"),
          },
        ],
      }}
      loadingText={k("loading_search")}
      errorTitle={k("error_title")}
      errorAction={
        <Button onClick={search} data-testid="pm-research">
          {k("research")}
        </Button>
      }
      isEmpty={(r) => !r.available}
      emptyTitle={
        !scope.isProject
          ? k("empty_load_project")
          : n && n.warnings.length
            ? n.warnings.join(" / ")
            : k("empty_no_result")
      }
      heights={{ empty: 360 }}
      before={
        <>
          <div className="flex items-center gap-3 rounded border border-border-subtle bg-bg-surface p-4">
            <Briefcase className="text-violet-500" size={22} />
            <div>
              <h2 className="text-base font-semibold">{k("header_title")}</h2>
              <p className="text-xs text-text-muted" data-testid="pm-header-sub">
                {n
                  ? t(P + "header_sub", {
                      k: n.k ?? "—",
                      n: n.n_accounts_total,
                      method: methodLabel(n.method, t),
                      weight: weightLabel(n.weight_method, t),
                    })
                  : k("header_sub_empty")}
              </p>
            </div>
          </div>
          <AnalysisNotice tone="info" title={k("notice_explain_title")}>
            {t(P + "notice_explain_body", { balance: basis.balanceLabel })}
          </AnalysisNotice>
          {!scope.isProject ? (
            <AnalysisNotice tone="warn" title={k("notice_load_title")}>
              {k("notice_load_body")}
            </AnalysisNotice>
          ) : null}
          {modified ? (
            <AnalysisNotice tone="info" title={k("notice_dirty_title")}>
              {k("notice_dirty_body")}
            </AnalysisNotice>
          ) : null}
          <ErrorBanner text={savedList.error && t(P + "saved_failed", { err: savedList.error })} />
          <InsightSection title={k("search_title")}>
            <div className="grid gap-3 md:grid-cols-5">
              <InsightField label={k("field_k")} hint={k("field_k_hint")}>
                <input
                  type="number"
                  min={1}
                  step={1}
                  className={insightInputClass}
                  placeholder={k("field_k_ph")}
                  value={form.k}
                  onChange={(e) => edit({ k: e.target.value })}
                  data-testid="pm-k"
                />
              </InsightField>
              {limitField("minSharpe", "field_min_sharpe", 0.1)}
              {limitField("maxDd", "field_max_dd", 1)}
              {limitField("maxCorr", "field_max_corr", 0.05, { min: 0, max: 1 })}
              <InsightField label={k("field_weight")}>
                <select
                  className={cx(insightInputClass, "font-sans")}
                  value={form.weightMethod}
                  onChange={(e) => edit({ weightMethod: e.target.value })}
                  data-testid="pm-weight"
                >
                  {WEIGHT_METHODS.map((m) => (
                    <option key={m} value={m}>
                      {weightLabel(m, t)}
                    </option>
                  ))}
                </select>
              </InsightField>
            </div>
            <div className="mt-3 flex flex-wrap items-center gap-2">
              <button
                type="button"
                className={cx(insightButtonClass, "disabled:opacity-50")}
                disabled={res.loading || !enough}
                onClick={search}
                data-testid="pm-search"
              >
                <Search size={14} />
                {res.loading ? k("searching") : k("search")}
              </button>
              <input
                className={cx(insightInputClass, "w-64 font-sans")}
                placeholder={k("save_name_ph")}
                value={saveName}
                onChange={(e) => setSaveName(e.target.value)}
                data-testid="pm-save-name"
              />
              <button
                type="button"
                className={cx(insightButtonClass, "disabled:opacity-50")}
                disabled={saveName.trim() === "" || !n || res.loading || !enough}
                onClick={save}
                data-testid="pm-save"
              >
                <Save size={14} />
                {k("save")}
              </button>
            </div>
          </InsightSection>
        </>
      }
    >
      {(r) => <Result n={r} saved={saved} />}
    </AnalysisPageFrame>
  );
}
