// Turns any failure into one short user text; technical back-end wording never reaches the user.
import i18next from "i18next";
import { t } from "../i18n";
import { ErrorCode, PAGE_ERROR_CODES } from "./generated/errorCodes";
import { engineMessage } from "../i18n/engineLabels";
import { formatCount, isFiniteNumber } from "../lib/format";
import { keyFolderRefusalText } from "../stores/protectionNotices";

const KNOWN_CODES: ReadonlySet<string> = new Set(PAGE_ERROR_CODES);
const SIGN_IN_CODES: ReadonlySet<string> = new Set([
  ErrorCode.AuthRequired,
  ErrorCode.AuthTokenExpired,
  ErrorCode.AuthRefreshExpired,
]);

export const errorCodeKey = (code: string) =>
  `errors.code.${code.toLowerCase().replace(/\./g, "_")}`;

const SYNCING_TEXT = "官方交易明细正在同步，请重新打开该测评样本后再查看交易列表。";

function clean(text: string): string {
  const s = text.replace(/\s+/g, " ").trim();
  const hasAll = (parts: string[]) => parts.every((p) => s.includes(p));
  if (
    hasAll(["远程 EA 测评 Run", "不下发", "交易明细"]) ||
    hasAll(["交易明细列表", "需要发布对应", "viewPack"])
  ) {
    return SYNCING_TEXT;
  }
  return s;
}

const TECH_WORDS =
  /\b(sidecar|manifest|json-rpc|sha256|sha-256|expected|got|traceback|stack trace)\b/i;

export function isTechnicalMessage(x: string): boolean {
  const s = x.trim();
  if (s === "") return false;
  if (s.startsWith("[") || s.startsWith("{")) return true;
  if (TECH_WORDS.test(s)) return true;
  if (/\brpc\.[A-Za-z0-9_]/i.test(s)) return true;
  if (/\bkovra_[A-Za-z0-9_]+/i.test(s)) return true;
  if (/KOVRA_[A-Z0-9_]+/.test(s)) return true;
  if (/[A-Za-z]:\\[^"'<>|]/.test(s)) return true;
  if (/(^|\s)\/(www|home|var|tmp)\//i.test(s)) return true;
  if (/\.(exe|dll|json|lock|db|duckdb|sqlite|parquet)(?![A-Za-z0-9_])/i.test(s)) return true;
  return false;
}

export function stripErrorTags(x: string): string {
  return x
    .replace(/^\s*\[[A-Za-z0-9_.-]+\]\s*/, "")
    .replace(/\s*\([A-Za-z0-9_.-]+\)\s*$/, "")
    .trim();
}

export function fallbackErrorText(x: string): string {
  const s = x.toLowerCase();
  const has = (...w: string[]) => w.some((v) => s.includes(v));
  if (has("sha", "checksum", "signature")) return t("errors.fallback_integrity");
  if (has("manifest", "sidecar", "download", "http")) return t("errors.fallback_sidecar");
  if (has("timeout", "timed out")) return t("errors.fallback_timeout");
  if (has("permission", "access denied", "denied")) return t("errors.fallback_permission");
  if (has("json", "parse")) return t("errors.fallback_json");
  if (has("network", "connection", "dns")) return t("errors.fallback_network");
  return t("errors.fallback_generic");
}

export interface ErrorParts {
  code?: string;
  message?: string;
  suggestion?: string;
  detail?: unknown;
}

function detailText(detail: unknown): string {
  if (detail === undefined || detail === null || detail === "") return "";
  if (typeof detail === "string") return detail;
  try {
    const json = JSON.stringify(detail);
    return json === undefined ? String(detail) : json;
  } catch {
    return String(detail);
  }
}

export function composeErrorText(parts: ErrorParts): string {
  const code = (parts.code ?? "").trim().toUpperCase();
  const codeText = KNOWN_CODES.has(code) ? t(errorCodeKey(code)) : "";
  const message = clean(parts.message ?? "");
  const suggestion = clean(parts.suggestion ?? "");
  const withSuggestion = (text: string) => {
    if (suggestion === "" || isTechnicalMessage(suggestion) || text.includes(suggestion))
      return text;
    return `${text}\n${stripErrorTags(suggestion)}`;
  };
  const plainMessage = message !== "" && !isTechnicalMessage(message);
  if (code === ErrorCode.RpcInvalidParams && plainMessage)
    return withSuggestion(stripErrorTags(message));
  if (codeText !== "") return withSuggestion(codeText);
  if (plainMessage) return withSuggestion(stripErrorTags(message));
  return fallbackErrorText(
    [message, suggestion, detailText(parts.detail)].filter((p) => p !== "").join("\n"),
  );
}

const isPresent = (v: unknown) =>
  v !== undefined && v !== null && v !== false && v !== 0 && v !== "";
const textOf = (v: unknown) => (typeof v === "string" ? v : undefined);

function parseJsonText(text: string): { ok: true; value: unknown } | { ok: false } {
  const s = text.trim();
  if (!s.startsWith("{") && !s.startsWith("[")) return { ok: false };
  try {
    return { ok: true, value: JSON.parse(s) };
  } catch {
    return { ok: false };
  }
}

// A refusal sent with a message code (the compute core's bounds on its work): written by its code
// in the page's language, its figures (counts and bounds) grouped as whole numbers.
function codedRefusalText(detail: Record<string, unknown> | undefined): string | null {
  const m = engineMessage(detail?.message_code);
  const key = m ? `messages.${m.code}` : "";
  if (!m || !i18next.exists(key)) return null;
  const figures: Record<string, unknown> = {};
  for (const [name, v] of Object.entries(m.params))
    figures[name] = isFiniteNumber(v) ? formatCount(v) : v;
  return t(key, figures);
}

// Engine failures whose text the page builds from the failure's detail, in the page's language.
function detailedCodeText(
  code: unknown,
  detail: Record<string, unknown> | undefined,
): string | null {
  if (typeof code !== "string") return null;
  const c = code.trim().toUpperCase();
  if (c === ErrorCode.EaLibraryViewpackRejected) {
    // The back end's text names the check in its own terms; the page says why in its language.
    return t(detail?.reason === "digest" ? "errors.viewpack_digest" : "errors.viewpack_signature");
  }
  if (c === ErrorCode.ProtectKeyFolder) return keyFolderRefusalText(detail?.reason, t);
  // The web service was not reached: what to tell the user is that there is no connection.
  if (c === ErrorCode.NetworkNoConnection) return t("errors.no_connection");
  if (c !== ErrorCode.AnalysisMixedCurrencies) return null;
  const list = Array.isArray(detail?.currencies)
    ? detail.currencies.filter((c): c is string => typeof c === "string" && c.trim() !== "")
    : [];
  return list.length > 1 ? t("errors.mixed_currencies", { currencies: list.join(" / ") }) : null;
}

export function errorText(f: unknown): string {
  if (f instanceof Error) return composeErrorText({ message: f.message || f.name });
  if (typeof f === "string") {
    const parsed = parseJsonText(f);
    return parsed.ok ? errorText(parsed.value) : composeErrorText({ message: f });
  }
  if (f === null || f === undefined) return t("errors.unknown");
  if (typeof f === "object") {
    const o = f as Record<string, unknown>;
    if (isPresent(o.error)) return errorText(o.error);
    const data =
      o.data !== null && typeof o.data === "object"
        ? (o.data as Record<string, unknown>)
        : undefined;
    const detail =
      o.detail !== null && typeof o.detail === "object"
        ? (o.detail as Record<string, unknown>)
        : data;
    const detailed = detailedCodeText(o.code, detail) ?? codedRefusalText(detail);
    if (detailed !== null) return detailed;
    return composeErrorText({
      code: textOf(o.code) ?? "",
      message: textOf(o.message) ?? "",
      suggestion: textOf(o.suggestion) ?? textOf(data?.suggestion) ?? "",
      detail: o.detail !== undefined && o.detail !== null ? o.detail : data?.detail,
    });
  }
  return composeErrorText({ message: String(f) });
}

export function isSignInRequired(f: unknown): boolean {
  if (f instanceof Error) return isSignInRequired(f.message);
  if (typeof f === "string") {
    const s = f.toLowerCase();
    if (s.includes("auth.required") || s.includes("auth.token_expired")) return true;
    if (f.includes("登录") && (f.includes("过期") || f.includes("重新登录"))) return true;
    const parsed = parseJsonText(f);
    return parsed.ok ? isSignInRequired(parsed.value) : false;
  }
  if (f !== null && typeof f === "object") {
    const o = f as Record<string, unknown>;
    if (typeof o.code === "string" && SIGN_IN_CODES.has(o.code.toUpperCase())) return true;
    if (typeof o.message === "string" && isSignInRequired(o.message)) return true;
    if (isPresent(o.error) && isSignInRequired(o.error)) return true;
    if (isPresent(o.data) && isSignInRequired(o.data)) return true;
    return false;
  }
  return false;
}
