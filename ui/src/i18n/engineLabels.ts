// Labels the engine writes in Simplified Chinese into its results and into the names of the
// accounts it creates. The page shows them through the translation tables, by the engine's key
// where a row has one, so every language reads its own words.
import i18next from "i18next";
import { t } from "./index";
import { formatFixed } from "../lib/format";

const SESSION_KEYS: Record<string, string> = {
  asia: "performance.session_asia",
  london: "performance.session_london",
  overlap_lon_ny: "performance.session_overlap_lon_ny",
  ny: "performance.session_ny",
  off_hours: "performance.session_off_hours",
};

// Weekday rows are keyed 0 (Monday) to 6 (Sunday).
export const WEEKDAY_KEYS = [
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

/** The name an account is shown by where its id names it: its own name, else its id's start. */
export function accountDisplayName(
  id: string,
  accounts: readonly { id: string; name?: unknown }[],
): string {
  const row = accounts.find((a) => a.id === id);
  const name = row ? accountName(row.name) : "";
  return name !== "" ? name : id.slice(0, 8);
}

// The excursion analysis's own messages, diagnoses and advice, by their Simplified text.
const EXCURSION_TEXTS: Record<string, string> = {
  "MT4 报告默认无 MFE/MAE，需 broker 提供逐 tick 数据或后期回放估算": "mfemae.engine_no_excursions",
  数据可用: "mfemae.engine_available",
  "缺少 MAE 或 SL 数据": "mfemae.engine_no_mae_sl",
  "缺少 MAE": "mfemae.engine_no_mae",
  "缺少 MFE": "mfemae.engine_no_mfe",
  无盈利交易: "mfemae.engine_no_winners",
  止损过紧: "mfemae.engine_sl_too_tight",
  止损合理: "mfemae.engine_sl_sound",
  止损偏紧: "mfemae.engine_sl_tight",
  "建议放宽 SL：超过 30% 的交易触及或越过止损线": "mfemae.engine_sl_widen",
  止损分布健康: "mfemae.engine_sl_healthy",
  止盈合理: "mfemae.engine_tp_sound",
  止盈过早: "mfemae.engine_tp_too_early",
  止盈偏早: "mfemae.engine_tp_early",
  盈利捕获率良好: "mfemae.engine_tp_capture_good",
  "部分品种的点值按价格量级估算，点数仅供参考。": "mfemae.engine_pip_estimated",
  "点值按品种规则确定（外汇 0.0001，日元对 0.01，黄金 0.1，白银 0.01）。":
    "mfemae.engine_pip_rules",
};
const CAPTURE_ADVICE = /^平均只捕获了 (.+)% 的潜在利润，建议拉长止盈或加移动止损$/;

/** An excursion-analysis text of the engine in the reader's language; other texts unchanged. */
export function excursionText(text: string | null): string | null {
  if (text === null) return null;
  const key = EXCURSION_TEXTS[text];
  if (key) return t(key);
  const m = CAPTURE_ADVICE.exec(text);
  if (m) return t("mfemae.engine_tp_capture_advice", { pct: m[1] });
  return text;
}

// The extended distribution's own messages, by their Simplified text.
const DISTRIBUTION_TEXTS: Record<string, string> = {
  "缺少 R-multiple 数据（需要原始 SL）": "distribution.engine_no_r",
};

/** An extended-distribution text of the engine in the reader's language; others unchanged. */
export function distributionText(text: string | null): string | null {
  if (text === null) return null;
  const key = DISTRIBUTION_TEXTS[text];
  return key ? t(key) : text;
}

// The engine's notes carry a code and the figures of their wording beside the Simplified text;
// the reader's words are the key "messages." and the code. A note without a code, or with one
// this page does not know, is shown as the engine wrote it.
export interface EngineMessage {
  code: string;
  params: Record<string, unknown>;
  /** A verdict's tone as the engine judged it ("good", "bad", "neutral"). */
  tone?: string;
}

export function engineMessage(value: unknown): EngineMessage | null {
  if (value === null || typeof value !== "object") return null;
  const { code, params, tone } = value as Record<string, unknown>;
  if (typeof code !== "string" || code === "") return null;
  const figures =
    params !== null && typeof params === "object" && !Array.isArray(params)
      ? (params as Record<string, unknown>)
      : {};
  return typeof tone === "string" ? { code, params: figures, tone } : { code, params: figures };
}

/** A note in the reader's language; `part` names a second text of the same note ("impact"). */
export function messageText(coded: unknown, fallback: unknown, part?: string): string {
  const m = engineMessage(coded);
  const key = m ? `messages.${m.code}${part ? `_${part}` : ""}` : "";
  if (m && i18next.exists(key)) return t(key, m.params);
  return typeof fallback === "string" ? fallback : String(fallback ?? "");
}

/** A list of notes: the texts as the engine wrote them, each read by its code where it has one. */
export function messageTexts(texts: unknown, codes: unknown): string[] {
  const list = Array.isArray(texts) ? texts : [];
  const coded = Array.isArray(codes) && codes.length === list.length ? codes : [];
  return list.map((text, i) => messageText(coded[i], text)).filter((text) => text.trim() !== "");
}

type Figures = Record<string, unknown>;

/** Notes read by their codes, each note's figures first put in the page's own words by `words`
 *  (a duration, a session's name, an amount), since a code carries bare figures only. */
export function codedTexts(
  texts: unknown,
  codes: unknown,
  words: (params: Figures, code: string) => Figures = (params) => params,
): string[] {
  const list = Array.isArray(codes) ? codes : [];
  return messageTexts(
    texts,
    list.map((c) => {
      const m = engineMessage(c);
      return m ? { code: m.code, params: { ...m.params, ...words(m.params, m.code) } } : c;
    }),
  );
}

/** Bare figures shown with `digits` decimals where the note carries them. */
export function fixedFigures(params: Figures, digits: Record<string, number>): Figures {
  const out: Figures = {};
  for (const [name, d] of Object.entries(digits)) {
    const v = params[name];
    if (typeof v === "number" && Number.isFinite(v)) out[name] = formatFixed(v, d);
  }
  return out;
}

// The Monte Carlo result's sample warnings and degenerate-distribution note, whose wording the
// core's result fixes.
const MONTE_CARLO_TEXTS: Record<string, string> = {
  "样本少于 30 笔，结果只能作为压力观察，不能作为稳定概率。": "montecarlo.engine_sample_under_30",
  "样本少于 100 笔，尾部概率容易被少数交易影响。": "montecarlo.engine_sample_under_100",
  无交易样本: "montecarlo.engine_no_sample",
  "重排(reshuffle)+固定手数下，终值与顺序无关、恒等于『初始资金+总盈亏』，因此终值分布退化为一个点、盈亏概率非 0 即 100%；此模式只反映『回撤路径』敏感性。若要看终值的分散度，请改用 bootstrap(有放回重抽样)模式。":
    "montecarlo.engine_degenerate_note",
};

/** A Monte Carlo warning or note in the reader's language; "" when there is none. */
export function monteCarloText(text: unknown): string {
  if (typeof text !== "string") return "";
  const key = MONTE_CARLO_TEXTS[text];
  return key ? t(key) : text;
}

/** A report component's or template's name by its id ("component.kpi_grid"); else the engine's. */
export function reportPartText(id: string, fallback: string): string {
  const key = `custom_report.${id}`;
  return i18next.exists(key) ? t(key) : fallback;
}
