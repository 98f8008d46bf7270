// Quick reversals on one symbol that lose on both sides: how often, how much, and the list of the
// largest combined losses.
import { Repeat } from "lucide-react";
import { commandApi } from "../../api/commandApi";
import type { DailyWhipsawReply } from "../../api/decode";
import { AnalysisNotice, KpiCard } from "../../components/analysis";
import { t } from "../../i18n";
import {
  dailyNumber,
  DailyPage,
  DailyVerdictBanner,
  formatDailyDuration,
  formatDailySignedMoney,
} from "../daily-kit";
import {
  eventCountTone,
  eventKey,
  lossEventTone,
  moneyTone,
  thresholdOf,
  tradeCell,
} from "./whipsawModel";
import { signClass } from "../../lib/format";

const GAP_THRESHOLD_MINUTES = 60;
const pnlClass = (v: unknown) => signClass(dailyNumber(v));

function Body({ r }: { r: DailyWhipsawReply }) {
  const events = r.events ?? [];
  return (
    <div className="space-y-4" data-testid="whipsaw-result">
      <DailyVerdictBanner
        verdict={r.verdict}
        verdictCode={r.verdict_code}
        advice={r.advice}
        adviceCode={r.advice_code}
      />
      <div className="grid grid-cols-2 gap-3 lg:grid-cols-4">
        {[
          {
            id: "events",
            label: t("whipsaw_detect.event_count"),
            value: dailyNumber(r.n_events),
            hint: t("whipsaw_detect.threshold_hint", { n: thresholdOf(r) }),
            tone: eventCountTone(r.n_events),
          },
          {
            id: "loss_events",
            label: t("whipsaw_detect.loss_events"),
            value: dailyNumber(r.n_loss_events),
            tone: lossEventTone(r.n_loss_events),
          },
          {
            id: "total",
            label: t("whipsaw_detect.total_combined"),
            value: formatDailySignedMoney(r.total_combined_pnl),
            tone: moneyTone(r.total_combined_pnl),
          },
          {
            id: "avg",
            label: t("whipsaw_detect.avg_combined"),
            value: formatDailySignedMoney(r.avg_combined_pnl),
            tone: moneyTone(r.avg_combined_pnl),
          },
        ].map(({ id, ...card }) => (
          <div key={id} data-kpi={id}>
            <KpiCard {...card} />
          </div>
        ))}
      </div>
      <section className="kv-card space-y-2 p-4">
        <h3 className="flex items-center gap-2 text-sm font-semibold">
          <Repeat className="h-4 w-4 text-warning" aria-hidden="true" />
          {t("whipsaw_detect.list_title")}
        </h3>
        <div className="overflow-x-auto">
          <table className="w-full text-xs" data-testid="whipsaw-events">
            <thead className="text-text-muted">
              <tr>
                <th className="py-1 text-left font-normal">{t("whipsaw_detect.col_symbol")}</th>
                <th className="py-1 text-left font-normal">{t("whipsaw_detect.col_first")}</th>
                <th className="py-1 text-left font-normal">{t("whipsaw_detect.col_second")}</th>
                <th className="py-1 text-right font-normal">{t("whipsaw_detect.col_gap")}</th>
                <th className="py-1 text-right font-normal">{t("whipsaw_detect.col_first_pnl")}</th>
                <th className="py-1 text-right font-normal">
                  {t("whipsaw_detect.col_second_pnl")}
                </th>
                <th className="py-1 text-right font-normal">{t("whipsaw_detect.col_total")}</th>
              </tr>
            </thead>
            <tbody>
              {events.length === 0 ? (
                <tr className="border-t border-border-subtle">
                  <td
                    colSpan={7}
                    className="py-3 text-center text-success"
                    data-testid="whipsaw-none"
                  >
                    {t("whipsaw_detect.none_detected")}
                  </td>
                </tr>
              ) : (
                events.map((e, i) => (
                  <tr
                    key={eventKey(e, i)}
                    className="border-t border-border-subtle"
                    data-event={eventKey(e, i)}
                  >
                    <td className="py-1 font-medium">{e.symbol}</td>
                    <td className="py-1">{tradeCell(e.first_side, e.lots_first, t)}</td>
                    <td className="py-1">{tradeCell(e.second_side, e.lots_second, t)}</td>
                    <td className="py-1 text-right font-mono">
                      {formatDailyDuration(e.gap_minutes)}
                    </td>
                    <td className={`py-1 text-right font-mono ${pnlClass(e.first_pnl)}`}>
                      {formatDailySignedMoney(e.first_pnl)}
                    </td>
                    <td className={`py-1 text-right font-mono ${pnlClass(e.second_pnl)}`}>
                      {formatDailySignedMoney(e.second_pnl)}
                    </td>
                    <td
                      className={`py-1 text-right font-mono font-medium ${pnlClass(e.combined_pnl)}`}
                    >
                      {formatDailySignedMoney(e.combined_pnl)}
                    </td>
                  </tr>
                ))
              )}
            </tbody>
          </table>
        </div>
      </section>
      <AnalysisNotice tone="info">
        <b>{t("whipsaw_detect.note_label")}</b>
        {t("whipsaw_detect.note_body")}
      </AnalysisNotice>
    </div>
  );
}

export function WhipsawDetectPage() {
  return (
    <div className="space-y-4" data-testid="whipsaw-detect-page">
      <DailyPage
        name="whipsaw-detect"
        load={(s) =>
          commandApi.dailyWhipsawDetect(s.accountId, s.projectId, s.filter, GAP_THRESHOLD_MINUTES)
        }
      >
        {(d: DailyWhipsawReply) => <Body r={d} />}
      </DailyPage>
    </div>
  );
}
