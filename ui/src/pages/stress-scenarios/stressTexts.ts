// The stress summary writes its verdicts, scenario texts and advice in Simplified Chinese, and its
// reasons as short codes. The page reads each through the translation tables, by the scenario's
// key or by the engine's fixed wording, so every language shows its own words; a text the page
// does not know is shown as the engine wrote it.
import { t } from "../../i18n";
import { currencySymbol, formatFixed, moneyDigits, withoutNegativeZero } from "../../lib/format";

const VERDICTS: Record<string, string> = {
  未受影响: "stress_scenarios.verdict_unaffected",
  可控: "stress_scenarios.verdict_manageable",
  较大冲击: "stress_scenarios.verdict_major",
  严重冲击: "stress_scenarios.verdict_severe",
  可能爆仓: "stress_scenarios.verdict_blowup",
  保证金风险低: "stress_scenarios.margin_verdict_low",
  保证金风险中等: "stress_scenarios.margin_verdict_medium",
  "保证金风险高 (历史 MDD 已接近爆仓线)": "stress_scenarios.margin_verdict_high",
};

const REASONS: Record<string, string> = {
  no_data: "stress_scenarios.reason_no_data",
  no_daily_data: "stress_scenarios.reason_no_daily_data",
  not_enough_daily_data: "stress_scenarios.reason_not_enough_daily_data",
  missing_symbol_column: "stress_scenarios.reason_missing_symbol",
  missing_lots_column: "stress_scenarios.reason_missing_lots",
  no_lot_value: "stress_scenarios.reason_no_lot_value",
};

const SCENARIOS = new Set([
  "chf_2015",
  "brexit_2016",
  "covid_2020",
  "yen_2024",
  "crypto_winter_2022",
]);

const shown = (key: string | undefined, fallback: string): string => (key ? t(key) : fallback);

export const stressVerdict = (text: string): string => shown(VERDICTS[text], text);

export const stressReason = (text: string): string => shown(REASONS[text], text);

/** A library scenario's name or description by its key; another key keeps the engine's text. */
export function scenarioText(key: unknown, part: "name" | "description", fallback: string): string {
  return typeof key === "string" && SCENARIOS.has(key)
    ? t(`stress_scenarios.scenario_${key}_${part}`)
    : fallback;
}

const N = "(-?[0-9.]+)";
const M = `\\$${N}`;
// An amount of the engine's wording, "$-631" whatever the account's currency, as the pages write
// it: "-$631", with the scope's currency symbol.
const MONEY = new Set(["loss", "equity", "extra", "original", "simulated"]);
// Written with the engine's decimals, fewer for a currency without cents ("-¥388" for "-387.50").
const money = (raw: string): string => {
  const negative = raw.startsWith("-");
  const body = negative ? raw.slice(1) : raw;
  const dot = body.indexOf(".");
  const given = dot < 0 ? 0 : body.length - dot - 1;
  const digits = moneyDigits(undefined, given);
  const shown = digits < given ? formatFixed(Number(body), digits) : body;
  return `${negative && /[1-9]/.test(shown) ? "-" : ""}${currencySymbol()}${shown}`;
};
const ADVICE: [RegExp, string, string[]][] = [
  [
    new RegExp(
      `^以 ${N}× 杠杆和 ${N}% Margin Call 线计算: 历史最大回撤 ${N}%, 极端日 \\(-3σ\\) 损失约 ${M}, 账户余额将变为 ${M} \\(${N}%\\)\\.$`,
    ),
    "stress_scenarios.advice_margin",
    ["leverage", "level", "mdd", "loss", "equity", "pct"],
  ],
  [
    new RegExp(
      `^流动性枯竭情景 \\(点差×${N}, 滑点 ${N}%/笔\\) 会额外吞噬 ${M} \\(${N}% of \\|原盈亏\\|\\), 净盈亏从 ${M} 变为 ${M}\\.$`,
    ),
    "stress_scenarios.advice_liquidity",
    ["spread", "slippage", "extra", "impact", "original", "simulated"],
  ],
  [
    new RegExp(
      `^假设危机时全部 ${N} 个品种相关性 → \\+1 同向 1σ 下跌, 账户单日损失估计 ${M} \\(${N}%\\)\\.$`,
    ),
    "stress_scenarios.advice_correlation",
    ["n", "loss", "pct"],
  ],
];

/** An advice text of the summary in the reader's language, its figures as the engine wrote them. */
export function stressAdvice(text: string): string {
  for (const [pattern, key, names] of ADVICE) {
    const m = pattern.exec(text);
    if (m)
      return t(
        key,
        Object.fromEntries(
          names.map((n, i) => [n, MONEY.has(n) ? money(m[i + 1]) : withoutNegativeZero(m[i + 1])]),
        ),
      );
  }
  return text;
}
