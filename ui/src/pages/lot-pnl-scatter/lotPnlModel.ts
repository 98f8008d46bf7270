// The lot-size page's rules: the heavy and light cards, the regression line text, the scatter
// points and the bucket rows.
import { figureOf, recordOrNull, recordsOf } from "../../api/decode/shape";
import type { KpiTone } from "../../components/analysis";
import type { Translate } from "../../components/analysis/types";
import { DAILY_COLORS, formatDailyPct, formatDailySignedMoney } from "../daily-kit";
import { bucketFigures, type BucketFigures } from "../../components/daily/dailyFigures";

import { formatFixed } from "../../lib/format";
export interface LotCard {
  id: "heavy" | "light";
  label: string;
  value: string;
  hint: string;
  tone: KpiTone;
}

const fixedOr = (v: unknown, digits: number) => {
  const n = figureOf(v);
  return n === null ? "—" : formatFixed(n, digits);
};

/** Both cards, or none: a split needs trades on both sides of the threshold. */
export function lotCards(result: unknown, t: Translate): LotCard[] {
  const r = recordOrNull(result) ?? {};
  const heavy = recordOrNull(r.heavy_stats);
  const light = recordOrNull(r.light_stats);
  if (!heavy || !light) return [];
  const n = fixedOr(r.heavy_threshold, 2);
  const card = (id: LotCard["id"], pack: Record<string, unknown>): LotCard => {
    const avg = figureOf(pack.avg_pnl);
    return {
      id,
      label: t(`lot_pnl_scatter.${id}`, { n }),
      value: formatDailySignedMoney(avg),
      hint: t("lot_pnl_scatter.sub_hint", {
        n: figureOf(pack.count) ?? 0,
        wr: formatDailyPct(figureOf(pack.win_rate)),
      }),
      tone: avg === null ? "neutral" : avg >= 0 ? "good" : "bad",
    };
  };
  return [card("heavy", heavy), card("light", light)];
}

/** "Slope … · R² …", or null without a regression. */
export function regressionText(regression: unknown, t: Translate): string | null {
  const reg = recordOrNull(regression);
  if (!reg) return null;
  return t("lot_pnl_scatter.regression", {
    slope: fixedOr(reg.slope, 2),
    r2: fixedOr(reg.r_squared, 3),
  });
}

export function lotPoints(scatter: unknown): { x: number; y: number; color: string }[] {
  return recordsOf(scatter).flatMap((p) => {
    const x = figureOf(p.lots);
    const y = figureOf(p.pnl);
    if (x === null || y === null) return [];
    return [{ x, y, color: p.is_winner === true ? DAILY_COLORS.green : DAILY_COLORS.red }];
  });
}

export interface LotBucketRow extends BucketFigures {
  label: string;
  count: number;
}

/** Bucket rows; an empty bucket shows only its count. */
export function lotBuckets(buckets: unknown): LotBucketRow[] {
  return recordsOf(buckets).map((b, i) => ({
    label: typeof b.label === "string" && b.label ? b.label : `#${i + 1}`,
    count: figureOf(b.count) ?? 0,
    ...bucketFigures(b),
  }));
}
