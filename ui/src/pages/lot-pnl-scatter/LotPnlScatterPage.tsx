// How position size relates to the result: heavy against light trades, the lots × result scatter
// with its regression, and the result of each lot-size bucket.
import { commandApi } from "../../api/commandApi";
import type { DailyLotScatterReply } from "../../api/decode";
import { DataTable, textColumn, type DataColumn } from "../../components/analysis";
import { t } from "../../i18n";
import { currencySymbol } from "../../lib/format";
import { DailyPage, DailyScatterPlot, DailyVerdictBanner } from "../daily-kit";
import { bucketColumns, KpiRow } from "../../components/daily/DailyParts";
import { lotBuckets, lotCards, lotPoints, regressionText, type LotBucketRow } from "./lotPnlModel";

const k = "lot_pnl_scatter.";

const columns = (): DataColumn<LotBucketRow>[] => [
  textColumn("range", t(`${k}col_range`), (r) => r.label),
  ...bucketColumns<LotBucketRow>(
    {
      count: t(`${k}col_count`),
      winRate: t(`${k}col_winrate`),
      avg: t(`${k}col_avg`),
      total: t(`${k}col_total`),
    },
    (r) => r.count,
  ),
];

function LotBody({ data }: { data: DailyLotScatterReply }) {
  const cards = lotCards(data, t);
  const points = lotPoints(data.scatter);
  const regression = regressionText(data.regression, t);
  return (
    <div className="space-y-4" data-testid="lot-body">
      <DailyVerdictBanner
        verdict={data.verdict}
        verdictCode={data.verdict_code}
        advice={data.advice}
        adviceCode={data.advice_code}
      />
      {cards.length ? <KpiRow testId="lot-kpis" className="sm:grid-cols-2" items={cards} /> : null}
      {points.length ? (
        <div className="kv-card space-y-2 p-4" data-testid="lot-scatter">
          <div className="flex flex-wrap items-baseline justify-between gap-2">
            <h3 className="text-sm font-semibold">{t(`${k}scatter_title`)}</h3>
            {regression ? (
              <span className="font-mono text-xs text-text-muted" data-testid="lot-regression">
                {regression}
              </span>
            ) : null}
          </div>
          <DailyScatterPlot
            points={points}
            xLabel={t(`${k}x_label`)}
            yLabel={t(`${k}y_label`, { currency: currencySymbol().trim() })}
            yKind="money"
          />
        </div>
      ) : null}
      <div className="kv-card space-y-2 overflow-x-auto p-4">
        <h3 className="text-sm font-semibold">{t(`${k}bucket_title`)}</h3>
        <DataTable
          testId="lot-buckets"
          columns={columns()}
          rows={lotBuckets(data.buckets)}
          rowKey={(r) => r.label}
          sortable={false}
        />
      </div>
    </div>
  );
}

export function LotPnlScatterPage() {
  return (
    <DailyPage<DailyLotScatterReply>
      name="lot-pnl-scatter"
      load={(s) => commandApi.dailyLotPnlScatter(s.accountId, s.projectId, s.filter)}
    >
      {(data) => <LotBody data={data} />}
    </DailyPage>
  );
}
