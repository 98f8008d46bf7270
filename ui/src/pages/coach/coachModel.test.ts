import i18next from "i18next";
import { afterEach, beforeAll, describe, expect, it } from "vitest";
import type { CoachPart } from "../../api/decode";
import {
  bestPoint,
  changeTone,
  cliffLabel,
  confidenceTone,
  cooldownRows,
  curveDrawing,
  heroTone,
  holdingBars,
  initialSelection,
  moneyText,
  pctSuffix,
  qualityLevel,
  quantileText,
  rangeText,
  sessionReview,
  spanText,
  symbolReview,
  type CurvePoint,
} from "./coachModel";
import { coachText, reasonText, sessionName } from "./coachPhrases";
import { t } from "../../i18n";
import { setDefaultCurrency } from "../../lib/format";

const part = (extra: Record<string, unknown>): CoachPart => ({ available: true, ...extra });
const point = (sim: number, delta = sim): CurvePoint => ({
  cap_per_lot: 1,
  simulated_total_pnl: sim,
  delta_vs_original: delta,
  delta_pct: 0,
});

describe("money and tones", () => {
  it.each([
    [0, 0, "+$0"],
    [1234.6, 0, "+$1,235"],
    [-50, 0, "-$50"],
    [12.3, 2, "+$12.30"],
    [-12.345, 2, "-$12.35"],
    [null, 2, "—"],
    [Number.NaN, 2, "—"],
  ])("moneyText(%s, %s) is %s", (v, d, shown) => expect(moneyText(v, d)).toBe(shown));

  it("quantile cells carry no sign and percentages follow a change only when finite", () => {
    expect(quantileText(-3.5)).toBe("-$3.50");
    expect(quantileText(undefined)).toBe("—");
    expect(pctSuffix(12.345)).toBe(" (12.3%)");
    expect(pctSuffix(null)).toBe("");
  });

  it.each([
    [0, "info", "secondary"],
    [1234.6, "estimated", "success"],
    [-50, "estimated", "secondary"],
    [undefined, "estimated", "secondary"],
  ])("a total of %s gives quality %s and hero tone %s", (total, level, tone) => {
    expect(qualityLevel(total)).toBe(level);
    expect(heroTone(total)).toBe(tone);
  });

  it.each([
    ["high", "success"],
    ["medium", "warning"],
    ["low", "muted"],
    ["odd", "muted"],
  ])("confidence %s is %s", (level, tone) => expect(confidenceTone(level)).toBe(tone));

  it.each([
    [5, "success"],
    [-5, "danger"],
    [0, "muted"],
    [null, "muted"],
  ])("a change of %s is %s", (v, tone) => expect(changeTone(v)).toBe(tone));
});

describe("holding times in the reader's units", () => {
  // Starts the translations, so that the language can be switched.
  beforeAll(() => void t("common.empty"));
  afterEach(() => i18next.changeLanguage("zh"));
  // The engine's text, then Simplified and English; a figure keeps its written decimals.
  it.each([
    ["56s", "56 秒", "56 s"],
    ["5m", "5 分钟", "5 min"],
    ["2.7h", "2.7 小时", "2.7 h"],
    ["10.0d", "10.0 天", "10.0 d"],
    ["1s-14s", "1 秒 – 14 秒", "1 s – 14 s"],
    ["18m-2.7h", "18 分钟 – 2.7 小时", "18 min – 2.7 h"],
    ["2.7h-4.7d", "2.7 小时 – 4.7 天", "2.7 h – 4.7 d"],
    ["soon", "soon", "soon"],
    ["5x-1y", "5x-1y", "5x-1y"],
  ])("%s", async (engine, zh, en) => {
    const said = async (lang: string) => {
      await i18next.changeLanguage(lang);
      return engine.includes("-") ? rangeText(engine) : spanText(engine);
    };
    expect([await said("zh"), await said("en")]).toEqual([zh, en]);
  });

  it("names the bars and the losing point in them", () => {
    const holding = part({
      buckets: [{ label: "56s-5m", count: 9, expectancy: 1 }],
      cliff_bucket: { label: "5m-18m" },
    });
    expect(holdingBars(holding).map((b) => b.label)).toEqual(["56 秒 – 5 分钟"]);
    expect(cliffLabel(holding)).toBe("5 分钟 – 18 分钟");
    expect(cliffLabel(part({ cliff_bucket: null }))).toBeNull();
  });
});

describe("cards", () => {
  it("draws holding bars against the largest expectancy, at least 0.01", () => {
    const bars = holdingBars(
      part({
        buckets: [
          { label: "a", count: 3, expectancy: 10 },
          { label: "b", count: 4, expectancy: -5 },
        ],
      }),
    );
    expect(bars.map((b) => [b.widthPct, b.tone])).toEqual([
      [100, "success"],
      [50, "danger"],
    ]);
    expect(
      holdingBars(part({ buckets: [{ label: "z", count: 1, expectancy: 0 }] }))[0].widthPct,
    ).toBe(0);
  });

  it("lists ten symbols as a count of 10 and shows only the first 8", () => {
    const blacklist = Array.from({ length: 10 }, (_, i) => ({
      symbol: `S${i}`,
      count: 10,
      win_rate: 1,
      total_pnl: -1,
    }));
    const review = symbolReview(part({ blacklist }));
    expect(review.count).toBe(10);
    expect(review.rows.map((r) => r.symbol)).toEqual(blacklist.slice(0, 8).map((b) => b.symbol));
  });

  it("tints a session named in the review list even when its total is positive", () => {
    const review = sessionReview(
      part({
        all_sessions: [
          { session: "A", count: 30, win_rate: 40, total_pnl: 25 },
          { session: "B", count: 30, win_rate: 60, total_pnl: 50 },
        ],
        blacklist_sessions: [{ session: "A" }],
      }),
    );
    expect(review.flagged).toBe(1);
    expect(review.rows.map((r) => r.flagged)).toEqual([true, false]);
  });

  it("marks the cooldown row equal to the best minutes", () => {
    const rows = cooldownRows(
      part({
        best_cooldown_minutes: 30,
        candidates: [{ cooldown_minutes: 5 }, { cooldown_minutes: 30 }],
      }),
    );
    expect(rows.map((r) => r.best)).toEqual([false, true]);
  });
});

describe("what-if curve", () => {
  it("takes the first of two equal greatest totals as the best point", () => {
    const pts = [point(1), point(5), point(5), point(2)];
    expect(bestPoint(pts, false)).toBe(1);
    expect(initialSelection(pts, 1)).toBe(1);
  });

  it("has no best point for a range-end artifact, and starts at the last point", () => {
    const pts = [point(1), point(2), point(3)];
    expect(bestPoint(pts, true)).toBeNull();
    expect(initialSelection(pts, null)).toBe(2);
  });

  it("places points across the margins and the values between the top and bottom margins", () => {
    const d = curveDrawing([point(0, -10), point(0, 0), point(0, 10)]);
    expect(d.xs).toEqual([12, 300, 588]);
    expect(d.ys).toEqual([96, 55, 14]);
    expect(d.zeroY).toBe(55);
    expect(d.line).toBe("M12.0,96.0 L300.0,55.0 L588.0,14.0");
  });

  it("draws a single point in the middle and a flat curve without dividing by zero", () => {
    const one = curveDrawing([point(3, 3)]);
    expect(one.xs).toEqual([300]);
    expect(Number.isFinite(one.ys[0])).toBe(true);
  });
});

describe("engine wordings", () => {
  it.each([
    ["总潜在改善值是各建议独立估算的总和, 实际叠加效果会因相关性不同而异.", "coach.engine_note"],
    ["P75 (建议)", "coach.engine_sim_p75"],
    ["盈利分布合理", "coach.engine_tp_sound"],
  ])("reads %s by its key", (text, key) => expect(coachText(text)).toBe(t(key)));

  it("reads worded advice with its figures, and the holding advice sentence by sentence", () => {
    expect(
      coachText(
        "建议止损距离设为 12.50 USD/手 (亏损 P75 分位). 预计相比无 SL/松 SL 改善 +30.00 USD (+4.5%).",
      ),
    ).toBe(t("coach.engine_sl_advice", { sl: "$12.50", usd: "+$30.00", pct: "+4.5" }));
    expect(
      coachText(
        "最佳持仓时长区间: 5m-1.2h (期望 +3.00 USD). 超过 1.2h 后期望转负, 建议设置硬性时间止损.",
      ),
    ).toBe(
      `${t("coach.engine_holding_best", { label: "5 分钟 – 1.2 小时", usd: "+$3.00" })} ${t("coach.engine_holding_cliff", { duration: "1.2 小时" })}`,
    );
  });

  // The engine writes "USD" after every amount; the page writes the scope's money instead.
  it.each([
    [
      "USD",
      "建议止损距离设为 12.50 USD/手 (亏损 P75 分位). 预计相比无 SL/松 SL 改善 +158.00 USD (+4.5%).",
      "$12.50/",
      "+$158.00",
    ],
    [
      "JPY",
      "建议止损距离设为 1250.40 USD/手 (亏损 P75 分位). 预计相比无 SL/松 SL 改善 +774.00 USD (+4.5%).",
      "¥1,250/",
      "+¥774",
    ],
  ])("writes the advice's amounts in %s", (code, text, sl, usd) => {
    setDefaultCurrency(code);
    const said = coachText(text);
    setDefaultCurrency("USD");
    expect(said).toContain(sl);
    expect(said).toContain(usd);
    expect(said).not.toContain("USD");
  });

  it("shows a text it does not know as it came, and reads session names and reasons", () => {
    expect(coachText("something new")).toBe("something new");
    expect(sessionName("美盘 (UTC 18-24)")).toBe(t("coach.engine_session_us"));
    expect(reasonText("too_few_losers", (k) => k)).toBe("coach.reason_too_few_losers");
    expect(reasonText(undefined, (k) => k)).toBeNull();
    expect(reasonText("其他原因", (k) => k)).toBe("其他原因");
  });
});
