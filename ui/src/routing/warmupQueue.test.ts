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

describe("WarmupQueue, what the user asked for", () => {
  const held = () => {
    let resolve!: () => void;
    const promise = new Promise<void>((r) => (resolve = r));
    return { promise, resolve };
  };

  it("runs a job at once past the idle schedule and a full limit, taking it out of the queue", async () => {
    vi.useFakeTimers();
    const q = new WarmupQueue(1);
    const busy = held();
    const started: string[] = [];
    q.enqueue({ key: "bg", run: () => (started.push("bg"), busy.promise) });
    await vi.advanceTimersByTimeAsync(1300);
    expect(started).toEqual(["bg"]);
    let ran = 0;
    q.enqueue({ key: "page", run: async () => void ran++ });
    const now = q.runNow({ key: "page", run: async () => void ran++ });
    await Promise.resolve();
    await Promise.resolve();
    expect(ran).toBe(1);
    await now;
    expect(q.has("page")).toBe(false);
    busy.resolve();
    await vi.runAllTimersAsync();
    expect(ran).toBe(1);
    vi.useRealTimers();
  });

  it("starts no waiting job while a hold lasts, and resumes after it", async () => {
    vi.useFakeTimers();
    const q = new WarmupQueue();
    const opened = held();
    const started: string[] = [];
    q.enqueue({ key: "other-page", run: async () => void started.push("other-page") });
    q.holdUntil(opened.promise);
    q.enqueue({ key: "later", run: async () => void started.push("later") });
    await vi.advanceTimersByTimeAsync(5000);
    expect(started).toEqual([]);
    opened.resolve();
    await vi.runAllTimersAsync();
    expect(started).toEqual(["other-page", "later"]);
    vi.useRealTimers();
  });

  it("does not start a running job again and never rejects", async () => {
    const q = new WarmupQueue();
    const gate = held();
    let runs = 0;
    const job = { key: "k", run: () => (runs++, gate.promise) };
    const a = q.runNow(job);
    const b = q.runNow(job);
    gate.resolve();
    await Promise.all([a, b]);
    expect(runs).toBe(1);
    await expect(q.runNow({ key: "bad", run: () => Promise.reject(new Error("x")) })).resolves.toBe(
      undefined,
    );
  });
});
