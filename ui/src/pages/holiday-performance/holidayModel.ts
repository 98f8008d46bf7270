// The holiday page's rules: the three day-kind cards and the per-holiday detail rows.
import { figureOf, recordOrNull, recordsOf } from "../../api/decode/shape";
import type { KpiTone } from "../../components/analysis";
import type { Translate } from "../../components/analysis/types";
import { dailyNote, formatDailyPct, formatDailySignedMoney } from "../daily-kit";
import { IMPACTS } from "../economic-event-impact/eventImpactModel";
import { bucketFigures, type BucketFigures } from "../../components/daily/dailyFigures";

import { formatFixed } from "../../lib/format";
export const DAY_KINDS: { id: string; key: string; labelKey: string; tone: KpiTone }[] = [
  { id: "on_day", key: "summary", labelKey: "holiday_performance.on_day", tone: "warn" },
  { id: "around", key: "around_holiday", labelKey: "holiday_performance.around", tone: "warn" },
  {
    id: "baseline",
    key: "non_holiday_baseline",
    labelKey: "holiday_performance.baseline",
    tone: "good",
  },
];

export interface DayKindCard {
  count: string;
  winRate: string;
  avg: string;
  avgValue: number | null;
  perDay: string;
}

/** A day kind's card, or null ("No sample") when its pack is missing or has no trades. */
export function dayKindCard(pack: unknown, t: Translate): DayKindCard | null {
  const p = recordOrNull(pack);
  const trades = figureOf(p?.trades) ?? 0;
  if (!p || trades <= 0) return null;
  const avgValue = figureOf(p.avg_pnl);
  const perDay = figureOf(p.trades_per_day);
  return {
    count: t("holiday_performance.count", { n: trades }),
    winRate: formatDailyPct(figureOf(p.win_rate)),
    avg: formatDailySignedMoney(avgValue),
    avgValue,
    perDay: perDay === null ? "—" : formatFixed(perDay, 1),
  };
}

export interface HolidayRow extends BucketFigures {
  date: string;
  name: string;
  impact: string;
  trades: number;
}

const text = (v: unknown) => (typeof v === "string" ? v : "");

export function holidayRows(detail: unknown, t: Translate): HolidayRow[] {
  return recordsOf(detail).map((h) => {
    const impact = text(h.impact);
    // A known impact level reads in the page's language; any other text as the engine gave it.
    const level = IMPACTS.find((x) => x.level === impact);
    return {
      date: text(h.date),
      // A built-in holiday by its code; one the user recorded as written.
      name: dailyNote(h.name_code, h.name) || "—",
      impact: level ? t(level.labelKey) : impact,
      trades: figureOf(h.trades) ?? 0,
      ...bucketFigures(h, "trades"),
    };
  });
}
