// @vitest-environment jsdom
import { act } from "react";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { flush, renderHook } from "../../lib/render-hook.testing";
import { useAppStore } from "../../stores/appStore";
import { decodeProject } from "../../api/decode/workspace";
import { EMPTY_PROJECT_FORM } from "./projectModel";

const api = vi.hoisted(() => ({
  createProject: vi.fn(),
  updateProject: vi.fn(),
  deleteProject: vi.fn(async () => ({})),
}));
const toast = vi.hoisted(() => ({ success: vi.fn(), error: vi.fn(), warning: vi.fn() }));
vi.mock("../../api/commandApi", () => ({ commandApi: api }));
vi.mock("../../frame/ConfirmProvider", () => ({ useConfirm: () => async () => true }));
vi.mock("react-router-dom", () => ({ useNavigate: () => vi.fn() }));
vi.mock("sonner", () => ({ toast }));

const { useProjectActions } = await import("./useProjectActions");

const row = (id: string, accountIds: string[] = ["a1"]) => ({
  id,
  name: `P ${id}`,
  account_ids: accountIds,
  filter: {},
  base_currency: "USD",
});
const active = (id: string) => ({
  id,
  name: `P ${id}`,
  accountIds: ["a1"],
  dateFrom: null,
  dateTo: null,
  filter: {},
  baseCurrency: "USD",
});

beforeEach(() => {
  vi.clearAllMocks();
  useAppStore.setState({ activeProject: null, activeAccountId: "a1", eaContext: null });
});

async function mounted() {
  const reload = vi.fn();
  const h = await renderHook(() => useProjectActions(reload), undefined);
  return { h, reload };
}

describe("scenario actions", () => {
  it("a new scenario becomes the active project at once and clears the account", async () => {
    api.createProject.mockResolvedValue(row("p9"));
    const { h, reload } = await mounted();
    act(() => {
      h.current.startNew();
    });
    await flush();
    act(() => {
      h.current.setForm({ ...EMPTY_PROJECT_FORM, name: "新场景", accountIds: ["a1"] });
    });
    await flush();
    await act(async () => {
      await h.current.save();
    });
    await flush();
    expect(api.createProject).toHaveBeenCalledWith(expect.objectContaining({ name: "新场景" }));
    expect(useAppStore.getState().activeProject?.id).toBe("p9");
    expect(useAppStore.getState().activeAccountId).toBeNull();
    expect(h.current.open).toBe(false);
    expect(reload).toHaveBeenCalledTimes(1);
  });

  it("editing a scenario that is not active leaves the active project as it was", async () => {
    useAppStore.setState({ activeProject: active("p1") });
    api.updateProject.mockResolvedValue(row("p2"));
    const { h } = await mounted();
    act(() => {
      h.current.startEdit(decodeProject(row("p2")));
    });
    await flush();
    await act(async () => {
      await h.current.save();
    });
    expect(api.updateProject).toHaveBeenCalledWith("p2", expect.objectContaining({ name: "P p2" }));
    expect(useAppStore.getState().activeProject).toEqual(active("p1"));
  });

  it("a failed save keeps the form open with its values", async () => {
    api.createProject.mockRejectedValue({ code: "INTERNAL", message: "[INTERNAL] x" });
    const { h, reload } = await mounted();
    act(() => {
      h.current.startNew();
    });
    await flush();
    act(() => {
      h.current.setForm({ ...EMPTY_PROJECT_FORM, name: "n", accountIds: ["a1"] });
    });
    await flush();
    await act(async () => {
      await h.current.save();
    });
    await flush();
    expect(h.current.open).toBe(true);
    expect(h.current.form.name).toBe("n");
    expect(h.current.saving).toBe(false);
    expect(toast.error).toHaveBeenCalledWith(expect.stringMatching(/^保存失败：/));
    expect(reload).not.toHaveBeenCalled();
  });

  it("deleting the active scenario clears the active project", async () => {
    useAppStore.setState({ activeProject: active("p1"), activeAccountId: null });
    const { h } = await mounted();
    await act(async () => {
      await h.current.remove(decodeProject(row("p1")));
    });
    expect(api.deleteProject).toHaveBeenCalledWith("p1");
    expect(useAppStore.getState().activeProject).toBeNull();
    expect(useAppStore.getState().activeAccountId).toBeNull();
  });

  it("a scenario without accounts is not loaded", async () => {
    const { h } = await mounted();
    act(() => {
      h.current.load(decodeProject(row("p3", [])));
    });
    expect(toast.warning).toHaveBeenCalledWith("这个分析场景没有包含账户，请先编辑后再加载。");
    expect(useAppStore.getState().activeProject).toBeNull();
  });
});
