// A long run's state above its result: the progress panel while it runs or once it was
// cancelled, and the note that a cancelled run left no new result.
import { AnalysisNotice } from "../../components/analysis";
import { TaskProgressPanel } from "./TaskProgressPanel";
import type { BackgroundTask } from "./useBackgroundTask";

export interface TaskRunStateProps {
  task: BackgroundTask;
  texts: {
    progressTitle: string;
    starting: string;
    cancel: string;
    cancelledTitle: string;
    cancelledDesc: string;
  };
}

export function TaskRunState({ task, texts }: TaskRunStateProps) {
  const cancelled = task.phase === "cancelled";
  return (
    <>
      {task.running || cancelled ? (
        <TaskProgressPanel
          task={task}
          title={texts.progressTitle}
          fallbackMessage={texts.starting}
          cancelLabel={texts.cancel}
        />
      ) : null}
      {cancelled ? (
        <AnalysisNotice tone="neutral" title={texts.cancelledTitle}>
          {texts.cancelledDesc}
        </AnalysisNotice>
      ) : null}
    </>
  );
}
