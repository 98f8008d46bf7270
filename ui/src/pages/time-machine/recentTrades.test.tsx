// @vitest-environment jsdom
import { act } from "react";
import { createRoot } from "react-dom/client";
import { describe, expect, it } from "vitest";
import { RecentTrades } from "./RecentTrades";
import { withRows, type ReplayTrade } from "./replayModel";

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

// The replay numbers its trades by position; a stored row carries the trade's own id, which is
// another number. Rows arrive a page at a time, so for a while some entries have their row and
// the one before them does not.
const replay: ReplayTrade[] = [1000, 999, 998, 997, 996].map((i) => ({
  id: i,
  index: i,
  close_time_utc: "2024-02-08T16:33:41Z",
  profit_net: -1,
}));
const row = (i: number): ReplayTrade => ({
  id: i + 1,
  index: i,
  symbol: i === 1000 ? "XAUUSD" : `S${i}`,
  side: "sell",
  lots: 0.03,
  close_time_utc: "2024-02-08T16:33:41Z",
  profit_net: -1,
});
const rows = (indices: number[]) => new Map(indices.map((i) => [i, row(i)]));

describe("RecentTrades", () => {
  it("shows each entry's own row once read, whichever page of rows came first", async () => {
    const host = document.createElement("div");
    const root = createRoot(host);
    // Each entry's symbol and lots as drawn.
    const shown = () =>
      [...host.querySelectorAll("li")].map((li) =>
        [...li.querySelectorAll("span")]
          .slice(0, 2)
          .map((s) => s.textContent)
          .join(" "),
      );
    const steps = [
      new Map<number, ReplayTrade>(),
      rows([999, 998, 997, 996]),
      rows([1000, 999, 998, 997, 996]),
    ];
    for (const step of steps)
      await act(async () => root.render(<RecentTrades recent={withRows(replay, step)} />));
    const texts = shown();
    expect(texts).toHaveLength(5);
    expect(texts).toEqual(["XAUUSD 0.03", "S999 0.03", "S998 0.03", "S997 0.03", "S996 0.03"]);
    await act(async () => root.unmount());
  });
});
