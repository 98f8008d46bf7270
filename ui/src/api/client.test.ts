// @vitest-environment jsdom
import { beforeEach, describe, expect, it, vi } from "vitest";

const invoke = vi.fn();
vi.mock("../shell/ipc", () => ({ invoke: (...a: unknown[]) => invoke(...a) }));

const client = await import("./client");
const {
  cachedRead,
  writeCommand,
  invokeCommand,
  currentMutationEpoch,
  resetClientStateForTests,
  EPOCH_KEY,
} = client;

const calls = (cmd: string) => invoke.mock.calls.filter((c) => c[0] === cmd).length;

beforeEach(() => {
  invoke.mockReset();
  localStorage.clear();
  resetClientStateForTests();
});

describe("cached reads", () => {
  it("share one command between identical requests in any member order", async () => {
    invoke.mockResolvedValue({ v: 1 });
    const [a, b] = await Promise.all([
      cachedRead("kovra_get_metrics", { a: 1, b: 2 }),
      cachedRead("kovra_get_metrics", { b: 2, a: 1 }),
    ]);
    expect(a).toBe(b);
    expect(calls("kovra_get_metrics")).toBe(1);
    await cachedRead("kovra_get_metrics", { a: 1, b: 2 });
    expect(calls("kovra_get_metrics")).toBe(1);
  });

  it("send again after the time to live and after a failure", async () => {
    vi.useFakeTimers();
    invoke.mockResolvedValueOnce(1).mockResolvedValueOnce(2);
    await cachedRead("kovra_get_sessions", {}, 1000);
    vi.advanceTimersByTime(1500);
    expect(await cachedRead("kovra_get_sessions", {}, 1000)).toBe(2);
    vi.useRealTimers();
    invoke
      .mockImplementationOnce(() => Promise.reject({ code: "RPC.TIMEOUT" }))
      .mockImplementation((cmd: string) => Promise.resolve(cmd === "kovra_log" ? null : 3));
    await expect(cachedRead("kovra_get_drawdown", {})).rejects.toEqual({ code: "RPC.TIMEOUT" });
    expect(await cachedRead("kovra_get_drawdown", {})).toBe(3);
  });

  it("do not share {a: 1} with {a: 1, b: undefined}", async () => {
    invoke.mockResolvedValue(0);
    await cachedRead("kovra_get_distribution", { a: 1 });
    await cachedRead("kovra_get_distribution", { a: 1, b: undefined });
    expect(calls("kovra_get_distribution")).toBe(2);
  });
});

describe("write calls", () => {
  it("invalidate caches, stored results and move the epoch on success", async () => {
    invoke.mockResolvedValue({});
    await cachedRead("kovra_get_metrics", {});
    localStorage.setItem("kovra.instantResource.v1:abc", "{}");
    localStorage.setItem("kovra.dashboardSnapshot.index.v1", "{}");
    localStorage.setItem("kovra-theme", "dark");
    localStorage.setItem(EPOCH_KEY, String(Date.now() + 60_000));
    const before = currentMutationEpoch();
    await writeCommand("kovra_create_account", { payload: {} });
    expect(currentMutationEpoch()).toBeGreaterThan(before);
    expect(localStorage.getItem("kovra.instantResource.v1:abc")).toBeNull();
    expect(localStorage.getItem("kovra.dashboardSnapshot.index.v1")).toBeNull();
    expect(localStorage.getItem("kovra-theme")).toBe("dark");
    await cachedRead("kovra_get_metrics", {});
    expect(calls("kovra_get_metrics")).toBe(2);
  });

  it("change nothing when they fail", async () => {
    invoke
      .mockResolvedValueOnce({})
      .mockImplementation((cmd: string) =>
        cmd === "kovra_log" ? Promise.resolve(null) : Promise.reject({ code: "INTERNAL" }),
      );
    await cachedRead("kovra_get_metrics", {});
    localStorage.setItem("kovra.instantResource.v1:k", "{}");
    const before = currentMutationEpoch();
    await expect(writeCommand("kovra_delete_account", { id: "a" })).rejects.toEqual({
      code: "INTERNAL",
    });
    expect(currentMutationEpoch()).toBe(before);
    expect(localStorage.getItem("kovra.instantResource.v1:k")).toBe("{}");
    await cachedRead("kovra_get_metrics", {});
    expect(calls("kovra_get_metrics")).toBe(1);
  });

  it("clear the accounts cache and basis only after a backup restore", async () => {
    invoke.mockResolvedValue(null);
    localStorage.setItem("kovra.accounts.cache.v1", "[]");
    localStorage.setItem("kovra-analysis-basis-v1", "{}");
    const seen = vi.fn();
    window.addEventListener("kovra-analysis-basis-change", seen);
    await writeCommand("kovra_update_account", { id: "a", patch: {} });
    expect(localStorage.getItem("kovra.accounts.cache.v1")).toBe("[]");
    await writeCommand("kovra_restore_backup", { path: "/x" });
    expect(localStorage.getItem("kovra.accounts.cache.v1")).toBeNull();
    expect(seen).toHaveBeenCalledTimes(1);
  });
});

describe("failures", () => {
  const hash = "a".repeat(64);
  const viewPackFailure = {
    code: "RPC.INVALID_PARAMS",
    detail: {
      detail: {
        reason: "viewpack_params_not_published",
        runId: "r1",
        scope: "trades",
        paramsHash: hash.toUpperCase(),
      },
    },
  };

  it("are logged through kovra_log and passed on unchanged", async () => {
    const failure = { code: "INTERNAL", message: "x", recoverable: false };
    invoke.mockImplementation((cmd: string) =>
      cmd === "kovra_log" ? Promise.resolve(null) : Promise.reject(failure),
    );
    await expect(invokeCommand("kovra_get_trade", { tradeId: 1 })).rejects.toBe(failure);
    const log = invoke.mock.calls.find((c) => c[0] === "kovra_log");
    expect(log?.[1]).toEqual({
      payload: {
        level: "error",
        msg: "[KOVRA invoke] kovra_get_trade failed",
        ctx: { code: "INTERNAL", message: "x", recoverable: false },
      },
    });
  });

  it("of kovra_log are not logged again", async () => {
    invoke.mockRejectedValue("nope");
    await expect(invokeCommand("kovra_log", {})).rejects.toBe("nope");
    expect(invoke).toHaveBeenCalledTimes(1);
  });

  it("asking for an unpublished view pack publish it once and retry", async () => {
    let first = true;
    invoke.mockImplementation((cmd: string, args: Record<string, unknown>) => {
      if (cmd === "kovra_ea_library_analyze") {
        expect(args).toEqual({
          runId: "r1",
          metric: "trades",
          paramsHash: hash,
          contentVersion: undefined,
          preview: false,
        });
        return Promise.resolve({ status: "ready" });
      }
      if (cmd === "kovra_list_trades" && first) {
        first = false;
        return Promise.reject(viewPackFailure);
      }
      return Promise.resolve({ rows: [] });
    });
    expect(await invokeCommand("kovra_list_trades", {})).toEqual({ rows: [] });
    expect(calls("kovra_ea_library_analyze")).toBe(1);
    expect(calls("kovra_log")).toBe(0);
  });

  it("with a malformed hash are not retried", async () => {
    const bad = {
      ...viewPackFailure,
      detail: {
        reason: "viewpack_params_not_published",
        runId: "r1",
        scope: "s",
        paramsHash: "xyz",
      },
    };
    invoke.mockImplementation((cmd: string) =>
      cmd === "kovra_log" ? Promise.resolve(null) : Promise.reject(bad),
    );
    await expect(invokeCommand("kovra_list_trades", {})).rejects.toBe(bad);
    expect(calls("kovra_ea_library_analyze")).toBe(0);
  });
});
