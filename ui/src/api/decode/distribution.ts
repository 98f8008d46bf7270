// The per-trade distribution (histogram and summary statistics) and the deep distribution
// analysis: profit concentration, R-multiple expectancy, streak depth and the normality test.
import { figureOf, isRecord, recordOf, recordOrNull, type Rec } from "./shape";

export const DISTRIBUTION_STATS = [
  "count",
  "mean",
  "median",
  "std",
  "skew",
  "kurtosis",
  "min",
  "p25",
  "p75",
  "max",
] as const;
export type DistributionStat = (typeof DISTRIBUTION_STATS)[number];

export interface Distribution {
  bins: unknown[];
  counts: unknown[];
  stats: Record<DistributionStat, unknown>;
}

const listOf = (v: unknown): unknown[] => (Array.isArray(v) ? v : []);

export function decodeDistribution(raw: unknown): Distribution {
  const d = recordOf(raw);
  const s = recordOf(d.stats);
  const stats = {} as Record<DistributionStat, unknown>;
  for (const k of DISTRIBUTION_STATS) stats[k] = s[k];
  return { bins: listOf(d.bins), counts: listOf(d.counts), stats };
}

export interface StreakStats {
  count: unknown;
  mean: unknown;
  median: unknown;
  max: unknown;
}

export interface DistributionPlus {
  concentration: Record<string, unknown> | null;
  rMultiple: {
    available: boolean;
    message: string | null;
    n: unknown;
    expectancyR: unknown;
    winRateR: unknown;
    avgWinR: unknown;
    avgLossR: unknown;
  } | null;
  streaks: { win: StreakStats | null; loss: StreakStats | null } | null;
  qq: {
    n: number | null;
    pValue: number | null;
    shapiroP: number | null;
    testAvailable: boolean | undefined;
    rejectNormality: boolean | undefined;
  } | null;
}

const streakOf = (v: unknown): StreakStats | null => {
  if (!isRecord(v)) return null;
  return { count: v.count, mean: v.mean, median: v.median, max: v.max };
};

const flag = (r: Rec, key: string): boolean | undefined =>
  key in r && typeof r[key] === "boolean" ? (r[key] as boolean) : undefined;

export function decodeDistributionPlus(raw: unknown): DistributionPlus {
  const p = recordOf(raw);
  const r = recordOrNull(p.r_multiple);
  const streak = recordOrNull(p.streak_depth);
  const qq = recordOrNull(p.qq_plot);
  const win = streak ? streakOf(streak.win_stats) : null;
  const loss = streak ? streakOf(streak.loss_stats) : null;
  return {
    concentration: recordOrNull(recordOf(p.lift_curve).concentration_metrics),
    rMultiple: r
      ? {
          available: r.available === true,
          message: typeof r.message === "string" && r.message !== "" ? r.message : null,
          n: r.n,
          expectancyR: r.expectancy_r,
          winRateR: r.win_rate_r,
          avgWinR: r.avg_win_r,
          avgLossR: r.avg_loss_r,
        }
      : null,
    streaks: win || loss ? { win, loss } : null,
    qq: qq
      ? {
          n: figureOf(qq.n),
          pValue: figureOf(qq.p_value),
          shapiroP: figureOf(qq.shapiro_p),
          testAvailable: flag(qq, "test_available"),
          rejectNormality: flag(qq, "reject_normality"),
        }
      : null,
  };
}

/** The distribution as the engine answers it: bin edges, counts and the statistics. */
export interface DistributionReply {
  bins?: unknown[];
  counts?: unknown[];
  stats?: Rec;
  [key: string]: unknown;
}
/** The extended distribution: concentration, R multiples, streak depth and the QQ test. */
export interface DistributionPlusReply {
  lift_curve?: { concentration_metrics?: Rec; [key: string]: unknown };
  r_multiple?: Rec;
  streak_depth?: { win_stats?: Rec; loss_stats?: Rec; [key: string]: unknown };
  qq_plot?: Rec;
  [key: string]: unknown;
}
