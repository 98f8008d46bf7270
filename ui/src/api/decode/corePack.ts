// The core pack the dashboard and performance pages read, decoded once.
import { recordOf, recordOrNull, type Rec } from "./shape";

export interface CorePack {
  metrics: Rec;
  monthly: Rec | null;
  sessions: Rec | null;
  distribution: Rec | null;
}

export function decodeCorePack(raw: unknown): CorePack {
  const pack = recordOf(raw);
  return {
    metrics: decodeMetrics(pack.metrics),
    monthly: recordOrNull(pack.monthly),
    sessions: recordOrNull(pack.sessions),
    distribution: recordOrNull(pack.distribution),
  };
}

/** Metric figures keyed by name; a missing or malformed answer gives no figures. */
export const decodeMetrics = (raw: unknown): Rec => recordOf(raw);

/** The metric figures of the selection, keyed by name. */
export type MetricsReply = Rec;
/** The core pack as the engine answers it; each member is read by its own decoder. */
export interface CorePackReply {
  metrics: MetricsReply;
  drawdown?: unknown;
  monthly?: unknown;
  sessions?: unknown;
  distribution?: unknown;
  [key: string]: unknown;
}
/** A dashboard pack that is only warmed up and cached: its members by name. */
export type PackReply = Rec;
