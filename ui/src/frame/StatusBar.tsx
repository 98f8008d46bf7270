// The status bar: the engine's state (or a lost back end) and the background tasks running.
import { LoaderCircle } from "lucide-react";
import { useAppStore } from "../stores/appStore";
import { useTaskStore } from "../stores/taskStore";
import { useConnectionStore } from "../stores/connectionStore";
import { t } from "../i18n";
import { UpdateBadge } from "../update/UpdateBadge";
import type { SidecarStatus } from "../stores/types";

const presentation: Record<SidecarStatus, { dot: string; key: string }> = {
  starting: { dot: "bg-warning", key: "components.status_bar.status_starting" },
  ready: { dot: "bg-success", key: "components.status_bar.status_ready" },
  error: { dot: "bg-danger", key: "components.status_bar.status_error" },
  stopped: { dot: "bg-text-muted", key: "components.status_bar.status_stopped" },
};

const lostPresentation = { dot: "bg-danger", key: "components.status_bar.status_lost" };

export function StatusBar() {
  const sidecar = useAppStore((s) => s.sidecarStatus);
  const lost = useConnectionStore((s) => s.backendLost);
  const tasks = useTaskStore((s) => s.tasks);
  const running = [...tasks.values()].filter((e) => e.status === "running");
  const first = running[0];
  const pct = first && first.total > 0 ? Math.round((first.done / first.total) * 100) : null;
  // A lost back end outranks whatever the engine said last: nothing answers any more.
  const status = lost ? "lost" : sidecar;
  const p = lost ? lostPresentation : presentation[sidecar];
  return (
    <footer
      className="flex h-6 shrink-0 items-center gap-3 border-t border-border-subtle bg-bg-surface px-3 text-[11px] text-text-muted"
      data-testid="status-bar"
    >
      <span className="flex items-center gap-1.5" data-status={status}>
        <span className={`h-2 w-2 rounded-full ${p.dot}`} />
        {t(p.key)}
      </span>
      {first && (
        <span className="flex items-center gap-1.5">
          <LoaderCircle className="h-3 w-3 animate-spin" />
          <span className="max-w-[180px] truncate">{t("components.status_bar.task_default")}</span>
          <span className="h-1.5 w-24 overflow-hidden rounded bg-bg-hover">
            <span className="block h-full bg-accent" style={{ width: `${pct ?? 0}%` }} />
          </span>
          <span>{pct === null ? "…" : `${pct}%`}</span>
          {running.length > 1 && (
            <span className="rounded bg-bg-hover px-1">+{running.length - 1}</span>
          )}
        </span>
      )}
      <span className="flex-1" />
      <UpdateBadge />
    </footer>
  );
}
