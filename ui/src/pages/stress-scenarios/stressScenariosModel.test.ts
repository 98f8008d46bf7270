import i18next from "i18next";
import { describe, expect, it } from "vitest";
import { t } from "../../i18n";
import {
  affectedText,
  basisSignature,
  crisisBarWidths,
  editValue,
  figure,
  isDirty,
  lossBar,
  lotNotice,
  partOf,
  plainMoney,
  riskStyle,
  signedMoney,
  simulatedWorse,
  verdictStyle,
} from "./stressScenariosModel";
import { scenarioText, stressAdvice, stressReason, stressVerdict } from "./stressTexts";

const echo = (key: string, params?: Record<string, unknown>) =>
  params ? `${key}:${JSON.stringify(params)}` : key;

describe("money and figure formats", () => {
  it.each([
    [1234.4, 0, "+$1,234"],
    [0, 0, "+$0"],
    [-1234.56, 0, "-$1,235"],
    [-0.4, 2, "-$0.40"],
    [-0.4, 0, "+$0"],
    [-0.004, 2, "+$0.00"],
    [12.345, 2, "+$12.35"],
    [null, 0, "—"],
    [Number.NaN, 0, "—"],
    [undefined, 2, "—"],
  ])("signed money of %s with %i decimals is %s", (v, d, shown) => {
    expect(signedMoney(v, d)).toBe(shown);
  });

  it.each([
    [9876.5, 0, "$9,877"],
    [-50, 0, "-$50"],
    [-0.3, 0, "$0"],
    [Infinity, 0, "—"],
  ])("plain money of %s is %s", (v, d, shown) => {
    expect(plainMoney(v, d)).toBe(shown);
  });

  it.each([
    [-30, 1, "%", "-30.0%"],
    [3, 1, "×", "3.0×"],
    [0.5, 2, "%", "0.50%"],
    [-0.04, 1, "%", "0.0%"],
    ["12", 1, "%", "—"],
  ])("figure %s (%i decimals, %s) is %s", (v, d, suffix, shown) => {
    expect(figure(v, d, suffix)).toBe(shown);
  });

  it("affected counts show a dash for a missing side", () => {
    expect(affectedText(3, 40)).toBe("3/40");
    expect(affectedText(undefined, 40)).toBe("—/40");
  });
});

describe("styles", () => {
  it.each([
    ["未受影响", "muted"],
    ["可控", "good"],
    ["较大冲击", "amber"],
    ["严重冲击", "red"],
    ["可能爆仓", "red"],
    ["something new", "good"],
    [undefined, "good"],
  ])("verdict %s has the %s badge", (verdict, style) => {
    expect(verdictStyle(verdict)).toBe(style);
  });

  it.each([
    ["low", "good"],
    ["medium", "amber"],
    ["high", "red"],
    [undefined, "good"],
    ["extreme", "good"],
  ])("risk level %s has the %s badge", (level, style) => {
    expect(riskStyle(level)).toBe(style);
  });

  it.each([
    [-15, { width: 15, style: "amber" }],
    [-45, { width: 45, style: "red" }],
    [-9.9, { width: 9.9, style: "good" }],
    [-10, { width: 10, style: "amber" }],
    [-30, { width: 30, style: "red" }],
    [-250, { width: 100, style: "red" }],
    [0, null],
    [null, null],
  ])("an estimated loss of %s %% draws %j", (pct, bar) => {
    expect(lossBar(pct)).toEqual(bar);
  });
});

describe("correlation bars", () => {
  it("are measured against the largest loss of all symbols, shown or not", () => {
    const all = [{ crisis_loss: -50 }, { crisis_loss: -25 }, { crisis_loss: -200 }];
    expect(crisisBarWidths(all, all.slice(0, 2))).toEqual([25, 12.5]);
  });
  it("are empty when no symbol loses", () => {
    const all = [{ crisis_loss: 0 }, { crisis_loss: 12 }, { crisis_loss: null }];
    expect(crisisBarWidths(all, all)).toEqual([0, 0, 0]);
  });
  it("count a non-finite loss as 0", () => {
    const all = [{ crisis_loss: -10 }, { crisis_loss: "x" }];
    expect(crisisBarWidths(all, all)).toEqual([100, 0]);
  });
});

describe("edited and applied parameters", () => {
  it.each([
    ["25000", 10000, 25000],
    ["", 10000, 10000],
    ["abc", 10000, 10000],
    ["1e400", 10000, 10000],
    ["0", 100, 0],
  ])("typing %j over %i keeps %i", (typed, previous, kept) => {
    expect(editValue(typed, previous)).toBe(kept);
  });
  it("is dirty when either value differs", () => {
    const a = { initialBalance: 10000, leverage: 100 };
    expect(isDirty(a, { ...a })).toBe(false);
    expect(isDirty({ ...a, leverage: 200 }, a)).toBe(true);
    expect(isDirty({ ...a, initialBalance: 5000 }, a)).toBe(true);
  });
  it("remembers the basis by balance and leverage", () => {
    expect(basisSignature({ initialBalance: 10000, leverage: 100 })).toBe("10000:100");
  });
});

describe("parts of the answer", () => {
  it("a missing part has no data yet", () => {
    expect(partOf({}, "margin_call_forecast", "default", echo)).toEqual({
      available: false,
      reason: "stress_scenarios.no_data_yet",
    });
  });
  it("an unavailable part shows its reason, or the card's default", () => {
    expect(
      partOf(
        { liquidity_drought: { available: false, reason: "why" } },
        "liquidity_drought",
        "d",
        echo,
      ),
    ).toEqual({ available: false, reason: "why" });
    expect(
      partOf({ liquidity_drought: { available: false } }, "liquidity_drought", "d", echo),
    ).toEqual({ available: false, reason: "d" });
  });
  it("black swans without scenarios are not available", () => {
    const reply = { black_swans: { available: true, scenarios: [] } };
    expect(partOf(reply, "black_swans", "none", echo)).toEqual({
      available: false,
      reason: "none",
    });
  });
  it("an available part carries its data", () => {
    const data = { available: true, impact_pct: 4 };
    expect(partOf({ liquidity_drought: data }, "liquidity_drought", "d", echo)).toEqual({
      available: true,
      data,
    });
  });
  it("the simulated result is worse only below the original (missing counts as 0)", () => {
    expect(simulatedWorse(100, 90)).toBe(true);
    expect(simulatedWorse(100, 100)).toBe(false);
    expect(simulatedWorse(undefined, -1)).toBe(true);
  });
});

describe("engine texts in the reader's language", () => {
  it("reads verdicts, reasons and library scenarios by their keys", () => {
    expect(stressVerdict("可能爆仓")).toBe(t("stress_scenarios.verdict_blowup"));
    expect(stressVerdict("保证金风险低")).toBe(t("stress_scenarios.margin_verdict_low"));
    expect(stressVerdict("新的判断")).toBe("新的判断");
    expect(stressReason("not_enough_daily_data")).toBe(
      t("stress_scenarios.reason_not_enough_daily_data"),
    );
    expect(scenarioText("chf_2015", "name", "x")).toBe(
      t("stress_scenarios.scenario_chf_2015_name"),
    );
    expect(scenarioText("moon_2030", "name", "engine name")).toBe("engine name");
  });

  it.each([
    [
      "以 100× 杠杆和 50% Margin Call 线计算: 历史最大回撤 -12.3%, 极端日 (-3σ) 损失约 $1520, 账户余额将变为 $8480 (84.8%).",
      "stress_scenarios.advice_margin",
      { leverage: "100", level: "50", mdd: "-12.3", loss: "$1520", equity: "$8480", pct: "84.8" },
    ],
    [
      "流动性枯竭情景 (点差×3, 滑点 0.5%/笔) 会额外吞噬 $12.50 (3.1% of |原盈亏|), 净盈亏从 $400.00 变为 $-387.50.",
      "stress_scenarios.advice_liquidity",
      {
        spread: "3",
        slippage: "0.5",
        extra: "$12.50",
        impact: "3.1",
        original: "$400.00",
        simulated: "-$387.50",
      },
    ],
    [
      "假设危机时全部 4 个品种相关性 → +1 同向 1σ 下跌, 账户单日损失估计 $-830 (-8.3%).",
      "stress_scenarios.advice_correlation",
      { n: "4", loss: "-$830", pct: "-8.3" },
    ],
    [
      "假设危机时全部 2 个品种相关性 → +1 同向 1σ 下跌, 账户单日损失估计 $-0 (-0.0%).",
      "stress_scenarios.advice_correlation",
      { n: "2", loss: "$0", pct: "0.0" },
    ],
  ])("advice %s is read with its figures", (advice, key, params) => {
    expect(stressAdvice(advice)).toBe(t(key, params));
  });

  it("keeps an advice it does not know", () => {
    expect(stressAdvice("something else")).toBe("something else");
  });
});

describe("what a lot is worth", () => {
  it.each([
    [undefined, "stress_scenarios.notice_body", "USD"],
    ["", "stress_scenarios.notice_body", "USD"],
    ["usd", "stress_scenarios.notice_body", "USD"],
    ["JPY", "stress_scenarios.notice_body_valued", "JPY"],
    [" eur ", "stress_scenarios.notice_body_valued", "EUR"],
  ])("an account in %j reads %s naming %s", (code, key, currency) => {
    expect(lotNotice(code)).toEqual({ key, currency });
  });

  it.each([
    ["zh", "USD", "100,000 USD"],
    ["en", "USD", "100,000 USD"],
    ["zh", "JPY", "JPY"],
    ["en", "JPY", "JPY"],
    ["zh-TW", "JPY", "JPY"],
  ])("in %s an account in %s names %s", async (lang, code, named) => {
    await i18next.changeLanguage(lang);
    try {
      const notice = lotNotice(code);
      const text = t(notice.key, { basis: "b", leverage: 100, currency: notice.currency });
      expect(text).toContain(named);
      expect(text).not.toContain("{{");
      if (code !== "USD") expect(text).not.toContain("USD");
    } finally {
      await i18next.changeLanguage("zh");
    }
  });
});
