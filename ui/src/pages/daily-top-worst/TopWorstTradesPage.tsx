// The N most profitable and N worst trades, with the share of all profit or loss they hold.
import { useMemo, useState } from "react";
import { Skull, Trophy } from "lucide-react";
import { commandApi } from "../../api/commandApi";
import type { DailyTopWorstReply } from "../../api/decode";
import { DataTable, DataTableHead } from "../../components/analysis";
import { t } from "../../i18n";
import {
  DailyChips,
  DailyControlBar,
  dailyArgs,
  DailyPage,
  DailyVerdictBanner,
} from "../daily-kit";
import { boardColumns, boardView, DEFAULT_TOP_N, TOP_N_CHOICES, type Board } from "./topWorstModel";

function BoardTable({ r, board, n }: { r: DailyTopWorstReply; board: Board; n: number }) {
  const view = boardView(r, board, n, t);
  const columns = useMemo(() => boardColumns(board, t), [board]);
  const winners = board === "winners";
  return (
    <section className="kv-card space-y-2 p-4" data-testid={`daily-topworst-${board}`}>
      <div className="flex items-center gap-2">
        {winners ? (
          <Trophy className="h-4 w-4 text-success" aria-hidden="true" />
        ) : (
          <Skull className="h-4 w-4 text-danger" aria-hidden="true" />
        )}
        <div>
          <h3 className="text-sm font-semibold">{view.title}</h3>
          <p className="text-xs text-text-muted" data-field="subtitle">
            {view.subtitle}
          </p>
        </div>
      </div>
      {view.rows.length ? (
        <DataTable
          columns={columns}
          rows={view.rows}
          rowKey={(row, i) => `${row.trade_id ?? "x"}-${i}`}
          sortable={false}
        />
      ) : (
        <table className="w-full text-xs">
          <DataTableHead columns={columns} />
          <tbody>
            <tr className="border-t border-border-subtle">
              <td colSpan={columns.length} className="py-3 text-center text-text-muted">
                {t("daily_top_worst.no_trades")}
              </td>
            </tr>
          </tbody>
        </table>
      )}
    </section>
  );
}

export function TopWorstTradesPage() {
  const [n, setN] = useState<number>(DEFAULT_TOP_N);
  return (
    <div className="space-y-4" data-testid="daily-topworst-page">
      <DailyControlBar>
        <DailyChips
          testId="daily-topworst-n"
          value={n}
          onChange={setN}
          prefix={<span className="text-text-muted">{t("daily_top_worst.show_top")}</span>}
          suffix={<span className="text-text-muted">{t("daily_top_worst.trades_suffix")}</span>}
          options={TOP_N_CHOICES.map((v) => ({ value: v, label: String(v) }))}
        />
      </DailyControlBar>
      <DailyPage
        name="top-worst-trades"
        load={(scope) => commandApi.dailyTopWorstTrades(...dailyArgs(scope), n)}
        deps={[n]}
      >
        {(r: DailyTopWorstReply) => (
          <div className="space-y-4" data-testid="daily-topworst-body">
            <DailyVerdictBanner verdict={r.verdict} verdictCode={r.verdict_code} />
            <div className="grid gap-4 lg:grid-cols-2">
              <BoardTable r={r} board="winners" n={n} />
              <BoardTable r={r} board="losers" n={n} />
            </div>
          </div>
        )}
      </DailyPage>
    </div>
  );
}
