// @vitest-environment jsdom
import { beforeEach, describe, expect, it, vi } from "vitest";

const offline = vi.fn(async (_args: unknown): Promise<unknown> => ({ hit: false }));
const online = vi.fn(async (_args: unknown): Promise<unknown> => ({ items: [], total: 0 }));
vi.mock("../../api/commandApi", () => ({
  commandApi: {
    eaLibraryCachedList: (a: unknown) => offline(a),
    eaLibraryList: (a: unknown) => online(a),
  },
}));

const { warmEaLibraryDefaultListCache } = await import("./useEaLibrary");
const { eaLibraryListWarmupJob } = await import("../../routing/preload");
const { DEFAULT_FILTERS, listKey, readListCache, writeListCache } = await import("./eaModel");

const KEY = listKey(DEFAULT_FILTERS, 1);
const entry = (ids: string[]) => ({
  items: ids.map((id) => ({ id })),
  total: ids.length,
  page: 1,
  hasMore: false,
  filters: {},
  canPreview: false,
});

beforeEach(() => {
  localStorage.clear();
  offline.mockReset();
  online.mockReset();
  offline.mockResolvedValue({ hit: false });
  online.mockResolvedValue({ items: [], total: 0 });
});

describe("warming the default list", () => {
  it("is queued as the route's prefetch 300 ms later", () => {
    const job = eaLibraryListWarmupJob();
    expect(job.key).toBe("ea-library:list:default");
    expect(job.delayMs).toBe(300);
  });

  it("does nothing while a fresh entry with items is held", async () => {
    writeListCache(KEY, entry(["a"]));
    expect((await warmEaLibraryDefaultListCache())?.items).toEqual([{ id: "a" }]);
    expect(offline).not.toHaveBeenCalled();
    expect(online).not.toHaveBeenCalled();
  });

  it("takes the offline list when it has items, else the online one", async () => {
    offline.mockResolvedValueOnce({ hit: true, ageMs: 5, payload: entry(["off"]) });
    expect((await warmEaLibraryDefaultListCache())?.items).toEqual([{ id: "off" }]);
    expect(offline.mock.calls[0][0]).toMatchObject({ page: 1, perPage: 50, maxAgeMs: 604800000 });
    expect(online).not.toHaveBeenCalled();

    localStorage.clear();
    offline.mockRejectedValueOnce(new Error("no database"));
    online.mockResolvedValueOnce(entry(["on"]));
    expect((await warmEaLibraryDefaultListCache())?.items).toEqual([{ id: "on" }]);
    expect(readListCache(KEY)?.items).toEqual([{ id: "on" }]);
    expect(online.mock.calls[0][0]).toMatchObject({ page: 1, perPage: 50, preview: false });
  });

  it("stores nothing for an empty online library or a failure", async () => {
    expect((await warmEaLibraryDefaultListCache())?.items).toEqual([]);
    expect(readListCache(KEY)).toBeUndefined();
    online.mockRejectedValueOnce(new Error("offline"));
    expect(await warmEaLibraryDefaultListCache()).toBeUndefined();
    expect(localStorage.getItem("kovra.eaLibrary.listCache.v4")).toBeNull();
  });
});
