// @vitest-environment jsdom
import { describe, expect, it, vi } from "vitest";
import { WarmupQueue } from "./warmupQueue";

describe("WarmupQueue", () => {
  it("runs a key once, critical first, at most two at a time", async () => {
    vi.useFakeTimers();
    const q = new WarmupQueue();
    const order: string[] = [];
    let running = 0;
    let peak = 0;
    const job = (key: string, priority: "critical" | "normal" | "idle") => ({
      key,
      priority,
      delayMs: 10,
      run: async () => {
        running++;
        peak = Math.max(peak, running);
        order.push(key);
        await Promise.resolve();
        running--;
      },
    });
    q.enqueue(job("idle-1", "idle"));
    q.enqueue(job("normal-1", "normal"));
    q.enqueue(job("normal-1", "normal"));
    q.enqueue(job("critical-1", "critical"));
    q.enqueue({ key: "boom", priority: "normal", run: () => Promise.reject(new Error("x")) });
    await vi.runAllTimersAsync();
    expect(order).toEqual(["critical-1", "normal-1", "idle-1"]);
    expect(peak).toBeLessThanOrEqual(2);
    vi.useRealTimers();
  });

  it("drops waiting jobs by prefix", () => {
    const q = new WarmupQueue();
    q.enqueue({ key: "analysis:a", run: () => Promise.resolve() });
    q.enqueue({ key: "insights:a", run: () => Promise.resolve() });
    q.clear("analysis:");
    expect(q.has("analysis:a")).toBe(false);
    expect(q.has("insights:a")).toBe(true);
  });
});
