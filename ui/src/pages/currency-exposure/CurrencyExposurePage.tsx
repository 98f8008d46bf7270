// The currency exposure page: the traded pairs split into their currencies, the net, long and
// short notional of each, and the symbols whose daily results move together.
import { commandApi } from "../../api/commandApi";
import { AnalysisPageFrame, KpiCard, useAnalysisResource } from "../../components/analysis";
import { cx } from "../../components/analysis/cx";
import { t } from "../../i18n";
import { formatWholeNumber } from "../../lib/format";
import { usePageWiring } from "../analysisPage";
import { InsightBadge, InsightEmpty, insightFrame, InsightSection } from "../insights-kit";
import {
  barPercent,
  directionText,
  dominantHint,
  netScale,
  readCurrencyResult,
  redundantCount,
  type CurrencyView,
} from "./currencyModel";

export function CurrencyExposurePage() {
  const wiring = usePageWiring();
  const resource = useAnalysisResource<CurrencyView>("insights-currency-exposure", async (s) =>
    readCurrencyResult(
      await commandApi.currencyExposureCompute(s.accountId, s.projectId, s.filter),
    ),
  );
  const frame = insightFrame<CurrencyView>({
    testId: "currency-page",
    noScope: t("currency_exposure.empty_no_scope"),
    insufficient: t("currency_exposure.empty_insufficient"),
    quality: () => ({
      label: t("currency_exposure.quality_label"),
      level: "estimated",
      detail: t("currency_exposure.quality_detail"),
    }),
  });
  return (
    <AnalysisPageFrame {...frame(wiring, resource)}>
      {(view) => <CurrencyResult view={view} />}
    </AnalysisPageFrame>
  );
}

function CurrencyResult({ view }: { view: CurrencyView }) {
  const dominant = view.net[0];
  const redundant = redundantCount(view.clusters);
  return (
    <>
      <div className="grid grid-cols-1 gap-3 md:grid-cols-4" data-testid="currency-kpis">
        <div data-kpi="currencies">
          <KpiCard label={t("currency_exposure.kpi_currencies")} value={view.net.length} />
        </div>
        <div data-kpi="dominant">
          <KpiCard
            label={t("currency_exposure.kpi_dominant")}
            value={dominant?.currency || "—"}
            hint={dominantHint(dominant, view.currency)}
          />
        </div>
        <div data-kpi="clusters">
          <KpiCard
            label={t("currency_exposure.kpi_clusters")}
            value={view.clusters.length}
            hint={t("currency_exposure.kpi_clusters_hint")}
          />
        </div>
        <div data-kpi="redundant">
          <KpiCard
            label={t("currency_exposure.kpi_redundant")}
            value={redundant}
            tone={redundant > 0 ? "warn" : "good"}
            hint={t("currency_exposure.kpi_redundant_hint")}
          />
        </div>
      </div>
      {view.warnings.length > 0 ? (
        <ul
          className="list-disc space-y-1 rounded border border-warning/30 bg-warning/5 p-3 pl-7 text-sm text-warning"
          data-testid="currency-warnings"
        >
          {view.warnings.map((w, i) => (
            <li key={i}>{w}</li>
          ))}
        </ul>
      ) : null}
      <NetExposure view={view} />
      <LongShort view={view} />
      <Clusters view={view} />
    </>
  );
}

function NetExposure({ view }: { view: CurrencyView }) {
  const scale = netScale(view.net);
  return (
    <InsightSection
      title={t("currency_exposure.net_title")}
      hint={t("currency_exposure.net_hint", { currency: view.currency })}
    >
      <div className="space-y-1.5" data-testid="currency-net">
        {view.net.map((r, i) => (
          <div
            key={`${r.currency}-${i}`}
            className="flex items-center gap-2 text-xs"
            data-currency={r.currency}
          >
            <span className="w-12 shrink-0 font-mono">{r.currency}</span>
            <div className="relative flex h-5 flex-1">
              <div className="flex flex-1 justify-end">
                {!r.long ? (
                  <div
                    className="h-full rounded-l bg-red-500/30"
                    style={{ width: `${barPercent(r.abs, scale)}%` }}
                  />
                ) : null}
              </div>
              <div className="w-px bg-border-subtle" />
              <div className="flex flex-1">
                {r.long ? (
                  <div
                    className="h-full rounded-r bg-green-500/30"
                    style={{ width: `${barPercent(r.abs, scale)}%` }}
                  />
                ) : null}
              </div>
            </div>
            <span
              className={cx(
                "w-32 shrink-0 text-right font-mono tabular-nums",
                r.long ? "text-success" : "text-danger",
              )}
              data-value
            >
              {r.abs === null ? "—" : `${r.long ? "+" : "-"}${formatWholeNumber(r.abs)}`}
            </span>
          </div>
        ))}
      </div>
    </InsightSection>
  );
}

function LongShort({ view }: { view: CurrencyView }) {
  const right = "p-1.5 text-right font-mono tabular-nums";
  return (
    <InsightSection title={t("currency_exposure.ls_title")}>
      <div className="overflow-x-auto">
        <table className="w-full text-xs" data-testid="currency-long-short">
          <thead>
            <tr className="text-text-muted">
              <th className="p-1.5 text-left">{t("currency_exposure.col_currency")}</th>
              <th className="p-1.5 text-right">
                {t("currency_exposure.col_long", { currency: view.currency })}
              </th>
              <th className="p-1.5 text-right">
                {t("currency_exposure.col_short", { currency: view.currency })}
              </th>
              <th className="p-1.5 text-right">
                {t("currency_exposure.col_net", { currency: view.currency })}
              </th>
              <th className="p-1.5 text-right">{t("currency_exposure.col_direction")}</th>
            </tr>
          </thead>
          <tbody>
            {view.longShort.map((r, i) => {
              const long = r.net === null ? null : r.net >= 0;
              return (
                <tr
                  key={`${r.currency}-${i}`}
                  className="border-t border-border-subtle"
                  data-currency={r.currency}
                >
                  <td className="p-1.5 font-mono">{r.currency}</td>
                  <td className={cx(right, "text-success")}>{formatWholeNumber(r.long)}</td>
                  <td className={cx(right, "text-danger")}>{formatWholeNumber(r.short)}</td>
                  <td
                    className={cx(
                      right,
                      long === null ? "" : long ? "text-success" : "text-danger",
                    )}
                  >
                    {r.net === null ? "—" : `${r.net >= 0 ? "+" : ""}${formatWholeNumber(r.net)}`}
                  </td>
                  <td className="p-1.5 text-right">
                    {long === null ? (
                      "—"
                    ) : (
                      <InsightBadge tone={long ? "good" : "bad"}>
                        {directionText(long)}
                      </InsightBadge>
                    )}
                  </td>
                </tr>
              );
            })}
          </tbody>
        </table>
      </div>
    </InsightSection>
  );
}

function Clusters({ view }: { view: CurrencyView }) {
  return (
    <InsightSection
      title={t("currency_exposure.cluster_title")}
      hint={t("currency_exposure.cluster_hint")}
    >
      {view.clusters.length === 0 ? (
        <InsightEmpty text={t("currency_exposure.cluster_empty")} height={120} />
      ) : (
        <div
          className="grid grid-cols-1 gap-3 md:grid-cols-2 xl:grid-cols-3"
          data-testid="currency-clusters"
        >
          {view.clusters.map((c, i) => (
            <div
              key={i}
              className={cx(
                "rounded border p-3",
                c.redundant
                  ? "border-warning/30 bg-warning/5"
                  : "border-border-subtle bg-bg-elevated",
              )}
              data-redundant={c.redundant}
            >
              <div className="mb-2 flex items-center justify-between gap-2">
                <InsightBadge tone={c.redundant ? "warn" : "neutral"}>
                  {t("currency_exposure.cluster_badge", {
                    n: i + 1,
                    size: c.size === null ? "—" : c.size,
                  })}
                </InsightBadge>
                {c.redundant ? (
                  <span className="text-xs text-warning">
                    {t("currency_exposure.highly_correlated")}
                  </span>
                ) : null}
              </div>
              <div className="flex flex-wrap gap-1">
                {c.symbols.map((s, j) => (
                  <span
                    key={`${s}-${j}`}
                    className="rounded bg-bg-surface px-1.5 py-0.5 font-mono text-xs"
                  >
                    {s}
                  </span>
                ))}
              </div>
            </div>
          ))}
        </div>
      )}
    </InsightSection>
  );
}
