import i18next from "i18next";
import { describe, expect, it } from "vitest";
import { t } from "../../i18n";
import {
  ageLabel,
  decayState,
  heatCell,
  heatScale,
  heatText,
  lifetimeText,
  readCohortResult,
} from "./cohortModel";

describe("cohort reading", () => {
  it("keeps a scale of at least 1 for small positive maps", () => {
    const s = heatScale([
      [0.3, null],
      [0, 0.6],
    ]);
    expect(s).toEqual({ low: 0, high: 0.6, scale: 1 });
    expect(heatCell(0.3, s)).toEqual({ background: "rgba(34, 197, 94, 0.3)", light: false });
    expect(heatCell(0, s)).toEqual({ background: "rgba(34, 197, 94, 0.05)", light: false });
    expect(heatCell(0.6, s).light).toBe(true);
  });

  it("scales gains and losses on one scale", () => {
    const s = heatScale([[-200, 100]]);
    expect(s.scale).toBe(200);
    expect(heatCell(-200, s)).toEqual({ background: "rgba(239, 68, 68, 1)", light: true });
    expect(heatCell(50, s)).toEqual({ background: "rgba(34, 197, 94, 0.25)", light: false });
    expect(heatScale([])).toEqual({ low: 0, high: 0, scale: 1 });
  });

  it.each([
    [0.456, "win_rate", "46%"],
    [1234.6, "cumulative_pnl", "1,235"],
    [-0.4, "monthly_pnl", "0"],
    [7, "trade_count", "7"],
  ] as const)("heat cell %s for %s", (v, metric, text) => {
    expect(heatText(v, metric, "en-US")).toBe(text);
  });

  it.each([
    ["declining", "cohort.decay_declining", "bad"],
    ["decaying", "cohort.decay_declining", "bad"],
    ["growing", "cohort.decay_growing", "good"],
    ["improving", "cohort.decay_growing", "good"],
    ["stable", "cohort.decay_unknown", "neutral"],
    ["", "cohort.decay_unknown", "neutral"],
  ])("health %s", (health, key, tone) => {
    expect(decayState(health)).toEqual({ key, tone });
  });

  it("reads a result without summary as no slope and unknown health", () => {
    const v = readCohortResult({
      available: true,
      cohorts: [{ key: 16384, birth_month: "2024-01", n_trades: 3, active_months: 2 }],
      ages: [0, 1, "2"],
      heatmap: [[1, null, "x"]],
    });
    expect(v.decaySlope).toBeNull();
    expect(decayState(v.health).key).toBe("cohort.decay_unknown");
    expect(v.cohorts[0]).toEqual({
      key: "16384",
      birthMonth: "2024-01",
      trades: 3,
      activeMonths: 2,
      lifetimePnl: null,
    });
    expect(v.ages).toEqual([0, 1]);
    expect(v.heatmap).toEqual([[1, null, null]]);
  });

  it.each([
    [1234.4, "+1,234"],
    [0, "+0"],
    [-56.7, "-57"],
    [null, "—"],
  ])("lifetime P&L %s", (v, text) => {
    expect(lifetimeText(v, "en-US")).toBe(text);
  });
});

describe("cohort heat-map heads", () => {
  it.each([
    ["zh", ["0 个月", "1 个月", "12 个月"]],
    ["en", ["0m", "1m", "12m"]],
  ])("name each age in months in %s", async (lang, heads) => {
    void t("common.empty");
    await i18next.changeLanguage(lang);
    const shown = [0, 1, 12].map(ageLabel);
    await i18next.changeLanguage("zh");
    expect(shown).toEqual(heads);
  });
});
