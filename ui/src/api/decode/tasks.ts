// What the engine answers to the background-task commands; progress and the end of a task come
// as events.
export interface TaskStartedReply {
  task_id: string;
  kind: string;
  status: string;
}

export interface TaskCancelReply {
  task_id: string;
  status: string;
  cancel_requested: boolean;
}

/** A task record: its id, kind, status, progress and, once done, its result or error. */
export interface TaskRecordReply {
  task_id: string;
  status: string;
  [key: string]: unknown;
}

/** The task records, newest first. */
export interface TaskListReply {
  items: TaskRecordReply[];
}
