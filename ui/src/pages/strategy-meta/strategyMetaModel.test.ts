import { describe, expect, it, vi } from "vitest";
import { suiteBySub } from "../../suites/suiteDefinitions";
import {
  cellShade,
  conflictRows,
  conflictTiles,
  decayHeadline,
  engineText,
  groupsCaption,
  historyBars,
  insufficientText,
  lifespanTiles,
  memberOf,
  pboTiles,
  qualityItem,
  riskTone,
  similarityMatrix,
  slopeTone,
  suspiciousPairs,
} from "./strategyMetaModel";

vi.mock("../../routing/preload", () => ({ warmRoute: vi.fn() }));
const { suiteTabs } = await import("../../suites/SuitePage");
const { pageView, suiteTabPage } = await import("../../routing/pageRegistry");

const keyed = (key: string, params?: Record<string, unknown>) =>
  params ? `${key}${JSON.stringify(params)}` : key;

describe("strategy health check suite", () => {
  it("shows each tab's page, all four now built", () => {
    const suite = suiteBySub("meta-suite")!;
    const tabs = suiteTabs(suite);
    expect(tabs.map((x) => x.id)).toEqual(["meta", "oos", "lifecycle", "degradation"]);
    for (const tab of tabs) {
      const page = suiteTabPage("meta-suite", tab.id);
      expect([tab.id, Boolean(page)]).toEqual([tab.id, true]);
      expect(tab.Component).toBe(pageView(page!));
    }
  });
});

describe("cards without data", () => {
  it("takes a missing member as unavailable for lack of data", () => {
    const m = memberOf({ pbo: { available: true } }, "ea_conflicts");
    expect(insufficientText(m, keyed)).toBe(
      'strategy_meta.card_insufficient{"reason":"strategy_meta.reason_no_data"}',
    );
  });

  it.each([
    [
      "missing_column_magic",
      'strategy_meta.reason_missing_column{"field":"strategy_degradation.at_magic"}',
    ],
    ["missing_column_lots", 'strategy_meta.reason_missing_column{"field":"lots"}'],
    ["foo", "strategy_meta.reason_default"],
    [undefined, "strategy_meta.reason_default"],
    ["need_at_least_2_magics", "strategy_meta.reason_need_at_least_2_magics"],
  ])("reason %j reads %s", (reason, text) =>
    expect(insufficientText({ available: false, reason }, keyed)).toBe(
      `strategy_meta.card_insufficient${JSON.stringify({ reason: text })}`,
    ),
  );

  it("rates the fingerprint's quality by its availability", () => {
    expect(qualityItem({ fingerprint_by_magic: { available: true } }, keyed).level).toBe("ok");
    expect(qualityItem(null, keyed)).toMatchObject({
      level: "missing",
      detail: "strategy_meta.quality_missing",
    });
  });
});

describe("decay proxy", () => {
  it.each([
    [{ temporal_decay_fraction: 0.375, pbo_estimate: 0.9 }, "38%"],
    [{ pbo_estimate: 0.5 }, "50%"],
    [{}, "—"],
  ])("%j shows %s", (pbo, shown) => expect(decayHeadline(pbo)).toBe(shown));

  it.each([
    [undefined, "success"],
    ["low", "success"],
    ["medium", "warning"],
    ["high", "danger"],
    ["odd", null],
  ])("level %j is %s", (level, tone) => expect(riskTone(level)).toBe(tone));

  it("falls back to the Sharpe names and tones a decline", () => {
    const v = pboTiles(
      {
        first_half_avg_sharpe: 0.5,
        second_half_avg_score: 0.25,
        sharpe_decay: -0.25,
        segments: [1, 2, 3],
      },
      keyed,
    );
    expect(v.map((x) => [x.id, x.value, x.tone])).toEqual([
      ["first_half", "0.50", undefined],
      ["second_half", "0.25", undefined],
      ["diff", "-0.25", "danger"],
      ["segments", "3", undefined],
    ]);
  });
});

describe("stability trend", () => {
  it.each([
    [-0.001, "neutral"],
    [-0.0011, "danger"],
    [0.001, "neutral"],
    [0.0011, "success"],
    [undefined, "neutral"],
  ])("slope %j is %s", (slope, tone) => expect(slopeTone(slope)).toBe(tone));

  it("shows the slope per mille and a missing one as —", () => {
    const tile = (slope: unknown) =>
      lifespanTiles({ trend_slope_per_day: slope }, keyed).find((x) => x.id === "daily_trend")!;
    expect(tile(-0.001).value).toBe("-1.00‰");
    expect(tile(undefined).value).toBe("—");
  });

  it("draws all-zero history at the minimum height and scales the rest", () => {
    expect(
      historyBars({ rolling_history: [{ sharpe: 0 }, { sharpe: 0 }] }).map((b) => b.heightPct),
    ).toEqual([2, 2]);
    const bars = historyBars({
      rolling_history: [
        { date: "2024-01-02", sharpe: -2 },
        { date: "2024-01-03", sharpe: 1 },
        { date: "2024-01-04", sharpe: null },
      ],
    });
    expect(bars.map((b) => [b.heightPct, b.positive, b.title])).toEqual([
      [100, false, "2024-01-02: -2.00"],
      [50, true, "2024-01-03: 1.00"],
      [2, true, "2024-01-04: —"],
    ]);
  });
});

describe("conflicts and fingerprint", () => {
  it("lists the first six conflicts and keeps the engine's count", () => {
    const conflicts = Array.from({ length: 7 }, (_, i) => ({
      magic_a: i,
      magic_b: i + 10,
      verdict: "Redundant: daily results move together",
      correlation: 0.912,
    }));
    const c = { n_magics: 8, n_conflicts: 7, conflicts };
    expect(conflictRows(c, keyed)).toHaveLength(6);
    expect(conflictRows(c, keyed)[0]).toEqual({
      pair: "#0 ↔ #10",
      verdict: "strategy_meta.engine_conflict_redundant",
      correlation: "0.91",
    });
    expect(conflictTiles(c, keyed).map((x) => [x.value, x.tone])).toEqual([
      ["8", undefined],
      ["7", "warning"],
    ]);
    expect(conflictTiles({}, keyed)[1]).toMatchObject({ value: "—", tone: "success" });
  });

  it.each([
    [1, 0, 0, "base"],
    [0.96, 0, 1, "strong"],
    [0.95, 0, 1, "light"],
    [0.8, 0, 1, "neutral"],
  ])("cell %d at %d,%d is %s", (v, r, c, shade) => expect(cellShade(v, r, c)).toBe(shade));

  it("reads the matrix in the order of its keys", () => {
    const m = similarityMatrix({
      keys: [11, 22],
      similarity_matrix: [
        [1, 0.9],
        [0.9, null],
      ],
    })!;
    expect(m.keys).toEqual(["11", "22"]);
    expect(m.rows[1]).toEqual({
      key: "22",
      cells: [
        { text: "0.90", shade: "light" },
        { text: "—", shade: "base" },
      ],
    });
    expect(similarityMatrix({ keys: [], similarity_matrix: [[1]] })).toBeNull();
  });

  it("shows a pair's similarity in per cent", () => {
    expect(
      suspiciousPairs(
        { suspicious_pairs: [{ key_a: 1, key_b: 2, similarity: 0.9712, verdict: "x" }] },
        keyed,
      ),
    ).toEqual([{ pair: "#1 ↔ #2", verdict: "x", similarity: "97.1%" }]);
  });
});

describe("group caption", () => {
  it.each([
    ["magic", 'strategy_meta.fingerprint_groups{"by":"strategy_degradation.at_magic"}'],
    ["other", 'strategy_meta.fingerprint_groups{"by":"other"}'],
  ])("by %s reads %s", (by, caption) => expect(groupsCaption({ by }, keyed)).toBe(caption));
});

describe("engine texts", () => {
  it("words the core's decay advice with its figures", () => {
    expect(
      engineText(
        "历史后段低于前段中位分数的比例为 50%。后半段平均分数 (0.12) 比前半段 (0.30) 低，差值 -0.18；结论仅为样本内时间稳定性诊断。",
        keyed,
      ),
    ).toBe(
      'strategy_meta.engine_pbo_advice_lower{"pct":"50","second":"0.12","first":"0.30","diff":"-0.18"}',
    );
    expect(engineText("时间稳定", keyed)).toBe("strategy_meta.engine_pbo_verdict_low");
    expect(engineText("An unknown note", keyed)).toBe("An unknown note");
    expect(engineText(undefined, keyed)).toBe("");
  });
});
