// The whipsaw page's tones and cells.
import type { DailyWhipsawReply } from "../../api/decode";
import { isFiniteNumber, formatFixed } from "../../lib/format";
import type { Translate } from "../../components/analysis/types";
import { sideText } from "../trades/tradeListModel";

type Tone = "good" | "warn" | "bad";
export type WhipsawEvent = NonNullable<DailyWhipsawReply["events"]>[number];

const count = (v: unknown): number => (isFiniteNumber(v) ? v : 0);

export const eventCountTone = (n: unknown): Tone => (count(n) === 0 ? "good" : "warn");
export const lossEventTone = (n: unknown): Tone => (count(n) > 0 ? "bad" : "good");
export const moneyTone = (v: unknown): Tone => (count(v) >= 0 ? "good" : "bad");

/** The threshold the engine used, 60 minutes when it does not say. */
export const thresholdOf = (r: DailyWhipsawReply): number =>
  isFiniteNumber(r.gap_threshold_minutes) ? r.gap_threshold_minutes : 60;

export const eventKey = (e: WhipsawEvent, i: number): string =>
  e.first_trade_id !== undefined || e.second_trade_id !== undefined
    ? `${e.first_trade_id ?? ""}-${e.second_trade_id ?? ""}`
    : String(i);

/** "Buy · 0.10 lots". */
export const tradeCell = (side: unknown, lots: unknown, t: Translate): string =>
  t("whipsaw_detect.trade_cell", {
    side: sideText(side, t),
    lots: isFiniteNumber(lots) ? formatFixed(lots, 2) : "—",
  });
