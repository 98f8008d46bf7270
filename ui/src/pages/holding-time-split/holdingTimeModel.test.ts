import { describe, expect, it } from "vitest";
import { t } from "../../i18n";
import { holdCard, holdingPoints, holdingRatio } from "./holdingTimeModel";

describe("holding time ratio", () => {
  it.each<[unknown, string | null, string | null, string | null]>([
    [2, "2.00", "holding_time_split.ratio_high", "bad"],
    [1.3, "1.30", "holding_time_split.ratio_mid", "warn"],
    [1.29, "1.29", "holding_time_split.ratio_ok", "good"],
    [0.4, "0.40", "holding_time_split.ratio_ok", "good"],
    [null, null, null, null],
    [undefined, null, null, null],
    [Number.NaN, null, null, null],
  ])("ratio %s", (raw, value, hintKey, tone) => {
    const view = holdingRatio(raw);
    if (value === null) expect(view).toBeNull();
    else expect(view).toEqual({ value, hintKey, tone });
  });
});

describe("holding time cards", () => {
  it("shows no sample for a missing or empty side, figures for the other", () => {
    expect(holdCard(undefined, t)).toBeNull();
    expect(holdCard({ count: 0, avg_minutes: 10 }, t)).toBeNull();
    const card = holdCard(
      {
        count: 3,
        avg_minutes: 90,
        median_minutes: 45,
        p25: 20,
        p75: 1500,
        min_minutes: 5,
        max_minutes: 3000,
        avg_pnl: -12.4,
      },
      t,
    )!;
    expect(card.count).toBe(t("holding_time_split.count", { n: 3 }));
    expect(Object.fromEntries(card.rows.map((r) => [r.id, r.value]))).toEqual({
      avg: t("common.duration_hours", { n: "1.5" }),
      median: t("common.duration_minutes", { n: "45" }),
      p25: t("common.duration_minutes", { n: "20" }),
      p75: t("common.duration_days", { n: "1.0" }),
      min_max: `${t("common.duration_minutes", { n: "5" })} / ${t("common.duration_days", { n: "2.1" })}`,
      avg_pnl: "-$12",
    });
    expect(card.rows.filter((r) => r.accent).map((r) => r.id)).toEqual(["avg", "avg_pnl"]);
  });

  it("shows a dash for a figure the engine left out", () => {
    const card = holdCard({ count: 1 }, t)!;
    expect(card.rows.every((r) => r.value === "—" || r.value === "— / —")).toBe(true);
  });
});

describe("holding time scatter", () => {
  it("colours a flat trade as a profit and drops points without figures", () => {
    expect(
      holdingPoints([
        { hold_minutes: 10, pnl: 0 },
        { hold_minutes: 20, pnl: -1 },
        { hold_minutes: null, pnl: 3 },
        { hold_minutes: 30, pnl: 2 },
      ]),
    ).toEqual([
      { x: 10, y: 0, color: "#10b981" },
      { x: 20, y: -1, color: "#ef4444" },
      { x: 30, y: 2, color: "#10b981" },
    ]);
  });
});
