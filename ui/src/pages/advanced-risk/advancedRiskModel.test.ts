import { describe, expect, it } from "vitest";
import { decodeAdvancedRisk, decodeStatisticalEvidence } from "../../api/decode/riskPack";
import { t } from "../../i18n";
import {
  evidencePValue,
  evidenceSummary,
  kRatioVariant,
  ratingLabel,
  riskCards,
  sqnRows,
  sqnVariant,
  stagnationView,
  ulcerVariant,
  underwaterRows,
  zRows,
  zVariant,
} from "./advancedRiskModel";

describe("risk card variants", () => {
  it.each<[unknown, string]>([
    [1.8, "warning"],
    [2.0, "warning"],
    [2.01, "positive"],
    [1.59, "negative"],
    [null, "default"],
  ])("SQN %j", (v, variant) => expect(sqnVariant(v)).toBe(variant));
  it.each<[unknown, string]>([
    [-1.97, "warning"],
    [1.96, "default"],
    [2.5, "warning"],
  ])("Z %j", (v, variant) => expect(zVariant(v)).toBe(variant));
  it.each<[unknown, string]>([
    [5.01, "negative"],
    [5, "positive"],
  ])("Ulcer %j", (v, variant) => expect(ulcerVariant(v)).toBe(variant));
  it.each<[unknown, string]>([
    [1.6, "positive"],
    [1.5, "warning"],
    [-0.1, "negative"],
  ])("K-ratio %j", (v, variant) => expect(kRatioVariant(v)).toBe(variant));
});

describe("risk cards and panels", () => {
  const a = decodeAdvancedRisk({
    sqn: { sqn: 1.234, rating: "poor", n: 40, method: "r_multiple", avg_r: 0.2, std_r: 1.1 },
    z_score: {
      z_score: -1.97,
      interpretation: "trending",
      n: 40,
      runs_actual: 12,
      runs_expected: 20.45,
    },
    ulcer: { ulcer_index: 3.21, pain_index: 1.004 },
    k_ratio: { k_ratio: 0.8, r_squared: 0.9123 },
    stagnation: {
      max_stagnation_trades: 0,
      current_stagnation_trades: 2,
      stagnation_periods: [{ length: 3 }],
    },
    time_under_water: { total_tuw_days: 12.34, tuw_pct: 40.06 },
    recovery: { stats: { count: 3, mean: 4.5 } },
  })!;

  it("builds the four cards with their hints", () => {
    const cards = Object.fromEntries(riskCards(a, t).map((c) => [c.key, c]));
    expect(cards.sqn).toMatchObject({
      value: "1.23",
      hint: "差 · n=40 · R-mult",
      variant: "negative",
    });
    expect(cards.z_score).toMatchObject({
      value: "-1.97",
      hint: "趋势聚集（连续模式显著）",
      variant: "warning",
    });
    expect(cards.ulcer.hint).toBe("Pain: 1.00");
    expect(cards.k_ratio.hint).toBe("R²=0.912");
  });

  it("shows dashes for absent card values and an approximate method", () => {
    const empty = decodeAdvancedRisk({ sqn: { rating: "n/a", n: 0, method: "n/a" } })!;
    const cards = riskCards(empty, t);
    expect(cards.map((c) => c.value)).toEqual(["—", "—", "—", "—"]);
    expect(cards[0].hint).toBe("暂不支持 · n=0 · 近似");
    expect(sqnRows(empty, t)).toBeNull();
    expect(zRows(empty, t)).toBeNull();
  });

  it("fills the panels, absent figures reading 0 or a dash", () => {
    expect(sqnRows(a, t)?.map((r) => r[1])).toEqual([
      "1.234",
      "差",
      "0.200",
      "1.100",
      "R 倍数（精确）",
      "40",
    ]);
    expect(zRows(a, t)?.map((r) => r[1])).toEqual([
      "-1.970",
      "趋势聚集（连续模式显著）",
      "12",
      "20.5",
      "40",
    ]);
    expect(underwaterRows(a, t).map((r) => r[1])).toEqual([
      "12.3",
      "40.1%",
      "3",
      "4.50",
      "0.00",
      "0.00",
    ]);
  });

  it("draws a full bar when the longest stagnation is 0", () => {
    expect(stagnationView(a)).toEqual({
      longest: 0,
      current: 2,
      count: 1,
      bars: [{ index: 1, length: 3, widthPct: 100 }],
    });
  });

  it.each<[unknown, string, string]>([
    ["excellent", "优秀", "cyan"],
    ["world_class", "卓越", "violet"],
    ["legendary", "legendary", "plain"],
  ])("rating %j", (rating, text, tone) => expect(ratingLabel(rating, t)).toEqual({ text, tone }));
});

describe("statistical evidence summary", () => {
  it.each<[unknown, string]>([
    [0.0004, "< 0.001"],
    [0.0421, "0.042"],
    [null, "—"],
  ])("p-value %j reads %s", (p, text) => expect(evidencePValue(p)).toBe(text));

  it("shows the four figures only with a finite mean", () => {
    const e = decodeStatisticalEvidence({
      available: true,
      mean_evidence: { available: true, mean: 12.5, ci_lower: -3, ci_upper: 28.25, p_value: 0.2 },
      runs_test: { interpretation: "random" },
    });
    expect(evidenceSummary(e, t)).toEqual({
      mean: "12.50",
      ci: "-3.00 – 28.25",
      p: "0.200",
      runs: "接近随机",
    });
    const noCi = decodeStatisticalEvidence({
      available: true,
      mean_evidence: { mean: 1, ci_lower: 0 },
    });
    expect(evidenceSummary(noCi, t)).toMatchObject({ ci: "—", p: "—", runs: "—" });
    expect(
      evidenceSummary(
        decodeStatisticalEvidence({ available: false, mean_evidence: { mean: 1 } }),
        t,
      ),
    ).toBeNull();
    expect(
      evidenceSummary(
        decodeStatisticalEvidence({
          available: true,
          mean_evidence: { available: false, mean: 1 },
        }),
        t,
      ),
    ).toBeNull();
    expect(evidenceSummary(null, t)).toBeNull();
  });
});
