// @vitest-environment jsdom
import { beforeEach, describe, expect, it, vi } from "vitest";
import { configureInstantResource } from "../../lib/instant-resource";
import { flush, renderHook } from "../../lib/render-hook.testing";
import type { AnalysisScopeView } from "./types";
import { configureAnalysisResource, useAnalysisResource } from "./useAnalysisResource";

let scope: AnalysisScopeView;
let epoch = 1;
configureAnalysisResource({ useAnalysisScope: () => scope, useMutationEpoch: () => epoch });
configureInstantResource({ useEngineReady: () => true });

beforeEach(() => {
  localStorage.clear();
  scope = { hasScope: true, isProject: false, label: "A", accountCount: 1, accountId: "a1" };
  epoch = 1;
});

describe("useAnalysisResource", () => {
  it("loads with the scope, and again for a new epoch or parameter", async () => {
    const loader = vi.fn(async (s: AnalysisScopeView) => `${s.accountId}:${epoch}`);
    const h = await renderHook(
      (p: { n: number }) => useAnalysisResource("perf", loader, { deps: [p.n] }),
      { n: 1 },
    );
    await flush();
    expect(h.current.data).toBe("a1:1");
    expect(h.current.scope.accountId).toBe("a1");
    epoch = 2;
    await h.rerender({ n: 1 });
    await flush();
    expect(loader).toHaveBeenCalledTimes(2);
    expect(h.current.data).toBe("a1:2");
    await h.rerender({ n: 2 });
    await flush();
    expect(loader).toHaveBeenCalledTimes(3);
    await h.unmount();

    // Mounting again with the same key is served from the cache at once.
    const again = await renderHook(
      (p: { n: number }) =>
        useAnalysisResource("perf", () => new Promise<string>(() => {}), { deps: [p.n] }),
      { n: 2 },
    );
    expect(again.current).toMatchObject({ data: "a1:2", fromCache: true, loading: false });
    await again.unmount();
  });

  it("sends nothing without a scope", async () => {
    scope = { hasScope: false, isProject: false, label: "", accountCount: 0 };
    const loader = vi.fn(async () => 1);
    const h = await renderHook(() => useAnalysisResource("perf", loader), undefined);
    await flush();
    expect(loader).not.toHaveBeenCalled();
    expect(h.current).toMatchObject({ data: null, loading: false, error: null });
    await h.unmount();
  });
});

describe("useAnalysisResource with a page's own cache key", () => {
  it("reads and writes the given key and hands the result to the cache callbacks", async () => {
    const { readInstantResource, writeInstantResource } =
      await import("../../lib/instant-resource");
    writeInstantResource(["shared", "a1"], "cached");
    const written = vi.fn();
    let answer: (v: string) => void = () => undefined;
    const pending = new Promise<string>((r) => (answer = r));
    const h = await renderHook(
      () =>
        useAnalysisResource("perf", () => pending, {
          cacheKey: ["shared", "a1"],
          cache: { fallbackKey: ["broad"], onCacheWrite: written },
        }),
      undefined,
    );
    expect(h.current).toMatchObject({ data: "cached", fromCache: true });
    answer("fresh");
    await flush();
    expect(h.current.data).toBe("fresh");
    expect(readInstantResource(["shared", "a1"])?.data).toBe("fresh");
    expect(readInstantResource(["broad"])?.data).toBe("fresh");
    expect(written).toHaveBeenCalledWith("fresh", expect.objectContaining({ data: "fresh" }));
    await h.unmount();
  });

  it("loads nothing when refreshing is off, showing the cached entry", async () => {
    const { writeInstantResource } = await import("../../lib/instant-resource");
    writeInstantResource(["own"], 7);
    const loader = vi.fn(async () => 8);
    const h = await renderHook(
      () =>
        useAnalysisResource("perf", loader, {
          cacheKey: ["own"],
          cache: { refreshEnabled: false },
        }),
      undefined,
    );
    await flush();
    expect(loader).not.toHaveBeenCalled();
    expect(h.current).toMatchObject({ data: 7, fromCache: true });
    await h.unmount();
  });
});
