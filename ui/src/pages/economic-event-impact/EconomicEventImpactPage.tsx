// Results in windows around economic events: the win rate per impact level beside the no-event
// baseline, and the trades before and after each event that overlaps trades.
import { useState } from "react";
import { commandApi } from "../../api/commandApi";
import type { DailyEconomicEventReply } from "../../api/decode";
import { DataTable, textColumn, type DataColumn } from "../../components/analysis";
import { t } from "../../i18n";
import { DailyChips, DailyControlBar, DailyPage, DailyVerdictBanner } from "../daily-kit";
import { KpiRow } from "../../components/daily/DailyParts";
import { DEFAULT_WINDOW, eventKpis, eventRows, WINDOWS, type EventRow } from "./eventImpactModel";

const k = "economic_event_impact.";

const columns = (): DataColumn<EventRow>[] => [
  textColumn("event", t(`${k}col_event`), (r) => r.name, {
    render: (r) => (
      <div>
        <div>{r.name}</div>
        <div className="font-mono text-[11px] text-text-muted">{r.time}</div>
      </div>
    ),
  }),
  textColumn("currency", t(`${k}col_currency`), (r) => r.currency, {
    render: (r) => (
      <span className="inline-flex items-center gap-1.5">
        <span>{r.currency}</span>
        <span className="h-2 w-2 rounded-full" style={{ backgroundColor: r.impactColor }} />
        <span className="text-text-muted">{r.impactLabel}</span>
      </span>
    ),
  }),
  textColumn("before", t(`${k}col_before`), (r) => r.before, { cellClassName: "font-mono" }),
  textColumn("after", t(`${k}col_after`), (r) => r.after, { cellClassName: "font-mono" }),
];

function EventBody({ data }: { data: DailyEconomicEventReply }) {
  const rows = eventRows(data.windows, t);
  return (
    <div className="space-y-4" data-testid="event-body">
      <DailyVerdictBanner
        verdict={data.verdict}
        verdictCode={data.verdict_code}
        advice={data.advice}
        adviceCode={data.advice_code}
      />
      <KpiRow testId="event-kpis" className="lg:grid-cols-4" items={eventKpis(data, t)} />
      <div className="kv-card space-y-2 p-4" data-testid="event-detail">
        <h3 className="text-sm font-semibold">
          {t(`${k}detail_title`, { n: data.n_events_with_trades ?? 0 })}
        </h3>
        {rows.length === 0 ? (
          <p className="text-xs text-text-muted">{t(`${k}no_overlap`)}</p>
        ) : (
          <div className="overflow-x-auto">
            <DataTable
              testId="event-table"
              columns={columns()}
              rows={rows}
              rowKey={(r) => r.key}
              sortable={false}
            />
          </div>
        )}
      </div>
      <p className="rounded border border-info/30 bg-info/5 p-3 text-xs text-text-muted">
        {t(`${k}note`)}
      </p>
    </div>
  );
}

export function EconomicEventImpactPage() {
  const [windowMinutes, setWindowMinutes] = useState(DEFAULT_WINDOW);
  return (
    <div className="space-y-4">
      <DailyControlBar>
        <DailyChips
          testId="event-window"
          value={windowMinutes}
          options={WINDOWS.map((v) => ({ value: v, label: t(`${k}minutes`, { n: v }) }))}
          onChange={setWindowMinutes}
          prefix={<span className="text-text-muted">{t(`${k}window_prefix`)}</span>}
        />
      </DailyControlBar>
      <DailyPage<DailyEconomicEventReply>
        name="economic-event-impact"
        load={(s) =>
          commandApi.dailyEconomicEventImpact(s.accountId, s.projectId, s.filter, windowMinutes)
        }
        deps={[windowMinutes]}
      >
        {(data) => <EventBody data={data} />}
      </DailyPage>
    </div>
  );
}
