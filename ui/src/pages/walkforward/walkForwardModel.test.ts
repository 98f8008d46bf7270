import i18next from "i18next";
import { describe, expect, it } from "vitest";
import { t as translate } from "../../i18n";
import {
  clampField,
  modeHint,
  overallCards,
  RATIO_LIMITS,
  SEGMENT_LIMITS,
  segmentRows,
  stabilityCards,
  stepTone,
  unavailableText,
  walkState,
} from "./walkForwardModel";

describe("the engine's reason for no split", () => {
  it.each([
    ["zh", "样本太少（需要至少 40 笔，当前 12）"],
    ["en", "Too few trades: at least 40 are needed, there are 12"],
  ])("reads in %s; one the page does not know as it came", async (lang, text) => {
    void translate("common.empty");
    await i18next.changeLanguage(lang);
    const shown = [
      unavailableText({ available: false, message: "样本太少（需要至少 40 笔，当前 12）" }),
      unavailableText({ available: false, message: "别的原因" }),
      unavailableText({ available: false }),
      unavailableText(null),
    ];
    await i18next.changeLanguage("zh");
    expect(shown).toEqual([text, "别的原因", "", ""]);
  });
});

const t = (key: string, p?: Record<string, unknown>) => (p ? `${key} ${JSON.stringify(p)}` : key);

describe("walk-forward fields", () => {
  it.each<[string, number, readonly [number, number], number]>([
    ["25", 6, SEGMENT_LIMITS, 20],
    ["1", 6, SEGMENT_LIMITS, 2],
    ["", 6, SEGMENT_LIMITS, 6],
    ["x", 6, SEGMENT_LIMITS, 6],
    ["0.95", 0.7, RATIO_LIMITS, 0.9],
    ["0.5", 0.7, RATIO_LIMITS, 0.5],
  ])("%j (was %d) becomes %d", (text, prev, limits, v) =>
    expect(clampField(text, prev, limits)).toBe(v),
  );

  it("hints the training share as a whole percentage", () => {
    expect(modeHint("rolling", 0.7, t)).toBe('walkforward.hint_rolling {"pct":"70"}');
    expect(modeHint("anchored", 0.7, t)).toBe("walkforward.hint_anchored");
  });
});

describe("walk-forward result", () => {
  it.each<[number, number, number, string]>([
    [0.7, 0.7, 0.4, "success"],
    [0.4, 0.7, 0.4, "warning"],
    [0.39, 0.7, 0.4, "danger"],
    [70, 70, 40, "success"],
    [40, 70, 40, "warning"],
  ])("%d against %d/%d is %s", (v, good, fair, tone) => expect(stepTone(v, good, fair)).toBe(tone));

  it("shows no combined block without validation trades", () => {
    expect(overallCards({ overall_oos_kpi: { trade_count: 0 } }, t)).toBeNull();
    expect(overallCards({}, t)).toBeNull();
    const cards = overallCards(
      {
        overall_oos_kpi: { trade_count: 12, net_profit: -5, win_rate: 41.666, profit_factor: null },
      },
      t,
    )!;
    expect(cards.map((c) => c.value)).toEqual(["12", "-$5.00", "41.67%", "—"]);
    expect(cards[1].tone).toBe("danger");
  });

  it("shows a missing stability figure as a dash, not a zero", () => {
    const cards = stabilityCards({ stability: { consistency_score: 70, expectancy_cv: null } }, t)!;
    expect(cards.map((c) => c.value)).toEqual(["70", "—", "—", "—"]);
    expect(cards[0].tone).toBe("success");
    const flat = stabilityCards(
      { stability: { consistency_score: null, expectancy_cv: null } },
      t,
    )!;
    expect([flat[0].hint, flat[3].hint]).toEqual([
      "walkforward.reason_mean_zero",
      "walkforward.reason_mean_zero",
    ]);
    expect(stabilityCards({}, t)).toBeNull();
  });

  it("formats a segment row from the engine's figures", () => {
    const [row] = segmentRows({
      segments: [
        {
          segment: 3,
          is_start_time: "2024-01-02T03:04:05Z",
          oos_end_time: "2024-06-30T00:00:00Z",
          is_count: 40,
          oos_count: 12,
          is_kpi: { expectancy: 2.5, profit_factor: 1.4 },
          oos_kpi: { expectancy: -1, profit_factor: null },
          oos_efficiency: -0.4,
        },
      ],
    });
    expect(row).toMatchObject({
      seg: "#3",
      range: "2024-01-02 ~ 2024-06-30",
      isExp: "2.50",
      oosExp: "-1.00",
      oosExpNegative: true,
      oosPf: "N/A",
      efficiency: "-40%",
      efficiencyTone: "danger",
    });
  });

  it.each<[number, number, number, string, string | null]>([
    [2, 1, 0.5, "50%", "warning"],
    [2, 1.6, 0.8, "80%", "success"],
    // Training at a loss: the ratio is shown, but it is no share kept.
    [-1, -2, 2, "200%", null],
    [0, 3, 0, "0%", null],
  ])(
    "training %d, validation %d: efficiency %d shows %s in tone %s",
    (is, oos, eff, text, tone) => {
      const [row] = segmentRows({
        segments: [
          { is_kpi: { expectancy: is }, oos_kpi: { expectancy: oos }, oos_efficiency: eff },
        ],
      });
      expect([row.efficiency, row.efficiencyTone]).toEqual([text, tone]);
    },
  );

  it.each<[string, Record<string, unknown> | null, boolean, string | null, string]>([
    ["nothing yet", null, false, null, "empty"],
    ["first run going", null, true, null, "none"],
    ["engine cannot", { available: false }, false, null, "unavailable"],
    ["no segments", { available: true, segments: [] }, false, null, "no_segments"],
    ["segments", { available: true, segments: [{}] }, false, null, "result"],
    ["failed rerun keeps segments", { available: true, segments: [{}] }, false, "x", "result"],
    ["failed rerun hides the note", { available: false }, false, "x", "none"],
  ])("%s", (_, result, running, error, state) =>
    expect(walkState(result, running, error)).toBe(state),
  );
});
