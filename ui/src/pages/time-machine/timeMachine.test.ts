// @vitest-environment jsdom
import { act } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { moveMutationEpoch } from "../../api/epoch.testing";
import { flush, renderHook } from "../../lib/render-hook.testing";
import { setDefaultCurrency } from "../../lib/format";
import { useAppStore } from "../../stores/appStore";
import {
  HISTORY_ROW_CAP,
  parseBalance,
  readWholeHistory,
  HISTORY_READ_AHEAD,
  runningSeries,
  money,
  signedMoney,
  snapshotAt,
  splitAt,
  stepMs,
  type HistoryPage,
  type ReplayTrade,
} from "./replayModel";

type Call = {
  args: Record<string, unknown>;
  resolve: (v: unknown) => void;
  reject: (e: unknown) => void;
};
const calls: Call[] = [];
const listTrades = vi.fn(
  (args: Record<string, unknown>) =>
    new Promise((resolve, reject) => calls.push({ args, resolve, reject })),
);
vi.mock("../../api/commandApi", () => ({ commandApi: { listTrades } }));
const { useReplay } = await import("./useReplay");

const trades = (...profits: number[]): ReplayTrade[] =>
  profits.map((p, i) => ({
    id: i + 1,
    side: i % 2 ? "sell" : "buy",
    symbol: "EURUSD",
    lots: 0.1,
    close_time_utc: `2024-01-${String(i + 1).padStart(2, "0")}T10:00:00Z`,
    profit_net: p,
  }));

describe("running series", () => {
  it("follows equity, peak, drawdown and win rate trade by trade", () => {
    const list = trades(500, -1000, 200);
    const s = runningSeries(list, 10000);
    expect(Array.from(s.equity)).toEqual([10500, 9500, 9700]);
    expect(Array.from(s.peak)).toEqual([10500, 10500, 10500]);
    const snap = snapshotAt(list, s, 2)!;
    expect(snap.deepestPct.toFixed(2)).toBe("-9.52");
    expect(snap.deepestAmount).toBe(-1000);
    expect(snap.winRate.toFixed(1)).toBe("66.7");
    expect(snap.cumulative).toBe(-300);
    expect(snap.returnPct.toFixed(2)).toBe("-3.00");
    expect(snap.recent.map((r) => r.id)).toEqual([3, 2, 1]);
  });

  it("counts a first loss from the initial balance as the peak", () => {
    const list = trades(-250, 100);
    const s = runningSeries(list, 5000);
    expect(s.peak[0]).toBe(5000);
    expect(s.deepestPct[0]).toBeCloseTo(-0.05, 12);
    expect(s.deepestAmount[1]).toBe(-250);
  });

  it("keeps the five latest trades up to the position, newest first", () => {
    const list = trades(1, 2, 3, 4, 5, 6, 7, 8);
    const s = runningSeries(list, 100);
    expect(snapshotAt(list, s, 6)!.recent.map((r) => r.id)).toEqual([7, 6, 5, 4, 3]);
    expect(snapshotAt(list, s, 99)!.index).toBe(7);
    expect(snapshotAt([], runningSeries([], 100), 0)).toBeNull();
  });

  it("splits the curve at the position, both parts holding it", () => {
    const pts = [1, 2, 3, 4].map((v) => ({ time: v, value: v }));
    const { reached, future } = splitAt(pts, 1);
    expect(reached.map((p) => p.value)).toEqual([1, 2]);
    expect(future.map((p) => p.value)).toEqual([2, 3, 4]);
  });

  it.each([
    [10, 20],
    [5, 40],
    [2, 100],
    [1, 200],
    [0.5, 400],
  ])("speed %d steps every %d ms", (speed, ms) => expect(stepMs(speed)).toBe(ms));

  it.each([
    ["0", null],
    ["-500", null],
    ["", null],
    ["abc", null],
    ["25000", 25000],
  ])("balance %j reads as %j", (text, v) => expect(parseBalance(text)).toBe(v));

  it("words gains with a plus and losses with the sign before the dollar", () => {
    expect(signedMoney(12.5)).toBe("+$12.50");
    expect(signedMoney(0)).toBe("$0.00");
    expect(signedMoney(-3)).toBe("-$3.00");
    expect(signedMoney(-4635.25)).toBe("-$4,635.25");
  });

  it.each([
    ["JPY", -103107, "-¥103,107", "¥96,893"],
    ["EUR", 24.17, "+€24.17", "€524.17"],
  ])("words amounts of a %s account in its own currency", (code, cum, cumText, eqText) => {
    setDefaultCurrency(code);
    try {
      expect(signedMoney(cum)).toBe(cumText);
      expect(money(code === "JPY" ? 96893 : 524.17)).toBe(eqText);
    } finally {
      setDefaultCurrency("USD");
    }
  });
});

describe("whole history", () => {
  const walk = async (total: number | undefined, available: number) => {
    const pages: number[] = [];
    const list = await readWholeHistory(
      async (page): Promise<HistoryPage> => {
        pages.push(page);
        const from = (page - 1) * 1000;
        const n = Math.max(0, Math.min(1000, available - from));
        return { rows: Array.from({ length: n }, (_, i) => ({ id: from + i })), total };
      },
      () => false,
    );
    return { pages, count: list.length, last: list[list.length - 1]?.id };
  };

  it.each<[string, number | undefined, number, number[], number]>([
    ["2,345 trades", 2345, 2345, [1, 2, 3], 2345],
    ["exactly 1000 trades", 1000, 1000, [1], 1000],
    ["1000 trades without a total", undefined, 1000, [1, 2], 1000],
    ["no trades", 0, 0, [1], 0],
  ])("%s", async (_, total, available, pages, count) => {
    const r = await walk(total, available);
    expect(r.pages).toEqual(pages);
    expect(r.count).toBe(count);
  });

  it("reads exactly 50 pages of a longer history", async () => {
    const r = await walk(80_000, 80_000);
    expect(r.pages).toHaveLength(50);
    expect(r.count).toBe(HISTORY_ROW_CAP);
    expect(r.last).toBe(HISTORY_ROW_CAP - 1);
  });

  it("asks the pages a total promises a few side by side, in order, and drops one not needed", async () => {
    const open: number[] = [];
    let most = 0;
    const pages: number[] = [];
    const list = await readWholeHistory(
      async (page): Promise<HistoryPage> => {
        pages.push(page);
        open.push(page);
        most = Math.max(most, open.length);
        await Promise.resolve();
        open.splice(open.indexOf(page), 1);
        // The history shrank after page 1 was read: page 3 holds only 10 rows, page 4 fails.
        if (page === 4) throw new Error("gone");
        const n = page <= 2 ? 1000 : page === 3 ? 10 : 0;
        return {
          rows: Array.from({ length: n }, (_, i) => ({ id: page * 1000 + i })),
          total: 8000,
        };
      },
      () => false,
    );
    expect(pages.slice(0, 6)).toEqual([1, 2, 3, 4, 5, 6]);
    expect(most).toBeLessThanOrEqual(HISTORY_READ_AHEAD);
    expect(list).toHaveLength(2010);
  });

  it("tells the rows read so far after each page, against the capped total", async () => {
    const told: [number, number][] = [];
    await readWholeHistory(
      async (page) => ({
        rows: Array.from({ length: page < 3 ? 1000 : 345 }, (_, i) => ({ id: page * 1000 + i })),
        total: 2345,
      }),
      () => false,
      (rows, expected) => told.push([rows.length, expected]),
    );
    expect(told).toEqual([
      [1000, 2345],
      [2000, 2345],
      [2345, 2345],
    ]);
    const capped: number[] = [];
    await readWholeHistory(
      async () => ({ rows: Array.from({ length: 1000 }, (_, i) => ({ id: i })), total: 80_000 }),
      () => false,
      (_, expected) => capped.push(expected),
    );
    expect(new Set(capped)).toEqual(new Set([HISTORY_ROW_CAP]));
  });

  it("stops walking once abandoned", async () => {
    let stop = false;
    const pages: number[] = [];
    await readWholeHistory(
      async (page) => {
        pages.push(page);
        stop = true;
        return { rows: Array.from({ length: 1000 }, (_, i) => ({ id: i })), total: 5000 };
      },
      () => stop,
    );
    expect(pages).toEqual([1]);
  });
});

describe("replay state", () => {
  type Props = { accountId?: string; hasScope?: boolean };
  const mount = (props: Props) =>
    renderHook(
      (p: Props) => useReplay({ hasScope: p.hasScope ?? true, accountId: p.accountId }),
      props,
    );
  const answer = async (i: number, value: unknown) => {
    calls[i].resolve(value);
    await flush();
  };

  const page = (n: number, from: number) =>
    Array.from({ length: n }, (_, i) => ({ ...trades(1)[0], id: from + i }));

  beforeEach(() => {
    calls.length = 0;
    listTrades.mockClear();
    useAppStore.setState({ sidecarStatus: "ready" });
    vi.useFakeTimers({ toFake: ["setInterval", "clearInterval"] });
  });
  afterEach(() => vi.useRealTimers());

  it("asks pages of 1000 in ascending closing time and starts on the last trade", async () => {
    const h = await mount({ accountId: "a" });
    expect(h.current.loading).toBe(true);
    expect(calls[0].args).toEqual({
      accountId: "a",
      projectId: undefined,
      filter: undefined,
      page: 1,
      pageSize: 1000,
      sort: { column: "close_time_utc", direction: "asc" },
    });
    await answer(0, { rows: trades(1, 2, 3), total: 3 });
    expect(h.current.trades).toHaveLength(3);
    expect(h.current.position).toBe(2);
    expect(h.current.loading).toBe(false);
    await h.unmount();
  });

  it("reads the history again after a write anywhere, keeping the replay shown till it is whole", async () => {
    const h = await mount({ accountId: "a" });
    await answer(0, { rows: trades(1, 2, 3), total: 3 });
    moveMutationEpoch();
    await flush();
    expect(calls).toHaveLength(2);
    expect(h.current.trades).toHaveLength(3);
    await answer(1, { rows: page(1000, 0), total: 1500 });
    expect(h.current.trades).toHaveLength(3);
    expect(h.current.arriving).toBeNull();
    await answer(2, { rows: page(500, 1000), total: 1500 });
    expect(h.current.trades).toHaveLength(1500);
    expect(h.current.position).toBe(1499);
    await h.unmount();
  });

  it("plays from the start when on the last trade, steps by the speed, and stops at the end", async () => {
    const h = await mount({ accountId: "a" });
    await answer(0, { rows: trades(1, 2, 3, 4), total: 4 });
    act(() => h.current.setSpeed(10));
    act(() => h.current.togglePlay());
    expect(h.current.position).toBe(0);
    expect(h.current.playing).toBe(true);
    act(() => void vi.advanceTimersByTime(20));
    expect(h.current.position).toBe(1);
    act(() => void vi.advanceTimersByTime(40));
    expect(h.current.position).toBe(3);
    expect(h.current.playing).toBe(false);
    act(() => void vi.advanceTimersByTime(200));
    expect(h.current.position).toBe(3);
    await h.unmount();
  });

  it("pauses, and stops the timer when the page is left", async () => {
    const h = await mount({ accountId: "a" });
    await answer(0, { rows: trades(1, 2, 3, 4, 5), total: 5 });
    act(() => h.current.toStart());
    act(() => h.current.togglePlay());
    act(() => void vi.advanceTimersByTime(200));
    expect(h.current.position).toBe(1);
    act(() => h.current.togglePlay());
    act(() => void vi.advanceTimersByTime(1000));
    expect(h.current.position).toBe(1);
    act(() => h.current.togglePlay());
    expect(vi.getTimerCount()).toBe(1);
    await h.unmount();
    expect(vi.getTimerCount()).toBe(0);
  });

  it("keeps the held trades when a reload of the same scope fails", async () => {
    const h = await mount({ accountId: "a" });
    await answer(0, { rows: trades(1, 2), total: 2 });
    act(() => useAppStore.setState({ sidecarStatus: "starting" }));
    await flush();
    act(() => useAppStore.setState({ sidecarStatus: "ready" }));
    await flush();
    calls[1].reject({ code: "RPC.SIDECAR_DOWN", message: "down" });
    await flush();
    expect(h.current.trades).toHaveLength(2);
    expect(h.current.error).toBeNull();
    await h.unmount();
  });

  it("forgets another scope's trades and shows the failure", async () => {
    const h = await mount({ accountId: "a" });
    await answer(0, { rows: trades(1, 2), total: 2 });
    await h.rerender({ accountId: "b" });
    expect(h.current.trades).toHaveLength(0);
    expect(h.current.loading).toBe(true);
    calls[1].reject({ code: "INTERNAL", message: "x" });
    await flush();
    expect(h.current.error).toBeTruthy();
    await h.unmount();
  });

  it("shows a long first read as it arrives, redrawn as it grows fourfold, on the latest trade unless moved", async () => {
    const h = await mount({ accountId: "a" });
    await answer(0, { rows: page(1000, 0), total: 5500 });
    expect(h.current.loading).toBe(false);
    expect(h.current.trades).toHaveLength(1000);
    expect(h.current.position).toBe(999);
    expect(h.current.arriving).toEqual({ loaded: 1000, expected: 5500 });
    // Below four times the 1000 drawn: only the count read moves.
    for (const i of [1, 2]) await answer(i, { rows: page(1000, i * 1000), total: 5500 });
    expect(h.current.trades).toHaveLength(1000);
    expect(h.current.arriving).toEqual({ loaded: 3000, expected: 5500 });
    await answer(3, { rows: page(1000, 3000), total: 5500 });
    expect(h.current.trades).toHaveLength(4000);
    expect(h.current.position).toBe(3999);
    act(() => h.current.seek(10));
    await answer(4, { rows: page(1000, 4000), total: 5500 });
    await answer(5, { rows: page(500, 5000), total: 5500 });
    expect(h.current.trades).toHaveLength(5500);
    expect(h.current.arriving).toBeNull();
    expect(h.current.position).toBe(10);
    await h.unmount();
  });

  it("forgets a history cut off mid-read and shows the failure", async () => {
    const h = await mount({ accountId: "a" });
    await answer(0, { rows: page(1000, 0), total: 2500 });
    expect(h.current.trades).toHaveLength(1000);
    calls[1].reject({ code: "RPC.SIDECAR_DOWN", message: "down" });
    await flush();
    expect(h.current.trades).toHaveLength(0);
    expect(h.current.arriving).toBeNull();
    expect(h.current.error).toBeTruthy();
    await h.unmount();
  });

  it("asks nothing while the engine is not ready", async () => {
    useAppStore.setState({ sidecarStatus: "starting" });
    const h = await mount({ accountId: "a" });
    expect(calls).toHaveLength(0);
    expect(h.current.loading).toBe(true);
    await h.unmount();
  });
});
