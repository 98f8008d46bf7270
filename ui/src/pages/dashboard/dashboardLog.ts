// The dashboard's start-up log lines, and the copy of its snapshot kept in the back end's file.
import { commandApi } from "../../api/commandApi";
import { errorText } from "../../errors/errorText";
import type { ScopeDescriptor } from "./dashboardModel";
import type { DashboardData } from "./snapshots";

export const PREFIX = "[KOVRA startup] dashboard";

export function logLine(level: "info" | "warn", msg: string, ctx: unknown) {
  if (level === "info") console.info(msg);
  commandApi.log(level, msg, ctx).catch(() => undefined);
}

/** Stores the snapshot as the back end's last one; a failure is logged unless `quiet`. */
export function copyToFile(
  d: Omit<ScopeDescriptor, "accountIds">,
  data: DashboardData,
  storedAt: number,
  quiet = false,
) {
  commandApi
    .writeLastDashboardSnapshot({
      scope_key: d.scopeKey,
      scope_kind: d.scopeKind,
      scope_id: d.scopeId,
      scope_label: d.label,
      data,
      stored_at: storedAt,
    })
    .catch((err: unknown) => {
      if (!quiet)
        logLine("warn", `${PREFIX} file-snapshot write failed`, { error: errorText(err) });
    });
}
