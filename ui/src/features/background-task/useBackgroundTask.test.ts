// @vitest-environment jsdom
import { act } from "react";
import { beforeEach, describe, expect, it } from "vitest";
import { flush, renderHook } from "../../lib/render-hook.testing";
import { readInstantResource, writeInstantResource } from "../../lib/instant-resource";
import { useTaskStore } from "../../stores/taskStore";
import {
  eventProgress,
  progressPercent,
  progressView,
  recordProgress,
  taskOutcome,
} from "./taskRecord";
import {
  useBackgroundTask,
  type BackgroundTaskOptions,
  type TaskClient,
} from "./useBackgroundTask";

// Lets timers and promises run until the condition holds (or a generous time has passed).
async function until(condition: () => boolean, ms = 3000): Promise<void> {
  const end = Date.now() + ms;
  while (!condition() && Date.now() < end) await flush(5);
}

beforeEach(() => {
  localStorage.clear();
  useTaskStore.setState({ tasks: new Map() });
});

describe("task records", () => {
  it.each<[unknown, boolean, unknown]>([
    [{ status: "completed", result: { a: 1 } }, false, { kind: "completed", result: { a: 1 } }],
    [
      { status: "completed", result: null, result_summary: { b: 2 } },
      true,
      { kind: "completed", result: { b: 2 } },
    ],
    [
      { status: "completed", result: null, result_summary: { b: 2 } },
      false,
      { kind: "completed", result: null },
    ],
    [
      { status: "completed", result: [1], result_summary: null },
      true,
      { kind: "completed", result: null },
    ],
    [
      { status: "failed", error: { code: "X", message: "m" } },
      true,
      { kind: "failed", error: { code: "X", message: "m" } },
    ],
    [{ status: "failed", error: null, message: "broke" }, true, { kind: "failed", error: "broke" }],
    [{ status: "failed" }, true, { kind: "failed", error: undefined }],
    [{ status: "cancelled" }, true, { kind: "cancelled" }],
    [{ status: "canceled" }, true, { kind: "cancelled" }],
    [{ status: "running" }, true, { kind: "pending" }],
    [{ status: "pending" }, true, { kind: "pending" }],
    [null, true, { kind: "pending" }],
  ])("%j (summary %j) reads as %j", (record, summary, outcome) =>
    expect(taskOutcome(record, summary)).toEqual(outcome),
  );

  it.each<[unknown, number]>([
    [0.42, 0.42],
    [1.7, 1],
    [-1, 0],
    [Number.NaN, 0],
    [undefined, 0],
  ])("record progress %j is %j", (p, f) =>
    expect(recordProgress({ progress: p as number })).toBe(f),
  );

  it.each<[unknown, unknown, number | null]>([
    [3, 4, 0.75],
    [5, 4, 1],
    [1, 0, null],
    ["1", 2, null],
  ])("event %j / %j is %j", (d, t, f) => expect(eventProgress(d, t)).toBe(f));

  it.each<[number, number]>([
    [0.424, 42],
    [0.999, 100],
    [2, 100],
    [-0.3, 0],
  ])("percent of %j is %j", (f, p) => expect(progressPercent(f)).toBe(p));
});

interface FakeEngine extends TaskClient {
  runs: Array<{ kind: string; params: Record<string, unknown> }>;
  polls: string[];
  cancels: string[];
  answers: unknown[];
}

// An engine that starts task "t1" (or the ids given) and answers polls from a list; the last
// answer repeats.
function fakeEngine(answers: unknown[], ids: string[] = ["t1"]): FakeEngine {
  const engine: FakeEngine = {
    runs: [],
    polls: [],
    cancels: [],
    answers,
    async runTask(kind, params) {
      engine.runs.push({ kind, params });
      return { task_id: ids[Math.min(engine.runs.length - 1, ids.length - 1)], kind };
    },
    async getTaskResult(id) {
      engine.polls.push(id);
      const a = engine.answers[Math.min(engine.polls.length - 1, engine.answers.length - 1)];
      if (a instanceof Error) throw a;
      return a;
    },
    async cancelTask(id) {
      engine.cancels.push(id);
      return { task_id: id, status: "running", cancel_requested: true };
    },
  };
  return engine;
}

const options = (
  client: TaskClient,
  over: Partial<BackgroundTaskOptions> = {},
): BackgroundTaskOptions => ({
  kind: "montecarlo",
  resultKey: ["k", 1],
  firstPollMs: 1,
  pollMs: 5,
  useSummary: true,
  cancelOnLeave: false,
  failureText: "模拟失败",
  missingResultText: "没有结果",
  startingMessage: "启动中",
  cancelRequestedMessage: "已请求取消",
  client,
  ...over,
});

const running = { status: "running", progress: 0.5 };

describe("what the progress panel shows", () => {
  it.each<[string, Record<string, unknown> | null, number, boolean, unknown]>([
    [
      "a running scan: its own message and progress",
      { status: "running", message: "242/400", progress: 0.6 },
      0.605,
      true,
      { status: "running", statusKey: "task_follow.status_running", messageKey: null, percent: 61 },
    ],
    [
      "no record yet: pending",
      null,
      0,
      true,
      { status: "pending", statusKey: "task_follow.status_pending", messageKey: null, percent: 0 },
    ],
    [
      "completed: the final word and a full bar, not the last scan message",
      { status: "completed", message: "正在扫描风险档位 400/400", progress: 1 },
      1,
      false,
      {
        status: "completed",
        statusKey: "task_follow.status_completed",
        messageKey: "task_follow.done_completed",
        percent: 100,
      },
    ],
    [
      "cancelled: no progress figure that contradicts its message",
      { status: "canceled", message: "正在扫描风险档位 242/400", progress: 0 },
      0,
      false,
      {
        status: "canceled",
        statusKey: "task_follow.status_cancelled",
        messageKey: "task_follow.done_cancelled",
        percent: null,
      },
    ],
    [
      "failed",
      { status: "failed", message: "x", progress: 0.3 },
      0.3,
      false,
      {
        status: "failed",
        statusKey: "task_follow.status_failed",
        messageKey: "task_follow.done_failed",
        percent: null,
      },
    ],
    [
      "an unknown status stays as written",
      { status: "queued_remote", progress: 0.2 },
      0.2,
      false,
      { status: "queued_remote", statusKey: null, messageKey: null, percent: 20 },
    ],
  ])("%s", (_, record, progress, running, view) =>
    expect(progressView(record, progress, running)).toEqual(view),
  );
});

describe("following a task", () => {
  it.each<[string, unknown[], Partial<Record<string, unknown>>]>([
    [
      "completed",
      [running, { status: "completed", result: { x: 1 } }],
      { phase: "completed", result: { x: 1 }, error: null },
    ],
    [
      "summary",
      [{ status: "completed", result: null, result_summary: { y: 2 } }],
      { phase: "completed", result: { y: 2 } },
    ],
    [
      "no result",
      [{ status: "completed", result: null }],
      { phase: "failed", error: "没有结果", result: null },
    ],
    [
      "failed",
      [running, { status: "failed", error: { message: "坏了" } }],
      { phase: "failed", error: "坏了" },
    ],
    ["failed bare", [{ status: "failed" }], { phase: "failed", error: "模拟失败" }],
    ["cancelled", [running, { status: "cancelled" }], { phase: "cancelled", error: null }],
    ["canceled", [{ status: "canceled" }], { phase: "cancelled" }],
    ["poll error", [new Error("连接断开")], { phase: "failed", error: "连接断开" }],
  ])("%s is final and ends polling", async (_name, answers, expected) => {
    const engine = fakeEngine(answers);
    const h = await renderHook((o: BackgroundTaskOptions) => useBackgroundTask(o), options(engine));
    await act(() => h.current.start({ iterations: 100 }));
    await until(() => !h.current.running);
    expect(h.current).toMatchObject({ ...expected, running: false });
    const polls = engine.polls.length;
    expect(polls).toBe(answers.length);
    await flush(40);
    expect(engine.polls.length).toBe(polls);
    await h.unmount();
  });

  it("stores a completed result under its key and shows it again on return", async () => {
    const engine = fakeEngine([{ status: "completed", result: { x: 1 } }]);
    const h = await renderHook((o: BackgroundTaskOptions) => useBackgroundTask(o), options(engine));
    await act(() => h.current.start({}));
    await until(() => !h.current.running);
    expect(readInstantResource(["k", 1])?.data).toEqual({ x: 1 });
    await h.unmount();
    const again = await renderHook(
      (o: BackgroundTaskOptions) => useBackgroundTask(o),
      options(engine),
    );
    expect(again.current.result).toEqual({ x: 1 });
    expect(again.current.phase).toBe("idle");
    await again.unmount();
  });

  it("keeps polling while running, with the record's progress", async () => {
    const engine = fakeEngine([{ status: "pending" }, running]);
    const h = await renderHook(
      (o: BackgroundTaskOptions) => useBackgroundTask(o),
      options(engine, { firstPollMs: 1000 }),
    );
    await act(() => h.current.start({}));
    expect(h.current.record?.message).toBe("启动中");
    await until(() => engine.polls.length > 2);
    expect(h.current.running).toBe(true);
    expect(h.current.progress).toBe(0.5);
    expect(engine.polls.length).toBeGreaterThan(2);
    await h.unmount();
  });

  it("shows event progress beyond the record and looks at once when the task ends", async () => {
    const engine = fakeEngine([{ status: "running", progress: 0.1 }]);
    const h = await renderHook(
      (o: BackgroundTaskOptions) => useBackgroundTask(o),
      options(engine, { pollMs: 10000 }),
    );
    await act(() => h.current.start({}));
    await until(() => engine.polls.length > 0);
    const upsert = useTaskStore.getState().upsertTask;
    await act(async () =>
      upsert({ task_id: "t1", method: "", eta_ms: null, done: 3, total: 4, status: "running" }),
    );
    expect(h.current.progress).toBe(0.75);
    engine.answers = [{ status: "completed", result: { z: 3 } }];
    engine.polls = [];
    await act(async () =>
      upsert({ task_id: "t1", method: "", eta_ms: null, done: 1, total: 1, status: "completed" }),
    );
    await until(() => h.current.phase === "completed", 1000);
    expect(h.current.phase).toBe("completed");
    expect(h.current.result).toEqual({ z: 3 });
    await h.unmount();
  });

  it("cancels: the request is shown, and the engine's cancelled record ends the run", async () => {
    const engine = fakeEngine([running]);
    const h = await renderHook((o: BackgroundTaskOptions) => useBackgroundTask(o), options(engine));
    await act(() => h.current.start({}));
    await until(() => engine.polls.length > 0);
    engine.polls = [];
    await act(() => h.current.cancel());
    expect(engine.cancels).toEqual(["t1"]);
    expect(h.current.cancelRequested).toBe(true);
    expect(h.current.record?.message).toBe("已请求取消");
    await until(() => engine.polls.length > 2);
    expect(h.current.record?.message).toBe("已请求取消");
    engine.answers = [{ status: "cancelled" }];
    engine.polls = [];
    await until(() => h.current.phase === "cancelled");
    expect(h.current.phase).toBe("cancelled");
    const polls = engine.polls.length;
    await flush(30);
    expect(engine.polls.length).toBe(polls);
    await h.unmount();
  });

  it("a failing cancel shows its error and keeps following the task", async () => {
    const engine = fakeEngine([running]);
    engine.cancelTask = async () => {
      throw new Error("取消失败");
    };
    const h = await renderHook((o: BackgroundTaskOptions) => useBackgroundTask(o), options(engine));
    await act(() => h.current.start({}));
    await act(() => h.current.cancel());
    expect(h.current.error).toBe("取消失败");
    expect(h.current.running).toBe(true);
    await h.unmount();
  });

  it.each([false, true])("unmounting stops polling (cancel on leave %j)", async (cancelOnLeave) => {
    const engine = fakeEngine([running]);
    const h = await renderHook(
      (o: BackgroundTaskOptions) => useBackgroundTask(o),
      options(engine, { cancelOnLeave }),
    );
    await act(() => h.current.start({}));
    await until(() => engine.polls.length > 0);
    await h.unmount();
    const polls = engine.polls.length;
    expect(polls).toBeGreaterThan(0);
    await flush(40);
    expect(engine.polls.length).toBe(polls);
    expect(engine.cancels).toEqual(cancelOnLeave ? ["t1"] : []);
  });

  it("a key change drops the run and shows the new key's stored result", async () => {
    writeInstantResource(["k", 2], { stored: true });
    const engine = fakeEngine([running]);
    const h = await renderHook(
      (o: BackgroundTaskOptions) => useBackgroundTask(o),
      options(engine, { cancelOnLeave: true }),
    );
    await act(() => h.current.start({}));
    await until(() => engine.polls.length > 0);
    await h.rerender(options(engine, { cancelOnLeave: true, resultKey: ["k", 2] }));
    expect(h.current).toMatchObject({ phase: "idle", running: false, record: null });
    expect(h.current.result).toEqual({ stored: true });
    expect(engine.cancels).toEqual(["t1"]);
    const polls = engine.polls.length;
    await flush(30);
    expect(engine.polls.length).toBe(polls);
    await h.unmount();
  });

  it("a start reply after the run was dropped is ignored (and cancelled when asked)", async () => {
    const engine = fakeEngine([running]);
    let release: () => void = () => {};
    const run = engine.runTask;
    engine.runTask = (kind, params) =>
      new Promise((resolve) => (release = () => resolve(run(kind, params))));
    const h = await renderHook(
      (o: BackgroundTaskOptions) => useBackgroundTask(o),
      options(engine, { cancelOnLeave: true }),
    );
    let started: Promise<void> = Promise.resolve();
    await act(async () => {
      started = h.current.start({});
    });
    await h.rerender(options(engine, { cancelOnLeave: true, resultKey: ["k", 3] }));
    await act(async () => {
      release();
      await started;
    });
    await flush(20);
    expect(engine.polls).toEqual([]);
    expect(engine.cancels).toEqual(["t1"]);
    expect(h.current.phase).toBe("idle");
    await h.unmount();
  });

  it("a failing start shows its error", async () => {
    const engine = fakeEngine([running]);
    engine.runTask = async () => {
      throw { code: "RPC.SIDECAR_DOWN", message: "down" };
    };
    const h = await renderHook((o: BackgroundTaskOptions) => useBackgroundTask(o), options(engine));
    await act(() => h.current.start({}));
    expect(h.current.phase).toBe("failed");
    expect(h.current.error).toBeTruthy();
    expect(engine.polls).toEqual([]);
    await h.unmount();
  });
});
