// Labels of the import page: the trade fields a column maps to, the formats and labelled values.
import { isSourceType } from "../../lib/sourceTypes";
import { errorText } from "../../errors/errorText";
import { ErrorCode } from "../../errors/generated/errorCodes";
import { t } from "../../i18n";

/** A label before its value, with the colon of the reader's language ("文件：", "File: "). */
export const labelled = (key: string) => `${t(key)}${t("common.colon")}`;

export const REQUIRED_FIELDS_FALLBACK = [
  "symbol",
  "side",
  "open_time",
  "close_time",
  "lots",
  "profit",
];
// The trade fields a CSV column can be mapped to, each with its label key.
export const IMPORT_FIELDS = [
  "ticket",
  "symbol",
  "side",
  "open_time",
  "close_time",
  "lots",
  "open_price",
  "close_price",
  "sl",
  "tp",
  "commission",
  "swap",
  "profit",
  "profit_net",
  "magic",
  "comment",
];

export function formatLabel(sourceType: unknown): string {
  const s = typeof sourceType === "string" ? sourceType : "";
  if (isSourceType(s)) return t(`import.source.${s}`);
  return s === "" ? t("import.source_unknown") : s;
}

export const fieldLabel = (f: string) => (IMPORT_FIELDS.includes(f) ? t(`import.field.${f}`) : f);

export function isDuplicateError(err: unknown): boolean {
  if (err && typeof err === "object") {
    const o = err as Record<string, unknown>;
    if (o.code === ErrorCode.ImportDuplicateFile) return true;
    if (typeof o.message === "string" && o.message.includes(ErrorCode.ImportDuplicateFile))
      return true;
  }
  return typeof err === "string" && err.includes(ErrorCode.ImportDuplicateFile);
}

export function duplicateAccountId(err: unknown): string | null {
  const d = (err as { detail?: Record<string, unknown> } | null)?.detail;
  if (!d || typeof d !== "object") return null;
  if (typeof d.account_id === "string" && d.account_id) return d.account_id;
  const inner = d.detail as Record<string, unknown> | undefined;
  return inner && typeof inner.account_id === "string" && inner.account_id
    ? inner.account_id
    : null;
}

export function importErrorText(err: unknown): string {
  if (isDuplicateError(err)) return t("import.err_duplicate");
  if (typeof err === "string" || err instanceof Error || (err !== null && typeof err === "object"))
    return errorText(err);
  return t("import.err_unknown");
}

export const isSet = (v: unknown) =>
  (typeof v === "number" && Number.isFinite(v)) || (typeof v === "string" && v.trim() !== "");

export function mappingProblems(required: string[], mapping: Record<string, unknown>) {
  const missing = required.filter((f) => !isSet(mapping[f]));
  const values = required
    .filter((f) => isSet(mapping[f]))
    .map((f) => String(mapping[f]).trim().toLowerCase());
  const duplicates = new Set(values).size !== values.length;
  return { missing, duplicates };
}
