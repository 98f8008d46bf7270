// @vitest-environment jsdom
import i18next from "i18next";
import { beforeAll, describe, expect, it } from "vitest";
import { t } from "../../i18n";
import {
  equityCurve,
  latestValue,
  lifecycleQualityItem,
  readLifecycleResult,
  rollingChart,
  sharpeText,
  stageName,
  stageTone,
  winRateText,
  zTone,
} from "./lifecycleModel";

beforeAll(async () => {
  t("common.empty"); // initialises the tables
  await i18next.changeLanguage("en");
});

describe("lifecycle stages", () => {
  it.each([
    ["incubating", "info", "Incubating"],
    ["growing", "good", "Growing"],
    ["stable", "good", "Stable"],
    ["decaying", "warn", "Decaying"],
    ["dying", "bad", "Dying"],
    ["unknown", "neutral", "Unknown"],
    ["mature", "neutral", "Unknown"],
    [undefined, "neutral", "Unknown"],
  ])("%s → %s, %s", (stage, tone, name) => {
    expect(stageTone(stage)).toBe(tone);
    expect(stageName(stage)).toBe(name);
  });

  it("keeps the raw stage for its badge", () => {
    expect(readLifecycleResult({ available: true, lifecycle_stage: "mature" }).stage).toBe(
      "mature",
    );
    expect(readLifecycleResult({}).stage).toBe("unknown");
  });
});

describe("sharpe deviation tone", () => {
  it.each([
    [-2.5, "bad"],
    [-2, "warn"],
    [-1.5, "warn"],
    [-1, "neutral"],
    [1.5, "neutral"],
    [1.6, "good"],
    [null, "neutral"],
  ] as const)("z %s → %s", (z, tone) => expect(zTone(z)).toBe(tone));
});

describe("reading the result", () => {
  it("shows what is missing as missing, never as zero", () => {
    const v = readLifecycleResult({ available: true, n_trades: 50, current_metrics: {} });
    expect([v.sharpeRecent, v.winRateRecent, v.pfRecent, v.zScore, v.nRecent]).toEqual([
      null,
      null,
      null,
      null,
      null,
    ]);
    expect(v.alerts).toEqual([]);
    expect(v.sharpe).toEqual([]);
  });

  it("reads the reason and the alerts by their codes, else as the engine wrote them", () => {
    const v = readLifecycleResult({
      available: true,
      stage_reason: "仅 40 笔交易",
      stage_reason_code: { code: "lifecycle.stage.incubating", params: { n: 40 } },
      alerts: [
        {
          level: "high",
          msg: "x",
          msg_code: { code: "lifecycle.alert.profit_factor", params: { window: 90 } },
        },
        { level: "medium", msg: "<b>as text</b>" },
        { level: "high", msg: "" },
      ],
    });
    expect(v.stageReason).toBe("40 trades: too short a history to judge its stage");
    expect(v.alerts).toEqual([
      { high: true, text: "Recent profit factor is below 1: the last 90 trades lost money" },
      { high: false, text: "<b>as text</b>" },
    ]);
  });

  it.each([
    [179, "estimated"],
    [180, "ok"],
  ])("%i trades give a quality level %s", (n, level) =>
    expect(lifecycleQualityItem(n).level).toBe(level),
  );
});

describe("rolling chart", () => {
  it("shows the last value that is there, else —", () => {
    expect(latestValue([1, 2, null, null])).toBe(2);
    expect(latestValue([null, null])).toBeNull();
    const chart = rollingChart(
      [
        { window: "30", values: [0.2, 0.4, null] },
        { window: "90", values: [null, null, null] },
      ],
      winRateText,
      200,
      0.5,
    )!;
    expect(chart.lines.map((l) => [l.window, l.color, l.latest])).toEqual([
      ["30", "#3b82f6", "40%"],
      ["90", "#a855f7", "—"],
    ]);
    expect(chart.lines[1].points).toBe("");
  });

  it("scales every series on one span and joins over the values that are missing", () => {
    const chart = rollingChart(
      [
        { window: "30", values: [1, null, 3] },
        { window: "90", values: [2] },
      ],
      sharpeText,
      200,
    )!;
    // low 1, high 3: x = g / (n − 1) × 800, y = 200 − (v − 1) / 2 × 200
    expect(chart.lines[0].points).toBe("0,200 800,0");
    expect(chart.lines[1].points).toBe("0,100");
    expect(chart.lines[1].latest).toBe("2.00");
    expect(chart.refY).toBeNull();
  });

  it("draws the reference line on the scale, and a flat series on a span of 1", () => {
    const chart = rollingChart([{ window: "30", values: [0.5, 0.5] }], winRateText, 200, 0.5)!;
    expect(chart.lines[0].points).toBe("0,200 800,200");
    expect(chart.refY).toBe(200);
    expect(rollingChart([{ window: "30", values: [null] }], winRateText, 200)).toBeNull();
    expect(rollingChart([], winRateText, 200)).toBeNull();
  });
});

describe("equity curve", () => {
  it.each([
    [[], null],
    [[null], null],
    [[5], { points: "0,180", low: 5, high: 5, first: 5, last: 5 }],
    // The ends are where the curve starts and stops, not its extremes.
    [[0, 10, -10], { points: "0,90 400,0 800,180", low: -10, high: 10, first: 0, last: -10 }],
    [
      [null, 32, -4635.25, null],
      { points: "266.67,0 533.33,180", low: -4635.25, high: 32, first: 32, last: -4635.25 },
    ],
  ] as const)("%j", (values, curve) => expect(equityCurve(values, 180)).toEqual(curve));
});
