// Figures shared by the execution and exposure pages: the colour of a signed amount, and the
// win rate, average and total of a bucket, shown only when the bucket holds trades.
import { figureOf, type Rec } from "../../api/decode/shape";
import { formatDailyPct, formatDailySignedMoney } from "./dailyFormat";
import { signClass } from "../../lib/format";

/** Green above zero, red below, none at zero or without a figure. */
export const pnlClass = (v: number | null | undefined): string => signClass(v);

export interface BucketFigures {
  winRate: string;
  avg: string;
  total: string;
  avgValue: number | null;
  totalValue: number | null;
}

/** A bucket's figures; with no trades in it (its count under `countKey`) each reads "—". */
export function bucketFigures(b: Rec, countKey: "count" | "trades" = "count"): BucketFigures {
  const some = (figureOf(b[countKey]) ?? 0) > 0;
  const avgValue = some ? figureOf(b.avg_pnl) : null;
  const totalValue = some ? figureOf(b.total_pnl) : null;
  return {
    winRate: some ? formatDailyPct(figureOf(b.win_rate)) : "—",
    avg: formatDailySignedMoney(avgValue),
    total: formatDailySignedMoney(totalValue),
    avgValue,
    totalValue,
  };
}
