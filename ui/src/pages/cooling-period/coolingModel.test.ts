import { describe, expect, it } from "vitest";
import { edgeLossText, edgeLossTone, groupCell } from "./coolingModel";

describe("edge loss", () => {
  it.each([
    [12.5, "+12.5%", "bad"],
    [0, "0.0%", "neutral"],
    [-0.04, "0.0%", "neutral"],
    [-3.2, "−3.2%", "neutral"],
    // Calm entries winning 45.7 % against revenge entries' 76.9 %: 45.7 − 76.9.
    [45.7 - 76.9, "−31.2%", "neutral"],
    [5.0, "+5.0%", "neutral"],
    [5.1, "+5.1%", "bad"],
    [null, "—", "neutral"],
    [undefined, "—", "neutral"],
  ])("%s reads %s in tone %s", (v, text, tone) => {
    expect(edgeLossText(v)).toBe(text);
    expect(edgeLossTone(v)).toBe(tone);
  });
});

describe("bucket cells", () => {
  it.each([
    [{ count: 4, win_rate: 25, avg_pnl: -12.4 }, "4 / 25.0% / -$12"],
    [{ count: 1, win_rate: 100, avg_pnl: 0 }, "1 / 100.0% / +$0"],
    [{ count: 0, win_rate: null, avg_pnl: 0 }, "—"],
    [{}, "—"],
    [undefined, "—"],
    [{ count: 2 }, "2 / — / —"],
  ])("%j reads %s", (g, text) => {
    expect(groupCell(g)).toBe(text);
  });
});
