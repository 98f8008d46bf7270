// The back end's pushed events by name, apart from their handlers, so that the entry's first
// module can listen to them before the stores are evaluated.
export const EVENTS = {
  TASK_PROGRESS: "kovra-task-progress",
  TASK_COMPLETED: "kovra-task-completed",
  TASK_FAILED: "kovra-task-failed",
  SYSTEM_READY: "kovra-system-ready",
  UPDATE_PROGRESS: "kovra-update-progress",
  SIDECAR_PROGRESS: "kovra-sidecar-progress",
  SIDECAR_STATUS: "kovra-sidecar-status",
} as const;
