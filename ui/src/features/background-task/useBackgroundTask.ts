// Following one engine background task from a page: start it, poll its record with single
// timers that never overlap, show the live progress of the task events, cancel it, and keep the
// last successful result of the page's result key in the local result cache.
//
// Completed, failed and cancelled tasks are final: polling ends there. A run is current only
// while the page is shown and neither its inputs changed nor a newer run started; answers of a
// run that is no longer current are dropped. Leaving the page stops the timer and the event
// listener (and, for pages that ask for it, cancels the task under way).
import { useCallback, useEffect, useRef, useState } from "react";
import { cancelTask, getTaskResult, runTask } from "../../events/backendEvents";
import { errorText } from "../../errors/errorText";
import {
  canonicalJson,
  readInstantResource,
  writeInstantResource,
} from "../../lib/instant-resource";
import { useTaskStore } from "../../stores/taskStore";
import { eventProgress, recordProgress, taskOutcome, type TaskRecord } from "./taskRecord";

export type TaskPhase = "idle" | "starting" | "running" | "completed" | "failed" | "cancelled";

export interface TaskClient {
  runTask(kind: string, params: Record<string, unknown>): Promise<unknown>;
  getTaskResult(taskId: string): Promise<unknown>;
  cancelTask(taskId: string): Promise<unknown>;
}

const engineClient: TaskClient = { runTask, getTaskResult, cancelTask };

export interface BackgroundTaskOptions {
  kind: string;
  /** Key of the shown result in the result cache; a change resets the page's run. */
  resultKey: unknown;
  firstPollMs: number;
  pollMs: number;
  /** Take `result_summary` when a completed record has no `result` object. */
  useSummary: boolean;
  /** Cancel the task under way on a key change, on leaving, on a stale start and a failed poll. */
  cancelOnLeave: boolean;
  failureText: string;
  missingResultText: string;
  startingMessage: string;
  cancelRequestedMessage: string;
  /** The form a result is stored in the result cache, and back (for results too big as they are). */
  toStored?: (result: TaskResult) => unknown;
  fromStored?: (data: unknown) => TaskResult | null;
  client?: TaskClient;
}

export type TaskResult = Record<string, unknown>;

export interface BackgroundTaskState {
  phase: TaskPhase;
  taskId: string | null;
  record: TaskRecord | null;
  error: string | null;
  result: TaskResult | null;
  cancelRequested: boolean;
}

export interface BackgroundTask extends BackgroundTaskState {
  running: boolean;
  /** Fraction 0..1 from the record and the task's progress events, whichever is further. */
  progress: number;
  start(params: Record<string, unknown>, storeKey?: unknown): Promise<void>;
  cancel(): Promise<void>;
}

const isObject = (v: unknown): v is Record<string, unknown> =>
  v !== null && typeof v === "object" && !Array.isArray(v);

function cachedResult(key: unknown, fromStored?: (data: unknown) => TaskResult | null) {
  const entry = readInstantResource<unknown>(key);
  if (!entry) return null;
  if (fromStored) return fromStored(entry.data);
  return isObject(entry.data) ? entry.data : null;
}

const idleState = (o: BackgroundTaskOptions): BackgroundTaskState => ({
  phase: "idle",
  taskId: null,
  record: null,
  error: null,
  result: cachedResult(o.resultKey, o.fromStored),
  cancelRequested: false,
});

export function useBackgroundTask(options: BackgroundTaskOptions): BackgroundTask {
  const opts = useRef(options);
  opts.current = options;
  const client = options.client ?? engineClient;
  const clientRef = useRef(client);
  clientRef.current = client;

  const [state, setState] = useState<BackgroundTaskState>(() => idleState(options));
  const generation = useRef(0);
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);
  const taskId = useRef<string | null>(null);
  const polling = useRef(false);
  const pollAgain = useRef(false);
  // The cache key the current run stores its result under (fixed when the run starts).
  const runKey = useRef<unknown>(null);

  const stopTimer = () => {
    if (timer.current !== null) clearTimeout(timer.current);
    timer.current = null;
  };

  // Ends the current run: later answers are dropped, and the task is cancelled when the page
  // asks for that (failures ignored: the task may have ended already).
  const abandon = useCallback(() => {
    generation.current += 1;
    stopTimer();
    const id = taskId.current;
    taskId.current = null;
    polling.current = false;
    pollAgain.current = false;
    if (id && opts.current.cancelOnLeave) void clientRef.current.cancelTask(id).catch(() => {});
  }, []);

  const keyText = canonicalJson(options.resultKey);
  const shownKey = useRef(keyText);
  useEffect(() => {
    if (shownKey.current === keyText) return;
    shownKey.current = keyText;
    abandon();
    setState(idleState(opts.current));
  }, [keyText, abandon]);

  useEffect(() => abandon, [abandon]);

  const poll = useCallback((gen: number, id: string) => {
    if (gen !== generation.current) return;
    if (polling.current) {
      pollAgain.current = true;
      return;
    }
    stopTimer();
    polling.current = true;
    const current = () => gen === generation.current;
    const o = opts.current;
    clientRef.current.getTaskResult(id).then(
      (answer) => {
        if (!current()) return;
        polling.current = false;
        const record = (isObject(answer) ? answer : {}) as TaskRecord;
        const outcome = taskOutcome(record, o.useSummary);
        if (outcome.kind === "pending") {
          // A requested cancel stays visible until the engine ends the task.
          setState((s) => ({
            ...s,
            record: s.cancelRequested
              ? { ...record, message: o.cancelRequestedMessage, message_code: undefined }
              : record,
          }));
          const delay = pollAgain.current ? 0 : o.pollMs;
          pollAgain.current = false;
          timer.current = setTimeout(() => poll(gen, id), delay);
          return;
        }
        taskId.current = null;
        if (outcome.kind === "completed" && outcome.result) {
          writeInstantResource(
            runKey.current,
            o.toStored ? o.toStored(outcome.result) : outcome.result,
          );
          const result = outcome.result;
          setState((s) => ({ ...s, record, phase: "completed", result, error: null }));
        } else if (outcome.kind === "completed") {
          setState((s) => ({ ...s, record, phase: "failed", error: o.missingResultText }));
        } else if (outcome.kind === "failed") {
          const error = outcome.error === undefined ? o.failureText : errorText(outcome.error);
          setState((s) => ({ ...s, record, phase: "failed", error }));
        } else {
          setState((s) => ({ ...s, record, phase: "cancelled" }));
        }
      },
      (failure) => {
        if (!current()) return;
        polling.current = false;
        const id = taskId.current;
        taskId.current = null;
        if (id && o.cancelOnLeave) void clientRef.current.cancelTask(id).catch(() => {});
        setState((s) => ({ ...s, phase: "failed", error: errorText(failure) }));
      },
    );
  }, []);

  const start = useCallback(
    async (params: Record<string, unknown>, storeKey?: unknown) => {
      abandon();
      const gen = generation.current;
      const o = opts.current;
      const key = storeKey === undefined ? o.resultKey : storeKey;
      setState((s) => ({
        ...s,
        phase: "starting",
        taskId: null,
        record: null,
        error: null,
        cancelRequested: false,
      }));
      let reply: unknown;
      try {
        reply = await clientRef.current.runTask(o.kind, params);
      } catch (failure) {
        if (gen === generation.current)
          setState((s) => ({ ...s, phase: "failed", error: errorText(failure) }));
        return;
      }
      const id = isObject(reply) && typeof reply.task_id === "string" ? reply.task_id : "";
      if (gen !== generation.current) {
        if (id && o.cancelOnLeave) void clientRef.current.cancelTask(id).catch(() => {});
        return;
      }
      if (!id) {
        setState((s) => ({ ...s, phase: "failed", error: o.failureText }));
        return;
      }
      taskId.current = id;
      runKey.current = key;
      const placeholder: TaskRecord = {
        task_id: id,
        kind: o.kind,
        status: "pending",
        progress: 0,
        message: o.startingMessage,
        started_at: new Date().toISOString(),
        finished_at: null,
        duration_ms: null,
        error: null,
        result: null,
        result_summary: null,
      };
      setState((s) => ({ ...s, phase: "running", taskId: id, record: placeholder }));
      timer.current = setTimeout(() => poll(gen, id), o.firstPollMs);
    },
    [abandon, poll],
  );

  const cancel = useCallback(async () => {
    const id = taskId.current;
    if (!id) return;
    const gen = generation.current;
    try {
      await clientRef.current.cancelTask(id);
    } catch (failure) {
      if (gen === generation.current) setState((s) => ({ ...s, error: errorText(failure) }));
      return;
    }
    if (gen !== generation.current) return;
    const message = opts.current.cancelRequestedMessage;
    setState((s) => ({
      ...s,
      cancelRequested: true,
      record: s.record ? { ...s.record, message, message_code: undefined } : s.record,
    }));
    // The engine may end a waiting task at once: look without waiting for the timer.
    poll(gen, id);
  }, [poll]);

  // The task's own events: live progress between polls, and an immediate look at its record
  // once the engine reports its end.
  const entry = useTaskStore((s) => (state.taskId ? s.tasks.get(state.taskId) : undefined));
  const running = state.phase === "starting" || state.phase === "running";
  useEffect(() => {
    if (!entry || !running || !taskId.current || entry.task_id !== taskId.current) return;
    if (entry.status === "completed" || entry.status === "failed")
      poll(generation.current, taskId.current);
  }, [entry, running, poll]);

  const fromEvent =
    running && entry && entry.status === "running" ? eventProgress(entry.done, entry.total) : null;
  const progress =
    state.phase === "completed" ? 1 : Math.max(recordProgress(state.record), fromEvent ?? 0);
  return { ...state, running, progress, start, cancel };
}
