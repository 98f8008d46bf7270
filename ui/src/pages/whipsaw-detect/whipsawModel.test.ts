import { describe, expect, it } from "vitest";
import {
  eventCountTone,
  eventKey,
  lossEventTone,
  moneyTone,
  thresholdOf,
  tradeCell,
} from "./whipsawModel";

const echo = (key: string, p?: Record<string, unknown>) =>
  p ? `${key}:${JSON.stringify(p)}` : key;

describe("whipsaw tones", () => {
  it.each([
    [0, "good", "good"],
    [undefined, "good", "good"],
    [3, "warn", "bad"],
  ])("%s events: count %s, net-loss %s", (n, countTone, lossTone) => {
    expect(eventCountTone(n)).toBe(countTone);
    expect(lossEventTone(n)).toBe(lossTone);
  });
  it.each([
    [0, "good"],
    [undefined, "good"],
    [-0.01, "bad"],
    [25, "good"],
  ])("combined P&L %s is %s", (v, tone) => {
    expect(moneyTone(v)).toBe(tone);
  });
});

describe("whipsaw cells", () => {
  it("takes the engine's threshold, 60 without one", () => {
    expect(thresholdOf({ gap_threshold_minutes: 30 })).toBe(30);
    expect(thresholdOf({})).toBe(60);
  });
  it("keys an event by its two trades", () => {
    expect(eventKey({ first_trade_id: 11, second_trade_id: 12 }, 0)).toBe("11-12");
    expect(eventKey({}, 4)).toBe("4");
  });
  it("writes side and lots with two decimals", () => {
    expect(tradeCell("buy", 0.1, echo)).toBe(
      'whipsaw_detect.trade_cell:{"side":"trades.buy","lots":"0.10"}',
    );
    expect(tradeCell("sell", undefined, echo)).toBe(
      'whipsaw_detect.trade_cell:{"side":"trades.sell","lots":"—"}',
    );
  });
});
