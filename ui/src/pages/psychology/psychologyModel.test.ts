import { afterEach, describe, expect, it } from "vitest";
import { setDefaultCurrency } from "../../lib/format";
import { t } from "../../i18n";
import {
  clampScore,
  deductionCells,
  duration,
  editThreshold,
  factorTone,
  figure,
  gapTone,
  gradeOf,
  gradeTone,
  pct,
  rateBars,
  scoreTone,
  signedDollars,
  psychologyQuality,
  START_THRESHOLDS,
  thresholdLabel,
  verdictTone,
} from "./psychologyModel";
import { psychologyText, reasonText } from "./psychologyPhrases";

describe("tones", () => {
  it.each([
    ["健康", "success"],
    ["无明显疲劳", "success"],
    ["无明显差异", "success"],
    ["样本不足", "muted"],
    ["轻度", "warning"],
    ["存在疲劳信号", "warning"],
    ["显著", "danger"],
    ["严重", "danger"],
    ["别的", "muted"],
    [undefined, "muted"],
  ])("verdict %s is %s", (v, tone) => expect(verdictTone(v)).toBe(tone));

  it.each([
    ["A", "success"],
    ["B", "success"],
    ["C", "warning"],
    ["D", "danger"],
    ["E", "muted"],
  ])("grade %s is %s", (g, tone) => expect(gradeTone(g)).toBe(tone));

  it("reads an empty grade as D", () => expect(gradeOf("")).toBe("D"));

  it.each([
    [104, 100, "success"],
    [70, 70, "success"],
    [55, 55, "warning"],
    [54.9, 54.9, "danger"],
    [-3, 0, "danger"],
    [null, 0, "danger"],
  ])("a score of %s shows %s with a %s bar", (score, shown, tone) => {
    const s = clampScore(score);
    expect(s).toBe(shown);
    expect(scoreTone(s)).toBe(tone);
  });

  it.each([
    [-5, "danger"],
    [-4.9, undefined],
    [null, undefined],
  ])("a win-rate gap of %s is %s", (v, tone) => expect(gapTone(v)).toBe(tone));

  it.each([
    [2.1, "danger"],
    [2, "warning"],
    [1.2, "success"],
    [undefined, "success"],
  ])("a median hold ratio of %s is %s", (v, tone) => expect(factorTone(v)).toBe(tone));
});

describe("formats", () => {
  it.each([
    [12.5, 1, "+$12.5"],
    [-12.5, 1, "-$12.5"],
    [-12.5, 2, "-$12.50"],
    [0, 2, "+$0.00"],
    [Number.NaN, 2, "—"],
  ])("signed dollars of %s with %s decimals is %s", (v, d, shown) =>
    expect(signedDollars(v, d)).toBe(shown),
  );

  it("writes counts as numbers with a decimal and percent with its decimals", () => {
    expect(figure(12, 1, " trades")).toBe("12.0 trades");
    expect(figure(null, 1, " trades")).toBe("—");
    expect(pct(55.55)).toBe("55.5%");
    expect(pct(55.5, 0)).toBe("56%");
  });

  it.each([
    [45, t("common.duration_minutes", { n: "45" })],
    [90, t("common.duration_hours", { n: "1.5" })],
    [2880, t("common.duration_days", { n: "2.0" })],
    [null, "—"],
  ])("a duration of %s minutes reads %s", (m, shown) => expect(duration(m)).toBe(shown));
});

describe("score panel", () => {
  it("keeps the order of the received deductions and marks normal dimensions", () => {
    const cells = deductionCells({ fatigue: 8, revenge: 0, other: 3 }, t);
    expect(cells.map((c) => [c.key, c.normal, c.points])).toEqual([
      ["fatigue", false, 8],
      ["revenge", true, 0],
      ["other", false, 3],
    ]);
    expect(cells[2].name).toBe("other");
    expect(cells[0].name).toBe(t("psychology.ded_fatigue"));
  });

  it("scales bars by the highest rate, with all empty when none is above 0", () => {
    expect(rateBars([{ win_rate: 50 }, { win_rate: 25 }, {}])).toEqual([100, 50, 0]);
    expect(rateBars([{ win_rate: 0 }, {}])).toEqual([0, 0]);
    expect(rateBars([{ win_rate: 0.5 }], 1)).toEqual([50]);
  });
});

describe("threshold fields", () => {
  it.each([
    ["1", 2],
    ["2.6", 3],
    ["", 2],
    ["7", 7],
  ])("win streak typed %s stores %s", (text, v) =>
    expect(editThreshold(START_THRESHOLDS, "streak", text).overconfidenceStreakMin).toBe(v),
  );

  it("sets both jump thresholds from one field, and ignores a text that is no number", () => {
    const th = editThreshold(START_THRESHOLDS, "jump", "80");
    expect([th.revengePositionJumpPct, th.overconfidencePositionJumpPct]).toEqual([80, 80]);
    expect(editThreshold(th, "loss", "abc")).toBe(th);
    expect(editThreshold(th, "loss", "").revengeLossThresholdUsd).toBe(0);
  });
});

describe("engine wordings", () => {
  it("reads verdicts, labels, summaries and worded advice in the reader's language", () => {
    expect(psychologyText("严重")).toBe(t("psychology.verdict_severe"));
    expect(psychologyText("报复性交易")).toBe(t("psychology.engine_label_revenge"));
    expect(psychologyText("存在多项行为信号, 建议针对性调整。")).toBe(
      t("psychology.engine_summary_c"),
    );
    expect(psychologyText("亏损单平均持仓是盈利单的 2.5× — 显著的损失厌恶, 建议设硬性 SL.")).toBe(
      t("psychology.engine_aversion_severe", { factor: "2.5" }),
    );
    expect(psychologyText("周三 胜率最低 (20.0%) — 可能存在情绪低谷, 建议减少该日交易.")).toBe(
      t("psychology.engine_weekly_low", { day: t("calendar.wd_wed"), rate: "20.0" }),
    );
    expect(psychologyText("月末(22-31)")).toBe(t("psychology.engine_period_end"));
    expect(psychologyText("new words")).toBe("new words");
  });

  it("reads the reasons it knows and keeps others", () => {
    expect(reasonText("missing_duration")).toBe(t("psychology.reason_missing_duration"));
    expect(reasonText("")).toBeNull();
    expect(reasonText("other")).toBe("other");
  });
});

describe("the trigger loss in the scope's currency", () => {
  afterEach(() => setDefaultCurrency("USD"));
  it.each([
    ["USD", "$", "$100.00"],
    ["JPY", "¥", "¥100"],
  ])("%s names %s and writes the threshold as %s", (code, sign, loss) => {
    setDefaultCurrency(code);
    expect(thresholdLabel("psychology.cfg_revenge_loss", t)).toBe(
      t("psychology.cfg_revenge_loss", { currency: sign }),
    );
    expect(thresholdLabel("psychology.cfg_revenge_loss", t)).not.toContain("USD");
    const detail = psychologyQuality({ ...START_THRESHOLDS, revengeLossThresholdUsd: 100 }, t)[0]
      .detail;
    expect(detail).toContain(loss);
    expect(detail).not.toContain("USD");
  });
});
