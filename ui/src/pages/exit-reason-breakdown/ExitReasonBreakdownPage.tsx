// How trades are closed: the share of each exit method as a bar list, and the results of each
// method in a table, in the engine's order.
import { commandApi } from "../../api/commandApi";
import type { DailyExitReasonReply } from "../../api/decode";
import { DataTable, figureColumn, textColumn, type DataColumn } from "../../components/analysis";
import { t } from "../../i18n";
import { DailyBarList, DailyPage, DailyVerdictBanner } from "../daily-kit";
import { bucketColumns } from "../../components/daily/DailyParts";
import { exitBars, exitRows, type ExitRow } from "./exitReasonModel";

const k = "exit_reason_breakdown.";

const columns = (): DataColumn<ExitRow>[] => {
  const [count, ...figures] = bucketColumns<ExitRow>(
    {
      count: t(`${k}col_count`),
      winRate: t(`${k}col_winrate`),
      avg: t(`${k}col_avg`),
      total: t(`${k}col_total`),
    },
    (r) => r.count,
  );
  return [
    textColumn("method", t(`${k}col_method`), (r) => r.label, {
      render: (r) => (
        <span className="inline-flex items-center gap-2">
          <span
            className="h-2 w-2 rounded-full"
            style={{ backgroundColor: r.color }}
            data-color={r.color}
          />
          {r.label}
        </span>
      ),
    }),
    count,
    figureColumn("pct", t(`${k}col_pct`), (r) => r.share, undefined, {
      cellClassName: "text-text-muted",
    }),
    ...figures,
  ];
};

function ExitBody({ data }: { data: DailyExitReasonReply }) {
  const rows = exitRows(data.categories);
  return (
    <div className="space-y-4" data-testid="exit-body">
      <DailyVerdictBanner
        verdict={data.verdict}
        verdictCode={data.verdict_code}
        advice={data.advice}
        adviceCode={data.advice_code}
      />
      <div className="kv-card space-y-3 p-4" data-testid="exit-bars">
        <h3 className="text-sm font-semibold">{t(`${k}chart_title`)}</h3>
        <DailyBarList data={exitBars(rows)} formatLabel={(v) => t(`${k}count_label`, { n: v })} />
      </div>
      <div className="kv-card overflow-x-auto p-4">
        <DataTable
          testId="exit-table"
          columns={columns()}
          rows={rows}
          rowKey={(r) => r.key}
          rowProps={(r) => ({ "data-key": r.key }) as never}
          sortable={false}
        />
      </div>
      <p className="text-xs text-text-muted" data-testid="exit-note">
        <strong>{t(`${k}note_label`)}</strong>
        {t(`${k}note_body`)}
      </p>
    </div>
  );
}

export function ExitReasonBreakdownPage() {
  return (
    <DailyPage<DailyExitReasonReply>
      name="exit-reason-breakdown"
      load={(s) => commandApi.dailyExitReasonBreakdown(s.accountId, s.projectId, s.filter)}
    >
      {(data) => <ExitBody data={data} />}
    </DailyPage>
  );
}
