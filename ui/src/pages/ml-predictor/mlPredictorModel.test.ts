import { describe, expect, it } from "vitest";
import {
  accuracyTone,
  barShare,
  calibrationBias,
  emptyText,
  featureScale,
  mlQualityItem,
  modelEdge,
  readMlResult,
} from "./mlPredictorModel";

describe("ml predictor reading", () => {
  it.each([
    [{ available: false, warnings: [], message: "ok" }, "样本不足，暂时无法训练"],
    [{ available: false, warnings: [], message: "few trades" }, "few trades"],
    [{ available: false, warnings: ["a", " ", "b"], message: "x" }, "a / b"],
    [null, "样本不足，暂时无法训练"],
    [
      {
        available: false,
        warnings: [],
        message: "engine text",
        message_code: { code: "classifier.too_few_for_folds", params: { folds: 5 } },
      },
      "交易太少，无法做 5 折前向验证",
    ],
    [
      {
        available: false,
        warnings: ["w1"],
        warning_codes: [{ code: "classifier.recent_rows", params: { used: 10, total: 12 } }],
      },
      "模型只使用最近 10 笔交易（共 12 笔）",
    ],
  ])("empty text of %j", (raw, text) => {
    expect(emptyText(raw === null ? null : readMlResult(raw))).toBe(text);
  });

  it.each([
    [0.62, 0.55, "good", false],
    [0.58, 0.55, "neutral", true],
    [0.5, 0.55, "warn", true],
    [null, null, "warn", true],
  ])("accuracy %s against baseline %s", (accuracy, baseline, tone, weak) => {
    const v = readMlResult({ available: true, metrics: { accuracy, baseline_accuracy: baseline } });
    const edge = modelEdge(v);
    expect(accuracyTone(edge)).toBe(tone);
    expect(edge <= 0.05).toBe(weak);
  });

  it.each([
    [199, "missing"],
    [200, "estimated"],
  ])("%i trades give quality %s", (n, level) => {
    expect(mlQualityItem(n).level).toBe(level);
  });

  it("falls back field by field", () => {
    const v = readMlResult({
      available: true,
      n_trades: "12",
      metrics: { accuracy: 0.6, cv_accuracy_std: Number.NaN },
      feature_importance: [
        { feature: "lots", label_zh: "手数", coefficient: -0.4 },
        { feature: "xyz", importance: 0.3 },
        { feature: "open_hour", coefficient: 0.2, abs_coefficient: 0.25, direction: "negative" },
      ],
      next_trade_prediction: { win_probability: 0.7, context: { lots: 0.1, odd: "x" } },
    });
    expect(v.nTrades).toBe(0);
    expect(v.cvMean).toBe(0.6);
    expect(v.cvStd).toBeNull();
    expect(v.features.map((f) => [f.label, f.coefficient, f.absCoefficient, f.direction])).toEqual([
      ["手数", -0.4, 0.4, "negative"],
      ["xyz", 0.3, 0.3, "positive"],
      ["开仓小时", 0.2, 0.25, "negative"],
    ]);
    expect(v.prediction).toEqual({
      probability: 0.7,
      label: "loss",
      confidence: null,
      context: [
        { id: "lots", label: "手数", value: 0.1 },
        { id: "odd", label: "odd", value: null },
      ],
    });
  });

  it("scales bars against at least 1", () => {
    const small = readMlResult({
      feature_importance: [{ abs_coefficient: 0.5 }, { abs_coefficient: 0.25 }],
    }).features;
    expect(featureScale(small)).toBe(1);
    expect(barShare(small[0], featureScale(small))).toBe(0.5);
    const big = readMlResult({
      feature_importance: [{ abs_coefficient: 4 }, { abs_coefficient: 1 }],
    }).features;
    expect(barShare(big[1], featureScale(big))).toBe(0.25);
  });

  it.each([
    [0.4, 0.42, "+2.0%", true],
    [0.5, 0.4, "-10.0%", false],
    [null, null, "+0.0%", true],
  ])("calibration bias of predicted %s and actual %s", (p, a, text, close) => {
    expect(calibrationBias({ bin: 1, predicted: p, actual: a, samples: 3 })).toEqual({
      text,
      close,
    });
  });
});
