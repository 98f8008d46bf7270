// @vitest-environment jsdom
import { act } from "react";
import { beforeEach, describe, expect, it } from "vitest";
import { flush, renderHook } from "../lib/render-hook.testing";
import { useManualRun } from "./useManualRun";

type Props = { key: unknown[]; call: () => Promise<string> };

function deferred() {
  let resolve!: (v: string) => void;
  let reject!: (e: unknown) => void;
  const promise = new Promise<string>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}

describe("a run on demand", () => {
  beforeEach(() => localStorage.clear());

  it("runs only when asked, remembers the answer per inputs and brings it back", async () => {
    const h = await renderHook((p: Props) => useManualRun(p.key, true, p.call), {
      key: ["a"],
      call: async () => "answer a",
    });
    expect(h.current.result).toBeNull();
    await act(async () => h.current.run());
    await flush();
    expect(h.current).toMatchObject({ result: "answer a", running: false, error: null });
    await h.rerender({ key: ["b"], call: async () => "answer b" });
    expect(h.current.result).toBeNull();
    await h.rerender({ key: ["a"], call: async () => "unused" });
    expect(h.current.result).toBe("answer a");
    await h.unmount();
  });

  it("drops the answer of a run whose inputs changed while it ran", async () => {
    const slow = deferred();
    const h = await renderHook((p: Props) => useManualRun(p.key, true, p.call), {
      key: ["a"],
      call: () => slow.promise,
    });
    await act(async () => h.current.run());
    expect(h.current.running).toBe(true);
    await h.rerender({ key: ["b"], call: () => slow.promise });
    expect(h.current.running).toBe(false);
    slow.resolve("late");
    await flush();
    expect(h.current.result).toBeNull();
    await h.rerender({ key: ["a"], call: () => slow.promise });
    expect(h.current.result).toBeNull();
    await h.unmount();
  });

  it("sends nothing without a scope and keeps a failure's text", async () => {
    let calls = 0;
    const failing = async (): Promise<string> => {
      calls++;
      throw new Error("engine down");
    };
    const h = await renderHook(
      (p: Props & { enabled: boolean }) => useManualRun(p.key, p.enabled, p.call),
      { key: ["a"], enabled: false, call: failing },
    );
    await act(async () => h.current.run());
    expect(calls).toBe(0);
    await h.rerender({ key: ["a"], enabled: true, call: failing });
    await act(async () => h.current.run());
    await flush();
    expect(calls).toBe(1);
    expect(h.current.running).toBe(false);
    expect(h.current.error).toContain("engine down");
    expect(h.current.result).toBeNull();
    await h.unmount();
  });
});
