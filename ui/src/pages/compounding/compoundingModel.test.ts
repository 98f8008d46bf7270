import { describe, expect, it } from "vitest";
import { t } from "../../i18n";
import {
  assumptionsText,
  bandChart,
  fieldsProblem,
  frequencyTiles,
  insufficientHintKey,
  projectionKpis,
  startFields,
  type ProjectionFields,
} from "./compoundingModel";

const fields = (patch: Partial<ProjectionFields> = {}) => ({ ...startFields(10000), ...patch });

describe("the fields", () => {
  it("start from the basis balance, 12 months, 1 % and 1000 simulations", () =>
    expect(startFields(5000)).toEqual({
      initialBalance: 5000,
      horizonMonths: 12,
      riskPct: 1,
      nSimulations: 1000,
    }));

  it.each<[string, Partial<ProjectionFields>, string | null]>([
    ["the start fields", {}, null],
    ["120 months, above the field's own maximum of 60", { horizonMonths: 120 }, null],
    ["121 months", { horizonMonths: 121 }, "compounding.err_horizon"],
    ["a fraction of a month", { horizonMonths: 2.5 }, "compounding.err_horizon"],
    ["a cleared horizon", { horizonMonths: 0 }, "compounding.err_horizon"],
    ["no capital", { initialBalance: 0 }, "compounding.err_initial"],
    ["no risk", { riskPct: 0 }, "compounding.err_risk"],
    ["10001 simulations", { nSimulations: 10001 }, "compounding.err_simulations"],
    ["a fraction of a simulation", { nSimulations: 99.5 }, "compounding.err_simulations"],
  ])("%s", (_, patch, key) =>
    expect(fieldsProblem(fields(patch), t)).toBe(key === null ? null : t(key)),
  );
});

const result = {
  available: true,
  horizon_months: 12,
  initial_balance: 10000,
  risk_pct: 1,
  stats: {
    expected_balance: 11234.5,
    p50: 11000,
    p5: 9000,
    p95: 14000,
    double_probability: 0.0123,
    ruin_probability: 0,
  },
  percentile_paths: {
    months: [0, 6, 12],
    p5: [10000, 9500, 9000],
    p25: [10000, 10000, 10200],
    p50: [10000, 10500, 11000],
    p75: [10000, 11000, 12000],
    p95: [10000, 12000, 14000],
  },
  assumptions: { trades_per_month: 18, typical_risk_unit: 42.5, r_multiple_count: 240 },
};

describe("the answer", () => {
  it("gives the cards the engine's terminal values", () =>
    expect(
      projectionKpis(result, t).map((k) => [k.id, k.label, k.value, k.hint, k.variant]),
    ).toEqual([
      [
        "expected",
        t("compounding.kpi_expected", { months: 12 }),
        "$11,234.50",
        t("compounding.kpi_expected_hint", { pct: "12.3" }),
        "positive",
      ],
      ["median", t("compounding.kpi_median"), "$11,000.00", undefined, undefined],
      ["pessimistic", t("compounding.kpi_pessimistic"), "$9,000.00", undefined, "negative"],
      ["optimistic", t("compounding.kpi_optimistic"), "$14,000.00", undefined, "positive"],
    ]));

  it("marks a mean below the start negative and a missing one as '—'", () => {
    const below = projectionKpis({ ...result, stats: { expected_balance: 9999 } }, t)[0];
    expect(below.variant).toBe("negative");
    const none = projectionKpis({ ...result, stats: {} }, t);
    expect(none.map((k) => k.value)).toEqual(["—", "—", "—", "—"]);
    expect(none[0].hint).toBe(t("compounding.kpi_expected_hint", { pct: "—" }));
  });

  it("reads the doubling and threshold shares with twice and 1 % of the start", () =>
    expect(frequencyTiles(result, t)).toEqual([
      {
        id: "double",
        label: t("compounding.prob_double"),
        value: "1.2%",
        width: 1.23,
        hint: t("compounding.prob_double_hint", { value: "$20,000.00" }),
      },
      {
        id: "ruin",
        label: t("compounding.prob_ruin"),
        value: "0.0%",
        width: 0,
        hint: t("compounding.prob_ruin_hint", { value: "$100.00" }),
      },
    ]));

  it("states the assumptions only when the engine gives them", () => {
    expect(assumptionsText(result, t)).toBe(
      t("compounding.assumptions_body", {
        trades: "18",
        unit: "$42.50",
        rcount: "240",
        risk: "1.00",
      }),
    );
    expect(assumptionsText({ ...result, assumptions: undefined }, t)).toBeNull();
  });

  it.each<[unknown, string]>([
    ["insufficient_trades", "compounding.insufficient_hint"],
    ["no_losing_trades", "compounding.reason_no_losing_trades"],
    [undefined, "compounding.insufficient_hint"],
  ])("explains %j with %s", (reason, key) =>
    expect(insufficientHintKey({ available: false, reason })).toBe(key),
  );
});

describe("the band chart", () => {
  it("places months from x 40 to 560 and the P5..P95 range from y 224 to 16", () => {
    const c = bandChart(result)!;
    expect([c.lo, c.hi, c.loY, c.hiY]).toEqual([9000, 14000, 224, 16]);
    expect(c.p50).toBe("40.0,182.4 300.0,161.6 560.0,140.8");
    expect(c.band90).toBe("40.0,182.4 300.0,99.2 560.0,16.0 560.0,224.0 300.0,203.2 40.0,182.4");
    expect(c.initialY).toBe(182.4);
  });

  it("lays a flat range on the lower edge and counts a last month of 0 as 1", () => {
    const flat = {
      initial_balance: 100,
      percentile_paths: {
        months: [0],
        p5: [100],
        p25: [100],
        p50: [100],
        p75: [100],
        p95: [100],
      },
    };
    const c = bandChart(flat)!;
    expect([c.p50, c.p5, c.p95, c.initialY]).toEqual([
      "40.0,224.0",
      "40.0,224.0",
      "40.0,224.0",
      224,
    ]);
  });

  it("draws nothing without paths", () => {
    expect(bandChart({})).toBeNull();
    expect(bandChart({ percentile_paths: { months: [0, 1], p5: [null, null] } })).toBeNull();
  });
});
