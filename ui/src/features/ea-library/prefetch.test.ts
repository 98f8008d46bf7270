// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

const offline = vi.fn(async (_id: string, _age: number): Promise<unknown> => ({ hit: false }));
const online = vi.fn(async (id: string, _preview: boolean): Promise<unknown> => ({
  ea: { id, runCount: 1 },
  runs: [{ id: `${id}-run` }],
}));
vi.mock("../../api/commandApi", () => ({
  commandApi: {
    eaLibraryCachedDetail: (id: string, age: number) => offline(id, age),
    eaLibraryDetail: (id: string, preview: boolean) => online(id, preview),
  },
}));

const { createDetailPrefetcher } = await import("./prefetch");
const { readDetailCache, writeDetailCache } = await import("./eaModel");

const items = (...ids: string[]) => ids.map((id) => ({ id }));
const settle = async () => {
  for (let i = 0; i < 20; i++) await Promise.resolve();
};

beforeEach(() => {
  localStorage.clear();
  vi.useFakeTimers();
  offline.mockClear();
  online.mockClear();
});
afterEach(() => vi.useRealTimers());

describe("detail prefetch", () => {
  it("waits 1200 ms, then fetches at most six details one after another", async () => {
    const p = createDetailPrefetcher();
    p.schedule(items("a", "b", "c", "d", "e", "f", "g"));
    await vi.advanceTimersByTimeAsync(1199);
    expect(online).not.toHaveBeenCalled();
    await vi.advanceTimersByTimeAsync(1);
    await settle();
    expect(online.mock.calls.map((c) => c[0])).toEqual(["a", "b", "c", "d", "e", "f"]);
    expect(online.mock.calls.every((c) => c[1] === false)).toBe(true);
    expect(offline.mock.calls[0][1]).toBe(10 * 60_000);
    expect(readDetailCache("f")?.detail).toMatchObject({ ea: { id: "f" } });
    // The same list again fetches only what it has not fetched yet.
    p.schedule(items("a", "g"));
    await vi.advanceTimersByTimeAsync(1200);
    await settle();
    expect(online.mock.calls.map((c) => c[0]).slice(6)).toEqual(["g"]);
  });

  it("skips a fresh complete cache entry and keeps only complete offline copies", async () => {
    writeDetailCache("fresh", { ea: { runCount: 2 }, runs: [{ id: "r" }] });
    writeDetailCache("partial", { ea: { runCount: 2 }, runs: [] });
    offline.mockImplementation(async (id) =>
      id === "off"
        ? { hit: true, ageMs: 1, payload: { ea: { id, runCount: 0 }, runs: [] } }
        : id === "off-partial"
          ? { hit: true, ageMs: 1, payload: { ea: { id, runCount: 3 }, runs: [] } }
          : { hit: false },
    );
    const p = createDetailPrefetcher();
    p.schedule(items("fresh", "partial", "off", "off-partial"));
    await vi.advanceTimersByTimeAsync(1200);
    await settle();
    expect(offline.mock.calls.map((c) => c[0])).toEqual(["partial", "off", "off-partial"]);
    // An offline hit ends the prefetch of that EA, cached only when complete.
    expect(online.mock.calls.map((c) => c[0])).toEqual(["partial"]);
    expect(readDetailCache("off")).toBeDefined();
    expect(readDetailCache("off-partial")).toBeUndefined();
    offline.mockReset();
  });

  it("cancels a pending prefetch for the next list and ignores failures", async () => {
    online.mockRejectedValueOnce(new Error("offline"));
    const p = createDetailPrefetcher();
    p.schedule(items("x"));
    await vi.advanceTimersByTimeAsync(600);
    p.schedule(items("y", "z"));
    await vi.advanceTimersByTimeAsync(1200);
    await settle();
    expect(online.mock.calls.map((c) => c[0])).toEqual(["y", "z"]);
    expect(readDetailCache("y")).toBeUndefined();
    expect(readDetailCache("z")).toBeDefined();
    // A cancelled prefetch fetches nothing; the EA it held is still taken by a later list.
    p.schedule(items("x"));
    p.cancel();
    await vi.advanceTimersByTimeAsync(5000);
    expect(online.mock.calls).toHaveLength(2);
    p.schedule(items("x"));
    await vi.advanceTimersByTimeAsync(1200);
    await settle();
    expect(online.mock.calls.map((c) => c[0])).toEqual(["y", "z", "x"]);
  });
});
