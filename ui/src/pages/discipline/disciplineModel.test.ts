import { describe, expect, it } from "vitest";
import { t } from "../../i18n";
import { basisMoved } from "../useBasisForm";
import {
  disciplineView,
  fieldsProblem,
  gradeView,
  isInsufficient,
  itemTone,
  overallTone,
  qualityItems,
  startFields,
} from "./disciplineModel";

describe("discipline grade and tones", () => {
  it.each<[unknown, string, string]>([
    ["A", "A", "success"],
    ["B", "B", "success"],
    ["C", "C", "warning"],
    ["D", "D", "warning"],
    ["F", "F", "danger"],
    ["E", "E", "muted"],
    ["A+", "A+", "muted"],
    [undefined, "F", "danger"],
    ["", "F", "danger"],
  ])("grade %j shows %s in %s", (grade, letter, tone) =>
    expect(gradeView(grade)).toEqual({ letter, tone }),
  );
  it.each<[number, string, string]>([
    [70, "success", "warning"],
    [69.9, "warning", "warning"],
    [75, "success", "success"],
    [74.9, "success", "warning"],
    [50, "warning", "warning"],
    [49.9, "danger", "danger"],
  ])("score %d: overall %s, item %s", (score, overall, item) => {
    expect(overallTone(score)).toBe(overall);
    expect(itemTone(score)).toBe(item);
  });
});

describe("the engine's answer", () => {
  it("reads the score, grade and items in the order received", () => {
    const view = disciplineView({
      overall_score: 82.345,
      grade: "B",
      items: [
        { key: "stop_loss", label: "Stop-loss usage", weight: 0.25, score: 74.9, detail: "d1" },
        { key: "weekend", label: "Weekend", weight: 0.15, score: null, detail: "<b>x</b>" },
      ],
    });
    expect(view.score).toBe("82.3");
    expect(view.scoreTone).toBe("success");
    expect(view.grade).toEqual({ letter: "B", tone: "success" });
    expect(view.items.map((i) => [i.key, i.weight, i.score, i.tone, i.bar, i.detail])).toEqual([
      ["stop_loss", "25", "74.9", "warning", 74.9, "d1"],
      ["weekend", "15", "—", "muted", 0, "<b>x</b>"],
    ]);
  });
  it("falls back to 0 and F when the score and grade are missing", () => {
    const view = disciplineView({});
    expect([view.score, view.bar, view.grade.letter, view.items]).toEqual(["0.0", 0, "F", []]);
  });
  it.each<[Record<string, unknown>, boolean]>([
    [{ available: true }, false],
    [{ available: false, reason: "insufficient_trades" }, true],
    [{}, true],
  ])("%j is insufficient: %s", (r, v) => expect(isInsufficient(r)).toBe(v));
});

describe("the parameter panel", () => {
  it("starts from the basis balance, a 3 % limit and no weekend holding", () =>
    expect(startFields(25000)).toEqual({
      initialBalance: 25000,
      dailyLossLimitPct: 3,
      allowWeekend: false,
    }));
  it.each<[number, number, boolean]>([
    [10000, 3, true],
    [0, 3, false],
    [-5, 3, false],
    [10000, 0, false],
    [10000, 100, true],
    [10000, 100.5, false],
    [Number.NaN, 3, false],
  ])("capital %d and limit %d can be sent: %s", (initialBalance, dailyLossLimitPct, ok) =>
    expect(
      fieldsProblem({ initialBalance, dailyLossLimitPct, allowWeekend: false }, t) === null,
    ).toBe(ok),
  );
  it("reloads only when the basis balance moves", () => {
    expect(basisMoved(10000, 10000)).toBe(false);
    expect(basisMoved(10000, 5000)).toBe(true);
  });
  it("names the capital in the locale's number format and the limit as typed", () => {
    const [item] = qualityItems(
      { initialBalance: 12500, dailyLossLimitPct: 2.5, allowWeekend: false },
      "en-US",
      t,
    );
    expect(item.level).toBe("estimated");
    expect(item.detail).toContain("12,500");
    expect(item.detail).toContain("2.5");
  });
});
