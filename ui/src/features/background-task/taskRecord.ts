// Reading the engine's background-task records: which statuses end a task, what a final record
// yields (result or failure text), and the progress a record or a task event reports.

export interface TaskRecord {
  task_id?: string;
  kind?: string;
  status?: string;
  progress?: number;
  message?: string;
  started_at?: string | null;
  finished_at?: string | null;
  duration_ms?: number | null;
  error?: unknown;
  result?: unknown;
  result_summary?: unknown;
  [field: string]: unknown;
}

export type TaskOutcome =
  | { kind: "pending" }
  | { kind: "completed"; result: Record<string, unknown> | null }
  | { kind: "failed"; error: unknown }
  | { kind: "cancelled" };

const isObject = (v: unknown): v is Record<string, unknown> =>
  v !== null && typeof v === "object" && !Array.isArray(v);

const present = (v: unknown) =>
  v !== null && v !== undefined && !(typeof v === "string" && v.trim() === "");

/** A cancelled task, in either spelling, is as final as a completed or failed one. */
export const isCancelledStatus = (status: unknown) =>
  status === "cancelled" || status === "canceled";

/**
 * What a polled record means. A completed record gives `result` when it is an object, else
 * `result_summary` when the caller accepts it; a failed one gives its `error`, else `message`
 * (undefined when neither is there, so the caller's own text applies).
 */
export function taskOutcome(record: unknown, useSummary: boolean): TaskOutcome {
  const r = isObject(record) ? (record as TaskRecord) : {};
  const status = r.status;
  if (status === "completed") {
    if (isObject(r.result)) return { kind: "completed", result: r.result };
    if (useSummary && isObject(r.result_summary))
      return { kind: "completed", result: r.result_summary };
    return { kind: "completed", result: null };
  }
  if (status === "failed")
    return {
      kind: "failed",
      error: present(r.error) ? r.error : present(r.message) ? r.message : undefined,
    };
  if (isCancelledStatus(status)) return { kind: "cancelled" };
  return { kind: "pending" };
}

/** The record's progress as a fraction, limited to 0..1; 0 when absent. */
export function recordProgress(record: TaskRecord | null | undefined): number {
  const p = record?.progress;
  if (typeof p !== "number" || !Number.isFinite(p)) return 0;
  return Math.min(1, Math.max(0, p));
}

/** A progress event's done / total as a fraction, or null when it gives no usable total. */
export function eventProgress(done: unknown, total: unknown): number | null {
  if (typeof done !== "number" || typeof total !== "number") return null;
  if (!Number.isFinite(done) || !Number.isFinite(total) || total <= 0) return null;
  return Math.min(1, Math.max(0, done / total));
}

/** Progress in whole percent, 0..100. */
export const progressPercent = (fraction: number): number =>
  Math.min(100, Math.max(0, Math.round((Number.isFinite(fraction) ? fraction : 0) * 100)));

export interface ProgressView {
  status: string;
  /** The status in the page's words; an unknown status as the engine wrote it. */
  statusKey: string | null;
  /** The record's own message while the task runs; the final word once it has ended. */
  messageKey: string | null;
  /** Whole percent, or null once the task stopped short of its end (nothing is known then). */
  percent: number | null;
}

const STATUS_KEYS: Record<string, string> = {
  pending: "task_follow.status_pending",
  running: "task_follow.status_running",
  completed: "task_follow.status_completed",
  failed: "task_follow.status_failed",
  cancelled: "task_follow.status_cancelled",
  canceled: "task_follow.status_cancelled",
};

/**
 * What the progress panel shows of a record. The engine keeps the last running message ("242/400")
 * and the last stored progress on a record that has ended; neither says where it stands then.
 */
export function progressView(
  record: TaskRecord | null | undefined,
  progress: number,
  running: boolean,
): ProgressView {
  const status = typeof record?.status === "string" && record.status ? record.status : "pending";
  const statusKey = STATUS_KEYS[status] ?? null;
  if (running || (!["completed", "failed"].includes(status) && !isCancelledStatus(status)))
    return { status, statusKey, messageKey: null, percent: progressPercent(progress) };
  if (status === "completed")
    return { status, statusKey, messageKey: "task_follow.done_completed", percent: 100 };
  return {
    status,
    statusKey,
    messageKey: status === "failed" ? "task_follow.done_failed" : "task_follow.done_cancelled",
    percent: null,
  };
}
