// The what-if result: headline changes, the two equity curves, the comparison of several
// scenarios, the figures table, each rule's effect and the trades affected.
import { useMemo } from "react";
import { ChartCard, DataTableHead, KpiCard } from "../../components/analysis";
import { MultiLineChart } from "../../components/charts";
import { diagnoseWhatIf, StrategyDiagnosisPanel } from "../../features/strategy-diagnosis";
import { t } from "../../i18n";
import {
  affectedRows,
  changeTone,
  comparisonInsight,
  countText,
  diffRows,
  moneyText,
  percentText,
  ruleEffectLabel,
  signedMoney,
  signedPercent,
  type ChangeTone,
  type WhatIfView,
} from "./whatIfModel";

type Obj = Record<string, unknown>;
type Point = { time: unknown; value: unknown };
const points = (v: unknown): Point[] => (Array.isArray(v) ? (v as Point[]) : []);
const TONE: Record<ChangeTone, string> = { good: "text-success", bad: "text-danger", neutral: "" };

const th = "py-1 px-1 font-normal";

export function HeadlineAndCurves({ result, view }: { result: Obj; view: WhatIfView }) {
  const diagnosis = useMemo(() => diagnoseWhatIf(result), [result]);
  const curves = (result.curves ?? {}) as Obj;
  const series = useMemo(
    () => [
      { label: t("whatif.series_baseline"), color: "#2458D8", data: points(curves.baseline) },
      { label: t("whatif.series_whatif"), color: "#0f8b65", data: points(curves.modified) },
    ],
    [curves],
  );
  const d = view.diff;
  const s = view.summary;
  return (
    <>
      <StrategyDiagnosisPanel items={diagnosis} />
      <div className="grid grid-cols-2 gap-3 md:grid-cols-4" data-testid="whatif-headline">
        <div className={TONE[changeTone(d.net_profit_delta, false)]}>
          <KpiCard label={t("whatif.out_net")} value={signedMoney(d.net_profit_delta)} />
        </div>
        <div className={TONE[changeTone(d.max_drawdown_pct_delta, true)]}>
          <KpiCard label={t("whatif.out_dd")} value={signedPercent(d.max_drawdown_pct_delta)} />
        </div>
        <KpiCard label={t("whatif.out_retention")} value={percentText(s.retention_pct, 1)} />
        <KpiCard
          label={t("whatif.out_removed")}
          value={t("whatif.trades_n", { n: countText(s.removed_trades) })}
        />
      </div>
      <ChartCard title={t("whatif.title")}>
        <div data-testid="whatif-chart">
          <MultiLineChart series={series} height={380} valueKind="money" />
        </div>
      </ChartCard>
    </>
  );
}

export function Comparison({ view }: { view: WhatIfView }) {
  const insight = comparisonInsight(view.scenarios, t);
  if (view.scenarios.length < 2) return null;
  return (
    <>
      {insight ? (
        <section
          className={`kv-card kv-tone-${insight.tone} space-y-2 p-4`}
          data-testid="whatif-insight"
          data-tone={insight.tone}
        >
          <h3 className="text-sm font-semibold">{insight.title}</h3>
          <p className="text-xs text-text-secondary">{insight.detail}</p>
          <dl className="grid grid-cols-2 gap-2 text-xs md:grid-cols-4">
            <div>
              <dt className="text-text-muted">{t("whatif.insight_scenario")}</dt>
              <dd>{insight.label}</dd>
            </div>
            <div>
              <dt className="text-text-muted">{t("whatif.insight_net")}</dt>
              <dd className="font-mono">{signedMoney(insight.net)}</dd>
            </div>
            <div>
              <dt className="text-text-muted">{t("whatif.insight_dd")}</dt>
              <dd className="font-mono">{signedPercent(insight.dd)}</dd>
            </div>
            <div>
              <dt className="text-text-muted">{t("whatif.insight_usage")}</dt>
              <dd>{insight.usage}</dd>
            </div>
          </dl>
        </section>
      ) : null}
      <ChartCard title={t("whatif.cmp_title")}>
        <table className="w-full text-xs" data-testid="whatif-comparison">
          <DataTableHead
            cellClassName={th}
            columns={[
              { label: t("whatif.cmp_scenario") },
              { label: t("whatif.cmp_retention"), align: "right" },
              { label: t("whatif.cmp_net"), align: "right" },
              { label: t("whatif.cmp_dd"), align: "right" },
              { label: t("whatif.cmp_winrate"), align: "right" },
              { label: t("whatif.cmp_affected"), align: "right" },
            ]}
          />
          <tbody>
            {view.scenarios.map((sc, i) => {
              const diff = (sc.diff ?? {}) as Obj;
              const summary = (sc.summary ?? {}) as Obj;
              const label =
                typeof sc.label === "string" && sc.label
                  ? sc.label
                  : t("whatif.scenario_n", { n: i + 1 });
              return (
                <tr key={i} className="border-t border-border-subtle">
                  <td className="py-1 px-1">{label}</td>
                  <td className="py-1 px-1 text-right font-mono">
                    {percentText(summary.retention_pct, 1)}
                  </td>
                  <td
                    className={`py-1 px-1 text-right font-mono ${TONE[changeTone(diff.net_profit_delta, false)]}`}
                  >
                    {signedMoney(diff.net_profit_delta)}
                  </td>
                  <td
                    className={`py-1 px-1 text-right font-mono ${TONE[changeTone(diff.max_drawdown_pct_delta, true)]}`}
                  >
                    {signedPercent(diff.max_drawdown_pct_delta)}
                  </td>
                  <td
                    className={`py-1 px-1 text-right font-mono ${TONE[changeTone(diff.win_rate_delta, false)]}`}
                  >
                    {signedPercent(diff.win_rate_delta)}
                  </td>
                  <td className="py-1 px-1 text-right font-mono">
                    {countText(summary.removed_trades)}
                  </td>
                </tr>
              );
            })}
          </tbody>
        </table>
      </ChartCard>
    </>
  );
}

export function Details({ view }: { view: WhatIfView }) {
  const rows = diffRows(view, t);
  const affected = affectedRows(view.affectedTrades, t);
  return (
    <>
      {rows.length > 0 ? (
        <ChartCard title={t("whatif.transform")}>
          <table className="w-full text-xs" data-testid="whatif-diff">
            <DataTableHead
              cellClassName={th}
              columns={[
                { label: t("whatif.diff_metric") },
                { label: t("whatif.diff_base"), align: "right" },
                { label: t("whatif.diff_whatif"), align: "right" },
                { label: t("whatif.diff_change"), align: "right" },
              ]}
            />
            <tbody>
              {rows.map((r) => (
                <tr key={r.id} className="border-t border-border-subtle" data-row={r.id}>
                  <td className="py-1 px-1">
                    {r.label}
                    {r.note ? (
                      <span className="block text-[11px] text-text-muted" data-note>
                        {r.note}
                      </span>
                    ) : null}
                  </td>
                  <td className="py-1 px-1 text-right font-mono">{r.base}</td>
                  <td className="py-1 px-1 text-right font-mono">{r.whatIf}</td>
                  <td className={`py-1 px-1 text-right font-mono ${TONE[r.tone]}`}>{r.change}</td>
                </tr>
              ))}
            </tbody>
          </table>
        </ChartCard>
      ) : null}
      {view.ruleEffects.length > 0 ? (
        <ChartCard title={t("whatif.rule_effects_title")}>
          <table className="w-full text-xs" data-testid="whatif-rule-effects">
            <DataTableHead
              cellClassName={th}
              columns={[
                { label: t("whatif.re_rule") },
                { label: t("whatif.re_before"), align: "right" },
                { label: t("whatif.re_after"), align: "right" },
                { label: t("whatif.re_removed"), align: "right" },
                { label: t("whatif.re_changed"), align: "right" },
                { label: t("whatif.re_removed_pnl"), align: "right" },
                { label: t("whatif.re_changed_delta"), align: "right" },
              ]}
            />
            <tbody>
              {view.ruleEffects.map((e, i) => (
                <tr key={i} className="border-t border-border-subtle">
                  <td className="py-1 px-1">{ruleEffectLabel(e, t)}</td>
                  <td className="py-1 px-1 text-right font-mono">{countText(e.before_trades)}</td>
                  <td className="py-1 px-1 text-right font-mono">{countText(e.after_trades)}</td>
                  <td className="py-1 px-1 text-right font-mono">{countText(e.removed_trades)}</td>
                  <td className="py-1 px-1 text-right font-mono">{countText(e.changed_trades)}</td>
                  <td className="py-1 px-1 text-right font-mono">
                    {moneyText(e.removed_net_profit)}
                  </td>
                  <td className="py-1 px-1 text-right font-mono">
                    {signedMoney(e.changed_net_delta)}
                  </td>
                </tr>
              ))}
            </tbody>
          </table>
        </ChartCard>
      ) : null}
      {affected.length > 0 ? (
        <ChartCard title={t("whatif.affected_title")}>
          <div className="max-h-96 overflow-auto">
            <table className="w-full text-xs" data-testid="whatif-affected">
              <DataTableHead
                cellClassName={th}
                columns={[
                  { label: t("whatif.at_ticket") },
                  { label: t("whatif.at_symbol") },
                  { label: t("whatif.at_side") },
                  { label: t("whatif.at_close_time") },
                  { label: t("whatif.at_action") },
                  { label: t("whatif.at_before"), align: "right" },
                  { label: t("whatif.at_after"), align: "right" },
                  { label: t("whatif.at_change"), align: "right" },
                  { label: t("whatif.at_reason") },
                ]}
              />
              <tbody>
                {affected.map((r) => (
                  <tr key={r.key} className="border-t border-border-subtle">
                    <td className="py-1 px-1 font-mono">{r.ticket}</td>
                    <td className="py-1 px-1">{r.symbol}</td>
                    <td className="py-1 px-1">{r.side}</td>
                    <td className="py-1 px-1 font-mono">{r.closeTime}</td>
                    <td className="py-1 px-1">{r.action}</td>
                    <td
                      className={`py-1 px-1 text-right font-mono ${r.beforeGood ? "text-success" : "text-danger"}`}
                    >
                      {r.before}
                    </td>
                    <td className="py-1 px-1 text-right font-mono">{r.after}</td>
                    <td className="py-1 px-1 text-right font-mono">{r.change}</td>
                    <td className="py-1 px-1 text-text-muted">{r.reason}</td>
                  </tr>
                ))}
              </tbody>
            </table>
          </div>
        </ChartCard>
      ) : null}
    </>
  );
}
