// @vitest-environment jsdom
import { beforeEach, describe, expect, it, vi } from "vitest";
import { moveMutationEpoch } from "../api/epoch.testing";
import { deferred, flush, renderHook } from "../lib/render-hook.testing";
import { useAppStore } from "../stores/appStore";
import { useMemoList, type ListMemo } from "./useMemoList";

beforeEach(() => useAppStore.setState({ sidecarStatus: "ready" }));

describe("list pages' loading", () => {
  it("shows the last list at once, waits for the engine, then loads", async () => {
    useAppStore.setState({ sidecarStatus: "starting" });
    const memo: ListMemo<string> = { value: ["kept"] };
    const load = vi.fn(async () => ["fresh"]);
    const h = await renderHook((n: number) => useMemoList(memo, load, n), 0 as number);
    expect(h.current.list).toEqual(["kept"]);
    expect(h.current.loading).toBe(true);
    expect(load).not.toHaveBeenCalled();
    await h.rerender(0);
    useAppStore.setState({ sidecarStatus: "ready" });
    await flush();
    expect(load).toHaveBeenCalledTimes(1);
    expect(h.current).toEqual({ list: ["fresh"], loading: false, error: null });
    expect(memo.value).toEqual(["fresh"]);
  });

  it("loads again after a write anywhere", async () => {
    const load = vi.fn().mockResolvedValueOnce(["before"]).mockResolvedValueOnce(["restored"]);
    const memo: ListMemo<string> = { value: null };
    const h = await renderHook(() => useMemoList(memo, load, 0), undefined);
    await flush();
    moveMutationEpoch();
    await flush();
    expect(load).toHaveBeenCalledTimes(2);
    expect(h.current.list).toEqual(["restored"]);
  });

  it("drops the answer of a load that a newer one overtook", async () => {
    const first = deferred<string[]>();
    const second = deferred<string[]>();
    const load = vi.fn().mockReturnValueOnce(first.promise).mockReturnValueOnce(second.promise);
    const memo: ListMemo<string> = { value: null };
    const h = await renderHook((n: number) => useMemoList(memo, load, n), 0 as number);
    await h.rerender(1);
    second.resolve(["new"]);
    await flush();
    first.resolve(["old"]);
    await flush();
    expect(h.current.list).toEqual(["new"]);
    expect(memo.value).toEqual(["new"]);
  });

  it("keeps the shown list and reports the failure as text", async () => {
    const memo: ListMemo<string> = { value: ["kept"] };
    const load = vi.fn(async () => {
      throw { code: "INTERNAL", message: "[INTERNAL] boom" };
    });
    const h = await renderHook((n: number) => useMemoList(memo, load, n), 0 as number);
    await flush();
    expect(h.current.list).toEqual(["kept"]);
    expect(h.current.loading).toBe(false);
    expect(h.current.error).toBe("操作未完成，请重试；如果反复出现，请导出诊断信息。");
  });
});
