// The background tasks the back end reports, by id, for the status bar and the pages that wait on
// them.
import { create } from "zustand";
import type { TaskEntry } from "./types";

interface TaskState {
  tasks: Map<string, TaskEntry>;
  upsertTask: (entry: TaskEntry) => void;
}

export const useTaskStore = create<TaskState>((set) => ({
  tasks: new Map(),
  upsertTask: (entry) =>
    set((s) => {
      const next = new Map(s.tasks);
      next.set(entry.task_id, entry);
      return { tasks: next };
    }),
}));
