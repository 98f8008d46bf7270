// Small readers shared by the engine-result decoders: what counts as a record, a list, a figure.
import { expandPackedSeries } from "../packedSeries";

export type Rec = Record<string, unknown>;

export const isRecord = (v: unknown): v is Rec =>
  v !== null && typeof v === "object" && !Array.isArray(v);

/** The value as a record, or an empty one; packed series inside are expanded. */
export function recordOf(v: unknown): Rec {
  const expanded = expandPackedSeries(v);
  return isRecord(expanded) ? expanded : {};
}

/** The value as a record, or null when it is absent or not a record. */
export function recordOrNull(v: unknown): Rec | null {
  const expanded = expandPackedSeries(v);
  return isRecord(expanded) ? expanded : null;
}

/** The records of a list; anything else in it is dropped. */
export function recordsOf(v: unknown): Rec[] {
  const expanded = expandPackedSeries(v);
  return Array.isArray(expanded) ? expanded.filter(isRecord) : [];
}

/** A finite number, or null (absent, null, text, NaN or infinite). */
export const figureOf = (v: unknown): number | null =>
  typeof v === "number" && Number.isFinite(v) ? v : null;

/** The answer of a removal: `deleted` and the key of what went (`id`, `path`, `event_id`). */
export interface DeletedReply {
  deleted: boolean;
  [key: string]: unknown;
}
