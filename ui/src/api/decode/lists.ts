// The list answers of the engine (accounts, imports, trades, cached EA runs), decoded once.
import type { AccountRow } from "../../stores/types";
import { figureOf, isRecord, recordOf, recordsOf, type Rec } from "./shape";

/** Accounts with a text id and name; rows without an id cannot be selected and are dropped. */
export function decodeAccountList(raw: unknown): AccountRow[] {
  return recordsOf(raw)
    .filter((r) => typeof r.id === "string" && r.id !== "")
    .map((r) => ({ ...r, id: r.id as string, name: typeof r.name === "string" ? r.name : "" }));
}

export const decodeImportList = (raw: unknown): Rec[] => recordsOf(raw);

export interface TradePage {
  rows: Rec[];
  total: number | null;
}

export function decodeTradePage(raw: unknown): TradePage {
  const page = recordOf(raw);
  return { rows: recordsOf(page.rows), total: figureOf(page.total) };
}

/** Cached EA runs come as {runs: [...]} or, from older engines, as the bare list. */
export function decodeEaRuns(raw: unknown): Rec[] {
  return recordsOf(isRecord(raw) ? raw.runs : raw);
}
