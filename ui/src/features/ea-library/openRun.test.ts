// @vitest-environment jsdom
import { beforeAll, beforeEach, describe, expect, it, vi } from "vitest";

let openResult: Record<string, unknown> = {};
const api = {
  eaLibraryOpenRemoteRun: vi.fn(async () => ({ account_id: "acc-1", ...openResult })),
  eaLibraryOpenCachedRun: vi.fn(async () => ({ account_id: "acc-1" })),
  eaLibraryRevocationCheck: vi.fn(async () => ({ ok: true, exists: true })),
  getCorePack: vi.fn(async () => ({})),
  listAccountsLocal: vi.fn(async () => []),
  listTrades: vi.fn(async () => ({})),
};
vi.mock("../../api/commandApi", () => ({ commandApi: api }));
const toasts = { success: vi.fn(), error: vi.fn(), warning: vi.fn() };
vi.mock("sonner", () => ({ toast: toasts }));
const enqueued: { key: string; delayMs?: number }[] = [];
vi.mock("../../routing/warmupQueue", () => ({
  warmupQueue: {
    enqueue: (job: { key: string; delayMs?: number }) => enqueued.push(job),
    enqueueMany: () => undefined,
  },
}));

const { openEaRun } = await import("./openRun");
const { useAppStore } = await import("../../stores/appStore");
const { initTranslations } = await import("../../i18n");

beforeAll(() => initTranslations());
beforeEach(() => {
  enqueued.length = 0;
  openResult = {};
  Object.values(toasts).forEach((f) => f.mockClear());
  useAppStore.setState({ sidecarStatus: "ready" });
});

const RUN = {
  id: "r-1",
  title: "EURUSD H1",
  viewPack: { availablePackages: ["summary"], manifestSha256: "a".repeat(64) },
};
const open = (cached?: Record<string, unknown>) =>
  openEaRun(
    { run: RUN, ea: { name: "Alpha" }, eaId: "ea-1", cached, preview: false },
    async () => undefined,
  );

describe("opening a run", () => {
  it.each<[string, Record<string, unknown> | undefined, Record<string, unknown>, string, boolean]>([
    ["a downloaded run", undefined, {}, "测评数据已下载，正在进入分析", true],
    ["a remote run", undefined, { remote: true }, "已打开官方远程测评结果，正在进入分析", false],
    [
      "a remote view pack",
      undefined,
      { storage_mode: "remote_viewpack" },
      "已打开官方远程测评结果，正在进入分析",
      false,
    ],
    ["a cached run", { run_id: "r-1" }, {}, "已打开本机测评样本", true],
  ])("%s: its toast and the trades prefetch", async (_, cached, result, toast, prefetched) => {
    openResult = result;
    expect(await open(cached)).toBe(true);
    expect(toasts.success).toHaveBeenCalledWith(toast);
    expect(useAppStore.getState().activeAccountId).toBe("acc-1");
    expect(enqueued).toEqual(
      prefetched
        ? [expect.objectContaining({ key: "data:trades:account:acc-1:default", delayMs: 450 })]
        : [],
    );
  });
});
