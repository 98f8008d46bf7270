// The cooling-period page's figures: the edge loss with its sign, its tone, and the
// after-loss and after-win cells of the gap buckets.
import type { DailyCoolingReply } from "../../api/decode";
import { isFiniteNumber, formatFixed } from "../../lib/format";
import { formatDailyPct, formatDailySignedMoney } from "../daily-kit";

type GroupStats = DailyCoolingReply["after_loss_5min"];

/**
 * The edge loss in points, signed as its hint's difference (calm-period win rate − revenge-trade
 * win rate) comes out: "+12.5%" when calm entries win more, "−3.2%" when revenge entries do; "—"
 * when the engine could not compare the two.
 */
export function edgeLossText(value: unknown): string {
  if (!isFiniteNumber(value)) return "—";
  const shown = formatFixed(Math.abs(value), 1);
  const sign = Number(shown) === 0 ? "" : value > 0 ? "+" : "−";
  return `${sign}${shown}%`;
}

/** Bad once calm entries win more than 5 points over revenge entries. */
export const edgeLossTone = (value: unknown): "bad" | "neutral" =>
  (isFiniteNumber(value) ? value : 0) > 5 ? "bad" : "neutral";

/** "trades / win rate / average" of a bucket's side, "—" when it holds no trade. */
export function groupCell(g: GroupStats | null): string {
  const count = g && isFiniteNumber(g.count) ? g.count : 0;
  if (count <= 0) return "—";
  return [String(count), formatDailyPct(g?.win_rate), formatDailySignedMoney(g?.avg_pnl)].join(
    " / ",
  );
}
