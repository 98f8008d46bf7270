// @vitest-environment jsdom
import { act } from "react";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { configureInstantResource } from "../../lib/instant-resource";
import { flush, renderHook } from "../../lib/render-hook.testing";
import { configureAnalysisResource } from "../../components/analysis";
import type { SidecarStatus } from "../../stores/types";
import type { Lists } from "./useAccountData";

// Each request waits until the test answers it.
const pending = new Map<string, { resolve: (v: unknown) => void; reject: (e: unknown) => void }>();
const getMetrics = vi.fn(
  (id: string, _p?: unknown, _f?: unknown, balance?: number) =>
    new Promise((resolve, reject) => pending.set(`${id}@${balance}`, { resolve, reject })),
);
vi.mock("../../api/commandApi", () => ({ commandApi: { getMetrics } }));

const { useAccountFigures, FIGURE_REQUESTS } = await import("./useAccountFigures");

configureInstantResource({ useEngineReady: () => true });
configureAnalysisResource({
  useAnalysisScope: () => ({ hasScope: true, isProject: false, label: "", accountCount: 0 }),
  useMutationEpoch: () => 1,
});

const lists = (ids: string[]): Lists => ({
  all: ids.map((id, i) => ({
    id,
    name: id,
    analysis_basis: { initialBalance: 1000 * (i + 1) },
  })),
  imports: [],
  runs: [],
  active: [],
  archived: false,
});
const answer = async (key: string, value: unknown) => {
  pending.get(key)!.resolve(value);
  pending.delete(key);
  await flush();
};

type Props = { ids: string[]; status: SidecarStatus };
const mount = (props: Props) =>
  renderHook(
    (p: Props) => useAccountFigures(p.ids, lists(["a", "b", "c", "d", "e", "f"]), p.status),
    props,
  );

beforeEach(() => {
  localStorage.clear();
  pending.clear();
  getMetrics.mockClear();
});

describe("account figures", () => {
  it.each<[SidecarStatus, object]>([
    ["starting", { loading: true }],
    ["error", { error: expect.any(String) }],
  ])("asks nothing while the engine is %s", async (status, figure) => {
    const h = await mount({ ids: ["a", "b"], status });
    await flush();
    expect(getMetrics).not.toHaveBeenCalled();
    expect(h.current.figures).toEqual({ a: figure, b: figure });
    await h.unmount();
  });

  it("fetches four at a time with each account's own balance, showing answers as they come", async () => {
    const ids = ["a", "b", "c", "d", "e", "f"];
    const h = await mount({ ids, status: "ready" });
    await flush();
    expect(getMetrics).toHaveBeenCalledTimes(FIGURE_REQUESTS);
    expect([...pending.keys()]).toEqual(["a@1000", "b@2000", "c@3000", "d@4000"]);
    expect(h.current.figures.a).toEqual({ loading: true });

    await answer("b@2000", { net_profit: 5, trade_count: 2 });
    expect(h.current.figures.b).toEqual({ data: { net_profit: 5, trade_count: 2 } });
    expect(h.current.figures.a).toEqual({ loading: true });
    // The freed place goes to the next account in line.
    expect([...pending.keys()]).toEqual(["a@1000", "c@3000", "d@4000", "e@5000"]);

    pending.get("c@3000")!.reject(new Error("no trades table"));
    pending.delete("c@3000");
    await flush();
    expect(h.current.figures.c).toEqual({ error: "no trades table" });
    expect([...pending.keys()]).toEqual(["a@1000", "d@4000", "e@5000", "f@6000"]);
    for (const key of [...pending.keys()]) await answer(key, { net_profit: 1 });
    expect(getMetrics).toHaveBeenCalledTimes(6);
    expect(h.current.figures.f).toEqual({ data: { net_profit: 1 } });
    await h.unmount();

    // Opened again, the page shows the last figures at once and refreshes them.
    const again = await mount({ ids, status: "ready" });
    expect(again.current.figures.b).toEqual({
      data: { net_profit: 5, trade_count: 2 },
      loading: true,
    });
    expect(again.current.figures.c).toMatchObject({ error: "no trades table", loading: true });
    await flush();
    await answer("b@2000", { net_profit: 6 });
    expect(again.current.figures.b).toEqual({ data: { net_profit: 6 } });
    await again.unmount();
  });

  it("fetches a new page of accounts and forgets a removed one at once", async () => {
    const h = await mount({ ids: ["a"], status: "ready" });
    await flush();
    await answer("a@1000", { net_profit: 1 });
    await h.rerender({ ids: ["a", "b"], status: "ready" });
    await flush();
    expect([...pending.keys()]).toEqual(["a@1000", "b@2000"]);
    await answer("b@2000", { net_profit: 2 });
    expect(h.current.figures.b).toEqual({ data: { net_profit: 2 } });
    await h.rerender({ ids: ["a", "b"], status: "ready" });
    await act(async () => h.current.forget("b"));
    expect(h.current.figures.b).toEqual({});
    await h.unmount();
  });
});
