// The back end's pushed events by name, and the task events fed into the task store.
import { listen } from "../shell/events";
import { useTaskStore } from "../stores/taskStore";
import { commandApi } from "../api/commandApi";
import { EVENTS } from "./eventNames";

export { EVENTS };

export function onBackendEvent<T = unknown>(
  name: string,
  handler: (payload: T) => void,
): Promise<() => void> {
  return listen(name, (p) => handler(p as T));
}

type TaskPayload = {
  task_id?: unknown;
  done?: unknown;
  total?: unknown;
  error?: { message?: unknown } | null;
};
const num = (v: unknown, d: number) => (typeof v === "number" && Number.isFinite(v) ? v : d);

export function applyTaskEvent(name: string, payload: unknown): void {
  const p = (payload ?? {}) as TaskPayload;
  const task_id = String(p.task_id ?? "");
  const upsert = useTaskStore.getState().upsertTask;
  const base = { task_id, method: "", eta_ms: null };
  if (name === EVENTS.TASK_PROGRESS)
    upsert({ ...base, done: num(p.done, 0), total: num(p.total, 0), status: "running" });
  else if (name === EVENTS.TASK_COMPLETED)
    upsert({ ...base, done: 1, total: 1, status: "completed" });
  else if (name === EVENTS.TASK_FAILED) {
    const message = p.error && typeof p.error === "object" ? p.error.message : undefined;
    upsert({
      ...base,
      done: 0,
      total: 1,
      status: "failed",
      error: message === undefined || message === null ? "unknown" : String(message),
    });
  }
}

export const runTask = (kind: string, params: Record<string, unknown>) =>
  commandApi.runTask(kind, params) as Promise<{ task_id: string; kind: string }>;
export const getTaskResult = (taskId: string) => commandApi.getTaskResult(taskId);
export const cancelTask = (taskId: string) => commandApi.cancelTask(taskId);
