// The trading style page: the style table (icon, colour, description), the consistency verdict,
// holding durations in minutes, hours or days, and the distribution bars.
import type { QualityItem } from "../../components/analysis";
import type { RetailKpi } from "../../components/retail/RetailParts";
import { isFiniteNumber, formatDuration, formatFixed } from "../../lib/format";
import { keyedLabel } from "../keyedLabel";
import { listOf, numOr, objOf, textOf, type Obj, type Translate } from "../retailView";

export type StyleIcon = "lightning" | "sun" | "wind" | "anchor" | "shuffle";
export type StyleColour = "violet" | "amber" | "success" | "blue" | "danger";

export interface StyleEntry {
  icon: StyleIcon;
  colour: StyleColour;
  descKey: string;
}

const STYLES: Record<string, StyleEntry> = {
  scalper: { icon: "lightning", colour: "violet", descKey: "trading_style.desc_scalper" },
  day_trader: { icon: "sun", colour: "amber", descKey: "trading_style.desc_day_trader" },
  swing: { icon: "wind", colour: "success", descKey: "trading_style.desc_swing" },
  position: { icon: "anchor", colour: "blue", descKey: "trading_style.desc_position" },
  mixed: { icon: "shuffle", colour: "danger", descKey: "trading_style.desc_mixed" },
};

/** The style's name in the reader's words, by its key; the engine's label for another style. */
export const styleName = (style: unknown, label: unknown): string =>
  keyedLabel(`trading_style.name_${String(style)}`, textOf(label));

/** A style outside the table is drawn as "mixed". */
export const styleEntry = (style: unknown): StyleEntry =>
  (typeof style === "string" && Object.hasOwn(STYLES, style) ? STYLES[style] : undefined) ??
  STYLES.mixed;

export function consistencyView(score: unknown, t: Translate) {
  const v = numOr(score, 0);
  const key =
    v > 0.8
      ? "trading_style.consistency_high"
      : v > 0.5
        ? "trading_style.consistency_fair"
        : v > 0.3
          ? "trading_style.consistency_medium"
          : "trading_style.consistency_chaos";
  return {
    value: formatFixed(v * 100, 0),
    tone: v > 0.5 ? ("success" as const) : ("warning" as const),
    verdict: t(key),
  };
}

/** A holding time with a tenth: minutes below an hour, hours below a day, else days. */
export const durationText = (minutes: unknown): string =>
  formatDuration(minutes, "minutes", { digits: 1 });

/** The four cards; a missing number counts as 0. */
export function styleKpis(r: Obj, t: Translate): RetailKpi[] {
  const d = objOf(r.duration);
  const f = objOf(r.frequency);
  const dur = (v: unknown) => durationText(numOr(v, 0));
  return [
    {
      id: "median",
      label: t("trading_style.kpi_median"),
      value: dur(d.median_min),
      hint: t("trading_style.kpi_median_hint", { p25: dur(d.p25_min), p75: dur(d.p75_min) }),
    },
    {
      id: "active_days",
      label: t("trading_style.kpi_active_days"),
      value: String(numOr(f.days_active, 0)),
      hint: t("trading_style.kpi_active_days_hint"),
    },
    {
      id: "trades_per_day",
      label: t("trading_style.kpi_trades_per_day"),
      value: formatFixed(numOr(f.trades_per_day, 0), 1),
      hint: t("trading_style.kpi_trades_per_day_hint"),
    },
    {
      id: "range",
      label: t("trading_style.kpi_range"),
      value: t("trading_style.kpi_range_value", { min: dur(d.min), max: dur(d.max) }),
    },
  ];
}

export interface BucketView {
  label: string;
  width: number;
  text: string;
}

/** The distribution rows, or null when the engine sends none; every bar at least 2 % wide. */
export function bucketRows(r: Obj, t: Translate): BucketView[] | null {
  if (!Array.isArray(r.duration_distribution)) return null;
  return listOf(r.duration_distribution).map((b) => {
    const share = numOr(b.share, 0);
    return {
      label: keyedLabel(`trading_style.bucket_${textOf(b.key)}`, textOf(b.label)),
      width: Math.min(100, Math.max(2, share * 100)),
      text: t("trading_style.bucket_hint", {
        n: numOr(b.count, 0),
        pct: formatFixed(share * 100, 1),
      }),
    };
  });
}

export function qualityItems(r: Obj | null, t: Translate): QualityItem[] {
  const timed = r !== null && r.duration !== undefined && r.duration !== null;
  return [
    {
      label: t("trading_style.quality_label"),
      level: timed ? "ok" : "missing",
      detail: t(timed ? "trading_style.quality_ok" : "trading_style.quality_missing"),
    },
  ];
}

export const isInsufficient = (r: Obj): boolean => r.available !== true;
