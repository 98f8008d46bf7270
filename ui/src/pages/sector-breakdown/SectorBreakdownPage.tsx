// The sector page: the selection's accounts grouped by the trader's own tags, with each group's
// figures and how the groups move together.
import { Layers, Plus, Trash2 } from "lucide-react";
import { useState } from "react";
import { useTranslation } from "react-i18next";
import { commandApi } from "../../api/commandApi";
import {
  AnalysisNotice,
  AnalysisPageFrame,
  InstantRefreshIndicator,
  KpiCard,
  useAnalysisResource,
} from "../../components/analysis";
import { cx } from "../../components/analysis/cx";
import { useAnalysisScope } from "../../stores/analysisScope";
import { usePageWiring } from "../analysisPage";
import {
  InsightBadge,
  InsightField,
  insightFrame,
  InsightSection,
  insightButtonClass,
  insightInputClass,
} from "../insights-kit";
import { fixedOrDash, list, moneySigned, obj, signClass, str, type Obj } from "../insight-figures";
import {
  EMPTY_FORM,
  bestSector,
  canSaveTag,
  corrCell,
  matrixRows,
  scopeAccountsOf,
  scoreCardTone,
  scoreOf,
  scoreTone,
  sectorRows,
  shownTags,
  tagAccountName,
  tagsOf,
  type EditorForm,
  type ScopeAccount,
  type Tag,
} from "./sectorModel";

import { formatFixed } from "../../lib/format";
interface Loaded {
  sectors: Tag[];
  accounts: ScopeAccount[];
  breakdown: Obj | null;
}

function Breakdown({ b }: { b: Obj }) {
  const { t } = useTranslation();
  const k = (id: string) => t(`insights_plus.sector.${id}`);
  const score = scoreOf(b);
  const rows = sectorRows(b);
  const matrix = matrixRows(b);
  const names = list(b.sectors).map((s) => str(s));
  return (
    <div className="space-y-4" data-testid="sector-result">
      <div className="grid gap-3 md:grid-cols-3" data-testid="sector-kpis">
        <div data-kpi="sectors">
          <KpiCard size="sm" label={k("kpi_sectors")} value={String(b.n_sectors ?? "—")} />
        </div>
        <div data-kpi="diversification">
          <KpiCard
            size="sm"
            label={k("kpi_diversification")}
            value={fixedOrDash(score, 1)}
            unit="/ 100"
            hint={k("diversification_hint")}
            tone={scoreCardTone(score)}
          />
        </div>
        <div data-kpi="best">
          <KpiCard size="sm" label={k("kpi_best_sector")} value={bestSector(b)} tone="good" />
        </div>
      </div>
      <InsightSection title={k("perf_title")}>
        <div className="overflow-x-auto">
          <table className="w-full text-xs" data-testid="sector-table">
            <thead className="text-text-muted">
              <tr>
                {["col_sector", "col_accounts", "col_trades", "col_net", "col_winrate", "col_pf"]
                  .concat(["col_avg_lots"])
                  .map((c, i) => (
                    <th key={c} className={cx("py-1 font-normal", i ? "text-right" : "text-left")}>
                      {k(c)}
                    </th>
                  ))}
              </tr>
            </thead>
            <tbody>
              {rows.map((r, i) => (
                <tr key={i} className="border-t border-border-subtle" data-sector={r.sector}>
                  <td className="py-1">{r.sector}</td>
                  <td className="py-1 text-right font-mono">{r.accounts}</td>
                  <td className="py-1 text-right font-mono">{r.trades}</td>
                  <td className={cx("py-1 text-right font-mono", signClass(r.net))}>
                    {moneySigned(r.net)}
                  </td>
                  <td className="py-1 text-right font-mono">{r.winRate}</td>
                  <td className="py-1 text-right font-mono">{r.pf}</td>
                  <td className="py-1 text-right font-mono">{r.avgLots}</td>
                </tr>
              ))}
            </tbody>
          </table>
        </div>
      </InsightSection>
      {matrix.length >= 2 ? (
        <InsightSection title={k("corr_title")} hint={k("corr_hint")}>
          <div className="overflow-x-auto">
            <table className="text-xs" data-testid="sector-corr">
              <thead>
                <tr>
                  <th />
                  {names.map((n, i) => (
                    <th key={i} className="px-2 py-1 font-normal text-text-muted">
                      {n}
                    </th>
                  ))}
                </tr>
              </thead>
              <tbody>
                {matrix.map((row, i) => (
                  <tr key={i}>
                    <th className="px-2 py-1 text-left font-normal text-text-muted">{names[i]}</th>
                    {row.map((v, j) => {
                      const c = corrCell(v);
                      return (
                        <td
                          key={j}
                          className="px-3 py-1 text-center font-mono"
                          style={{ background: c.background, color: c.color }}
                        >
                          {c.text}
                        </td>
                      );
                    })}
                  </tr>
                ))}
              </tbody>
            </table>
          </div>
        </InsightSection>
      ) : null}
    </div>
  );
}

export function SectorBreakdownPage() {
  const { t } = useTranslation();
  const wiring = usePageWiring();
  const scope = useAnalysisScope();
  const ready = wiring.engineReady;
  const [form, setForm] = useState<EditorForm>(EMPTY_FORM);
  const ids = scope.accountIds;

  const res = useAnalysisResource<Loaded>(
    "sector-breakdown",
    async (s) => {
      const [tags, accounts, breakdown] = await Promise.all([
        commandApi.sectorsList(),
        commandApi.listAccounts(false, true),
        commandApi.sectorsBreakdown(s.isProject ? undefined : s.accountId, s.projectId, s.filter),
      ]);
      return {
        sectors: tagsOf(tags),
        accounts: scopeAccountsOf(accounts, ids),
        breakdown: breakdown ? (breakdown as unknown as Obj) : null,
      };
    },
    { deps: [ids.join("|")] },
  );

  const k = (id: string) => t(`insights_plus.sector.${id}`);
  const data = res.data;
  const accounts = data?.accounts ?? [];
  const tags = data ? shownTags(data.sectors, ids) : [];
  const b = data?.breakdown ?? null;
  const score = scoreOf(b);
  const save = () => {
    if (!canSaveTag(ready, form)) return;
    commandApi
      .sectorsUpsert(form.accountId, form.sector, form.color, form.description)
      .then(() => {
        setForm(EMPTY_FORM);
        res.reload();
      })
      .catch(() => undefined);
  };
  const remove = (accountId: string) => {
    if (!ready) return;
    commandApi
      .sectorsDelete(accountId)
      .then(() => res.reload())
      .catch(() => undefined);
  };

  const quality = {
    label: k("quality_label"),
    level: scope.isProject ? (scope.accountCount >= 2 ? "ok" : "estimated") : "info",
    detail: scope.isProject
      ? t("insights_plus.sector.quality_detail_project", { n: scope.accountCount })
      : k("quality_detail_single"),
  } as const;
  // The tags and their editor stand while the breakdown loads, fails or finds no tagged account.
  return (
    <AnalysisPageFrame<Loaded>
      {...insightFrame<Loaded>({
        testId: "sector-page",
        noScope: t("insights_plus.sector.empty_no_scope"),
        insufficient: k("empty_no_tags"),
        quality: () => quality,
        isEmpty: (d) =>
          !(d.breakdown?.available === true && list(d.breakdown.by_sector).length > 0),
      })(wiring, res)}
      chrome="always"
      quality={{ basis: wiring.basis, items: [quality] }}
      before={
        <>
          {!scope.isProject ? (
            <AnalysisNotice tone="info" title={k("notice_title")}>
              {k("notice_body")}
            </AnalysisNotice>
          ) : null}
          <div className="flex flex-wrap items-center justify-between gap-3 rounded border border-border-subtle bg-bg-surface p-4">
            <div className="flex items-center gap-3">
              <Layers className="text-cyan-500" size={22} />
              <div>
                <h2 className="text-base font-semibold">{k("header_title")}</h2>
                <p className="text-xs text-text-muted">{k("header_sub")}</p>
              </div>
            </div>
            {b && score !== null ? (
              <div className="flex items-center gap-2 text-sm" data-testid="sector-score">
                <span className="text-text-muted">{k("diversification")}</span>
                <InsightBadge
                  tone={scoreTone(score)}
                >{`${formatFixed(score, 1)} / 100`}</InsightBadge>
              </div>
            ) : null}
          </div>
          <InstantRefreshIndicator
            refreshing={res.refreshing}
            error={data ? (res.remoteError ?? res.error) : null}
            showError
          />
          <InsightSection title={k("editor_title")}>
            <div className="grid items-end gap-3 md:grid-cols-5">
              <InsightField label={k("field_account")}>
                <select
                  className={cx(insightInputClass, "font-sans")}
                  value={form.accountId}
                  onChange={(e) => setForm({ ...form, accountId: e.target.value })}
                  data-testid="sector-account"
                >
                  <option value="">{k("select_account")}</option>
                  {accounts.map((a) => (
                    <option key={a.id} value={a.id}>
                      {a.name} · {a.id.slice(0, 8)}
                    </option>
                  ))}
                </select>
              </InsightField>
              <InsightField label={k("field_sector")}>
                <input
                  className={cx(insightInputClass, "font-sans")}
                  placeholder={k("sector_ph")}
                  value={form.sector}
                  onChange={(e) => setForm({ ...form, sector: e.target.value })}
                  data-testid="sector-name"
                />
              </InsightField>
              <InsightField label={k("field_color")}>
                <input
                  type="color"
                  className={cx(insightInputClass, "h-8 p-0.5")}
                  value={form.color}
                  onChange={(e) => setForm({ ...form, color: e.target.value })}
                />
              </InsightField>
              <InsightField label={k("field_desc")}>
                <input
                  className={cx(insightInputClass, "font-sans")}
                  value={form.description}
                  onChange={(e) => setForm({ ...form, description: e.target.value })}
                />
              </InsightField>
              <button
                type="button"
                className={cx(insightButtonClass, "disabled:opacity-50")}
                disabled={!canSaveTag(ready, form)}
                onClick={save}
                data-testid="sector-save"
              >
                <Plus size={14} />
                {k("save")}
              </button>
            </div>
          </InsightSection>
          {tags.length > 0 ? (
            <InsightSection title={t("insights_plus.sector.current_sectors", { n: tags.length })}>
              <div className="grid gap-2 md:grid-cols-3" data-testid="sector-tags">
                {tags.map((tg) => (
                  <div
                    key={tg.account_id}
                    className="flex items-center gap-2 rounded border border-border-subtle p-2 text-sm"
                    data-tag={tg.account_id}
                  >
                    <span
                      className="inline-block h-3 w-3 rounded-sm"
                      style={{ background: tg.color }}
                    />
                    <span className="font-medium">{tg.sector}</span>
                    <span className="flex-1 truncate text-xs text-text-muted">
                      {tagAccountName(tg, accounts)}
                    </span>
                    <button
                      type="button"
                      className="disabled:opacity-50"
                      disabled={!ready}
                      onClick={() => remove(tg.account_id)}
                      aria-label={t("common.delete")}
                    >
                      <Trash2 size={13} />
                    </button>
                  </div>
                ))}
              </div>
            </InsightSection>
          ) : null}
        </>
      }
    >
      {(loaded) => <Breakdown b={loaded.breakdown as Obj} />}
    </AnalysisPageFrame>
  );
}
