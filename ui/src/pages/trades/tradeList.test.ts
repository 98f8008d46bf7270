// @vitest-environment jsdom
import i18next from "i18next";
import { act } from "react";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { moveMutationEpoch } from "../../api/epoch.testing";
import { flush, renderHook } from "../../lib/render-hook.testing";
import { t } from "../../i18n";
import { useAppStore } from "../../stores/appStore";
import {
  INITIAL_SORT,
  NO_NARROWING,
  listView,
  matchSymbols,
  nextSort,
  packSymbols,
  pageCount,
  pipsText,
  requestFilter,
  sideText,
  timeText,
  tradeColumns,
  tradeRequestKey,
  tradeScopeKey,
  type SortState,
} from "./tradeListModel";
import { rowWindow } from "./virtualWindow";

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
const { useTradeList, resetTradePageCache } = await import("./useTradeList");

const tt = (k: string) => k;

describe("trade list rules", () => {
  it.each<[SortState, Parameters<typeof nextSort>[1], SortState]>([
    [INITIAL_SORT, "close_time_utc", { column: "close_time_utc", direction: "asc" }],
    [{ column: "lots", direction: "asc" }, "lots", { column: "lots", direction: "desc" }],
    [INITIAL_SORT, "symbol", { column: "symbol", direction: "desc" }],
    [{ column: "pips", direction: "asc" }, "ticket", { column: "ticket", direction: "desc" }],
  ])("sort %j clicked on %s gives %j", (from, col, to) => expect(nextSort(from, col)).toEqual(to));

  it.each([
    [0, 1],
    [1, 1],
    [100, 1],
    [101, 2],
    [250_000, 2500],
    [Number.NaN, 1],
  ])("total %d gives %d pages", (total, pages) => expect(pageCount(total)).toBe(pages));

  it("keys a request by scope, page and sort", () => {
    expect(tradeScopeKey(undefined, "a1", undefined)).toBe(":a1:{}");
    expect(tradeScopeKey("p1", undefined, { symbols: ["EURUSD"] })).toBe(
      'p1::{"symbols":["EURUSD"]}',
    );
    expect(tradeRequestKey(":a1:{}", 2, INITIAL_SORT)).toBe(
      '{"scopeKey":":a1:{}","page":2,"sortCol":"close_time_utc","sortDir":"desc"}',
    );
  });

  it.each<[Record<string, unknown> | undefined, typeof NO_NARROWING, unknown]>([
    [undefined, NO_NARROWING, undefined],
    [undefined, { symbol: "  eurusd ", side: "" }, { symbols: ["eurusd"] }],
    [
      { date_from: "2024-01-01" },
      { symbol: "", side: "sell" },
      { date_from: "2024-01-01", sides: ["sell"] },
    ],
    [
      { symbols: ["XAUUSD", "EURUSD"] },
      { symbol: "GBPUSD", side: "buy" },
      { symbols: ["GBPUSD"], sides: ["buy"] },
    ],
  ])("lays the narrowing over the scope filter %j", (scope, narrow, out) =>
    expect(requestFilter(scope, narrow)).toEqual(out),
  );

  const known = ["EURUSD.", "EURJPY.", "GBPUSD.", "XAUUSDm", "US30"];
  it.each<[string, readonly string[], string[]]>([
    ["EURUSD", known, ["EURUSD."]],
    ["eurusd", known, ["EURUSD."]],
    ["EURUSD.", known, ["EURUSD."]],
    [" eur ", known, ["EURUSD.", "EURJPY."]],
    ["xauusd", known, ["XAUUSDm"]],
    ["us30", ["US30", "US30.cash"], ["US30"]],
    ["USDJPY", known, ["USDJPY"]],
    ["EURUSD", [], ["EURUSD"]],
    ["...", known, ["..."]],
    ["  ", known, []],
  ])("the typed symbol %j stands for %j's %j", (typed, symbols, out) =>
    expect(matchSymbols(typed, symbols)).toEqual(out),
  );

  it("narrows by the scope's own symbols when it knows them", () =>
    expect(requestFilter(undefined, { symbol: "EURUSD", side: "buy" }, known)).toEqual({
      symbols: ["EURUSD."],
      sides: ["buy"],
    }));

  it.each<[unknown, string[]]>([
    [
      { by_symbol: [{ key: "GBPUSD." }, { key: "EURUSD." }, { key: "" }, { key: 3 }] },
      ["EURUSD.", "GBPUSD."],
    ],
    [{ by_symbol: null }, []],
    [null, []],
  ])("reads the symbols of the pack %j", (pack, out) => expect(packSymbols(pack)).toEqual(out));

  it.each([
    [
      "zh",
      ["订单号", "品种", "方向", "手数", "开仓时间", "平仓时间", "点数（pips）", "净盈亏", "标签"],
    ],
    [
      "en",
      ["Ticket", "Symbol", "Side", "Lots", "Open time", "Close time", "Pips", "Net P/L", "Tag"],
    ],
  ])("heads the columns in %s", async (lang, labels) => {
    void t("common.empty");
    await i18next.changeLanguage(lang);
    const shown = tradeColumns(t).map((c) => c.label);
    await i18next.changeLanguage("zh");
    expect(shown).toEqual(labels);
  });

  it("words the cells", () => {
    expect(sideText("buy", tt)).toBe("trades.buy");
    expect(sideText("sell", tt)).toBe("trades.sell");
    expect(sideText("balance", tt)).toBe("BALANCE");
    expect(timeText("2024-03-05T14:02:09Z")).toBe("2024-03-05 14:02:09");
    expect(timeText(undefined)).toBe("");
    expect(pipsText(-12.345)).toBe("-12.3");
  });

  it.each([
    [{ hasScope: false, loading: true, error: "x", rowCount: 5 }, "no-scope"],
    [{ hasScope: true, loading: true, error: null, rowCount: 0 }, "syncing"],
    [{ hasScope: true, loading: false, error: "x", rowCount: 0 }, "error"],
    [{ hasScope: true, loading: false, error: null, rowCount: 0 }, "empty"],
    [{ hasScope: true, loading: true, error: "x", rowCount: 3 }, "rows"],
    [{ hasScope: true, loading: false, error: null, rowCount: 0, narrowed: true }, "no-match"],
    [{ hasScope: true, loading: true, error: null, rowCount: 0, narrowed: true }, "syncing"],
  ])("shows %j as %s", (s, view) => expect(listView(s)).toBe(view));
});

describe("row window", () => {
  it("draws a bounded number of rows of a quarter of a million", () => {
    const count = 250_000;
    for (const scrollTop of [0, 36 * 1000, 36 * 124_990, 36 * count]) {
      const w = rowWindow({ scrollTop, viewportHeight: 640, rowHeight: 36, count });
      expect(w.end - w.start).toBeLessThanOrEqual(Math.ceil(640 / 36) + 1 + 12);
      expect(w.padTop + (w.end - w.start) * 36 + w.padBottom).toBe(count * 36);
    }
  });

  it.each([
    [{ scrollTop: 0, viewportHeight: 360, rowHeight: 36, count: 100, overscan: 2 }, 0, 12],
    [{ scrollTop: 360, viewportHeight: 360, rowHeight: 36, count: 100, overscan: 2 }, 8, 22],
    [{ scrollTop: 99999, viewportHeight: 360, rowHeight: 36, count: 100, overscan: 2 }, 100, 100],
    [{ scrollTop: -5, viewportHeight: Number.NaN, rowHeight: 0, count: 3, overscan: 0 }, 0, 0],
    [{ scrollTop: 0, viewportHeight: 500, rowHeight: 36, count: 0 }, 0, 0],
  ])("window of %j is %d..%d", (input, start, end) => {
    const w = rowWindow(input);
    expect([w.start, w.end]).toEqual([start, end]);
  });
});

describe("trade list loading", () => {
  type Props = { accountId?: string; hasScope?: boolean };
  const mount = (props: Props) =>
    renderHook(
      (p: Props) =>
        useTradeList({
          hasScope: p.hasScope ?? true,
          scopeKey: tradeScopeKey(undefined, p.accountId, undefined),
          accountId: p.accountId,
        }),
      props,
    );
  const page = (n: number, total = 250) => ({
    rows: Array.from({ length: 3 }, (_, i) => ({ id: n * 10 + i, symbol: "EURUSD" })),
    total,
  });
  const answer = async (i: number, value: unknown) => {
    calls[i].resolve(value);
    await flush();
  };
  const fail = async (i: number) => {
    calls[i].reject({ code: "RPC.SIDECAR_DOWN", message: "down" });
    await flush();
  };

  beforeEach(() => {
    calls.length = 0;
    listTrades.mockClear();
    resetTradePageCache();
    useAppStore.setState({ sidecarStatus: "ready" });
  });

  it("asks page 1 of 100 in descending closing time", async () => {
    const h = await mount({ accountId: "a" });
    expect(calls.map((c) => c.args)).toEqual([
      {
        accountId: "a",
        projectId: undefined,
        filter: undefined,
        page: 1,
        pageSize: 100,
        sort: { column: "close_time_utc", direction: "desc" },
      },
    ]);
    expect(h.current.loading).toBe(true);
    await answer(0, page(1));
    expect(h.current.rows).toHaveLength(3);
    expect(h.current.total).toBe(250);
    expect(h.current.loading).toBe(false);
    await h.unmount();
  });

  it("asks only page 1 of a new account when the account changes on page 3", async () => {
    const h = await mount({ accountId: "a" });
    await answer(0, page(1));
    act(() => h.current.setPage(3));
    await flush();
    await answer(1, page(3));
    expect(calls[1].args.page).toBe(3);
    await h.rerender({ accountId: "b" });
    await flush();
    expect(calls.slice(2).map((c) => [c.args.accountId, c.args.page])).toEqual([["b", 1]]);
    expect(h.current.page).toBe(1);
    await h.unmount();
  });

  it("shows a page loaded before at once and still refreshes it", async () => {
    const h = await mount({ accountId: "a" });
    await answer(0, page(1));
    act(() => h.current.setPage(2));
    await flush();
    await answer(1, page(2));
    act(() => h.current.setPage(1));
    await flush();
    expect(h.current.rows[0].id).toBe(10);
    expect(h.current.loading).toBe(false);
    expect(calls).toHaveLength(3);
    expect(calls[2].args.page).toBe(1);
    await h.unmount();
  });

  it("keeps the rows shown when a refresh fails", async () => {
    const h = await mount({ accountId: "a" });
    await answer(0, page(1));
    act(() => h.current.sortBy("profit_net"));
    await flush();
    expect(calls[1].args.sort).toEqual({ column: "profit_net", direction: "desc" });
    await fail(1);
    expect(h.current.rows).toHaveLength(3);
    expect(h.current.error).toBeTruthy();
    await h.unmount();
  });

  it("shows the failure when nothing is shown", async () => {
    const h = await mount({ accountId: "a" });
    await fail(0);
    expect(h.current.rows).toHaveLength(0);
    expect(h.current.error).toBeTruthy();
    expect(h.current.loading).toBe(false);
    await h.unmount();
  });

  it("reads the shown page again after a write anywhere and drops the pages cached before", async () => {
    const h = await mount({ accountId: "a" });
    await answer(0, page(1));
    act(() => h.current.setPage(2));
    await flush();
    await answer(1, page(2));
    moveMutationEpoch();
    await flush();
    expect(calls).toHaveLength(3);
    expect(calls[2].args.page).toBe(2);
    await answer(2, page(5));
    act(() => h.current.setPage(1));
    await flush();
    // Page 1 of before the write is not shown again: it waits for its fresh answer.
    expect(h.current.rows[0].id).toBe(50);
    expect(h.current.loading).toBe(true);
    await h.unmount();
  });

  it("asks nothing while the engine is not ready, and shows cached rows", async () => {
    const first = await mount({ accountId: "a" });
    await answer(0, page(1));
    await first.unmount();
    useAppStore.setState({ sidecarStatus: "starting" });
    const h = await mount({ accountId: "a" });
    expect(calls).toHaveLength(1);
    expect(h.current.rows).toHaveLength(3);
    await h.unmount();
  });

  it("drops an answer that comes after the account changed", async () => {
    const h = await mount({ accountId: "a" });
    await h.rerender({ accountId: "b" });
    await answer(0, page(7));
    expect(h.current.rows).toHaveLength(0);
    await answer(1, page(1));
    expect(h.current.rows[0].id).toBe(10);
    await h.unmount();
  });

  it("replaces a re-tagged trade in the rows and the cache", async () => {
    const h = await mount({ accountId: "a" });
    await answer(0, page(1));
    act(() => h.current.updateTrade({ id: 11, symbol: "EURUSD", tag: "news" }));
    await flush();
    expect(h.current.rows[1].tag).toBe("news");
    await h.unmount();
    useAppStore.setState({ sidecarStatus: "starting" });
    const again = await mount({ accountId: "a" });
    expect(again.current.rows[1].tag).toBe("news");
    await again.unmount();
  });

  it("clears everything without a scope", async () => {
    const h = await mount({ accountId: "a" });
    await answer(0, page(1));
    await h.rerender({ hasScope: false });
    await flush();
    expect(h.current.rows).toHaveLength(0);
    expect(calls).toHaveLength(1);
    await h.unmount();
  });
});
