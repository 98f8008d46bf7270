import { describe, expect, it } from "vitest";
import {
  curveDrawing,
  minuteText,
  playStep,
  priceText,
  replayView,
  START,
  tickMs,
} from "./replayModel";

describe("replay speed", () => {
  it.each([
    [10, 300],
    [30, 100],
    [60, 50],
    [120, 25],
    [300, 15],
    [0, 300],
  ])("speed %i ticks every %i ms", (speed, ms) => {
    expect(tickMs(speed)).toBe(ms);
  });
});

describe("play state", () => {
  it("runs 0, 1, 2 over three trades and stops at the last", () => {
    let s = playStep(START, { type: "toggle" });
    const seen = [s.position];
    while (s.playing) {
      s = playStep(s, { type: "tick", count: 3 });
      if (s.playing) seen.push(s.position);
    }
    expect(seen).toEqual([0, 1, 2]);
    expect(s).toEqual({ position: 2, playing: false });
    // Play again at the end: the next tick stops at once.
    s = playStep(playStep(s, { type: "toggle" }), { type: "tick", count: 3 });
    expect(s).toEqual({ position: 2, playing: false });
  });
  it("resets to the first trade, paused", () => {
    expect(playStep({ position: 5, playing: true }, { type: "reset" })).toEqual(START);
  });
});

const trades = [
  { pnl: 250, balance_after: 10250 },
  { pnl: -100, balance_after: 10150 },
  { pnl: 0, balance_after: 10150 },
];

describe("replay view", () => {
  it("counts the first trade as replayed before play", () => {
    const v = replayView({ initial_balance: 10000, trades }, 0);
    expect(v).toMatchObject({ replayed: 1, balance: 10250, wins: 1, losses: 0, total: 3 });
    expect(v.curve).toEqual([10000, 10250]);
    expect(v.progressPct).toBeCloseTo(33.33, 2);
  });
  it("at the end counts wins and losses, a flat trade neither", () => {
    const v = replayView({ initial_balance: 10000, trades }, 2);
    expect(v).toMatchObject({ replayed: 3, wins: 1, losses: 1, balance: 10150 });
    expect(v.current).toBe(trades[2]);
  });
  it("without trades shows the initial balance and nothing replayed", () => {
    const v = replayView({ initial_balance: 5000, trades: [] }, 0);
    expect(v).toMatchObject({
      replayed: 0,
      total: 0,
      balance: 5000,
      current: null,
      progressPct: 0,
    });
    expect(curveDrawing(v)).toBeNull();
  });
  it("takes 0 for a missing initial balance", () => {
    expect(replayView({}, 0).balance).toBe(0);
  });
});

describe("equity curve", () => {
  it("spans the values, green at or above the start, with the start's dashed line", () => {
    const d = curveDrawing(replayView({ initial_balance: 10000, trades }, 1));
    expect(d).toEqual({ points: "0,180 300,0 600,72", color: "#10b981", baseY: 180 });
  });
  it("is red below the start", () => {
    const d = curveDrawing(
      replayView({ initial_balance: 100, trades: [{ pnl: -10, balance_after: 90 }] }, 0),
    );
    expect(d?.color).toBe("#ef4444");
    expect(d?.baseY).toBe(0);
  });
});

describe("trade fields", () => {
  it.each([
    ["2024-03-05 14:22:31", "2024-03-05 14:22"],
    ["2024-07-12T10:42:46Z", "2024-07-12 10:42"],
    ["", "—"],
    [undefined, "—"],
  ])("time %j reads %s", (v, text) => {
    expect(minuteText(v)).toBe(text);
  });
  it("prices carry five decimals", () => {
    expect(priceText(1.0845)).toBe("1.08450");
    expect(priceText(null)).toBe("—");
  });
});
