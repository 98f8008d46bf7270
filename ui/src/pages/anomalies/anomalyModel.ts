// The anomaly page's pure rules: the four dimensions in tab order, the total, the quality item,
// the value column of an item and the limit line under a cut table.
import {
  ANOMALY_SECTIONS,
  type AnomalyReport,
  type AnomalySection,
  type AnomalySectionKey,
} from "../../api/decode/workspace";
import { figureOf, recordOf, type Rec } from "../../api/decode/shape";
import type { QualityItem, Translate } from "../../components/analysis/types";
import { formatFixed } from "../../lib/format";

export interface Dimension {
  key: AnomalySectionKey;
  labelKey: string;
  descKey: string;
}

// Every text by its literal key, in tab order.
export const DIMENSIONS: Dimension[] = [
  { key: "iqr_profit", labelKey: "anomalies.tab_iqr_label", descKey: "anomalies.tab_iqr_desc" },
  {
    key: "zscore_profit",
    labelKey: "anomalies.tab_zscore_label",
    descKey: "anomalies.tab_zscore_desc",
  },
  { key: "size_jumps", labelKey: "anomalies.tab_size_label", descKey: "anomalies.tab_size_desc" },
  {
    key: "duration_jumps",
    labelKey: "anomalies.tab_duration_label",
    descKey: "anomalies.tab_duration_desc",
  },
];

export const anomalyTotal = (r: AnomalyReport): number =>
  ANOMALY_SECTIONS.reduce((sum, k) => sum + r.sections[k].count, 0);

export function anomalyQualityItem(total: number, t: Translate): QualityItem {
  return {
    label: t("anomalies.quality_label"),
    level: total > 0 ? "estimated" : "ok",
    detail: t(total > 0 ? "anomalies.quality_detail_has" : "anomalies.quality_detail_none"),
  };
}

/** The measure that flagged the item: its z-score, else size ratio, else duration, else value. */
export function anomalyValue(item: Rec): string {
  const z = figureOf(item.z_score);
  if (z !== null) return `Z=${formatFixed(z, 2)}`;
  const ratio = figureOf(item.ratio_to_avg);
  if (ratio !== null) return `${formatFixed(ratio, 1)}x`;
  const hours = figureOf(item.duration_h);
  if (hours !== null) return `${formatFixed(hours, 1)}h`;
  return formatFixed(figureOf(item.field_value), 2);
}

export interface AnomalyRow {
  tradeId: string;
  symbol: string;
  lots: string;
  profit: number | null;
  value: string;
  closeTime: string;
}

// Item fields first, then those of the trade it flags.
export function anomalyRow(item: Rec): AnomalyRow {
  const trade = recordOf(item.trade);
  const pick = (k: string) => item[k] ?? trade[k];
  const closeTime = pick("close_time_utc");
  return {
    tradeId: `#${String(item.trade_id ?? trade.id ?? "")}`,
    symbol: String(trade.symbol ?? ""),
    lots: formatFixed(figureOf(pick("lots")), 2),
    profit: figureOf(pick("profit_net")),
    value: anomalyValue(item),
    closeTime: typeof closeTime === "string" ? closeTime.slice(0, 16).replace("T", " ") : "",
  };
}

/** The limit line's figures when the section lists fewer items than it counts. */
export function limitOf(s: AnomalySection): { shown: number; count: number; total: number } | null {
  return s.count > s.items.length
    ? { shown: s.items.length, count: s.count, total: s.total }
    : null;
}
