import { describe, expect, it } from "vitest";
import { t } from "../../i18n";
import { marginChart, marginConfig, marginKpis } from "./marginModel";

const tones = (result: unknown) =>
  Object.fromEntries(marginKpis(result, t).map((k) => [k.id, k.tone]));

describe("margin cards", () => {
  it.each<[string, unknown, Record<string, string>]>([
    ["all missing", {}, { avg: "good", p90: "warn", peak: "warn", high_risk: "good" }],
    [
      "on the limits",
      { avg_margin_pct: 50, p90_margin_pct: 70, peak: { margin_pct: 80 }, high_risk_count: 10 },
      { avg: "warn", p90: "warn", peak: "warn", high_risk: "good" },
    ],
    [
      "past the limits",
      {
        avg_margin_pct: 50.1,
        p90_margin_pct: 70.1,
        peak: { margin_pct: 80.1 },
        high_risk_count: 11,
      },
      { avg: "bad", p90: "bad", peak: "bad", high_risk: "bad" },
    ],
    [
      "low average",
      { avg_margin_pct: 25 },
      { avg: "good", p90: "warn", peak: "warn", high_risk: "good" },
    ],
  ])("%s", (_, result, expected) => expect(tones(result)).toEqual(expected));

  it("shows dashes for missing figures and the peak's time to the minute", () => {
    const kpis = marginKpis({ peak: { margin_pct: 91.25, time: "2024-03-05T14:22:59Z" } }, t);
    expect(kpis.map((k) => [k.id, k.value, k.hint])).toEqual([
      ["avg", "—", undefined],
      ["p90", "—", undefined],
      ["peak", "91.3%", "2024-03-05 14:22"],
      ["high_risk", "0", undefined],
    ]);
    expect(marginKpis({}, t)[2].hint).toBe("—");
  });

  it("names the leverage and contract size the engine used", () => {
    expect(marginConfig({ leverage: 500, contract_size: 100 }, t)).toBe(
      t("margin_timeline.config", { lev: "500", size: "100" }),
    );
    expect(marginConfig({}, t)).toBe(t("margin_timeline.config", { lev: "100", size: "100,000" }));
  });
});

describe("margin chart", () => {
  const pts = (values: number[]) => values.map((margin_pct) => ({ margin_pct }));

  it("needs two samples", () => {
    expect(marginChart(pts([20]))).toBeNull();
    expect(marginChart([])).toBeNull();
  });

  it.each<[number[], number]>([
    [[20, 20, 20], 100],
    [[10, 180], 150],
    [[10, 120], 120],
  ])("samples %j give a top of %s", (values, top) => {
    expect(marginChart(pts(values))!.top).toBe(top);
  });

  it("puts a sample above the top on the top edge", () => {
    const chart = marginChart(pts([0, 180, 75]))!;
    expect(chart.points).toBe("0,200 300,0 600,100");
    expect(chart.line50).toBe(133.3);
    expect(chart.line80).toBe(93.3);
  });
});
