import { afterEach, beforeAll, describe, expect, it } from "vitest";
import { setDefaultCurrency } from "./format";
import { formatDailyMoney, formatDailySignedMoney } from "../components/daily/dailyFormat";
import { presetLabel, targetButtonText } from "../pages/daily-monthly-target/monthlyTargetModel";
import { moneyText, quantileText } from "../pages/coach/coachModel";
import { plainMoney, signedMoney } from "../pages/stress-scenarios/stressScenariosModel";
import { stressAdvice } from "../pages/stress-scenarios/stressTexts";

// Pages whose amounts carry a currency symbol of their own: a yen or franc account must not read
// as dollars.
const liquidity =
  "流动性枯竭情景 (点差×3, 滑点 0.5%/笔) 会额外吞噬 $12.50 (3.1% of |原盈亏|), 净盈亏从 $400.00 变为 $-387.50.";

const cases: [string, () => string, string, string, string][] = [
  ["daily money", () => formatDailyMoney(-1234), "-$1,234", "-¥1,234", "-CHF 1,234"],
  ["daily signed money", () => formatDailySignedMoney(0), "+$0", "+¥0", "+CHF 0"],
  [
    "daily note money",
    () => formatDailyMoney(-1234.25, 2),
    "-$1,234.25",
    "-¥1,234",
    "-CHF 1,234.25",
  ],
  ["stress cents", () => signedMoney(12.5, 2), "+$12.50", "+¥13", "+CHF 12.50"],
  ["monthly preset", () => presetLabel(3000), "$3k", "¥3k", "CHF 3k"],
  ["monthly target button", () => targetButtonText(500), "$500", "¥500", "CHF 500"],
  ["coach money", () => moneyText(-12.3), "-$12.30", "-¥12", "-CHF 12.30"],
  ["coach quantile", () => quantileText(4), "$4.00", "¥4", "CHF 4.00"],
  ["stress signed", () => signedMoney(1234, 0), "+$1,234", "+¥1,234", "+CHF 1,234"],
  ["stress plain", () => plainMoney(-5, 0), "-$5", "-¥5", "-CHF 5"],
];

beforeAll(async () => {
  const { initTranslations } = await import("../i18n");
  initTranslations();
});

afterEach(() => setDefaultCurrency("USD"));

describe("page money names the scope's currency", () => {
  it.each(cases)("%s", (_name, text, usd, jpy, chf) => {
    expect(text()).toBe(usd);
    setDefaultCurrency("JPY");
    expect(text()).toBe(jpy);
    setDefaultCurrency("CHF");
    expect(text()).toBe(chf);
  });

  it("rewrites the engine's dollar amounts of a stress advice", () => {
    setDefaultCurrency("JPY");
    const text = stressAdvice(liquidity);
    expect(text).toContain("-¥388");
    expect(text).not.toContain("$");
  });
});
