// @vitest-environment jsdom
import { describe, expect, it } from "vitest";
import { t } from "../../i18n";
import {
  choosePrimary,
  dimensionOf,
  experimentOf,
  gridRows,
  gridValueText,
  INITIAL_LAB,
  labKpis,
  labParams,
  objectiveFormat,
  surfaceClass,
} from "./parameterLabModel";

describe("parameter lab controls", () => {
  it("a primary without partners forces one dimension; a later one with partners keeps it", () => {
    const two = { ...INITIAL_LAB, dimension: "2" as const };
    const fixed = choosePrimary(two, "fixed_fractional_risk_pct");
    expect(dimensionOf(fixed)).toBe("1");
    const ma = choosePrimary(fixed, "equity_ma_window");
    expect(ma.secondary).toBe("equity_ma_risk_multiplier");
    expect(dimensionOf(ma)).toBe("1");
  });

  it("sends the base parameters of the experiments in play", () => {
    const two = labParams({ accountId: "a" }, { ...INITIAL_LAB, dimension: "2" }, 10000);
    expect(two.baseParams).toEqual({
      mode: "rolling",
      min_history: 10,
      window: 100,
      fraction_mult: 0.5,
    });
    expect(two.secondaryExperiment).toBe("causal_rolling_window");
    expect(two.secondaryValues).toEqual([20, 40, 60, 100, 150]);
    const one = labParams({ accountId: "a" }, INITIAL_LAB, 10000);
    expect(one.baseParams).toEqual({
      mode: "expanding",
      min_history: 10,
      window: 100,
      fraction_mult: 0.5,
    });
    expect("secondaryExperiment" in one).toBe(false);
    expect(one).toMatchObject({
      experiment: "causal_kelly_multiplier",
      values: [0.25, 0.5, 0.75, 1, 1.25],
      oosRatio: 0.3,
      tolerancePct: 5,
      objective: "return_pct",
    });
    const threshold = choosePrimary(INITIAL_LAB, "loss_pause_threshold");
    expect(threshold.secondary).toBe("equity_ma_window");
    const pause = labParams(
      {},
      { ...threshold, dimension: "2", secondary: "loss_pause_cooldown" },
      1,
    );
    expect(pause.baseParams).toEqual({ loss_pause_threshold: 3, loss_pause_cooldown: 3 });
  });

  it.each([
    [0.5, "×", "0.5×"],
    [20, "", "20"],
    [1.25, "%", "1.25%"],
    [null, "%", "—"],
  ])("grid value %s with unit %s", (v, unit, text) => {
    expect(gridValueText(v, unit)).toBe(text);
  });

  it("an unknown experiment reads as the first row", () => {
    expect(experimentOf("nope").id).toBe("causal_kelly_multiplier");
  });
});

describe("parameter lab figures", () => {
  it.each([
    ["plateau", "plateau"],
    ["stable", "stable"],
    ["spiky", "spiky"],
    ["unidentifiable", "unidentifiable"],
    ["jagged", "unavailable"],
    [undefined, "unavailable"],
  ])("class %s reads %s", (v, cls) => expect(surfaceClass(v)).toBe(cls));

  it("formats objectives by the objective used", () => {
    expect(objectiveFormat({ objective_name: "return_pct" })(3.14159)).toBe("3.14%");
    expect(objectiveFormat({ objective_name: "net_profit" })(3.14159)).toBe("3.14");
    expect(objectiveFormat({ objective_name: "return_pct" })(null)).toBe("—");
  });

  it("reads the best point of either shape and the near-best count", () => {
    const two = { ...INITIAL_LAB, dimension: "2" as const };
    const r = {
      objective_name: "return_pct",
      best: { x: 0.5, y: 60, objective: -1.5 },
      acceptable_region: [{}, {}, {}],
    };
    const kpis = labKpis(r, two, t);
    expect(kpis.find((x) => x.id === "best_value")?.value).toBe("0.5× / 60");
    expect(kpis.find((x) => x.id === "best_objective")).toMatchObject({
      value: "-1.50%",
      tone: "warn",
    });
    expect(kpis.find((x) => x.id === "acceptable_count")?.value).toBe("3");
    expect(labKpis(r, INITIAL_LAB, t).find((x) => x.id === "best_value")?.value).toBe("0.5×");
    const one = labKpis(
      { best_value: 1, best_objective: 2, acceptable_values: [1] },
      INITIAL_LAB,
      t,
    );
    expect(one.find((x) => x.id === "best_value")?.value).toBe("1×");
    expect(labKpis({}, INITIAL_LAB, t).find((x) => x.id === "best_value")?.value).toBe("—");
  });

  it("a 2D result on a 1D page shows Y without a unit; deltas need both objectives", () => {
    const r = {
      dimensions: 2,
      objective_name: "net_profit",
      points: [
        {
          x: 0.25,
          y: 20,
          objective: 10,
          oos_objective: 12,
          full: { return_pct: 1 },
          oos: { return_pct: 2, max_drawdown_pct: 3 },
        },
        { x: 0.5, objective: 10 },
      ],
    };
    const rows = gridRows(r, choosePrimary(INITIAL_LAB, "fixed_fractional_risk_pct"));
    expect(rows[0]).toMatchObject({
      x: "0.25%",
      y: "20",
      full: "10",
      trailing: "12",
      delta: "2",
      deltaGood: true,
      fullReturn: "1.0%",
      trailingReturn: "2.0%",
      trailingDd: "3.0%",
    });
    expect(rows[1]).toMatchObject({ y: "0", trailing: "—", delta: "—", deltaGood: false });
    expect(gridRows({ points: [{ x: 1 }] }, INITIAL_LAB)[0].y).toBeNull();
  });
});
