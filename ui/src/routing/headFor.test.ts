// @vitest-environment jsdom
import { beforeEach, describe, expect, it, vi } from "vitest";

const invoke = vi.fn((..._a: unknown[]) => Promise.resolve(null));
vi.mock("../shell/ipc", () => ({ invoke: (...a: unknown[]) => invoke(...a) }));
vi.mock("../api/builtCommands", () => ({ isBuiltMethod: () => true }));
const { headFor, pagesAt } = await import("./preload");
const { pageLoaded, pageById } = await import("./pageRegistry");
const { warmupQueue } = await import("./warmupQueue");
const { useAppStore } = await import("../stores/appStore");
const { useAccountsStore } = await import("../stores/accountsStore");
const { resetClientStateForTests } = await import("../api/client");

const asked = () => invoke.mock.calls.map((c) => String(c[0]));
const ticks = async (n = 4) => {
  for (let i = 0; i < n; i++) await Promise.resolve();
};

beforeEach(() => {
  invoke.mockClear();
  warmupQueue.clear();
  // A pack answered in one case would be a cache hit in the next.
  resetClientStateForTests();
  localStorage.clear();
  useAppStore.setState({ sidecarStatus: "ready", activeAccountId: "a", activeProject: null });
  useAccountsStore.setState({ accounts: [{ id: "a", name: "A" }] });
});

describe("what an address needs", () => {
  it.each<[string, string, string[]]>([
    ["/analysis/review/time-machine", "", ["time-machine"]],
    ["/analysis/behavior/anomaly-cost", "#cost", ["anomaly-cost-suite", "cost-transparency"]],
    ["/analysis/behavior/anomaly-cost", "#anomaly", ["anomaly-cost-suite", "anomalies"]],
    ["/trades", "", ["trades"]],
    ["/ea-library/e1", "", ["ea-library-detail"]],
    // A bare section path only redirects; its target is asked for when it is reached.
    ["/analysis/review", "", []],
    ["/", "", []],
  ])("%s%s", (path, hash, ids) => {
    expect(pagesAt(path, hash).map((p) => p.id)).toEqual(ids);
  });
});

describe("headFor", () => {
  // The time machine reads its replay view and no pack; the risk page reads the risk pack.
  it.each([
    ["time-machine", "/analysis/review/time-machine", "kovra_trade_replay_view"],
    ["advanced-risk", "/analysis/risk/advanced-risk", "kovra_get_risk_pack"],
  ])(
    "asks for %s's first data beside its chunk, without waiting for the chunk",
    async (id, path, command) => {
      const page = pageById(id)!;
      headFor(path);
      await ticks();
      expect(pageLoaded(page)).toBe(false);
      expect(asked().filter((c) => c === command)).toHaveLength(1);
      expect(asked().filter((c) => /pack/.test(c) && c !== command)).toEqual([]);
      await vi.waitFor(() => expect(pageLoaded(page)).toBe(true), { timeout: 20_000 });
    },
  );

  it("holds the background until the opened page's chunk and data are in", async () => {
    vi.useFakeTimers();
    let answer!: (v: null) => void;
    invoke.mockImplementation(() => new Promise((r) => (answer = r)));
    let other = 0;
    warmupQueue.enqueue({ key: "another-page", run: async () => void other++, priority: "idle" });
    headFor("/trades");
    await vi.advanceTimersByTimeAsync(3000);
    expect(asked()).toContain("kovra_list_trades");
    expect(other).toBe(0);
    answer(null);
    await vi.waitFor(() => expect(pageLoaded(pageById("trades")!)).toBe(true), {
      timeout: 20_000,
    });
    await vi.advanceTimersByTimeAsync(3000);
    expect(other).toBe(1);
    vi.useRealTimers();
  });

  it("asks once for the same address twice in a row", async () => {
    headFor("/analysis/risk/advanced-risk");
    headFor("/analysis/risk/advanced-risk");
    await ticks();
    const n = invoke.mock.calls.length;
    expect(n).toBeGreaterThan(0);
    headFor("/analysis/risk/advanced-risk");
    await ticks();
    expect(invoke.mock.calls.length).toBe(n);
  });
});
