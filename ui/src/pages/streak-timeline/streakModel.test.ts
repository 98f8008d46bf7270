import i18next from "i18next";
import { beforeAll, describe, expect, it } from "vitest";
import { t } from "../../i18n";
import { periodText, streakBars, topStreaks } from "./streakModel";

describe("streak periods", () => {
  it.each([
    [{ start_date: "2024-01-02", end_date: "2024-01-09" }, "2024-01-02 → 2024-01-09"],
    [{ start_date: null, end_date: null }, "—"],
    [undefined, "—"],
  ])("%j reads %s", (p, text) => {
    expect(periodText(p)).toBe(text);
  });
});

describe("timeline bars", () => {
  // Starts the translations, so that the language can be switched.
  beforeAll(() => void t("common.empty"));
  it("stand as tall as their place against the longest run shown", () => {
    const bars = streakBars([
      { type: "win", streak_index: 1, pnl: 5, close_time: "2024-01-02 10:00" },
      { type: "win", streak_index: 4, pnl: 5 },
      { type: "loss", streak_index: 2, pnl: -3 },
      { type: "flat", streak_index: 1, pnl: 0 },
    ]);
    expect(bars.map((b) => b.heightPct)).toEqual([25, 100, 50, 25]);
    expect(bars.map((b) => b.color)).toEqual(["#10b981", "#10b981", "#ef4444", "#64748b"]);
  });
  it.each([
    [
      "zh",
      [
        "2024-01-02 10:00 | 盈利 | 连续第 1 笔 | +$5",
        " | 亏损 | 连续第 2 笔 | -$3",
        " | 持平 | 连续第 1 笔 | +$0",
        " | odd | 连续第 — 笔 | —",
      ],
    ],
    [
      "en",
      [
        "2024-01-02 10:00 | win | streak 1 | +$5",
        " | loss | streak 2 | -$3",
        " | flat | streak 1 | +$0",
        " | odd | streak — | —",
      ],
    ],
  ])("carry a tooltip in %s", async (lang, titles) => {
    await i18next.changeLanguage(lang);
    const bars = streakBars([
      { type: "win", streak_index: 1, pnl: 5, close_time: "2024-01-02T10:00Z" },
      { type: "loss", streak_index: 2, pnl: -3 },
      { type: "flat", streak_index: 1, pnl: 0 },
      { type: "odd" },
    ]);
    await i18next.changeLanguage("zh");
    expect(bars.map((b) => b.title)).toEqual(titles);
  });
  it("are all flat when every index is 0", () => {
    const bars = streakBars([{ type: "win", streak_index: 0 }, { type: "loss" }]);
    expect(bars.map((b) => b.heightPct)).toEqual([0, 0]);
  });
  it("are none without a timeline", () => {
    expect(streakBars(undefined)).toEqual([]);
  });
});

describe("top streaks", () => {
  const streaks = [
    { type: "win", length: 4, start_date: "a" },
    { type: "loss", length: 2, start_date: "l" },
    { type: "win", length: 7, start_date: "b" },
    { type: "win", length: 4, start_date: "c" },
  ];
  it("list the longest first, equal lengths in the engine's order", () => {
    expect(topStreaks(streaks, "win").map((s) => s.start_date)).toEqual(["b", "a", "c"]);
    expect(topStreaks(streaks, "loss").map((s) => s.start_date)).toEqual(["l"]);
  });
  it("keep at most five", () => {
    const many = Array.from({ length: 8 }, (_, i) => ({ type: "loss", length: i }));
    expect(topStreaks(many, "loss").map((s) => s.length)).toEqual([7, 6, 5, 4, 3]);
  });
});
