// The engine's bounded view of a history, made from the page's former reading of every row: what
// a test answers for "kovra_trade_replay_view" (the engine's own answer is held to the same
// figures by its tests).
import {
  chartTimeOf,
  normalizeChartSeries,
  pointsForColumns,
} from "../../components/charts/chartData";
import type { ReplayViewReply } from "../../api/decode";
import { HISTORY_ROW_CAP, type ReplayTrade } from "./replayModel";
import { equityPoints, runningSeries } from "./formerReplay.testing";

export function replayViewOf(
  all: readonly ReplayTrade[],
  args: Record<string, unknown>,
): ReplayViewReply {
  const limit = typeof args.limit === "number" ? args.limit : HISTORY_ROW_CAP;
  const list = all.slice(0, limit);
  const n = list.length;
  const balance = typeof args.balance === "number" ? args.balance : 10000;
  const s = runningSeries(list, balance);
  const out: ReplayViewReply = { total: all.length, count: n };
  if (n === 0) return out;
  const seconds = normalizeChartSeries(
    equityPoints(list, s),
    (p) => p.time,
    (p) => p.value,
  );
  const columns = typeof args.columns === "number" ? args.columns : 0;
  if (columns > 0) {
    const kept = pointsForColumns(seconds, columns);
    out.curve = { time: kept.map((p) => p.time), equity: kept.map((p) => p.value) };
  }
  if (typeof args.from === "number") {
    const place = (at: number) => Math.min(n - 1, Math.max(0, at < 0 ? n + at : at));
    const from = place(args.from);
    const to = Math.min(place(typeof args.to === "number" ? args.to : -1), from + 4999);
    const at = Array.from({ length: Math.max(0, to - from + 1) }, (_, j) => from + j);
    const bySecond = new Map(seconds.map((p) => [p.time, p.value]));
    const endOf = (i: number) => bySecond.get(chartTimeOf(list[i].close_time_utc) ?? 0) ?? null;
    out.window = {
      from,
      close_time_utc: at.map((i) => String(list[i].close_time_utc)),
      profit_net: at.map((i) => (list[i].profit_net as number | null) ?? null),
      cumulative: at.map((i) => s.cumulative[i]),
      peak: at.map((i) => s.peak[i]),
      deepest_pct: at.map((i) => s.deepestPct[i]),
      deepest_amount: at.map((i) => s.deepestAmount[i]),
      wins: at.map((i) => s.wins[i]),
      second_equity: at.map(endOf),
    };
  }
  return out;
}
