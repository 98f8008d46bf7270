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
  recentPages,
  money,
  signedMoney,
  stepMs,
  withRows,
  type ReplayTrade,
} from "./replayModel";
import { replayTrades, runningSeries, snapshotAt, splitAt } from "./formerReplay.testing";
import { VIEW_WINDOW } from "./replayView";
import { replayViewOf } from "./replayView.testing";

type Call = {
  args: Record<string, unknown>;
  resolve: (v: unknown) => void;
  reject: (e: unknown) => void;
};
// The history's replay columns, and the pages of rows read for the recent trades.
const calls: Call[] = [];
const pageCalls: Call[] = [];
const tradeReplayView = vi.fn(
  (args: Record<string, unknown>) =>
    new Promise((resolve, reject) => calls.push({ args, resolve, reject })),
);
const listTrades = vi.fn(
  (args: Record<string, unknown>) =>
    new Promise((resolve, reject) => pageCalls.push({ args, resolve, reject })),
);
vi.mock("../../api/commandApi", () => ({ commandApi: { listTrades, tradeReplayView } }));
const { useReplay } = await import("./useReplay");

// The engine's replay answer for a list of trades.
const columns = (list: readonly ReplayTrade[], total = list.length) => ({
  close_time_utc: list.map((t) => t.close_time_utc),
  profit_net: list.map((t) => t.profit_net),
  total,
});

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

describe("replay columns", () => {
  it("gives one entry per trade in order, its place as index and id, the same figures as its row", () => {
    const list = trades(500, -1000, 200);
    const entries = replayTrades(columns(list));
    expect(entries).toEqual(
      list.map((t, i) => ({
        id: i,
        index: i,
        close_time_utc: t.close_time_utc,
        profit_net: t.profit_net,
      })),
    );
    const a = snapshotAt(list, runningSeries(list, 10000), 2)!;
    const b = snapshotAt(entries, runningSeries(entries, 10000), 2)!;
    expect({ ...b, recent: [] }).toEqual({ ...a, recent: [] });
  });

  it.each<[string, unknown, number]>([
    ["no answer", null, 0],
    ["columns of unequal length", { close_time_utc: ["a", "b"], profit_net: [1] }, 1],
    ["a column missing", { close_time_utc: ["a"] }, 0],
    [
      "more than the cap",
      {
        close_time_utc: new Array(HISTORY_ROW_CAP + 5).fill("t"),
        profit_net: new Array(HISTORY_ROW_CAP + 5).fill(1),
      },
      HISTORY_ROW_CAP,
    ],
  ])("%s", (_, reply, n) => {
    expect(replayTrades(reply)).toHaveLength(n);
  });

  it.each<[number, number[]]>([
    [-1, []],
    [0, [1]],
    [4, [1]],
    [99, [1]],
    [103, [1, 2]],
    [104, [2]],
    [249, [3]],
  ])("reads the rows of the five trades up to %i from pages %j", (k, pages) => {
    expect(recentPages(k)).toEqual(pages);
  });

  it("shows a recent trade's own row where read, keeping the replay's profit", () => {
    const entries = replayTrades(columns(trades(5, -3)));
    const row = { ...trades(5)[0], id: 77, symbol: "XAUUSD" };
    const shown = withRows([entries[1], entries[0]], new Map([[0, row]]));
    expect(shown[0]).toBe(entries[1]);
    expect(shown[1]).toEqual({ ...row, index: 0, profit_net: 5 });
  });
});

describe("replay state", () => {
  type Props = { accountId?: string; hasScope?: boolean; balance?: number };
  const mount = (props: Props) =>
    renderHook(
      (p: Props) =>
        useReplay({ hasScope: p.hasScope ?? true, accountId: p.accountId }, p.balance ?? 10000),
      props,
    );
  // The engine's view of a history, for the request it answers.
  const answer = async (i: number, list: readonly ReplayTrade[]) => {
    calls[i].resolve(replayViewOf(list, calls[i].args));
    await flush();
  };

  const many = (n: number) => trades(...Array.from({ length: n }, (_, i) => (i % 3) - 1));

  beforeEach(() => {
    calls.length = 0;
    pageCalls.length = 0;
    tradeReplayView.mockClear();
    listTrades.mockClear();
    useAppStore.setState({ sidecarStatus: "ready" });
    vi.useFakeTimers({ toFake: ["setInterval", "clearInterval"] });
  });
  afterEach(() => vi.useRealTimers());

  it("asks the view once, at most the cap, and starts on the last trade", async () => {
    const h = await mount({ accountId: "a" });
    expect(h.current.loading).toBe(true);
    expect(calls[0].args).toEqual({
      accountId: "a",
      projectId: undefined,
      filter: undefined,
      limit: HISTORY_ROW_CAP,
      balance: 10000,
      columns: expect.any(Number),
      from: -VIEW_WINDOW,
      to: -1,
    });
    await answer(0, trades(1, 2, 3));
    expect(calls).toHaveLength(1);
    expect(h.current.count).toBe(3);
    expect(h.current.snapshot?.equity).toBe(10006);
    expect(h.current.position).toBe(2);
    expect(h.current.loading).toBe(false);
    await h.unmount();
  });

  it("reads the history again after a write anywhere, keeping the replay shown till it is in", async () => {
    const h = await mount({ accountId: "a" });
    await answer(0, trades(1, 2, 3));
    moveMutationEpoch();
    await flush();
    expect(calls).toHaveLength(2);
    expect(h.current.count).toBe(3);
    expect(h.current.loading).toBe(false);
    await answer(1, many(1500));
    expect(h.current.count).toBe(1500);
    expect(h.current.position).toBe(1499);
    await h.unmount();
  });

  it("reads the recent trades' rows a page at a time around the position, each page once", async () => {
    const h = await mount({ accountId: "a" });
    await answer(0, many(250));
    expect(pageCalls.map((c) => c.args)).toEqual([
      {
        accountId: "a",
        projectId: undefined,
        filter: undefined,
        page: 3,
        pageSize: 100,
        sort: { column: "close_time_utc", direction: "asc" },
      },
    ]);
    const rows = Array.from({ length: 50 }, (_, i) => ({ ...trades(1)[0], id: 1000 + i }));
    pageCalls[0].resolve({ rows, total: 250 });
    await flush();
    expect(h.current.rows.get(249)?.id).toBe(1049);
    expect(h.current.rows.get(200)?.id).toBe(1000);
    act(() => h.current.seek(102));
    await flush();
    expect(pageCalls.map((c) => c.args.page)).toEqual([3, 1, 2]);
    // A failed page is asked again when the position comes back to it.
    pageCalls[1].reject(new Error("x"));
    await flush();
    act(() => h.current.seek(240));
    await flush();
    act(() => h.current.seek(3));
    await flush();
    expect(pageCalls.map((c) => c.args.page)).toEqual([3, 1, 2, 1]);
    await h.unmount();
  });

  it("reads the recent trades' rows again when the history is read again at the same length", async () => {
    const h = await mount({ accountId: "a" });
    await answer(0, trades(1, 2, 3));
    pageCalls[0].resolve({ rows: trades(1, 2, 3), total: 3 });
    await flush();
    expect(h.current.rows.get(2)?.symbol).toBe("EURUSD");
    moveMutationEpoch();
    await flush();
    await answer(1, trades(1, 2, 3));
    // The rows read before the write are let go, and the page holding the position asked anew.
    expect(pageCalls.map((c) => c.args.page)).toEqual([1, 1]);
    pageCalls[1].resolve({ rows: trades(1, 2, 3), total: 3 });
    await flush();
    expect(h.current.rows.get(2)?.symbol).toBe("EURUSD");
    await h.unmount();
  });

  it("reads the figures a window at a time around the position, showing the last ones meanwhile", async () => {
    const list = many(2000);
    const h = await mount({ accountId: "a" });
    await answer(0, list);
    expect(calls).toHaveLength(1);
    expect(h.current.snapshot?.index).toBe(1999);
    act(() => h.current.seek(100));
    await flush();
    expect(calls[1].args).toMatchObject({ balance: 10000, from: 0, to: VIEW_WINDOW - 1 });
    expect(calls[1].args.columns).toBeUndefined();
    expect(h.current.position).toBe(100);
    expect(h.current.snapshot?.index).toBe(1999);
    await answer(1, list);
    const old = snapshotAt(list, runningSeries(list, 10000), 100)!;
    expect({ ...h.current.snapshot!, recent: [] }).toEqual({ ...old, recent: [] });
    // A move inside what is held asks nothing; a failed window is asked again on coming back.
    act(() => h.current.seek(300));
    await flush();
    expect(calls).toHaveLength(2);
    act(() => h.current.seek(1000));
    await flush();
    expect(calls).toHaveLength(3);
    calls[2].reject(new Error("x"));
    await flush();
    act(() => h.current.seek(0));
    await flush();
    act(() => h.current.seek(1000));
    await flush();
    expect(calls).toHaveLength(4);
    expect(calls[3].args).toMatchObject({ from: calls[2].args.from, to: calls[2].args.to });
    await h.unmount();
  });

  it("reads the figures again at a new balance, keeping the position and the playback", async () => {
    const list = many(700);
    const h = await mount({ accountId: "a", balance: 10000 });
    await answer(0, list);
    act(() => h.current.seek(650));
    act(() => h.current.togglePlay());
    await h.rerender({ accountId: "a", balance: 500 });
    const last = calls[calls.length - 1];
    expect(last.args).toMatchObject({ balance: 500, columns: expect.any(Number) });
    expect(h.current.playing).toBe(true);
    await answer(calls.length - 1, list);
    const at = h.current.position;
    expect(at).toBe(650);
    const old = snapshotAt(list, runningSeries(list, 500), at)!;
    expect({ ...h.current.snapshot!, recent: [] }).toEqual({ ...old, recent: [] });
    await h.unmount();
  });

  it("plays from the start when on the last trade, steps by the speed, and stops at the end", async () => {
    const h = await mount({ accountId: "a" });
    await answer(0, trades(1, 2, 3, 4));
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
    await answer(0, trades(1, 2, 3, 4, 5));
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
    await answer(0, trades(1, 2));
    act(() => useAppStore.setState({ sidecarStatus: "starting" }));
    await flush();
    act(() => useAppStore.setState({ sidecarStatus: "ready" }));
    await flush();
    calls[1].reject({ code: "RPC.SIDECAR_DOWN", message: "down" });
    await flush();
    expect(h.current.count).toBe(2);
    expect(h.current.error).toBeNull();
    await h.unmount();
  });

  it("forgets another scope's trades and shows the failure", async () => {
    const h = await mount({ accountId: "a" });
    await answer(0, trades(1, 2));
    await h.rerender({ accountId: "b" });
    expect(h.current.count).toBe(0);
    expect(h.current.loading).toBe(true);
    calls[1].reject({ code: "INTERNAL", message: "x" });
    await flush();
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
