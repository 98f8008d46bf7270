// @vitest-environment jsdom
import { act } from "react";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { flush, renderHook } from "../../lib/render-hook.testing";
import { useAccountsStore } from "../../stores/accountsStore";
import { useAppStore } from "../../stores/appStore";

const api = vi.hoisted(() => ({
  createBackup: vi.fn(async () => ({ name: "b1", size: 1536 })),
  restoreBackup: vi.fn(),
  listAccounts: vi.fn(),
  listProjects: vi.fn(),
}));
const toast = vi.hoisted(() => ({ success: vi.fn(), error: vi.fn(), warning: vi.fn() }));
const order = vi.hoisted(() => [] as string[]);
vi.mock("../../api/commandApi", () => ({ commandApi: api }));
vi.mock("../../frame/ConfirmProvider", () => ({ useConfirm: () => async () => true }));
vi.mock("sonner", () => ({ toast }));

const { useBackupActions } = await import("./useBackupActions");

const entry = { name: "b1", path: "/ws/backups/b1.kvbak", size: 10, createdAt: "" };
const project = {
  id: "gone",
  name: "G",
  accountIds: ["a1"],
  dateFrom: null,
  dateTo: null,
  filter: {},
  baseCurrency: "USD",
};

beforeEach(() => {
  vi.clearAllMocks();
  order.length = 0;
  for (const kind of ["success", "warning", "error"] as const)
    toast[kind].mockImplementation((text: string) => order.push(`${kind}:${text}`));
  useAppStore.setState({ activeProject: project, activeAccountId: "a2", eaContext: null });
});

async function mounted() {
  const reload = vi.fn();
  const h = await renderHook(() => useBackupActions(reload), undefined);
  return { h, reload };
}

describe("backup actions", () => {
  it("creates without a name when only blanks were typed", async () => {
    const { h, reload } = await mounted();
    act(() => {
      h.current.setName("   ");
    });
    await flush();
    await act(async () => {
      await h.current.create();
    });
    expect(api.createBackup).toHaveBeenCalledWith(undefined);
    expect(order).toEqual(["success:备份成功: b1 (1.5 KB)"]);
    expect(reload).toHaveBeenCalledTimes(1);
  });

  it("after a restore without the active project keeps the previous account when it exists", async () => {
    api.restoreBackup.mockResolvedValue({});
    api.listAccounts.mockResolvedValue([
      { id: "a1", name: "One" },
      { id: "a2", name: "Two" },
    ]);
    api.listProjects.mockResolvedValue([]);
    const { h, reload } = await mounted();
    await act(async () => {
      await h.current.restore(entry);
    });
    expect(api.restoreBackup).toHaveBeenCalledWith(entry.path);
    expect(api.listAccounts).toHaveBeenCalledWith(false, false);
    const app = useAppStore.getState();
    expect(app.activeProject).toBeNull();
    expect(app.activeAccountId).toBe("a2");
    expect(useAccountsStore.getState().accounts.map((a) => a.id)).toEqual(["a1", "a2"]);
    expect(order).toEqual(["success:还原成功，工作区与缓存已重新加载"]);
    expect(reload).not.toHaveBeenCalled();
    expect(h.current.restoring).toBeNull();
  });

  it("when the state cannot be read back: a warning, then the engine's note; nothing selected", async () => {
    api.restoreBackup.mockResolvedValue({ note: "已从备份 b1 还原" });
    api.listAccounts.mockRejectedValue({ code: "INTERNAL", message: "[INTERNAL] x" });
    api.listProjects.mockResolvedValue([]);
    const { h } = await mounted();
    await act(async () => {
      await h.current.restore(entry);
    });
    const app = useAppStore.getState();
    expect(app.activeProject).toBeNull();
    expect(app.activeAccountId).toBeNull();
    expect(useAccountsStore.getState().accounts).toEqual([]);
    expect(order).toEqual([
      "warning:数据已还原，但界面状态刷新失败：操作未完成，请重试；如果反复出现，请导出诊断信息。。请重新打开应用。",
      "success:已从备份 b1 还原",
    ]);
  });

  it("a failed restore reports it and reads nothing back", async () => {
    api.restoreBackup.mockRejectedValue({ code: "INTERNAL", message: "[INTERNAL] x" });
    const { h } = await mounted();
    await act(async () => {
      await h.current.restore(entry);
    });
    expect(api.listAccounts).not.toHaveBeenCalled();
    expect(order).toEqual(["error:还原失败：操作未完成，请重试；如果反复出现，请导出诊断信息。"]);
    expect(useAppStore.getState().activeProject).toEqual(project);
  });
});
