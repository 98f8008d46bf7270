// The live state of a background task: its message, progress bar, status and id, with the
// cancel button while the task runs.
import { Button } from "../../components/analysis";
import { t } from "../../i18n";
import type { BackgroundTask } from "./useBackgroundTask";
import { progressView } from "./taskRecord";
import { messageText } from "../../i18n/engineLabels";

export interface TaskProgressPanelProps {
  task: BackgroundTask;
  title: string;
  fallbackMessage: string;
  cancelLabel: string;
}

export function TaskProgressPanel({
  task,
  title,
  fallbackMessage,
  cancelLabel,
}: TaskProgressPanelProps) {
  const view = progressView(task.record, task.progress, task.running);
  const { status, percent } = view;
  return (
    <section className="kv-card space-y-2 p-4" data-testid="task-progress" data-status={status}>
      <div className="flex items-center justify-between gap-3">
        <h3 className="text-sm font-semibold">{title}</h3>
        {task.running && task.taskId ? (
          <Button
            variant="outline"
            size="sm"
            onClick={() => void task.cancel()}
            data-testid="task-cancel"
          >
            {cancelLabel}
          </Button>
        ) : null}
      </div>
      <div className="text-xs text-text-secondary" data-testid="task-message">
        {view.messageKey
          ? t(view.messageKey)
          : messageText(task.record?.message_code, task.record?.message ?? "") || fallbackMessage}
      </div>
      {percent === null ? null : (
        <div className="flex items-center gap-3">
          <div
            className="h-2 flex-1 overflow-hidden rounded-full bg-bg-hover"
            role="progressbar"
            aria-valuemin={0}
            aria-valuemax={100}
            aria-valuenow={percent}
          >
            <div
              className="h-full rounded-full bg-accent transition-all"
              style={{ width: `${percent}%` }}
            />
          </div>
          <span className="font-mono text-xs" data-testid="task-percent">
            {percent}%
          </span>
        </div>
      )}
      <div className="flex flex-wrap gap-4 text-[11px] text-text-muted">
        <span>
          {t("task_follow.status")}:{" "}
          <span data-testid="task-status">{view.statusKey ? t(view.statusKey) : status}</span>
        </span>
        <span>
          {t("task_follow.task_id")}:{" "}
          <span className="font-mono">{task.record?.task_id ?? "—"}</span>
        </span>
      </div>
    </section>
  );
}
