import { describe, expect, it } from "vitest";
import { decodeMfeMae, decodeSlSimulation } from "../../api/decode/riskPack";
import { t } from "../../i18n";
import {
  parseThresholds,
  pipSizeText,
  qualityItems,
  simulationRows,
  stopLossView,
  takeProfitView,
  unavailableItem,
} from "./mfeMaeModel";

describe("stop-loss thresholds", () => {
  it.each<[string, number[]]>([
    ["10, abc, 25.5", [10, 25.5]],
    ["10,20,30,50,100", [10, 20, 30, 50, 100]],
    ["15x, .5", [15, 0.5]],
    ["abc, ,", []],
  ])("%j sends %j", (text, values) => expect(parseThresholds(text)).toEqual(values));
});

describe("pip sizes", () => {
  it.each<[unknown, string]>([
    [0.0001, "0.0001"],
    [0.01, "0.01"],
    [1, "1"],
    [1.5, "1.50"],
    [0.1, "0.1"],
    ["x", "-"],
    [null, "-"],
  ])("%j shows %s", (v, text) => expect(pipSizeText(v)).toBe(text));
});

describe("MFE/MAE quality and diagnoses", () => {
  it.each<[Record<string, unknown>, string, string]>([
    [{ data_quality: { mfe_mae_coverage_pct: 79.96 } }, "estimated", "当前覆盖率 80.0%。"],
    [{ data_quality: { mfe_mae_coverage_pct: 80 } }, "ok", "当前覆盖率 80.0%。"],
    [{ availability: { coverage: 95.55 } }, "ok", "当前覆盖率 95.5%。"],
    [{}, "estimated", "当前覆盖率 0.0%。"],
  ])("coverage of %j", (raw, level, start) => {
    const [coverage, pip] = qualityItems(decodeMfeMae(raw), t);
    expect(coverage.level).toBe(level);
    expect(coverage.detail.startsWith(start)).toBe(true);
    expect(pip.level).toBe("estimated");
  });

  it("says why the analysis is missing", () => {
    expect(unavailableItem(decodeMfeMae({ availability: { available: false } }), t)).toEqual({
      label: "MFE/MAE",
      level: "missing",
      detail: "当前报告缺少最大浮盈 / 最大浮亏字段。",
    });
    expect(unavailableItem(decodeMfeMae({ availability: { message: "无" } }), t).detail).toBe("无");
  });

  it("formats both diagnoses and their fallbacks", () => {
    const m = decodeMfeMae({
      stop_loss_diag: {
        available: true,
        near_sl_pct: 12.34,
        over_sl_pct: 5,
        diagnosis: "d",
        advice: "a",
      },
      take_profit_diag: { available: true, capture_rate_pct: 60, avg_missed_pips: 14.26 },
    });
    expect(stopLossView(m, t).cards.map((c) => [c.value, c.variant])).toEqual([
      ["12.3%", "warning"],
      ["5.0%", "negative"],
    ]);
    const tp = takeProfitView(m, t);
    expect(tp.cards.map((c) => [c.value, c.variant])).toEqual([
      ["60.0%", "warning"],
      ["14.3 点（pips）", "default"],
    ]);
    const none = decodeMfeMae({ stop_loss_diag: { available: false } });
    expect(stopLossView(none, t)).toMatchObject({
      available: false,
      message: "当前数据暂不支持此分析",
    });
  });
});

describe("stop-loss simulation table", () => {
  it("leads with the baseline and signs each difference", () => {
    const rows = simulationRows(
      decodeSlSimulation({
        available: true,
        baseline_total_pips: 120.04,
        results: [
          { sl_pips: 10, total_pips: 150.55, delta: 30.51, win_rate: 55.55 },
          { sl_pips: 20, total_pips: 100, delta: -20.04, win_rate: 50 },
          { sl_pips: 30, total_pips: 120.04, delta: 0, win_rate: 52 },
        ],
      }),
      t,
    );
    expect(rows.map((r) => [r.sl, r.total, r.delta, r.deltaTone, r.winRate])).toEqual([
      ["基准（不变）", "120.0", "—", "neutral", "—"],
      ["10", "150.6", "+30.5", "positive", "55.6%"],
      ["20", "100.0", "-20.0", "negative", "50.0%"],
      ["30", "120.0", "+0.0", "positive", "52.0%"],
    ]);
  });

  it("shows no table when the result is not available", () => {
    expect(
      simulationRows(decodeSlSimulation({ available: false, results: [{ sl_pips: 1 }] }), t),
    ).toEqual([]);
  });
});
