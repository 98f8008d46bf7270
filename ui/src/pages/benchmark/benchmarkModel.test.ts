import { describe, expect, it } from "vitest";
import { benchmarkChoices, curves, noteOr, returnKpis, riskKpis } from "./benchmarkModel";

const t = (key: string) => key;
const kpi = <T extends { id: string }>(list: T[], id: string) => list.find((c) => c.id === id)!;

describe("benchmark figures", () => {
  it("shows fractions as percentages with two decimals", () => {
    const r = {
      alpha_annualized: 0.05123,
      tracking_error_annualized: 0.2,
      beta: 1.2,
      information_ratio: 0.8,
    };
    expect(kpi(riskKpis(r, t), "alpha")).toMatchObject({ value: "5.12%", tone: "good" });
    expect(kpi(riskKpis(r, t), "te")).toMatchObject({ value: "20.00%" });
    expect(kpi(riskKpis(r, t), "beta").hint).toBe("benchmark.beta_aggressive");
  });

  it.each<[string, Record<string, unknown>, string, unknown]>([
    [
      "beta of exactly 1 is conservative",
      { beta: 1 },
      "beta",
      { hint: "benchmark.beta_conservative" },
    ],
    ["IR of exactly 0.5 warns", { information_ratio: 0.5 }, "ir", { tone: "warn" }],
    ["IR above 0.5 is good", { information_ratio: 0.51 }, "ir", { tone: "good" }],
    ["alpha of 0 is negative", { alpha_annualized: 0 }, "alpha", { tone: "bad", value: "0.00%" }],
    [
      "beta the flat line cannot give",
      { beta: null },
      "beta",
      { value: "—", hint: "benchmark.reason_beta" },
    ],
    ["IR without spread", {}, "ir", { value: "—", hint: "benchmark.reason_ir" }],
  ])("%s", (_, r, id, want) => expect(kpi(riskKpis(r, t), id)).toMatchObject(want as object));

  it("tones the portfolio and excess returns by sign, the benchmark's never", () => {
    const list = returnKpis(
      {
        portfolio_return_annualized: -0.1,
        benchmark_return_annualized: 0.03,
        excess_return_annualized: 0.2,
      },
      t,
    );
    expect(list.map((c) => [c.value, c.tone])).toEqual([
      ["-10.00%", "bad"],
      ["3.00%", "neutral"],
      ["20.00%", "good"],
    ]);
  });

  it("reads the list, the curves and the note defensively", () => {
    expect(benchmarkChoices({ benchmarks: [{ id: "flat", name: "Flat" }, { name: "x" }] })).toEqual(
      [{ id: "flat", name: "Flat" }],
    );
    expect(benchmarkChoices(null)).toEqual([]);
    const c = curves({
      comparison_curve: [{ date: "2024-01-02", portfolio: 101, benchmark: 100 }],
    });
    expect(c.portfolio).toEqual([{ time: "2024-01-02", value: 101 }]);
    expect(c.benchmark).toEqual([{ time: "2024-01-02", value: 100 }]);
    expect(noteOr(" ", "fallback")).toBe("fallback");
  });
});
