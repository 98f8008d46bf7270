// Number fields of the task pages: the typed text becomes a value by each page's own rule.

/** The number a field's text holds, or NaN when it holds none. */
export function parseFieldNumber(text: string | number): number {
  if (typeof text === "number") return text;
  const s = text.trim();
  return s === "" ? Number.NaN : Number(s);
}

/** A text that is no number, or is 0, gives the initial value; the result is kept in min..max. */
export function clampedEdit(text: string | number, initial: number, min: number, max: number) {
  const v = parseFieldNumber(text);
  const base = Number.isFinite(v) && v !== 0 ? v : initial;
  return Math.min(max, Math.max(min, base));
}

/** The typed number unchanged; an empty or unreadable field gives 0. */
export function plainEdit(text: string | number): number {
  const v = parseFieldNumber(text);
  return Number.isFinite(v) ? v : 0;
}
