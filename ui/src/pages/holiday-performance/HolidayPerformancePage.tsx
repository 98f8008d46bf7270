// Trading on and around holidays against ordinary days, and the result of each holiday that
// had trades. The holidays are the engine's list.
import { commandApi } from "../../api/commandApi";
import type { DailyHolidayReply } from "../../api/decode";
import {
  DataTable,
  KpiCard,
  textColumn,
  type DataColumn,
  type KpiTone,
} from "../../components/analysis";
import { t } from "../../i18n";
import { DailyPage, DailyVerdictBanner } from "../daily-kit";
import { pnlClass } from "../../components/daily/dailyFigures";
import { bucketColumns, Pairs, SampleCard } from "../../components/daily/DailyParts";
import { DAY_KINDS, dayKindCard, holidayRows, type HolidayRow } from "./holidayModel";

const k = "holiday_performance.";

const columns = (): DataColumn<HolidayRow>[] => [
  textColumn("date", t(`${k}col_date`), (r) => r.date, { cellClassName: "font-mono" }),
  textColumn("holiday", t(`${k}col_holiday`), (r) => r.name),
  textColumn("impact", t(`${k}col_impact`), (r) => r.impact, { cellClassName: "text-text-muted" }),
  ...bucketColumns<HolidayRow>(
    {
      count: t(`${k}col_count`),
      winRate: t(`${k}col_winrate`),
      avg: t(`${k}col_avg`),
      total: t(`${k}col_total`),
    },
    (r) => r.trades,
  ),
];

function DayKindBox({
  id,
  labelKey,
  tone,
  pack,
}: {
  id: string;
  labelKey: string;
  tone: KpiTone;
  pack: unknown;
}) {
  const card = dayKindCard(pack, t);
  return (
    <SampleCard
      testId={`holiday-${id}`}
      title={t(labelKey)}
      aside={card?.count}
      empty={card ? null : t(`${k}no_sample`)}
    >
      {card ? (
        <>
          <KpiCard label={t(`${k}win_rate`)} value={card.winRate} tone={tone} size="sm" />
          <Pairs
            rows={[
              {
                id: "avg_pnl",
                label: t(`${k}avg_pnl`),
                value: card.avg,
                className: pnlClass(card.avgValue),
              },
              { id: "trades_per_day", label: t(`${k}trades_per_day`), value: card.perDay },
            ]}
          />
        </>
      ) : null}
    </SampleCard>
  );
}

function HolidayBody({ data }: { data: DailyHolidayReply }) {
  const rows = holidayRows(data.holidays_detail, t);
  const packs: Record<string, unknown> = { ...data };
  return (
    <div className="space-y-4" data-testid="holiday-body">
      <DailyVerdictBanner
        verdict={data.verdict}
        verdictCode={data.verdict_code}
        advice={data.advice}
        adviceCode={data.advice_code}
      />
      <div className="grid gap-4 lg:grid-cols-3">
        {DAY_KINDS.map((d) => (
          <DayKindBox
            key={d.id}
            id={d.id}
            labelKey={d.labelKey}
            tone={d.tone}
            pack={packs[d.key]}
          />
        ))}
      </div>
      <SampleCard
        testId="holiday-detail"
        title={t(`${k}detail_title`, { n: data.n_holidays_with_trades ?? 0 })}
        empty={rows.length ? null : t(`${k}no_records`)}
      >
        <div className="overflow-x-auto">
          <DataTable
            testId="holiday-table"
            columns={columns()}
            rows={rows}
            rowKey={(r) => r.date}
            sortable={false}
          />
        </div>
      </SampleCard>
      <p className="rounded border border-info/30 bg-info/5 p-3 text-xs text-text-muted">
        {t(`${k}note`)}
      </p>
    </div>
  );
}

export function HolidayPerformancePage() {
  return (
    <DailyPage<DailyHolidayReply>
      name="holiday-performance"
      load={(s) => commandApi.dailyHolidayPerformance(s.accountId, s.projectId, s.filter)}
    >
      {(data) => <HolidayBody data={data} />}
    </DailyPage>
  );
}
