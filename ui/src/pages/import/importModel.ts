// What the import page shows of the engine's answers: repair previews, import results, history rows.
import { messageText, messageTexts } from "../../i18n/engineLabels";
import { REQUIRED_FIELDS_FALLBACK } from "./importLabels";

type Rec = Record<string, unknown>;

export type Step = "idle" | "detecting" | "detected" | "importing" | "done" | "duplicate" | "error";

export const ACCEPT = ".html,.htm,.xlsx,.csv";

const finite = (v: unknown): v is number => typeof v === "number" && Number.isFinite(v);
export const date10 = (v: unknown) => (typeof v === "string" ? v.slice(0, 10) : "");
export const pct = (v: unknown) => (finite(v) ? `${Math.round(v * 100)}%` : "—");
export const whole = (v: unknown) => (finite(v) ? String(Math.round(v)) : "—");
/** A share given as 0…1, as a whole percent (detection and repair confidence). */
export const confidencePercent = (v: unknown) => Math.round(Number(v ?? 0) * 100);
export const isCsvPath = (path: unknown) =>
  typeof path === "string" && path.toLowerCase().endsWith(".csv");

export const importedAtText = (v: unknown) =>
  typeof v === "string" ? v.slice(0, 19) : String(v ?? "");

const strings = (v: unknown): string[] => (Array.isArray(v) ? (v as string[]) : []);

/** The columns and fields of a CSV repair preview. */
export function repairFields(preview: Rec | null) {
  return {
    required: Array.isArray(preview?.required_fields)
      ? strings(preview.required_fields)
      : REQUIRED_FIELDS_FALLBACK,
    optional: strings(preview?.optional_fields),
    headers: strings(preview?.headers),
  };
}

/** The verdict on a preview's columns; the engine's own message is in Simplified Chinese only. */
export const repairVerdictKey = (confidence: unknown) =>
  Number(confidence) >= 1 ? "import.repair_all_found" : "import.repair_pick_columns";

export const suggestedMapping = (preview: Rec | null): Record<string, string | null> =>
  (preview?.suggested_mapping as Record<string, string | null>) ?? {};

/** A sample row's cell: rows come as arrays by column or as records by header. */
export const sampleCell = (row: unknown, header: string, column: number): string =>
  String((Array.isArray(row) ? row[column] : (row as Rec | null)?.[header]) ?? "");

/** The parts of an import result the page shows. */
export function resultParts(result: Rec) {
  const summary = (result.result_summary ?? {}) as Rec;
  const quality = (result.quality ?? summary.quality) as Rec | undefined;
  return {
    basis: result.analysis_basis as Rec | undefined,
    quality,
    // The figures sit under `stats`; older answers carried them on the record itself.
    qualityStats: ((quality?.stats as Rec | undefined) ?? quality ?? {}) as Rec,
    dup: (summary.duplicate_trade_report ?? {}) as Rec,
  };
}

/** The account basis a report carried: balance and leverage are null where it gave none. */
export function basisFigures(basis: Rec) {
  const currency =
    String(basis.currency ?? "USD")
      .trim()
      .toUpperCase() || "USD";
  const initial = Number(basis.initialBalance);
  const leverage = Number(basis.leverage);
  return {
    high: basis.confidence === "high",
    currency,
    initialBalance: initial > 0 ? initial : null,
    leverage: leverage > 0 ? Math.round(leverage) : null,
    note: (messageTexts(basis.notes, basis.note_codes)[0] ?? null) as string | null,
  };
}

export const qualityScore = (quality: Rec) =>
  Number.isFinite(Number(quality.score)) ? Math.round(Number(quality.score)) : 0;

export const qualityLevelKey = (level: unknown) =>
  level === "good" ? "import.dq_good" : level === "weak" ? "import.dq_weak" : "import.dq_review";

export const severityClass = (severity: unknown) =>
  severity === "danger"
    ? "text-danger"
    : severity === "warn"
      ? "text-warning"
      : "text-text-secondary";

/** The duplicate-trade risk of an import, null where the engine saw none. */
export function duplicateRisk(dup: Rec) {
  if (dup.has_risk !== true) return null;
  const cross = (dup.cross_import ?? {}) as Rec;
  // The earlier imports holding the same trades come with the cross-import count.
  const ids = strings(cross.matching_import_ids ?? dup.matching_import_ids);
  return {
    internal: Number((dup.internal as Rec | undefined)?.duplicate_trade_count ?? 0),
    cross: Number(cross.duplicate_trade_count ?? 0),
    batches: ids.length,
    // The first three batches, and a mark where more follow.
    matching: ids.length > 0 ? ids.slice(0, 3).join("、") + (ids.length > 3 ? "…" : "") : null,
  };
}

/** A data-quality issue's message, or its impact, in the reader's language. */
export const issueText = (issue: Rec, part?: "impact") =>
  messageText(issue, part ? issue.impact : issue.message, part);

/** An import's warnings in the reader's language, each read by its code where it has one. */
export const importWarnings = (warnings: unknown, codes: unknown): string[] =>
  messageTexts(warnings, codes);
