// @vitest-environment jsdom
import { beforeEach, describe, expect, it, vi } from "vitest";

const invoke = vi.fn();
vi.mock("../shell/ipc", () => ({ invoke: (...a: unknown[]) => invoke(...a) }));
vi.mock("sonner", () => ({
  toast: { error: vi.fn(), success: vi.fn(), info: vi.fn(), warning: vi.fn() },
}));

const seq = await import("./sequence");
const { deferred } = await import("../lib/render-hook.testing");
const { useAppStore } = await import("../stores/appStore");
const { useAccountsStore } = await import("../stores/accountsStore");

let gate = false;
seq.onGateChange((v) => (gate = v));
const app = () => useAppStore.getState();

beforeEach(() => {
  invoke.mockReset();
  localStorage.clear();
  gate = false;
  app().setActiveAccountId(null);
  app().setActiveProject(null);
  app().setSidecarStatus("starting");
  app().setSidecarError(null);
});

describe("engine progress and status events", () => {
  it.each<[string, boolean | null]>([
    ["checking", null],
    ["manifest", null],
    ["download_required", true],
    ["installing", true],
    ["fallback", false],
  ])("phase %s", (phase, expected) => {
    gate = !expected;
    const before = gate;
    seq.handleSidecarProgress({ phase, done: 1, total: 0, progress: 0, message: "m" });
    expect(gate).toBe(expected === null ? before : expected);
    expect(app().sidecarProgress?.message).toBe("m");
  });

  it.each<[Record<string, unknown>, string, boolean | null, string | null]>([
    [{ status: "crashed", retrying: true }, "starting", false, null],
    [{ status: "crashed", retrying: false, message: "lost" }, "error", true, "lost"],
    [{ status: "error", message: "" }, "error", true, "分析引擎暂不可用，请重试"],
    [{ status: "restarting", retrying: true, attempt: 1 }, "starting", false, null],
  ])("%j", (payload, status, g, err) => {
    seq.handleSidecarStatus(payload);
    expect(app().sidecarStatus).toBe(status);
    expect(gate).toBe(g);
    expect(app().sidecarError).toBe(err);
  });

  it("leaves the error and gate alone for stopped", () => {
    app().setSidecarError("x");
    gate = true;
    seq.handleSidecarStatus({ status: "stopped" });
    expect([app().sidecarStatus, app().sidecarError, gate]).toEqual(["stopped", "x", true]);
  });
});

describe("loadAccounts", () => {
  const row = (id: string, source_type = "mt5_html") => ({ id, name: id, source_type });

  it("selects the only account and clears a deleted one", async () => {
    invoke.mockResolvedValue([row("a")]);
    await seq.loadAccounts();
    expect(app().activeAccountId).toBe("a");
    app().setActiveAccountId("gone");
    invoke.mockResolvedValue([row("a"), row("b")]);
    await seq.loadAccounts();
    expect(app().activeAccountId).toBeNull();
    expect(useAccountsStore.getState().accounts.map((r) => r.id)).toEqual(["a", "b"]);
  });

  it("keeps an active published-run account found in the second listing", async () => {
    app().setActiveAccountId("ea-library-1");
    invoke.mockImplementation((_c: string, args: { includeLibrary: boolean }) =>
      Promise.resolve(
        args.includeLibrary ? [row("a"), row("ea-library-1", "ea_library")] : [row("a")],
      ),
    );
    await seq.loadAccounts();
    expect(app().activeAccountId).toBe("ea-library-1");
    expect(useAccountsStore.getState().accounts.map((r) => r.id)).toEqual(["a", "ea-library-1"]);
  });
});

describe("runStartupSequence", () => {
  it("shows the account listing failure after three tries", async () => {
    invoke.mockImplementation((cmd: string) => {
      if (cmd === "kovra_ensure_sidecar_ready") return Promise.resolve(null);
      if (cmd === "kovra_log") return Promise.resolve(null);
      return Promise.reject({ code: "STORAGE.LOCKED" });
    });
    const started = Date.now();
    await seq.runStartupSequence();
    expect(Date.now() - started).toBeGreaterThanOrEqual(350);
    expect(invoke.mock.calls.filter((c) => c[0] === "kovra_list_accounts_local")).toHaveLength(3);
    expect(app().sidecarStatus).toBe("error");
    expect(app().sidecarError).toBe("账户列表加载失败：本地数据正在被占用，请关闭其他窗口后重试。");
    expect(gate).toBe(true);
    expect(invoke.mock.calls.some((c) => c[0] === "kovra_list_projects")).toBe(false);
  });

  it("writes the ready record and reconciles a changed project", async () => {
    app().setActiveProject({
      id: "p",
      name: "old",
      accountIds: [],
      dateFrom: null,
      dateTo: null,
      filter: {},
      baseCurrency: null,
    });
    invoke.mockImplementation((cmd: string) => {
      if (cmd === "kovra_list_accounts_local") return Promise.resolve([]);
      if (cmd === "kovra_list_projects")
        return Promise.resolve([{ id: "p", name: "new", account_ids: ["a"] }]);
      return Promise.resolve(null);
    });
    await seq.runStartupSequence();
    expect(app().sidecarStatus).toBe("ready");
    expect(app().sidecarProgress?.phase).toBe("ready");
    expect(app().activeProject?.name).toBe("new");
    expect(app().activeProject?.accountIds).toEqual(["a"]);
  });
});

const flush = () => new Promise((r) => setTimeout(r, 0));

describe("start-up calls in parallel", () => {
  it("lists the accounts beside the engine's start, and starts the engine once it is heard", async () => {
    const heard = deferred();
    const ensure = deferred();
    invoke.mockImplementation((cmd: string) => {
      if (cmd === "kovra_ensure_sidecar_ready") return ensure.promise;
      if (cmd === "kovra_list_accounts_local") return Promise.resolve([{ id: "a", name: "a" }]);
      return Promise.resolve(null);
    });
    const run = seq.runStartupSequence(heard.promise);
    await flush();
    const asked = () => invoke.mock.calls.map((c) => c[0]);
    expect(asked()).toContain("kovra_list_accounts_local");
    expect(asked()).not.toContain("kovra_ensure_sidecar_ready");
    heard.resolve(undefined);
    await flush();
    expect(asked()).toContain("kovra_ensure_sidecar_ready");
    // The accounts are in before the engine answers; the status waits for the engine alone.
    expect(app().activeAccountId).toBe("a");
    expect(app().sidecarStatus).toBe("starting");
    ensure.resolve(null);
    await run;
    expect(app().sidecarStatus).toBe("ready");
  });

  it("reports the engine's failure even when the accounts were listed", async () => {
    invoke.mockImplementation((cmd: string) => {
      if (cmd === "kovra_ensure_sidecar_ready") return Promise.reject({ code: "SIDECAR.SPAWN" });
      if (cmd === "kovra_list_accounts_local") return Promise.resolve([]);
      return Promise.resolve(null);
    });
    await seq.runStartupSequence();
    expect(app().sidecarStatus).toBe("error");
    expect(gate).toBe(true);
    expect(invoke.mock.calls.some((c) => c[0] === "kovra_list_projects")).toBe(false);
  });
});

describe("subscribeAndStart", () => {
  type Pending = { name: string; d: ReturnType<typeof deferred<() => void>> };
  const setup = () => {
    const pending: Pending[] = [];
    const listen = vi.fn((name: string) => {
      const d = deferred<() => void>();
      pending.push({ name, d });
      return d.promise;
    });
    const started: Promise<unknown>[] = [];
    const start = vi.fn((heard: Promise<unknown>) => {
      started.push(heard);
      return Promise.resolve();
    });
    const subs = [
      { name: "progress", handler: () => undefined, beforeEngine: true },
      { name: "status", handler: () => undefined, beforeEngine: true },
      { name: "task", handler: () => undefined },
    ];
    return { pending, listen, start, started, subs };
  };

  it("asks for every subscription at once and starts before any has answered", async () => {
    const { pending, listen, start, started, subs } = setup();
    seq.subscribeAndStart(subs, listen, start);
    expect(pending.map((p) => p.name)).toEqual(["progress", "status", "task"]);
    await flush();
    expect(start).toHaveBeenCalledTimes(1);
    let heard = false;
    void started[0].then(() => (heard = true));
    // The task subscription is not waited for; a failed engine subscription does not hold it.
    pending[0].d.resolve(() => undefined);
    await flush();
    expect(heard).toBe(false);
    pending[1].d.reject(new Error("stream unavailable"));
    await flush();
    expect(heard).toBe(true);
  });

  it("undoes subscriptions that arrive after the teardown, and starts nothing when torn at once", async () => {
    const { pending, listen, start, subs } = setup();
    const offs = subs.map(() => vi.fn());
    const stop = seq.subscribeAndStart(subs, listen, start);
    pending[0].d.resolve(offs[0]);
    stop();
    await flush();
    expect(start).not.toHaveBeenCalled();
    expect(offs[0]).toHaveBeenCalledTimes(1);
    pending[2].d.resolve(offs[2]);
    await flush();
    expect(offs[2]).toHaveBeenCalledTimes(1);
    expect(offs[1]).not.toHaveBeenCalled();
  });
});
