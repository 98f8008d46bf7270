import { describe, expect, it } from "vitest";
import type { CalendarDay } from "../../api/decode/workspace";
import { decodeCalendarDaily, decodeCalendarEvents } from "../../api/decode/workspace";
import {
  automaticJump,
  calendarScopeKey,
  dayBorder,
  dayFigures,
  daysInMonth,
  eventsByDate,
  heatBackground,
  impactOf,
  largestAbsolute,
  leadingBlanks,
  monthTotals,
  nextMonth,
  parseMonthValue,
  previousMonth,
} from "./calendarModel";

const day = (date: string, netProfit: number, tradeCount = 1): CalendarDay => ({
  date,
  netProfit,
  tradeCount,
  winRate: null,
  colorClass: netProfit > 0 ? "win" : netProfit < 0 ? "loss" : "flat",
});

describe("month arithmetic", () => {
  it.each([
    [
      { year: 2024, month: 1 },
      { year: 2023, month: 12 },
      { year: 2024, month: 2 },
    ],
    [
      { year: 2024, month: 12 },
      { year: 2024, month: 11 },
      { year: 2025, month: 1 },
    ],
    [
      { year: 2024, month: 6 },
      { year: 2024, month: 5 },
      { year: 2024, month: 7 },
    ],
  ])("around %j", (at, prev, next) => {
    expect(previousMonth(at)).toEqual(prev);
    expect(nextMonth(at)).toEqual(next);
  });

  it.each<[number, number, number, number]>([
    // 2024-09-01 is a Sunday: six empty cells before it.
    [2024, 9, 6, 30],
    // 2024-01-01 is a Monday.
    [2024, 1, 0, 31],
    [2024, 2, 3, 29],
    [2023, 2, 2, 28],
  ])("%d-%d starts after %d blanks and has %d days", (year, month, blanks, days) => {
    expect(leadingBlanks({ year, month })).toBe(blanks);
    expect(daysInMonth({ year, month })).toBe(days);
  });

  it.each<[string, unknown]>([
    ["2024-03", { year: 2024, month: 3 }],
    ["2024-13", null],
    ["24-03", null],
  ])("month value %s", (text, want) => expect(parseMonthValue(text)).toEqual(want));
});

describe("heat map", () => {
  it("divides by at least 1 when every day broke even", () => {
    const days = [day("2024-01-02", 0), day("2024-01-03", 0)];
    expect(largestAbsolute(days)).toBe(1);
    expect(heatBackground(0, 1)).toBe("rgba(34, 197, 94, 0.06)");
  });

  it.each<[number, number, string]>([
    [100, 100, "rgba(34, 197, 94, 0.26)"],
    [-50, 100, "rgba(239, 68, 68, 0.16)"],
    [-400, 100, "rgba(239, 68, 68, 0.26)"],
  ])("net %d of largest %d → %s", (net, largest, colour) =>
    expect(heatBackground(net, largest)).toBe(colour),
  );

  it.each<[string, string]>([
    ["win", "win"],
    ["loss", "loss"],
    ["flat", "neutral"],
    ["", "neutral"],
  ])("border of %j is %s", (cls, border) => expect(dayBorder(cls)).toBe(border));
});

describe("month totals", () => {
  it("sums the days and counts the winning ones", () => {
    const totals = monthTotals([
      day("2024-01-02", 120, 3),
      day("2024-01-03", -20, 2),
      day("2024-01-04", 0, 1),
      day("2024-01-05", 60, 4),
    ]);
    expect(totals).toEqual({ net: 160, trades: 10, days: 4, dayWinRate: 50, averageDay: 40 });
  });

  it("gives zeros without days", () => {
    expect(monthTotals([])).toEqual({ net: 0, trades: 0, days: 0, dayWinRate: 0, averageDay: 0 });
  });
});

describe("automatic jump to the latest trade month", () => {
  const base = {
    hasAnswer: true,
    hasScope: true,
    latest: { year: 2023, month: 7 },
    displayed: { year: 2026, month: 12 },
    userNavigated: false,
    jumpedFor: null as string | null,
    scopeKey: "account:a1",
  };
  it.each([
    {
      case: "first answer of a scope jumps",
      over: {},
      want: { record: true, target: base.latest },
    },
    {
      case: "already on the latest month: recorded, no move",
      over: { displayed: { year: 2023, month: 7 } },
      want: { record: true, target: null },
    },
    {
      case: "after the user moved",
      over: { userNavigated: true },
      want: { record: false, target: null },
    },
    {
      case: "already jumped for this scope",
      over: { jumpedFor: "account:a1" },
      want: { record: false, target: null },
    },
    {
      case: "a new scope jumps again",
      over: { jumpedFor: "account:a0" },
      want: { record: true, target: base.latest },
    },
    {
      case: "no trade month at all",
      over: { latest: null },
      want: { record: false, target: null },
    },
    { case: "no scope", over: { hasScope: false }, want: { record: false, target: null } },
  ])("$case", ({ over, want }) => expect(automaticJump({ ...base, ...over })).toEqual(want));

  it.each([
    [{ isProject: true, projectId: "p1", accountId: "a1" }, "project:p1"],
    [{ isProject: false, accountId: "a1" }, "account:a1"],
    [{ isProject: false }, "none"],
  ])("scope key of %j", (scope, key) => expect(calendarScopeKey(scope)).toBe(key));
});

describe("events and the day dialog", () => {
  it("shows an unknown impact as medium", () => {
    expect(["high", "medium", "low", "severe", ""].map(impactOf)).toEqual([
      "high",
      "medium",
      "low",
      "medium",
      "medium",
    ]);
  });

  it("groups events by date and keeps the comparison only with both statistics", () => {
    const full = decodeCalendarEvents({
      available: true,
      events: [
        { id: 1, date: "2024-01-05", event: "NFP", impact: "high" },
        { id: 2, date: "2024-01-05", event: "CPI" },
        { id: 3, date: "2024-01-09", event: "FOMC" },
      ],
      stats: { event_days: { trade_count: 3 }, normal_days: { trade_count: 9 } },
    });
    const byDate = eventsByDate(full.events);
    expect(byDate.get("2024-01-05")?.map((e) => e.event)).toEqual(["NFP", "CPI"]);
    expect(full.eventDays).toEqual({ trade_count: 3 });
    const half = decodeCalendarEvents({ available: true, stats: { event_days: {} } });
    expect(half.eventDays).toBeNull();
    expect(half.normalDays).toBeNull();
  });

  it.each([
    {
      case: "summary figures win",
      trades: [{ profit_net: 10 }],
      summary: { trade_count: 4, net_profit: -5, win_rate: 25 },
      want: { tradeCount: 4, netProfit: -5, winRate: 25 },
    },
    {
      case: "without a summary the trades count",
      trades: [{ profit_net: 10 }, { profit_net: -4 }],
      summary: null,
      want: { tradeCount: 2, netProfit: 6, winRate: 0 },
    },
    {
      case: "an event day without trades",
      trades: [],
      summary: null,
      want: { tradeCount: 0, netProfit: 0, winRate: 0 },
    },
  ])("day figures: $case", ({ trades, summary, want }) =>
    expect(dayFigures(trades, summary)).toEqual(want),
  );

  it("reads the latest trade month first from the daily answer", () => {
    const month = decodeCalendarDaily({
      year_month_pairs: [
        { year: 2024, month: 3 },
        { year: 2023, month: 11 },
      ],
      days: [{ date: "2024-03-04", net_profit: 12.5, trade_count: 2, color_class: "win" }],
      summary: { total_trade_days: 1 },
    });
    expect(month.months[0]).toEqual({ year: 2024, month: 3 });
    expect(month.days[0]).toMatchObject({ date: "2024-03-04", netProfit: 12.5, tradeCount: 2 });
  });
});
