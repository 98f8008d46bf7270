// @vitest-environment jsdom
import { beforeEach, describe, expect, it, vi } from "vitest";

const invoke = vi.fn();
const handlers = new Map<string, (p: unknown) => void>();
vi.mock("../shell/ipc", () => ({ invoke: (...a: unknown[]) => invoke(...a) }));
vi.mock("../shell/events", () => ({
  listen: (name: string, h: (p: unknown) => void) => {
    handlers.set(name, h);
    return Promise.resolve(() => undefined);
  },
}));
const toast = { success: vi.fn(), error: vi.fn(), info: vi.fn(), warning: vi.fn() };
vi.mock("sonner", () => ({ toast }));

const found = {
  available: true,
  currentVersion: "1.0.131",
  latestVersion: "1.0.132",
  channel: "stable",
  url: "https://download.example/kovra-app/kovra-setup.deb",
  sha256: "ab".repeat(32),
  sizeBytes: 1000,
  pubDate: "2026-06-08T10:00:00+08:00",
  keyId: "k",
  signedAt: "2026-06-08T02:00:00Z",
  signature: "s",
  mandatory: false,
};
const downloaded = { version: "1.0.132", sizeBytes: 1000, sha256: "ab".repeat(32), verified: true };

// Answers each command by name; a command error object ({code, message}) rejects.
function answer(table: Record<string, unknown>) {
  invoke.mockImplementation((cmd: string) => {
    const v = table[cmd];
    const fails = !!v && typeof v === "object" && "code" in v;
    return fails ? Promise.reject(v) : Promise.resolve(v);
  });
}

async function store() {
  const { useUpdateStore } = await import("./updateStore");
  return useUpdateStore;
}

describe("update store transitions", () => {
  beforeEach(() => {
    vi.resetModules();
    localStorage.clear();
    invoke.mockReset();
    handlers.clear();
    Object.values(toast).forEach((f) => f.mockReset());
  });

  it("checks, downloads with progress and installs", async () => {
    answer({
      kovra_update_check: found,
      kovra_update_download: downloaded,
      kovra_update_install: null,
    });
    const s = await store();
    await s.getState().checkForUpdates({ silent: false, showDialog: true, force: true });
    expect(s.getState()).toMatchObject({ status: "available", dialogOpen: true, lastError: null });
    expect(typeof s.getState().lastCheckedAt).toBe("number");

    const pending = s.getState().downloadAvailableUpdate();
    expect(s.getState().status).toBe("downloading");
    const [, args] = invoke.mock.calls.find(([c]) => c === "kovra_update_download")!;
    expect(args).toEqual({
      payload: {
        version: "1.0.132",
        channel: "stable",
        url: found.url,
        sha256: found.sha256,
        sizeBytes: 1000,
        pubDate: found.pubDate,
        mandatory: false,
        keyId: "k",
        signedAt: found.signedAt,
        signature: "s",
      },
    });
    handlers.get("kovra-update-progress")!({
      phase: "downloading",
      done: 500,
      total: 1000,
      progress: 0.5,
    });
    expect(s.getState().progress).toMatchObject({ progress: 0.5 });
    // "verified" before the command has answered keeps the download going.
    handlers.get("kovra-update-progress")!({
      phase: "verified",
      done: 1000,
      total: 1000,
      progress: 1,
    });
    expect(s.getState().status).toBe("downloading");
    await pending;
    expect(s.getState()).toMatchObject({ status: "downloaded", downloaded });
    expect(toast.success).toHaveBeenCalledWith("更新包已下载并通过完整性检查");

    await s.getState().installDownloadedUpdate();
    expect(invoke).toHaveBeenCalledWith("kovra_update_install", {
      payload: { version: "1.0.132" },
    });
    handlers.get("kovra-update-progress")!({
      phase: "installing",
      done: 1000,
      total: 1000,
      progress: 1,
    });
    expect(s.getState().status).toBe("installing");
  });

  it.each<[string, Record<string, unknown>, string, string]>([
    [
      "a failed download",
      {
        kovra_update_check: found,
        kovra_update_download: { code: "INTERNAL", message: "安装包校验失败" },
      },
      "error",
      "更新下载失败：",
    ],
    [
      "a failed start of the installer",
      {
        kovra_update_check: found,
        kovra_update_download: downloaded,
        kovra_update_install: { code: "INTERNAL", message: "启动安装程序失败: x" },
      },
      "downloaded",
      "启动安装失败：",
    ],
  ])("%s keeps the user able to try again", async (label, table, status, toastText) => {
    answer(table);
    const s = await store();
    await s.getState().checkForUpdates({ silent: true });
    await s.getState().downloadAvailableUpdate();
    if (label.includes("installer")) await s.getState().installDownloadedUpdate();
    expect(s.getState().status).toBe(status);
    expect(s.getState().lastError).toBeTruthy();
    expect(String(toast.error.mock.calls.at(-1)?.[0])).toContain(toastText);
  });

  it("keeps a known update when a later check fails", async () => {
    answer({ kovra_update_check: found });
    const s = await store();
    await s.getState().checkForUpdates({ silent: true });
    answer({
      kovra_update_check: { code: "INTERNAL", message: "检查更新超时，请稍后重试" },
    });
    await s.getState().checkForUpdates({ silent: false, showDialog: true, force: true });
    expect(s.getState().status).toBe("available");
    expect(s.getState().lastError).toBeTruthy();
    expect(s.getState().dialogOpen).toBe(true);
  });

  it("reports no update and drops a stale cached one", async () => {
    localStorage.setItem(
      "kovra.cachedAvailableUpdate.v1",
      JSON.stringify({ storedAt: 1, result: { available: true, latestVersion: "1.0.132" } }),
    );
    answer({
      kovra_update_check: {
        available: false,
        currentVersion: "1.0.132",
        latestVersion: null,
        message: "当前已经是最新版本",
      },
    });
    const s = await store();
    expect(s.getState().status).toBe("available");
    await s.getState().checkForUpdates({ silent: false, showDialog: true, force: true });
    expect(s.getState().status).toBe("no-update");
    expect(s.getState().cachedAvailableUpdate).toBeNull();
    expect(localStorage.getItem("kovra.cachedAvailableUpdate.v1")).toBeNull();
    expect(toast.success).toHaveBeenCalledWith("当前已经是最新版本");
  });
});
