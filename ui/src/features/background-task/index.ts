// The background-task kit's one entry: the progress panel and the field editors of long runs.
export {
  useBackgroundTask,
  type BackgroundTask,
  type TaskClient,
  type TaskPhase,
} from "./useBackgroundTask";
export { TaskProgressPanel } from "./TaskProgressPanel";
export { TaskRunState } from "./TaskRunState";
export { clampedEdit, parseFieldNumber, plainEdit } from "./fieldEdit";
export { progressPercent } from "./taskRecord";
export { ChoiceField, NumberField } from "./NumberField";
