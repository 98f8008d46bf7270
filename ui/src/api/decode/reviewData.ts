// What the rule-based review reads of the core pack: the metrics and the drawdown summary.
import { periodCountOf } from "./drawdown";
import { recordOf, recordOrNull, type Rec } from "./shape";

export interface ReviewDrawdown {
  periodCount: number;
  avgDrawdownPct: unknown;
  longestDrawdownDays: unknown;
  currentDrawdownPct: unknown;
}

export interface ReviewData {
  metrics: Rec;
  dd: ReviewDrawdown | null;
}

export function decodeReviewData(raw: unknown): ReviewData {
  const pack = recordOf(raw);
  const dd = recordOrNull(pack.drawdown);
  return {
    metrics: recordOf(pack.metrics),
    dd: dd
      ? {
          periodCount: periodCountOf(dd),
          avgDrawdownPct: dd.avg_drawdown_pct,
          longestDrawdownDays: dd.longest_drawdown_days,
          currentDrawdownPct: dd.current_drawdown_pct,
        }
      : null,
  };
}
