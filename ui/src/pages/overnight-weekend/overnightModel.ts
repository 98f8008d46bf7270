// The overnight/weekend page's rules: the three holding-span cards and the rows of the two
// worst-loss lists.
import { figureOf, recordOrNull, recordsOf } from "../../api/decode/shape";
import type { KpiTone } from "../../components/analysis";
import type { Translate } from "../../components/analysis/types";
import { formatDailyPct, formatDailySignedMoney } from "../daily-kit";

import { formatFixed } from "../../lib/format";
// Each span keeps its tone whatever its figures: holding longer is the exposure.
export const SPANS: { id: "intraday" | "overnight" | "weekend"; tone: KpiTone }[] = [
  { id: "intraday", tone: "good" },
  { id: "overnight", tone: "warn" },
  { id: "weekend", tone: "bad" },
];

export interface MoneyPair {
  id: string;
  label: string;
  value: string;
  amount: number | null;
}

export interface SpanCard {
  countRatio: string;
  winRate: string;
  pairs: MoneyPair[];
  avgHold: string;
}

/** A span's card, or null ("No sample") when its pack is missing or empty. */
export function spanCard(pack: unknown, t: Translate): SpanCard | null {
  const p = recordOrNull(pack);
  const count = figureOf(p?.count) ?? 0;
  if (!p || count <= 0) return null;
  const k = "overnight_weekend.";
  const money = (id: string, key: string): MoneyPair => {
    const amount = figureOf(p[key]);
    return { id, label: t(`${k}${id}`), value: formatDailySignedMoney(amount), amount };
  };
  const hold = figureOf(p.avg_hold_hours);
  return {
    countRatio: t(`${k}count_ratio`, { n: count, ratio: formatDailyPct(figureOf(p.ratio)) }),
    winRate: formatDailyPct(figureOf(p.win_rate)),
    pairs: [
      money("avg_pnl", "avg_pnl"),
      money("total_pnl", "total_pnl"),
      money("total_swap", "total_swap"),
    ],
    avgHold: hold === null ? "—" : t(`${k}hours`, { n: formatFixed(hold, 1) }),
  };
}

export interface SampleRow {
  key: string;
  symbol: string;
  side: string;
  hold: string;
  swap: string | null;
  pnl: string;
  pnlValue: number | null;
}

/** A worst-loss row; the swap cell is left out when the trade paid or earned no swap. */
export function sampleRows(samples: unknown): SampleRow[] {
  return recordsOf(samples).map((s, i) => {
    const hold = figureOf(s.hold_hours);
    const swap = figureOf(s.swap) ?? 0;
    const pnlValue = figureOf(s.pnl);
    return {
      key: String(s.trade_id ?? `row-${i}`),
      symbol: typeof s.symbol === "string" ? s.symbol : "",
      side: typeof s.side === "string" ? s.side : "",
      hold: hold === null ? "—" : `${formatFixed(hold, 1)}h`,
      swap: swap !== 0 ? formatDailySignedMoney(swap) : null,
      pnl: formatDailySignedMoney(pnlValue),
      pnlValue,
    };
  });
}
