// The engine leaves out a figure that would be taken of a balance fallen to zero or below, and
// gives its reason beside it under the figure's key with "_reason". The page shows "—" and that
// reason in the reader's words.
import { engineText } from "./engineText";

const reasonText = engineText({ 权益曾降到零或以下: "common.equity_at_or_below_zero" });

/** The reason the engine gave for leaving out `record[key]`, in the reader's words; "" for none. */
export function figureReason(record: unknown, key: string): string {
  if (record === null || typeof record !== "object") return "";
  const reason = (record as Record<string, unknown>)[`${key}_reason`];
  return typeof reason === "string" && reason.trim() !== "" ? reasonText(reason) : "";
}
