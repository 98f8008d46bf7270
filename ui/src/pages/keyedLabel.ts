// A display name the translation tables may hold under a key built from an engine id; the
// engine's own label, or the id, when they hold none.
import { t } from "../i18n";

// A missing key comes back as itself.
export function keyedLabel(key: string, ...fallbacks: unknown[]): string {
  const text = t(key);
  if (text !== key) return text;
  for (const f of fallbacks) if (typeof f === "string" && f.trim() !== "") return f;
  return "";
}

/** A finite number, else null: every figure of an engine answer is read through this. */
export const finite = (v: unknown): number | null =>
  typeof v === "number" && Number.isFinite(v) ? v : null;

export const asObject = (v: unknown): Record<string, unknown> =>
  v !== null && typeof v === "object" && !Array.isArray(v) ? (v as Record<string, unknown>) : {};

export const asList = (v: unknown): unknown[] => (Array.isArray(v) ? v : []);
