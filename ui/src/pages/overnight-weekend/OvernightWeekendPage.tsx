// Exposure beyond the trading day: intraday, overnight and over-weekend trades side by side,
// and the five largest losses of the two held spans.
import { commandApi } from "../../api/commandApi";
import type { DailyOvernightReply } from "../../api/decode";
import { KpiCard, type KpiTone } from "../../components/analysis";
import { t } from "../../i18n";
import { DailyPage, DailyVerdictBanner } from "../daily-kit";
import { pnlClass } from "../../components/daily/dailyFigures";
import { Pairs, SampleCard } from "../../components/daily/DailyParts";
import { sampleRows, spanCard, SPANS } from "./overnightModel";

const k = "overnight_weekend.";

function SpanBox({ id, tone, pack }: { id: string; tone: KpiTone; pack: unknown }) {
  const card = spanCard(pack, t);
  return (
    <SampleCard
      testId={`overnight-${id}`}
      title={t(`${k}${id}`)}
      aside={card?.countRatio}
      empty={card ? null : t(`${k}no_sample`)}
    >
      {card ? (
        <>
          <KpiCard label={t(`${k}win_rate`)} value={card.winRate} tone={tone} size="sm" />
          <Pairs
            rows={[
              ...card.pairs.map((p) => ({ ...p, className: pnlClass(p.amount) })),
              { id: "avg_hold", label: t(`${k}avg_hold`), value: card.avgHold },
            ]}
          />
        </>
      ) : null}
    </SampleCard>
  );
}

function WorstList({ id, title, samples }: { id: string; title: string; samples: unknown }) {
  const rows = sampleRows(samples);
  return (
    <SampleCard testId={`overnight-${id}`} title={title} empty={rows.length ? null : t(`${k}none`)}>
      <table className="w-full text-xs">
        <tbody>
          {rows.map((r) => (
            <tr key={r.key} data-trade={r.key} className="border-t border-border-subtle">
              <td className="py-1">
                {r.symbol} <span className="text-text-muted">{r.side}</span>
              </td>
              <td className="py-1 text-right font-mono text-text-muted">{r.hold}</td>
              {r.swap !== null ? (
                <td className="py-1 text-right font-mono text-warning" data-cell="swap">
                  {r.swap}
                </td>
              ) : null}
              <td className={`py-1 text-right font-mono ${pnlClass(r.pnlValue)}`} data-cell="pnl">
                {r.pnl}
              </td>
            </tr>
          ))}
        </tbody>
      </table>
    </SampleCard>
  );
}

function OvernightBody({ data }: { data: DailyOvernightReply }) {
  return (
    <div className="space-y-4" data-testid="overnight-body">
      <DailyVerdictBanner
        verdict={data.verdict}
        verdictCode={data.verdict_code}
        advice={data.advice}
        adviceCode={data.advice_code}
      />
      <div className="grid gap-4 lg:grid-cols-3">
        {SPANS.map((s) => (
          <SpanBox key={s.id} id={s.id} tone={s.tone} pack={data[s.id]} />
        ))}
      </div>
      <div className="grid gap-4 lg:grid-cols-2">
        <WorstList
          id="overnight-worst"
          title={t(`${k}overnight_worst`)}
          samples={data.samples_overnight_worst}
        />
        <WorstList
          id="weekend-worst"
          title={t(`${k}weekend_worst`)}
          samples={data.samples_weekend_worst}
        />
      </div>
    </div>
  );
}

export function OvernightWeekendPage() {
  return (
    <DailyPage<DailyOvernightReply>
      name="overnight-weekend"
      load={(s) => commandApi.dailyOvernightWeekend(s.accountId, s.projectId, s.filter)}
    >
      {(data) => <OvernightBody data={data} />}
    </DailyPage>
  );
}
