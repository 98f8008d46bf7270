// The name a user knows a stored file by: its last path part, never the folder it was kept in
// (an upload from the browser lives in a folder of the workspace the user never chose).
import { t } from "../i18n";

export function recordFileName(path: unknown): string {
  const p = typeof path === "string" ? path : "";
  if (p === "") return t("accounts.file_unknown");
  if (p.startsWith("kovra://ea-library/"))
    return `${t("accounts.file_ea_prefix")}${p.slice("kovra://ea-library/".length)}`;
  if (p.startsWith("kovra://sample/")) return t("accounts.file_sample");
  const parts = p.replace(/\\/g, "/").split("/");
  return parts[parts.length - 1] || p;
}
