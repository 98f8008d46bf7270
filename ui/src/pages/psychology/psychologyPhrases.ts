// The psychology diagnosis's engine wordings: verdicts, issue labels, the score's sentence,
// advice and signals, weekday and month-period labels, and the reasons a section is missing.
import { t } from "../../i18n";
import { WEEKDAY_KEYS } from "../../i18n/engineLabels";
import { phraseText, type Phrase, type PhraseBook } from "../enginePhrases";

const F = "(\\S+)";

const DAYS = ["周一", "周二", "周三", "周四", "周五", "周六", "周日"];
// The place of a trade within its day.
const NTH = ["1st", "2nd", "3rd", "4th", "5th+"];
// The pause before a trade.
const GAPS: Record<string, string> = {
  "<5min": "psychology.engine_gap_under_5",
  "5-30min": "psychology.engine_gap_5_30",
  "30-120min": "psychology.engine_gap_30_120",
  ">120min": "psychology.engine_gap_over_120",
};
const LABEL_PARAMS = new Set(["day", "nth", "weak", "strong"]);
const PERIODS: Record<string, string> = {
  "月初(1-7)": "psychology.engine_period_start",
  "月中(8-21)": "psychology.engine_period_middle",
  "月末(22-31)": "psychology.engine_period_end",
};

const VERDICTS: Record<string, string> = {
  健康: "psychology.verdict_healthy",
  无明显疲劳: "psychology.verdict_no_fatigue",
  无明显差异: "psychology.verdict_no_difference",
  样本不足: "psychology.verdict_too_few",
  轻度: "psychology.verdict_mild",
  存在疲劳信号: "psychology.verdict_fatigue",
  显著: "psychology.verdict_marked",
  严重: "psychology.verdict_severe",
};

const phrases: Phrase[] = [
  {
    pattern: new RegExp(`^亏损单平均持仓是盈利单的 ${F}× — 显著的损失厌恶, 建议设硬性 SL\\.$`),
    key: "psychology.engine_aversion_severe",
    names: ["factor"],
  },
  {
    pattern: new RegExp(`^亏损单平均持仓是盈利单的 ${F}× — 存在轻微死扛倾向\\.$`),
    key: "psychology.engine_aversion_mild",
    names: ["factor"],
  },
  {
    pattern: new RegExp(`^在 ${F} 内开仓胜率仅 ${F}%, 显著低于 ${F} 的 ${F}%, 建议强制冷却\\.$`),
    key: "psychology.engine_cooling_marked",
    names: ["weak", "weak_rate", "strong", "strong_rate"],
  },
  {
    pattern: new RegExp(`^间隔 < ${F} 的胜率偏低, 可考虑加入 5 分钟冷却规则\\.$`),
    key: "psychology.engine_cooling_mild",
    names: ["weak"],
  },
  {
    pattern: new RegExp(`^第 1 笔胜率 ${F}% → 第 ${F} 跌至 ${F}%, 存在显著疲劳衰减\\.$`),
    key: "psychology.engine_fatigue_marked",
    names: ["first", "nth", "last"],
  },
  {
    pattern: new RegExp(`^日内交易次数越多胜率轻微下降 \\(${F}% → ${F}%\\)\\.$`),
    key: "psychology.engine_fatigue_mild",
    names: ["first", "last"],
  },
  {
    pattern: new RegExp(`^凌晨 \\(0-6 UTC\\) 胜率 ${F}% 显著低于其他时段 ${F}%\\.$`),
    key: "psychology.engine_late_night",
    names: ["late", "other"],
  },
  {
    pattern: new RegExp(`^${F} 胜率最低 \\(${F}%\\) — 可能存在情绪低谷, 建议减少该日交易\\.$`),
    key: "psychology.engine_weekly_low",
    names: ["day", "rate"],
  },
];

const book: PhraseBook = {
  exact: {
    ...VERDICTS,
    ...PERIODS,
    ...GAPS,
    报复性交易: "psychology.engine_label_revenge",
    过度自信: "psychology.engine_label_overconfidence",
    损失厌恶: "psychology.engine_label_loss_aversion",
    决策冷却不足: "psychology.engine_label_decision_cooling",
    疲劳交易: "psychology.engine_label_fatigue",
    "心理状态优秀, 各维度无显著行为偏差.": "psychology.engine_summary_a",
    "整体稳定, 部分维度存在轻度偏差, 建议关注。": "psychology.engine_summary_b",
    "存在多项行为信号, 建议针对性调整。": "psychology.engine_summary_c",
    "心理偏差较为显著, 强烈建议复盘并制定改进计划。": "psychology.engine_summary_d",
    "盈利单与亏损单持仓时间相当, 心理状态稳定.": "psychology.engine_aversion_none",
    "样本不足以判断决策冷却效果.": "psychology.engine_cooling_too_few",
    "不同间隔之间胜率差异较小, 决策节奏稳定.": "psychology.engine_cooling_none",
    ...Object.fromEntries(DAYS.map((d, i) => [d, WEEKDAY_KEYS[i]])),
    ...Object.fromEntries(NTH.map((n, i) => [n, `psychology.engine_nth_${i + 1}`])),
  },
  phrases,
  // A label inside a note (a weekday, a place within the day, a pause) is read like the labels.
  param: (name, value) => (LABEL_PARAMS.has(name) ? psychologyText(value) : value),
};

/** An engine text of the diagnosis in the reader's language. */
export const psychologyText = (text: unknown): string => phraseText(book, text);

const REASONS = new Set([
  "no_data",
  "missing_lots",
  "missing_gap",
  "missing_duration",
  "invalid_duration",
  "missing_winner_or_loser",
  "no_valid_gap",
  "missing_open_time",
]);

/** Why a section is missing, by the engine's reason; a reason it does not know as it came. */
export function reasonText(reason: unknown): string | null {
  if (typeof reason !== "string" || reason === "") return null;
  return REASONS.has(reason) ? t(`psychology.reason_${reason}`) : psychologyText(reason);
}
