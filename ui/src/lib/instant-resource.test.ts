// @vitest-environment jsdom
import { act } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import {
  canonicalJson,
  fnv1a32,
  instantResourceStorageKey,
  readInstantResource,
  useInstantResource,
  writeInstantResource,
  type InstantResourceOptions,
} from "./instant-resource";
import { flush, renderHook } from "./render-hook.testing";

beforeEach(() => localStorage.clear());
afterEach(() => vi.useRealTimers());

describe("cache keys", () => {
  it.each([
    [undefined, "undefined"],
    [null, "null"],
    ['a"b', '"a\\"b"'],
    [1.5, "1.5"],
    [[1, [true, null]], "[1,[true,null]]"],
    [{ b: 2, a: { d: undefined, c: [] } }, '{"a":{"c":[],"d":undefined},"b":2}'],
  ])("canonical JSON of %j", (value, text) => expect(canonicalJson(value)).toBe(text));

  it.each([
    ["", 0x811c9dc5],
    ["a", 0xe40c292c],
    ["foobar", 0xbf9cf968],
  ])("FNV-1a of %j", (text, hash) => expect(fnv1a32(text)).toBe(hash));

  it("maps equal objects in any member order to one short storage key", () => {
    const a = instantResourceStorageKey({ x: 1, y: [2, 3] });
    expect(instantResourceStorageKey({ y: [2, 3], x: 1 })).toBe(a);
    expect(a).toMatch(/^kovra\.instantResource\.v1:[0-9a-z]+$/);
    expect(instantResourceStorageKey("foobar")).toBe(
      `kovra.instantResource.v1:${(0xbf9cf968).toString(36)}`,
    );
  });
});

describe("entries", () => {
  it("reads back what was written and ignores old or malformed entries", () => {
    const entry = writeInstantResource(["k"], { v: 1 });
    expect(readInstantResource(["k"])).toEqual(entry);
    const eightDays = 8 * 24 * 3600 * 1000;
    localStorage.setItem(
      instantResourceStorageKey("old"),
      JSON.stringify({ storedAt: Date.now() - eightDays, data: 1 }),
    );
    expect(readInstantResource("old")).toBeNull();
    expect(readInstantResource("old", 9 * 24 * 3600 * 1000)?.data).toBe(1);
    for (const raw of ["{", "[]", '{"storedAt":"1","data":1}', '{"storedAt":1}']) {
      localStorage.setItem(instantResourceStorageKey("bad"), raw);
      expect(readInstantResource("bad")).toBeNull();
    }
  });

  it("still returns the entry when storage refuses the write", () => {
    const spy = vi.spyOn(Storage.prototype, "setItem").mockImplementation(() => {
      throw new Error("full");
    });
    expect(writeInstantResource("k", 5).data).toBe(5);
    spy.mockRestore();
  });
});

type Opts = InstantResourceOptions<number>;
const deferred = () => {
  let resolve!: (v: number) => void;
  let reject!: (e: unknown) => void;
  const promise = new Promise<number>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
};

describe("useInstantResource", () => {
  it("shows a cached entry without loading while refreshes are off, then loads when on", async () => {
    writeInstantResource("k", 7);
    const load = vi.fn(() => Promise.resolve(8));
    const h = await renderHook((o: Opts) => useInstantResource(o), {
      key: "k",
      load,
      refreshEnabled: false,
    });
    expect(h.current).toMatchObject({ data: 7, fromCache: true, loading: false });
    expect(load).not.toHaveBeenCalled();
    await h.rerender({ key: "k", load, refreshEnabled: true });
    await flush();
    expect(load).toHaveBeenCalledTimes(1);
    expect(h.current).toMatchObject({ data: 8, fromCache: false, loading: false, error: null });
    expect(readInstantResource("k")?.data).toBe(8);
    await h.unmount();
  });

  it("keeps shown data on a failed refresh and reports it as remote error", async () => {
    writeInstantResource("k", 7);
    const load = () => Promise.reject(new Error("engine down"));
    const h = await renderHook((o: Opts) => useInstantResource(o), {
      key: "k",
      load,
      refreshEnabled: true,
    });
    await flush();
    expect(h.current).toMatchObject({ data: 7, error: null, remoteError: "engine down" });
    expect(h.current.fromCache).toBe(true);
    await h.unmount();
  });

  it("reports a failed first load as error", async () => {
    const pending = deferred();
    const h = await renderHook((o: Opts) => useInstantResource(o), {
      key: "none",
      load: () => pending.promise,
      refreshEnabled: true,
    });
    expect(h.current).toMatchObject({ loading: true, refreshing: false });
    pending.reject("boom");
    await flush();
    expect(h.current).toMatchObject({
      data: null,
      loading: false,
      error: "boom",
      remoteError: null,
    });
    await h.unmount();
  });

  it("shows the refresh indicator only for loads slower than the delay", async () => {
    vi.useFakeTimers();
    const advance = (ms: number) => act(async () => void vi.advanceTimersByTime(ms));
    writeInstantResource("k", 1);
    const slow = deferred();
    const h = await renderHook((o: Opts) => useInstantResource(o), {
      key: "k",
      load: () => slow.promise,
      refreshEnabled: true,
    });
    await advance(649);
    expect(h.current.refreshing).toBe(false);
    await advance(1);
    expect(h.current.refreshing).toBe(true);
    await act(async () => slow.resolve(2));
    expect(h.current).toMatchObject({ refreshing: false, data: 2 });
    await h.unmount();

    const fast = await renderHook((o: Opts) => useInstantResource(o), {
      key: "k",
      load: () => new Promise<number>((r) => setTimeout(() => r(3), 600)),
      refreshEnabled: true,
    });
    await advance(600);
    expect(fast.current).toMatchObject({ refreshing: false, data: 3 });
    await advance(1000);
    expect(fast.current.refreshing).toBe(false);
    await fast.unmount();
  });

  it("clears data when the key moves to one without an entry, and drops stale answers", async () => {
    writeInstantResource("a", 1);
    const first = deferred();
    const second = deferred();
    const h = await renderHook((o: Opts) => useInstantResource(o), {
      key: "a",
      load: () => first.promise,
      refreshEnabled: true,
    });
    await h.rerender({ key: "b", load: () => second.promise, refreshEnabled: true });
    expect(h.current).toMatchObject({ data: null, loading: true, fromCache: false });
    first.resolve(99);
    await flush();
    expect(h.current.data).toBeNull();
    second.resolve(2);
    await flush();
    expect(h.current.data).toBe(2);
    expect(readInstantResource("a")?.data).toBe(1);
    await h.unmount();
  });

  it("uses the broader entry, then the fallback reader, and writes both keys", async () => {
    writeInstantResource("broad", 5);
    const onCacheWrite = vi.fn();
    const h = await renderHook((o: Opts) => useInstantResource(o), {
      key: "exact",
      fallbackKey: "broad",
      load: () => Promise.resolve(6),
      writeFallback: (r) => r * 10,
      onCacheWrite,
      refreshEnabled: false,
    });
    expect(h.current).toMatchObject({ data: 5, fallback: true, fromCache: true });
    await h.rerender({
      key: "exact",
      fallbackKey: "broad",
      load: () => Promise.resolve(6),
      writeFallback: (r) => r * 10,
      onCacheWrite,
      refreshEnabled: true,
    });
    await flush();
    expect(h.current).toMatchObject({ data: 6, fallback: false });
    expect(readInstantResource("broad")?.data).toBe(60);
    expect(onCacheWrite).toHaveBeenCalledWith(60, expect.objectContaining({ data: 6 }));
    await h.unmount();

    // Kept after the fresh result's first paint, under the time it is shown with.
    const later = vi.fn();
    const deferred = await renderHook((o: Opts) => useInstantResource(o), {
      key: "late",
      fallbackKey: "late-broad",
      load: () => Promise.resolve(7),
      writeFallback: (r) => r * 10,
      onCacheWrite: later,
      writeAfterPaint: true,
      refreshEnabled: true,
    });
    await act(async () => undefined);
    expect(deferred.current).toMatchObject({ data: 7, fromCache: false });
    expect(readInstantResource("late")).toBeNull();
    expect(later).not.toHaveBeenCalled();
    await flush(300);
    const storedAt = deferred.current.lastUpdatedAt;
    expect(readInstantResource("late")).toEqual({ storedAt, data: 7 });
    expect(readInstantResource("late-broad")).toEqual({ storedAt, data: 70 });
    expect(later).toHaveBeenCalledWith(70, { storedAt, data: 7 });
    await deferred.unmount();

    const snap = await renderHook((o: Opts) => useInstantResource(o), {
      key: "other",
      readFallback: () => ({ storedAt: 1, data: 42 }),
      load: () => Promise.resolve(0),
      refreshEnabled: false,
    });
    expect(snap.current).toMatchObject({ data: 42, fallback: true, lastUpdatedAt: 1 });
    await snap.unmount();
  });

  it("holds nothing while disabled and reloads on demand", async () => {
    writeInstantResource("k", 1);
    const load = vi.fn(() => Promise.resolve(2));
    const h = await renderHook((o: Opts) => useInstantResource(o), {
      key: "k",
      load,
      enabled: false,
      refreshEnabled: true,
    } as Opts);
    expect(h.current).toMatchObject({ data: null, loading: false, fromCache: false });
    expect(load).not.toHaveBeenCalled();
    await h.rerender({ key: "k", load, enabled: true, refreshEnabled: true });
    await flush();
    expect(load).toHaveBeenCalledTimes(1);
    h.current.reload();
    await flush();
    expect(load).toHaveBeenCalledTimes(2);
    await h.rerender({ key: "k", load, enabled: true, refreshEnabled: true, deps: [1] });
    await flush();
    expect(load).toHaveBeenCalledTimes(3);
    await h.unmount();
  });
});
