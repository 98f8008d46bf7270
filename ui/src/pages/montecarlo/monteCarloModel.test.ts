// @vitest-environment jsdom
import { describe, expect, it } from "vitest";
import { t } from "../../i18n";
import { zhJoined as zh } from "../../i18n/locales/zh.pages";
import en from "../../i18n/locales/en";
import {
  durationText,
  editMcField,
  MC_DEFAULTS,
  MC_MODES,
  MC_SIZINGS,
  monteCarloKey,
  monteCarloParams,
  outcomeFigures,
  percentileLabel,
  percentileRows,
  probabilityText,
  qualityItems,
  representativeRows,
  runFigures,
  moneyText,
  packForCache,
  unpackFromCache,
} from "./monteCarloModel";
import {
  computeBands,
  drawable,
  pathStroke,
  percentileOf,
  rightMargin,
  riskColor,
  stepLabels,
  usablePaths,
  valueAtStep,
  valueRange,
} from "./pathBands";

const account = { accountId: "acc-1", taskParams: { account_id: "acc-1" } };
const basis = { scopeKey: "account:acc-1", initialBalance: 10000, riskPct: 2 };

describe("Monte Carlo parameters", () => {
  it("sends the defaults for an account scope", () => {
    expect(monteCarloParams(MC_DEFAULTS, account, basis)).toEqual({
      account_id: "acc-1",
      iterations: 1000,
      mode: "reshuffle",
      sizing_mode: "fixed_lot",
      initial_balance: 10000,
      risk_pct_per_trade: 2,
      target_balance: 20000,
      ruin_floor_pct: 50,
      skip_pct: 0,
      max_curves: 800,
    });
  });

  it("sends the skip share as a fraction only in skip mode", () => {
    const skip = monteCarloParams({ ...MC_DEFAULTS, mode: "skip", skipPct: 15 }, account, basis);
    expect(skip.skip_pct).toBe(0.15);
    const project = {
      projectId: "p1",
      filter: { a: 1 },
      taskParams: { project_id: "p1", filter: { a: 1 } },
    };
    const params = monteCarloParams({ ...MC_DEFAULTS, skipPct: 30 }, project, basis);
    expect(params.skip_pct).toBe(0);
    expect(params).toMatchObject({ project_id: "p1", filter: { a: 1 } });
    expect("account_id" in params).toBe(false);
  });

  it.each<[Parameters<typeof editMcField>[0], string, number]>([
    ["simulations", "50000", 10000],
    ["simulations", "0", 1000],
    ["simulations", "", 1000],
    ["simulations", "abc", 1000],
    ["simulations", "5", 100],
    ["simulations", "2500", 2500],
    ["skipPct", "90", 80],
    ["skipPct", "0", 15],
    ["ruinLinePct", "99", 95],
    ["targetMultiple", "1", 1.1],
    ["targetMultiple", "0", 2],
    ["targetMultiple", "12", 10],
  ])("%s typed as %j keeps %j", (field, text, value) =>
    expect(editMcField(field, text)).toBe(value),
  );

  it("keys the result by scope, every input but the colouring, balance and risk", () => {
    const key = monteCarloKey(MC_DEFAULTS, account, basis);
    expect(key).toEqual([
      "task:montecarlo",
      "account:acc-1",
      "acc-1",
      null,
      null,
      1000,
      "reshuffle",
      "fixed_lot",
      800,
      15,
      50,
      2,
      10000,
      2,
    ]);
    expect(monteCarloKey({ ...MC_DEFAULTS, coloring: "risk" }, account, basis)).toEqual(key);
  });
});

describe("Monte Carlo texts", () => {
  it.each<[unknown, string]>([
    [0.07, "7.0%"],
    [7, "7.0%"],
    [1, "100.0%"],
    [-0.5, "-50.0%"],
    [null, "—"],
    [Number.NaN, "—"],
  ])("probability %j is %s", (v, text) => expect(probabilityText(v)).toBe(text));

  it.each<[unknown, string]>([
    [12.5, "13 笔"],
    [12.49, "12 笔"],
    [1234, "1,234 笔"],
    ["x", "—"],
  ])("duration %j is %s", (v, text) => expect(durationText(v, t)).toBe(text));

  it.each<[string, string]>([
    ["p5", "P5"],
    ["p50", "P50"],
    ["min", "最小值"],
    ["max", "最大值"],
    ["mean", "均值"],
    ["std", "标准差"],
    ["median", "median"],
  ])("percentile label %s is %s", (k, text) => expect(percentileLabel(k, t)).toBe(text));

  it("lists percentile rows in the result's key order", () => {
    expect(percentileRows({ p95: 3, min: 1, p5: 2 }, moneyText, t).map((r) => r.label)).toEqual([
      "P95",
      "最小值",
      "P5",
    ]);
  });

  it("colours the outcome probabilities by their raw value as a fraction", () => {
    const tones = (r: Record<string, unknown>) =>
      Object.fromEntries(outcomeFigures(r, t).map((f) => [f.id, [f.value, f.tone]]));
    expect(tones({ prob_ruin: 0.07 }).ruin).toEqual(["7.0%", "danger"]);
    expect(tones({ prob_ruin: 7 }).ruin).toEqual(["7.0%", "danger"]);
    expect(tones({ prob_ruin: 0.05 }).ruin).toEqual(["5.0%", "neutral"]);
    expect(tones({ prob_loss: 0.26, prob_profit: 0.5, prob_target: 49 })).toMatchObject({
      loss: ["26.0%", "danger"],
      profit: ["50.0%", "success"],
      target: ["49.0%", "neutral"],
    });
    expect(tones({ percentiles_equity: { p5: 9000.5 } }).p5).toEqual(["$9,000.50", "danger"]);
  });

  it("gives quality items for the sample, the sizing and a degenerate distribution", () => {
    expect(qualityItems(null, "fixed_lot", t).map((i) => i.level)).toEqual(["ok", "ok"]);
    const items = qualityItems(
      { sample_warning: "样本少", final_equity_degenerate: true },
      "compounding",
      t,
    );
    expect(items.map((i) => [i.level, i.detail])).toEqual([
      ["estimated", "样本少"],
      ["estimated", "每笔按当前权益的固定风险比例复利滚动。"],
      ["estimated", "终值分布已退化"],
    ]);
  });

  it("leaves out the representative table when all six values are missing", () => {
    expect(representativeRows({}, t)).toBeNull();
    const rows = representativeRows(
      { representative_paths: { typical: { final: 10500, drawdown_pct: 12.34 } } },
      t,
    );
    expect(rows?.map((r) => [r.final, r.drawdown])).toEqual([
      ["—", "—"],
      ["$10,500.00", "12.3%"],
      ["—", "—"],
    ]);
  });

  it("reads the run figures with their fallbacks", () => {
    const curves = { s1: [], s2: [] };
    expect(runFigures({ curves }, MC_DEFAULTS)).toMatchObject({
      simulated: 1000,
      rendered: 2,
      sampled: false,
      maxPoints: "—",
    });
    expect(
      runFigures(
        {
          curves,
          iterations: 5000,
          visualization: { paths_rendered: 800, paths_sampled: false, max_curve_points: 240 },
        },
        MC_DEFAULTS,
      ),
    ).toMatchObject({ simulated: 5000, rendered: 800, maxPoints: "240", denseNotice: true });
    expect(
      runFigures(
        { curves, visualization: { paths_rendered: 800, paths_sampled: true } },
        MC_DEFAULTS,
      ).denseNotice,
    ).toBe(false);
  });

  it("has every text in both languages", () => {
    const keys = [
      ...MC_MODES.map((m) => `montecarlo.modes.${m}`),
      ...MC_SIZINGS.flatMap((s) => [`montecarlo.sizing_${s}`, `montecarlo.sizing_label_${s}`]),
    ];
    for (const k of keys) {
      expect(zh[k], k).toBeTruthy();
      expect(en[k], k).toBeTruthy();
    }
  });
});

const path = (...values: unknown[]) => values.map((value, time) => ({ time, value }));

describe("path bands", () => {
  it("keeps finite values and paths of at least two", () => {
    expect(
      usablePaths({ a: path(1, null, 2), b: path(5), c: "x", d: path(Number.NaN, 3, 4) }),
    ).toEqual([
      [1, 2],
      [3, 4],
    ]);
    expect(usablePaths(null)).toEqual([]);
  });

  it.each<[number[], number, number]>([
    [[1, 2, 3, 4, 5], 0.5, 3],
    [[1, 2, 3, 4, 5], 0.05, 1.2],
    [[1, 2, 3, 4, 5], 0.95, 4.8],
    [[10, 20], 0.25, 12.5],
    [[7], 0.95, 7],
  ])("percentile of %j at %j is %j", (sorted, q, v) =>
    expect(percentileOf(sorted, q)).toBeCloseTo(v, 10),
  );

  it("spreads a shorter path over the longest one's steps", () => {
    const short = Array.from({ length: 50 }, (_, i) => i);
    const long = Array.from({ length: 100 }, (_, i) => 1000 + i);
    const bands = computeBands([short, long]);
    expect(bands?.steps).toBe(100);
    expect(bands?.p50).toHaveLength(100);
    for (const d of [0, 1, 50, 98, 99]) {
      const at = Math.floor((49 * d) / 99 + 0.5);
      expect(valueAtStep(short, d, 100)).toBe(at);
      expect(bands?.p5[d]).toBeCloseTo(at + (1000 + d - at) * 0.05, 8);
    }
    expect(bands).toMatchObject({ min: 0, max: 1099, initial: 0, minFinal: 49, maxFinal: 1099 });
  });

  it("draws nothing with fewer than two bands", () => {
    expect(drawable(computeBands([]))).toBe(false);
    expect(drawable(computeBands([[1, 2]]))).toBe(true);
  });

  it.each<[number, number, [number, number]]>([
    [0, 100, [-5, 105]],
    [50, 50, [48.9, 51.1]],
  ])("value range of %j..%j", (lo, hi, range) => {
    const [a, b] = valueRange(lo, hi);
    expect(a).toBeCloseTo(range[0], 10);
    expect(b).toBeCloseTo(range[1], 10);
  });

  it.each<[number, number, number]>([
    [1000, 0.13, 0.75],
    [800, 0.13, 0.75],
    [700, 0.16, 0.75],
    [500, 0.16, 0.9],
    [300, 0.2, 0.9],
    [200, 0.2, 1.15],
    [50, 0.28, 1.15],
  ])("%j paths: opacity %j, width %j", (n, opacity, width) =>
    expect(pathStroke(n)).toEqual({ opacity, width }),
  );

  it.each<[number, string]>([
    [0, "hsl(4, 76%, 51%)"],
    [100, "hsl(146, 76%, 40%)"],
    [50, "hsl(75, 76%, 46%)"],
  ])("risk colour of final %j is %s", (final, colour) =>
    expect(riskColor(final, 0, 100)).toBe(colour),
  );

  it("colours equal finals in the middle and labels seven steps", () => {
    expect(riskColor(5, 5, 5)).toBe("hsl(75, 76%, 46%)");
    expect(stepLabels(100)).toEqual([0, 17, 33, 50, 66, 83, 99]);
  });
});

describe("value label room", () => {
  it.each<[string, number[], number, number]>([
    ["short labels keep the usual margin", [52, 48], 900, 78],
    ["a seven-figure balance widens it", [96, 104.2], 900, 117],
    ["never more than a third of the canvas", [400], 600, 200],
    ["a narrow canvas still keeps the usual margin", [400], 150, 78],
    ["unmeasured labels", [Number.NaN], 900, 78],
  ])("%s", (_, widths, width, margin) => expect(rightMargin(widths, width)).toBe(margin));
});

describe("stored Monte Carlo results", () => {
  it("keep the paths' values to the cent and every other key, and fit far fewer characters", () => {
    const curves = Object.fromEntries(
      Array.from({ length: 800 }, (_, k) => [
        `s${k}`,
        Array.from({ length: 240 }, (_, time) => ({
          time,
          value: 10000 + time * 1.234567 + k / 3,
        })),
      ]),
    );
    const result = { curves, iterations: 1000, percentiles_equity: { p50: 10123.456789 } };
    const stored = JSON.parse(JSON.stringify(packForCache(result)));
    expect(JSON.stringify(stored).length).toBeLessThan(JSON.stringify(result).length / 2);
    const back = unpackFromCache(stored)!;
    expect(back.iterations).toBe(1000);
    expect(back.percentiles_equity).toEqual({ p50: 10123.456789 });
    const path = (back.curves as Record<string, Array<{ time: number; value: number }>>).s7;
    expect(path).toHaveLength(240);
    expect(path[3]).toEqual({ time: 3, value: 10006.04 });
    expect(usablePaths(back.curves)).toHaveLength(800);
  });

  it("read a result stored without packing, and nothing from an empty entry", () => {
    expect(unpackFromCache({ iterations: 5 })).toEqual({ iterations: 5 });
    expect(unpackFromCache(null)).toBeNull();
    const bad = unpackFromCache({ curves_values: { s1: [1, null, 3] } })!;
    expect(usablePaths(bad.curves)).toEqual([[1, 3]]);
  });
});
