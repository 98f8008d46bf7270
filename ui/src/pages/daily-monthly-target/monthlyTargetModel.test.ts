import { describe, expect, it } from "vitest";
import {
  noTradesYet,
  parseTarget,
  presetLabel,
  progressView,
  targetKpis,
  targetPresets,
  targetScale,
} from "./monthlyTargetModel";

const t = (key: string, p?: Record<string, unknown>) => (p ? `${key}${JSON.stringify(p)}` : key);

describe("target input", () => {
  it.each<[string, number]>([
    ["", 0],
    ["  ", 0],
    ["abc", 0],
    ["2500", 2500],
    ["12.5", 12.5],
    ["-100", 0],
    ["1e30", 1e12],
  ])("%j → %s", (text, want) => expect(parseTarget(text)).toBe(want));
  it.each<[number, string]>([
    [500, "$500"],
    [1000, "$1k"],
    [3000, "$3k"],
    [10000, "$10k"],
    [1000000, "$1M"],
    [2500000, "$2.5M"],
  ])("preset %s reads %s", (v, label) => expect(presetLabel(v)).toBe(label));

  // The presets are a share of the balance: a yen account's are a hundred times a dollar one's.
  it.each<[string, number, number[]]>([
    ["the default balance", 10000, [500, 1000, 3000, 5000, 10000]],
    ["a small account", 2000, [500, 1000, 3000, 5000, 10000]],
    ["a $25,000 account", 25000, [500, 1000, 3000, 5000, 10000]],
    ["a ¥3,000,000 account", 3000000, [50000, 100000, 300000, 500000, 1000000]],
    ["a $120,000 account", 120000, [5000, 10000, 30000, 50000, 100000]],
    ["no balance", Number.NaN, [500, 1000, 3000, 5000, 10000]],
  ])("%s (%s) offers %j", (_, balance, presets) =>
    expect(targetPresets(targetScale(balance))).toEqual(presets),
  );
});

describe("target progress", () => {
  it.each<[string, object, number, string]>([
    ["on track, over 100% clamps the bar", { achieved_pct: 130, on_track: true }, 100, "#10b981"],
    ["behind, negative clamps to 0", { achieved_pct: -20, on_track: false }, 0, "#f59e0b"],
    ["no percentage", { achieved_pct: null }, 0, "#f59e0b"],
  ])("%s", (_, r, fill, color) => {
    const p = progressView(r);
    expect([p.fillPct, p.color]).toEqual([fill, color]);
  });

  it("reads a null required pace as reached, and tones the paces", () => {
    const reached = targetKpis(
      { achieved: 3200, remaining: -200, required_pace_per_day: null, current_pace_per_day: 160 },
      t,
    );
    expect(reached.map((k) => [k.id, k.value, k.tone])).toEqual([
      ["achieved", "+$3,200", "good"],
      ["remaining", "-$200", "good"],
      ["current_pace", "+$160", undefined],
      ["required_pace", "daily_monthly_target.reached", "good"],
    ]);
    const behind = targetKpis(
      {
        achieved: -50,
        remaining: 3050,
        required_pace_per_day: 300,
        current_pace_per_day: 20,
        trading_days_passed: 4,
        trading_days_remaining: 10,
      },
      t,
    );
    expect(behind.map((k) => k.tone)).toEqual(["bad", "warn", undefined, "warn"]);
    expect([behind[2].hint, behind[3].hint]).toEqual([
      'daily_monthly_target.days_passed{"n":4}',
      'daily_monthly_target.days_remaining{"n":10}',
    ]);
    const missing = targetKpis({}, t);
    expect(missing.map((k) => k.value)).toEqual(["—", "—", "—", "—"]);
    expect(missing[2].hint).toBe('daily_monthly_target.days_passed{"n":0}');
  });
  it("notes a month without trades when none passed or the count is missing", () => {
    expect(noTradesYet({ trading_days_passed: 0 })).toBe(true);
    expect(noTradesYet({})).toBe(true);
    expect(noTradesYet({ trading_days_passed: 3 })).toBe(false);
  });
});
