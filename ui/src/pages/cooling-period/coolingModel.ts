// The cooling-period page's figures: the edge loss with its inverted sign, its tone, and the
// after-loss and after-win cells of the gap buckets.
import type { DailyCoolingReply } from "../../api/decode";
import { isFiniteNumber } from "../../lib/format";
import { formatDailyPct, formatDailySignedMoney } from "../daily-kit";

type GroupStats = DailyCoolingReply["after_loss_5min"];

/**
 * The edge loss as the win rate given up: a positive edge loss (calm entries win more) reads as
 * "−12.5%", a negative one as "+3.2%"; "—" when the engine could not compare the two.
 */
export function edgeLossText(value: unknown): string {
  if (!isFiniteNumber(value)) return "—";
  return `${value >= 0 ? "−" : "+"}${Math.abs(value).toFixed(1)}%`;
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
