import { describe, expect, it } from "vitest";
import { decodeDistribution, decodeDistributionPlus } from "../../api/decode/distribution";
import { t } from "../../i18n";
import {
  DISTRIBUTION_FIELDS,
  distributionQualityItem,
  fieldLabel,
  expectancyTone,
  fieldHasDeepAnalysis,
  fieldUsesCorePack,
  normalityView,
  statCards,
  streakFigures,
  type DistributionField,
} from "./distributionModel";

describe("distribution requests", () => {
  it.each<[DistributionField, boolean, boolean]>([
    ["profit", true, true],
    ["pips", false, false],
    ["r_multiple", false, true],
    ["duration_h", false, false],
  ])("%s: core pack %s, deep analysis %s", (field, core, deep) => {
    expect(fieldUsesCorePack(field)).toBe(core);
    expect(fieldHasDeepAnalysis(field)).toBe(deep);
  });
});

describe("field buttons", () => {
  const profit = DISTRIBUTION_FIELDS[0];
  const pips = DISTRIBUTION_FIELDS[1];
  it.each<[string, (typeof DISTRIBUTION_FIELDS)[number], string, string]>([
    ["a dollar account", profit, "USD", "盈亏 ($)"],
    ["a yen account", profit, "JPY", "盈亏 (JPY)"],
    ["a code in lower case", profit, " eur ", "盈亏 (EUR)"],
    ["no currency known", profit, "", "盈亏 ($)"],
    ["a field without money", pips, "JPY", "点数（pips）"],
  ])("%s", (_, field, currency, label) => expect(fieldLabel(field, currency, t)).toBe(label));
});

describe("distribution figures", () => {
  it("shows the count as text and the rest with two decimals, absent ones as N/A", () => {
    const dist = decodeDistribution({
      bins: [-1, 0, 1],
      counts: [2, 5, 3],
      stats: { count: 10, mean: 1.234, median: 0.5, std: 12345.678, skew: -0.2, min: -40 },
    });
    const cards = Object.fromEntries(statCards(dist, t).map((c) => [c.key, c]));
    expect(cards.count).toMatchObject({ label: "样本数", value: "10" });
    expect(cards.mean.value).toBe("1.23");
    expect(cards.std.value).toBe("12,345.68");
    expect(cards.kurtosis.value).toBe("N/A");
    expect(Object.keys(cards)).toEqual([
      "count",
      "mean",
      "median",
      "std",
      "skew",
      "kurtosis",
      "min",
      "p25",
      "p75",
      "max",
    ]);
  });

  it("keeps empty bins for the empty state", () => {
    expect(decodeDistribution({ stats: {} }).bins).toEqual([]);
    expect(decodeDistribution(null).counts).toEqual([]);
  });
});

describe("distribution quality item", () => {
  const unavailable = decodeDistributionPlus({
    r_multiple: { available: false, message: "无止损" },
  });
  const bare = decodeDistributionPlus({ r_multiple: { available: false } });
  it.each<[DistributionField, ReturnType<typeof decodeDistributionPlus> | null, string, string]>([
    ["r_multiple", unavailable, "missing", "无止损"],
    ["r_multiple", bare, "missing", "原始报告缺少止损距离或风险单位，无法完整计算 R 倍数。"],
    ["profit", unavailable, "estimated", t("distribution.quality_default")],
    ["r_multiple", null, "estimated", t("distribution.quality_default")],
  ])("%s with %j is %s", (field, plus, level, detail) => {
    const item = distributionQualityItem(field, plus, t);
    expect(item).toEqual({ label: "R 倍数", level, detail });
  });
});

describe("deep analysis", () => {
  it.each<[Record<string, unknown>, boolean, number | null, boolean]>([
    [{ n: 50, p_value: 0.03 }, true, 0.03, true],
    [{ n: 50, shapiro_p: 0.2 }, true, 0.2, false],
    [{ n: 50, p_value: 0.01, reject_normality: false }, true, 0.01, false],
    [{ n: 50, p_value: 0.5, test_available: false }, true, null, false],
    [{ n: 50 }, true, null, false],
    [{ n: 0, p_value: 0.01 }, false, null, false],
  ])("normality of %j", (qq, shown, p, reject) => {
    expect(normalityView(decodeDistributionPlus({ qq_plot: qq }))).toEqual({ shown, p, reject });
  });

  it("reads concentration, R multiples and streaks", () => {
    const plus = decodeDistributionPlus({
      lift_curve: {
        concentration_metrics: { top_5_pct_contribution: 61.2, gini_coefficient: 0.41 },
      },
      r_multiple: { available: true, n: 12, expectancy_r: -0.1 },
      streak_depth: { win_stats: { count: 4, mean: 2.25, median: 2, max: 5 } },
    });
    expect(plus.concentration?.top_5_pct_contribution).toBe(61.2);
    expect(plus.rMultiple).toMatchObject({ available: true, n: 12 });
    expect(expectancyTone(plus.rMultiple?.expectancyR)).toBe("negative");
    expect(streakFigures(plus.streaks!.win)).toEqual({
      count: "4",
      mean: "2.3",
      median: "2",
      max: "5",
    });
    expect(streakFigures(plus.streaks!.loss)).toEqual({
      count: "—",
      mean: "—",
      median: "—",
      max: "—",
    });
    expect(decodeDistributionPlus({}).streaks).toBeNull();
  });
});
