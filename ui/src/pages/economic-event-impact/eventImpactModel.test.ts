// @vitest-environment jsdom
import { describe, expect, it } from "vitest";
import { t } from "../../i18n";
import { eventKpis, eventRows, levelTone, sideText } from "./eventImpactModel";

describe("impact level tones", () => {
  it.each<["high" | "medium" | "low", unknown, string]>([
    ["high", { trades: 3, win_rate: 39.9 }, "bad"],
    ["medium", { trades: 3, win_rate: 39.9 }, "warn"],
    ["high", { trades: 3, win_rate: 40 }, "warn"],
    ["low", { trades: 3, win_rate: 50 }, "good"],
    ["high", { trades: 0, win_rate: 10 }, "neutral"],
    ["medium", undefined, "neutral"],
  ])("%s %j is %s", (level, pack, tone) => expect(levelTone(level, pack)).toBe(tone));
});

describe("event cards", () => {
  it("shows a dash and no sample for a level without trades, and the baseline", () => {
    const kpis = eventKpis(
      {
        by_importance: {
          high: { trades: 4, win_rate: 25, avg_pnl: -12 },
          medium: { trades: 0, win_rate: 0, avg_pnl: 0 },
        },
      },
      t,
    );
    expect(kpis.map((k) => [k.id, k.value, k.hint, k.tone])).toEqual([
      ["high", "25.0%", t("economic_event_impact.sub_hint", { n: 4, avg: "-$12" }), "bad"],
      ["medium", "—", t("economic_event_impact.no_sample"), "neutral"],
      ["low", "—", t("economic_event_impact.no_sample"), "neutral"],
      ["baseline", "—", t("economic_event_impact.none"), "info"],
    ]);
    expect(kpis[0].label).toBe(
      t("economic_event_impact.impact_window", { label: t("economic_event_impact.impact_high") }),
    );
  });
});

describe("event windows", () => {
  it("shows a dash for a side without trades while the other keeps its figures", () => {
    const [row] = eventRows(
      [
        {
          event_id: 3,
          event_name: "NFP",
          event_time: "2024-05-03 12:30:00",
          currency: "",
          impact: "high",
          before: { trades: 0 },
          after: { trades: 2, win_rate: 50, avg_pnl: 7.6 },
        },
      ],
      t,
    );
    expect(row).toEqual({
      key: "3",
      name: "NFP",
      time: "2024-05-03 12:30",
      currency: "—",
      impactLabel: t("economic_event_impact.impact_high"),
      impactColor: "#ef4444",
      before: "—",
      after: "2 / 50.0% / +$8",
    });
    expect(sideText(undefined)).toBe("—");
  });
});
