// The two leaderboards of the best and worst trades: their titles, subtitles and columns.
import type { DailyTopWorstReply } from "../../api/decode";
import { figureColumn, textColumn, type DataColumn } from "../../components/analysis";
import { formatFixed, signClass } from "../../lib/format";
import { dailyNumber, formatDailyDuration, formatDailySignedMoney } from "../daily-kit";

export type DailyRankedTrade = NonNullable<DailyTopWorstReply["top_winners"]>[number];

type Translate = (key: string, params?: Record<string, unknown>) => string;

export const TOP_N_CHOICES = [5, 10, 20, 30] as const;
export const DEFAULT_TOP_N = 10;

export type Board = "winners" | "losers";

export interface BoardView {
  title: string;
  subtitle: string;
  rows: DailyRankedTrade[];
}

export function boardView(r: DailyTopWorstReply, board: Board, n: number, t: Translate): BoardView {
  const winners = board === "winners";
  const share = winners ? r.pareto?.top_winners_share_pct : r.pareto?.worst_losers_share_pct;
  const list = winners ? r.top_winners : r.worst_losers;
  return {
    title: t(winners ? "daily_top_worst.winners_title" : "daily_top_worst.losers_title", { n }),
    subtitle: t(winners ? "daily_top_worst.winners_sub" : "daily_top_worst.losers_sub", {
      pct: formatFixed(dailyNumber(share), 0),
      total: dailyNumber(winners ? r.n_winners_total : r.n_losers_total),
    }),
    rows: Array.isArray(list) ? list : [],
  };
}

/** The day a trade closed on the account's clock: the date part of its closing moment. */
export function closeDay(closeTime: unknown): string {
  if (typeof closeTime !== "string") return "";
  const day = /^\d{4}-\d{2}-\d{2}/.exec(closeTime.trim());
  return day ? day[0] : "";
}

/** Buy and sell in the page's language; any other side as the engine wrote it. */
export function sideText(side: unknown, t: Translate): string {
  const s = typeof side === "string" ? side.trim().toLowerCase() : "";
  if (s === "buy" || s === "sell") return t(`trades.${s}`);
  return typeof side === "string" ? side : "";
}

export function boardColumns(board: Board, t: Translate): DataColumn<DailyRankedTrade>[] {
  return [
    textColumn("symbol", t("daily_top_worst.col_symbol"), (r) => r.symbol),
    textColumn("side", t("daily_top_worst.col_side"), (r) => sideText(r.side, t)),
    figureColumn(
      "lots",
      t("daily_top_worst.col_lots"),
      (r) => r.lots,
      (v) => formatFixed(v, 2),
    ),
    figureColumn("hold", t("daily_top_worst.col_hold"), (r) => r.hold_minutes, formatDailyDuration),
    figureColumn("pnl", t("daily_top_worst.col_pnl"), (r) => r.pnl, formatDailySignedMoney, {
      cellClassName: (r) => signClass(r.pnl),
    }),
    textColumn("date", t("daily_top_worst.col_date"), (r) => closeDay(r.close_time)),
  ];
}
