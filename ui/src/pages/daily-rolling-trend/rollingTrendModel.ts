// One card per rolling window of the engine's answer, in the engine's order.
import type { DailyRollingTrendReply } from "../../api/decode";
import type { KpiTone } from "../../components/analysis";
import { formatFixed, isFiniteNumber } from "../../lib/format";
import { DAILY_COLORS, dailyNumber, formatDailyPct, formatDailySignedMoney } from "../daily-kit";

type Translate = (key: string, params?: Record<string, unknown>) => string;

export interface WindowCard {
  key: string;
  title: string;
  count: string;
  net: { value: string; tone: KpiTone };
  winRate: string;
  rr: string;
  vsPrev: { text: string; color: string | null };
  /** The cumulative values to draw, or null when there are not enough points. */
  spark: number[] | null;
  sparkColor: string;
}

export function windowCards(r: DailyRollingTrendReply, t: Translate): WindowCard[] {
  const windows = Array.isArray(r.windows) ? r.windows : [];
  return windows.map((w, i) => {
    const net = dailyNumber(w.net_pnl);
    const trend = w.trend_vs_prev_pct;
    const points = Array.isArray(w.spark) ? w.spark.map((p) => p?.cum_pnl) : [];
    return {
      key: `${w.window_days ?? "?"}-${i}`,
      title: t("daily_rolling_trend.window_title", { n: w.window_days ?? "—" }),
      count: t("daily_rolling_trend.count", { n: dailyNumber(w.trades) }),
      net: {
        value: formatDailySignedMoney(w.net_pnl),
        tone: net >= 0 ? "good" : "bad",
      },
      winRate: formatDailyPct(w.win_rate),
      rr: formatFixed(w.avg_rr, 2),
      vsPrev: {
        text: t("daily_rolling_trend.vs_prev", {
          v: isFiniteNumber(trend) ? formatDailyPct(trend) : "—",
        }),
        color: !isFiniteNumber(trend) ? null : trend > 0 ? DAILY_COLORS.green : DAILY_COLORS.red,
      },
      spark: points.length > 1 ? points.map((v) => (isFiniteNumber(v) ? v : NaN)) : null,
      sparkColor: net >= 0 ? DAILY_COLORS.green : DAILY_COLORS.red,
    };
  });
}
