// Re-entries soon after a loss against entries after a calm spell: the win rate given up by
// trading straight after a loss, by gap length, with the largest revenge-trade failures.
import { commandApi } from "../../api/commandApi";
import type { DailyCoolingReply } from "../../api/decode";
import { KpiCard } from "../../components/analysis";
import { t } from "../../i18n";
import {
  dailyNote,
  dailyNumber,
  DailyPage,
  DailyVerdictBanner,
  formatDailyDuration,
  formatDailyPct,
  formatDailySignedMoney,
} from "../daily-kit";
import { edgeLossText, edgeLossTone, groupCell } from "./coolingModel";

type Group = DailyCoolingReply["after_loss_5min"];

function GroupCard({
  id,
  label,
  group,
  tone,
}: {
  id: string;
  label: string;
  group: Group;
  tone: "good" | "bad";
}) {
  return (
    <div data-kpi={id}>
      <KpiCard
        label={label}
        value={formatDailyPct(group?.win_rate)}
        hint={t("cooling_period.sub_hint", {
          n: dailyNumber(group?.count),
          avg: formatDailySignedMoney(group?.avg_pnl),
        })}
        tone={tone}
      />
    </div>
  );
}

function Body({ r }: { r: DailyCoolingReply }) {
  const samples = r.samples ?? [];
  return (
    <div className="space-y-4" data-testid="cooling-result">
      <DailyVerdictBanner
        verdict={r.verdict}
        verdictCode={r.verdict_code}
        advice={r.advice}
        adviceCode={r.advice_code}
      />
      <div className="grid gap-3 md:grid-cols-3">
        <GroupCard
          id="after_loss"
          label={t("cooling_period.after_loss_5min")}
          group={r.after_loss_5min}
          tone="bad"
        />
        <GroupCard
          id="calm"
          label={t("cooling_period.calm_period")}
          group={r.calm_period_30min_plus}
          tone="good"
        />
        <div data-kpi="edge_loss">
          <KpiCard
            label={t("cooling_period.edge_loss")}
            value={edgeLossText(r.edge_loss_pct)}
            hint={t("cooling_period.edge_loss_hint")}
            tone={edgeLossTone(r.edge_loss_pct)}
          />
        </div>
      </div>
      <section className="kv-card space-y-2 p-4">
        <h3 className="text-sm font-semibold">{t("cooling_period.bucket_title")}</h3>
        <div className="overflow-x-auto">
          <table className="w-full text-xs" data-testid="cooling-buckets">
            <thead className="text-text-muted">
              <tr>
                <th className="py-1 text-left font-normal">{t("cooling_period.col_gap")}</th>
                <th className="py-1 text-right font-normal">{t("cooling_period.col_total")}</th>
                <th className="py-1 text-right font-normal">{t("cooling_period.col_winrate")}</th>
                <th className="py-1 text-right font-normal">
                  {t("cooling_period.col_after_loss")}
                </th>
                <th className="py-1 text-right font-normal">{t("cooling_period.col_after_win")}</th>
              </tr>
            </thead>
            <tbody>
              {(r.buckets ?? []).map((b, i) => (
                <tr
                  key={b.label ?? i}
                  className="border-t border-border-subtle"
                  data-bucket={b.label}
                >
                  <td className="py-1">{dailyNote(b.label_code, b.label) || "—"}</td>
                  <td className="py-1 text-right font-mono">{dailyNumber(b.count)}</td>
                  <td className="py-1 text-right font-mono">{formatDailyPct(b.win_rate)}</td>
                  <td className="py-1 text-right font-mono">{groupCell(b.after_loss)}</td>
                  <td className="py-1 text-right font-mono">{groupCell(b.after_win)}</td>
                </tr>
              ))}
            </tbody>
          </table>
        </div>
      </section>
      {samples.length > 0 ? (
        <section
          className="space-y-2 rounded-lg border border-danger/30 bg-danger/5 p-4"
          data-testid="cooling-samples"
        >
          <h3 className="text-sm font-semibold text-danger">{t("cooling_period.samples_title")}</h3>
          <ul className="space-y-1 text-xs">
            {samples.map((s, i) => (
              <li
                key={s.trade_id ?? i}
                className="flex flex-wrap items-center gap-2"
                data-trade={s.trade_id}
              >
                <span className="font-medium">{s.symbol}</span>
                <span className="text-text-muted">
                  {t("cooling_period.prev_loss", { v: formatDailySignedMoney(s.prev_pnl) })}
                </span>
                <span className="text-text-muted">
                  {t("cooling_period.gap_wait", { gap: formatDailyDuration(s.gap_minutes) })}
                </span>
                <span className="font-mono text-danger" data-value>
                  {formatDailySignedMoney(s.this_pnl)}
                </span>
              </li>
            ))}
          </ul>
        </section>
      ) : null}
    </div>
  );
}

export function CoolingPeriodPage() {
  return (
    <div className="space-y-4" data-testid="cooling-period-page">
      <DailyPage
        name="cooling-period"
        load={(s) => commandApi.dailyCoolingPeriod(s.accountId, s.projectId, s.filter)}
      >
        {(d: DailyCoolingReply) => <Body r={d} />}
      </DailyPage>
    </div>
  );
}
