// Repairs of this computer's data protection key that the back end tells once, in the account
// state's `notices`: the page words them in its own language.
import { ErrorCode } from "../errors/generated/errorCodes";

type Translate = (key: string, params?: Record<string, unknown>) => string;

export interface ProtectionNotice {
  code: typeof ErrorCode.ProtectKeyReplaced | typeof ErrorCode.ProtectKeyFolderTightened;
  /** The name the damaged key is kept under, or the folder's former mode. */
  detail: string;
}

const CODES: readonly string[] = [
  ErrorCode.ProtectKeyReplaced,
  ErrorCode.ProtectKeyFolderTightened,
];

/** The notices of an account-state record; none when it carries none this page can word. */
export function noticesOf(state: unknown): ProtectionNotice[] {
  const list = (state as { notices?: unknown } | null)?.notices;
  if (!Array.isArray(list)) return [];
  return list.flatMap((n) => {
    const o = n as { code?: unknown; detail?: unknown } | null;
    if (typeof o?.code !== "string" || !CODES.includes(o.code)) return [];
    const detail = typeof o.detail === "string" ? o.detail : "";
    return [{ code: o.code as ProtectionNotice["code"], detail }];
  });
}

export function protectionNoticeText(n: ProtectionNotice, t: Translate): string {
  return n.code === ErrorCode.ProtectKeyReplaced
    ? t("errors.protect_key_replaced", { file: n.detail })
    : t("errors.protect_folder_tightened", { mode: n.detail });
}

const KEY_FOLDER_REASONS: readonly string[] = ["not_a_folder", "another_user", "cannot_tighten"];

/** Why a key folder that could not be used was refused, or null for a reason not known here. */
export function keyFolderRefusalText(reason: unknown, t: Translate): string | null {
  return typeof reason === "string" && KEY_FOLDER_REASONS.includes(reason)
    ? t(`errors.protect_key_folder_${reason}`)
    : null;
}
