// @vitest-environment jsdom
import { act } from "react";
import { afterEach, describe, expect, it } from "vitest";
import { flush, renderHook } from "../../lib/render-hook.testing";
import { useAppStore } from "../../stores/appStore";
import { START_HOLD_MS, useStartHold } from "./useStartHold";

type Status = "starting" | "ready" | "error";
const setStatus = (s: Status) => act(() => useAppStore.getState().setSidecarStatus(s));

afterEach(() => useAppStore.getState().setSidecarStatus("starting"));

describe("kept figures at a start", () => {
  it.each<[string, Status, boolean, Status | null, boolean]>([
    ["kept, engine starting: held", "starting", true, null, true],
    ["kept, engine heard ready: drawn", "starting", true, "ready", false],
    ["kept, engine failed: drawn", "starting", true, "error", false],
    ["kept, engine ready before the page: drawn", "ready", true, null, false],
    ["fresh figures are never held", "starting", false, null, false],
  ])("%s", async (_, atMount, kept, then, held) => {
    useAppStore.getState().setSidecarStatus(atMount);
    const h = await renderHook((k: boolean) => useStartHold(k), kept);
    if (then) await setStatus(then);
    expect(h.current).toBe(held);
    await h.unmount();
  });

  it("lets go after its longest wait, and never holds again", async () => {
    const h = await renderHook((k: boolean) => useStartHold(k), true);
    expect(h.current).toBe(true);
    await flush(START_HOLD_MS + 20);
    expect(h.current).toBe(false);
    // A restart of the engine later on does not hide the kept curve again.
    await setStatus("ready");
    await setStatus("starting");
    await h.rerender(true);
    expect(h.current).toBe(false);
    await h.unmount();
  });
});
