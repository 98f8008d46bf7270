import i18next from "i18next";
import { describe, expect, it } from "vitest";
import { t } from "../../i18n";
import {
  adaptiveNotice,
  evidenceKpis,
  evidenceParams,
  meanSection,
  oosSection,
  runsSection,
  transitionView,
} from "./statisticalEvidenceModel";

const kpi = (result: unknown, id: string) => evidenceKpis(result, t).find((k) => k.id === id)!;
const row = (rows: { id: string; value: string }[], id: string) =>
  rows.find((r) => r.id === id)?.value;

describe("statistical evidence figures", () => {
  it.each<[string, unknown, string, unknown, string]>([
    [
      "p just below 0.05 rejects",
      { mean_evidence: { p_value: 0.0499 } },
      "p_value",
      "0.0499",
      "good",
    ],
    [
      "p of exactly 0.05 does not reject",
      { mean_evidence: { p_value: 0.05 } },
      "p_value",
      "0.0500",
      "warn",
    ],
    ["a missing p shows a dash", {}, "p_value", "—", "warn"],
    [
      "a p below what four decimals show",
      { mean_evidence: { p_value: 0.00003 } },
      "p_value",
      "< 0.0001",
      "good",
    ],
    ["a positive mean is good", { mean_evidence: { mean: 5.51, n: 297 } }, "mean", 5.51, "good"],
    ["a zero mean warns", { mean_evidence: { mean: 0 } }, "mean", 0, "warn"],
    ["a NaN mean reads as missing", { mean_evidence: { mean: Number.NaN } }, "mean", null, "warn"],
    [
      "an interval above zero is good",
      { mean_evidence: { ci_lower: 0.5, ci_upper: 2.25 } },
      "ci",
      "0.5 ~ 2.25",
      "good",
    ],
    [
      "an interval with one end missing shows a dash",
      { mean_evidence: { ci_lower: -3.67 } },
      "ci",
      "—",
      "neutral",
    ],
    [
      "a bootstrap probability of exactly 0.95 is good",
      { bootstrap: { probability_mean_positive: 0.95 } },
      "bootstrap",
      "95.0%",
      "good",
    ],
    [
      "a lower bootstrap probability is neutral",
      { bootstrap: { probability_mean_positive: 0.9 } },
      "bootstrap",
      "90.0%",
      "neutral",
    ],
  ])("%s", (_, result, id, value, tone) => {
    expect(kpi(result, id).value).toBe(value);
    expect(kpi(result, id).tone).toBe(tone);
  });

  it("words the sample size and the resamples in the hints", () => {
    const r = { mean_evidence: { n: 1001, p_value: 0.01 }, bootstrap: { iterations: 5000 } };
    expect(kpi(r, "mean").hint).toBe(t("statistical_evidence.sample_n", { n: "1,001" }));
    expect(kpi(r, "p_value").hint).toBe(t("statistical_evidence.reject_zero"));
    expect(kpi(r, "bootstrap").hint).toContain("5,000");
  });
});

describe("statistical evidence sections", () => {
  it("reads a result without any section as dashes, never as an error", () => {
    for (const section of [meanSection({}, t), oosSection({}, t), runsSection({}, t)])
      for (const r of section.rows) expect(r.value).toMatch(/^—( ~ —)?$/);
    const tr = transitionView({}, t);
    expect(tr.tiles.map((x) => x.count)).toEqual(["—", "—", "—", "—"]);
    expect(tr.rates.map((x) => x.barPct)).toEqual([0, 0]);
    expect(tr.effect).toBe("—");
  });

  it("marks a trailing shift only when Welch p is below 0.05", () => {
    const cmp = (p: number) => oosSection({ is_oos_comparison: { p_value: p } }, t).badge.state;
    expect(cmp(0.01)).toBe("warn");
    expect(row(oosSection({ is_oos_comparison: { p_value: 0.00001 } }, t).rows, "welch_p")).toBe(
      "< 0.0001",
    );
    expect(cmp(0.05)).toBe("good");
    const rows = oosSection(
      { is_oos_comparison: { mean_a: 1.23456, ci_lower: -1, ci_upper: 2.5 } },
      t,
    ).rows;
    expect(row(rows, "mean_a")).toBe("1.235");
    expect(row(rows, "diff_ci")).toBe("-1 ~ 2.5");
  });

  it.each([
    ["trending", "warn", "runs_clustered"],
    ["alternating", "warn", "runs_alternating"],
    ["random", "info", "runs_random"],
    ["n/a", "warn", "runs_na"],
    [undefined, "warn", "runs_na"],
  ])("words the runs reading %s", (interpretation, state, key) => {
    const badge = runsSection({ runs_test: { interpretation } }, t).badge;
    expect(badge).toEqual({ state, text: t(`statistical_evidence.${key}`) });
  });

  it("shows transition rates as shares with clamped bars and Wilson bounds", () => {
    const view = transitionView(
      {
        transitions: {
          counts: { WW: 40, WL: 30, LW: 31, LL: 20 },
          after_win: { win_probability: 0.5714, wilson_lower: 0.45, wilson_upper: 0.68 },
          after_loss: { win_probability: 1.4 },
          effect_difference: -0.02,
          fisher_p_value: 0.03,
        },
      },
      t,
    );
    expect(view.badge).toEqual({ state: "warn", text: "Fisher p = 0.0300" });
    expect(view.tiles).toEqual([
      { code: "WW", count: "40" },
      { code: "WL", count: "30" },
      { code: "LW", count: "31" },
      { code: "LL", count: "20" },
    ]);
    expect(view.rates[0]).toMatchObject({ share: "57.1%", wilson: "Wilson 45.0% ~ 68.0%" });
    expect(view.rates[0].barPct).toBeCloseTo(57.14);
    expect(view.rates[1].barPct).toBe(100);
    expect(view.effect).toBe("-2.0%");
  });

  it("tells of a cut Bootstrap only when the engine says it cut it", () => {
    const budget = {
      adaptive_budget_applied: true,
      requested_iterations: 5000,
      effective_iterations: 1200,
      trade_count: 250000,
    };
    const text = adaptiveNotice({ computation_budget: budget }, t);
    expect(text).toContain("5,000");
    expect(text).toContain("1,200");
    expect(text).toContain("250,000");
    expect(
      adaptiveNotice({ computation_budget: { ...budget, adaptive_budget_applied: 1 } }, t),
    ).toBeNull();
  });

  it("asks the engine with the page's fixed evidence settings", () => {
    expect(evidenceParams({ accountId: "a1" }, "r_multiple")).toEqual({
      accountId: "a1",
      projectId: undefined,
      filter: undefined,
      measure: "r_multiple",
      confidence: 0.95,
      bootstrapIterations: 5000,
      bootstrapSeed: 42,
      oosRatio: 0.3,
    });
  });
});

describe("statistical evidence row names", () => {
  const label = (rows: { id: string; label: string }[], id: string) =>
    rows.find((r) => r.id === id)?.label;
  it.each([
    ["zh", ["t 统计量", "Welch 检验 p 值", "Z 分数"]],
    ["en", ["t-stat", "Welch p-value", "Z-score"]],
  ])("stand in %s", async (lang, names) => {
    await i18next.changeLanguage(lang);
    const shown = [
      label(meanSection({}, t).rows, "t_stat"),
      label(oosSection({}, t).rows, "welch_p"),
      label(runsSection({}, t).rows, "z_score"),
    ];
    await i18next.changeLanguage("zh");
    expect(shown).toEqual(names);
  });
});
