import { t } from "./index";

// Labels the engine writes in Simplified Chinese into its results and into the names of the
// accounts it creates. The page shows them through the translation tables, by the engine's key
// where a row has one, so every language reads its own words.

const SESSION_KEYS: Record<string, string> = {
  asia: "performance.session_asia",
  london: "performance.session_london",
  overlap_lon_ny: "performance.session_overlap_lon_ny",
  ny: "performance.session_ny",
  off_hours: "performance.session_off_hours",
};

// Weekday rows are keyed 0 (Monday) to 6 (Sunday).
const WEEKDAY_KEYS = [
  "calendar.wd_mon",
  "calendar.wd_tue",
  "calendar.wd_wed",
  "calendar.wd_thu",
  "calendar.wd_fri",
  "calendar.wd_sat",
  "calendar.wd_sun",
];

export function sessionLabel(key: unknown, fallback: unknown): string {
  const k = SESSION_KEYS[String(key)];
  return k ? t(k) : String(fallback ?? key ?? "");
}

export function weekdayLabel(key: unknown, fallback: unknown): string {
  const k = WEEKDAY_KEYS[Number(key)];
  return typeof key !== "boolean" && k ? t(k) : String(fallback ?? key ?? "");
}

const SAMPLE_NAME = "示例账户";
const IMPORTED_NAME = "导入账户";
const BACKTEST = /^回测 (.+?) · (.+)$/;

/** An account's name as the user should read it: the engine's own default names translated. */
export function accountName(name: unknown): string {
  const n = typeof name === "string" ? name : "";
  if (n === SAMPLE_NAME) return t("accounts.name_sample");
  if (n === IMPORTED_NAME) return t("accounts.name_imported");
  const m = BACKTEST.exec(n);
  if (m) return t("accounts.name_backtest", { symbol: m[1], name: accountName(m[2]) });
  return n;
}
