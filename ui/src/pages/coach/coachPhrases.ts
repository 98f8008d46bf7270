// The smart coach's engine wordings: notes, advice, verdicts, simulation and session labels and
// the reasons a suggestion cannot be made, each read in the reader's language.
import { phraseOf, phraseText, type Phrase, type PhraseBook } from "../enginePhrases";
import { moneyText, quantileText, rangeText, spanText } from "./coachModel";

const F = "(\\S+)";

const SESSION_KEYS: Record<string, string> = {
  "凌晨 (UTC 00-06)": "coach.engine_session_night",
  "亚欧重叠 (UTC 06-12)": "coach.engine_session_asia_europe",
  "欧美重叠 (UTC 12-18)": "coach.engine_session_europe_us",
  "美盘 (UTC 18-24)": "coach.engine_session_us",
};

const phrases: Phrase[] = [
  {
    pattern: new RegExp(
      `^建议止损距离设为 ${F} USD/手 \\(亏损 P75 分位\\)\\. 预计相比无 SL/松 SL 改善 ${F} USD \\(${F}%\\)\\.$`,
    ),
    key: "coach.engine_sl_advice",
    names: ["sl", "usd", "pct"],
  },
  {
    pattern: new RegExp(
      `^盈利单 P75/P50 = ${F} 偏低, 暗示大量单子在相同位置被止盈\\. 考虑放宽 TP 至 P75 \\(${F}\\) 或 P90 \\(${F}\\) USD/手\\.$`,
    ),
    key: "coach.engine_tp_widen_advice",
    names: ["ratio", "p75", "p90"],
  },
  {
    pattern: new RegExp(`^盈利单 P75/P50 = ${F}, 分布范围合理, 当前 TP 设置无明显改进空间\\.$`),
    key: "coach.engine_tp_keep_advice",
    names: ["ratio"],
  },
  {
    pattern: new RegExp(`^最佳持仓时长区间: ${F} \\(期望 ${F} USD\\)\\.$`),
    key: "coach.engine_holding_best",
    names: ["label", "usd"],
  },
  {
    pattern: new RegExp(`^超过 ${F} 后期望转负, 建议设置硬性时间止损\\.$`),
    key: "coach.engine_holding_cliff",
    names: ["duration"],
  },
  {
    pattern: new RegExp(`^${F} 区间期望最差 \\(${F} USD\\)\\.$`),
    key: "coach.engine_holding_worst",
    names: ["label", "usd"],
  },
  {
    pattern: new RegExp(`^建议亏损后强制冷却 ${F} 分钟, 预计改善 ${F} USD\\.$`),
    key: "coach.engine_cooldown_advice",
    names: ["minutes", "usd"],
  },
  {
    pattern: new RegExp(`^剔除 ${F} 个长期负期望品种, 历史净利可改善 ${F} USD\\.$`),
    key: "coach.engine_symbol_advice",
    names: ["n", "usd"],
  },
  {
    pattern: new RegExp(`^建议禁用 ${F} 个负 EV 时段, 预计改善 ${F} USD\\.$`),
    key: "coach.engine_session_advice",
    names: ["n", "usd"],
  },
];

// The engine writes its amounts as bare figures followed by "USD" whatever the account's currency;
// the page writes them as money of the scope's currency: changes signed, distances per lot not.
// Its holding times ("2.7h", "5m-18m") are written in the reader's units.
const SIGNED = new Set(["usd"]);
const PER_LOT = new Set(["sl", "p75", "p90"]);
function moneyParam(name: string, raw: string): string {
  if (name === "label") return rangeText(raw);
  if (name === "duration") return spanText(raw);
  const n = Number(raw);
  if (raw.trim() === "" || !Number.isFinite(n)) return raw;
  if (SIGNED.has(name)) return moneyText(n);
  return PER_LOT.has(name) ? quantileText(n) : raw;
}

const book: PhraseBook = {
  exact: {
    "总潜在改善值是各建议独立估算的总和, 实际叠加效果会因相关性不同而异.": "coach.engine_note",
    "P50 (中位数)": "coach.engine_sim_p50",
    "P75 (建议)": "coach.engine_sim_p75",
    "P90 (宽松)": "coach.engine_sim_p90",
    存在过早止盈倾向: "coach.engine_tp_early",
    盈利分布合理: "coach.engine_tp_sound",
    "⚠ 全部时长区间期望均为负, 当前策略本身可能已失效, 不建议依赖时间止损.":
      "coach.engine_holding_all_negative",
    "现有节奏已较优, 无需额外冷却规则.": "coach.engine_cooldown_none",
    "暂无长期负期望品种, 当前品种组合健康.": "coach.engine_symbol_none",
    "全部时段表现合理, 无需禁用.": "coach.engine_session_none",
    "每个点把历史重放一遍，所有亏损按该每手上限截断（上限取每手亏损的第 10 到第 98 百分位）；仅为样本内结果，曲线只升或只降时，区间端点的上限不是最优点。":
      "coach.engine_curve_note",
    ...SESSION_KEYS,
  },
  phrases,
  param: moneyParam,
};

/** An engine text of the coach in the reader's language. */
export const coachText = (text: unknown): string => {
  if (typeof text !== "string") return "";
  if (phraseOf(book, text)) return phraseText(book, text);
  // The holding advice is several sentences, each read on its own.
  const sentences = text.split(/(?<=\.) (?=\S)/);
  return sentences.map((s) => phraseText(book, s)).join(" ");
};

/** A trading session's name as the engine writes it, in the reader's language. */
export const sessionName = (name: unknown): string => phraseText(book, name);

const REASONS = new Set([
  "no_data",
  "missing_lots",
  "too_few_losers",
  "too_few_winners",
  "insufficient_loss_variance",
  "too_few_trades",
  "insufficient_variance",
  "no_buckets",
  "buckets_too_small",
  "no_valid_times",
  "too_few_post_loss_trades",
  "no_valid_open_time",
]);

/** Why a suggestion is missing, by the engine's reason; a reason it does not know as it came. */
export function reasonText(reason: unknown, t: (key: string) => string): string | null {
  if (typeof reason !== "string" || reason === "") return null;
  return REASONS.has(reason) ? t(`coach.reason_${reason}`) : phraseText(book, reason);
}
