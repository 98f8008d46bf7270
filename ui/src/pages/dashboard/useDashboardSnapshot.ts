// The last dashboard view of the scope: from local storage at once, then the back end's file if newer.
import { useEffect, useMemo, useState } from "react";
import { commandApi } from "../../api/commandApi";
import { errorText } from "../../errors/errorText";
import { useAnalysisScope } from "../../stores/analysisScope";
import { isDashboardView, readDashboardSnapshot, type DashboardData } from "./snapshots";
import {
  lookupKeys,
  newerShown,
  scopeDescriptor,
  type ScopeDescriptor,
  type Shown,
} from "./dashboardModel";
import { copyToFile, logLine, PREFIX } from "./dashboardLog";

function localHit(descriptor: ScopeDescriptor): Shown | null {
  const hit = readDashboardSnapshot(lookupKeys(descriptor));
  return hit
    ? {
        data: hit.data,
        storedAt: hit.storedAt,
        source: "localStorage",
        scopeKey: descriptor.scopeKey,
      }
    : null;
}

export function useScopeDescriptor(): ScopeDescriptor | null {
  const scope = useAnalysisScope();
  return useMemo(
    () => scopeDescriptor(scope),
    // eslint-disable-next-line react-hooks/exhaustive-deps
    [scope.projectId, scope.accountId, scope.label, scope.accountIds],
  );
}

export function useDashboardSnapshot(descriptor: ScopeDescriptor | null, epoch: number) {
  const [shown, setShown] = useState<Shown | null>(() =>
    descriptor ? localHit(descriptor) : null,
  );
  const accountSetKey = descriptor ? descriptor.accountIds.join(",") : "";

  useEffect(() => {
    if (!descriptor) {
      setShown(null);
      return;
    }
    let cancelled = false;
    const keys = lookupKeys(descriptor);
    const current = localHit(descriptor);
    if (current) {
      logLine("info", `${PREFIX} visible-snapshot hit`, {
        source: "localStorage",
        scopeKey: descriptor.scopeKey,
        storedAt: current.storedAt,
      });
      copyToFile(descriptor, current.data, current.storedAt, true);
    }
    setShown(current);
    commandApi.readLastDashboardSnapshot().then(
      (rec: Record<string, unknown> | null) => {
        if (
          cancelled ||
          !rec ||
          !keys.includes(String(rec.scope_key)) ||
          !isDashboardView(rec.data)
        )
          return;
        const storedAt = Number(rec.stored_at);
        setShown((prev) =>
          newerShown(prev, {
            data: rec.data as DashboardData,
            storedAt,
            source: "file",
            scopeKey: descriptor.scopeKey,
          }),
        );
        logLine("info", `${PREFIX} visible-snapshot hit`, {
          source: "file",
          scopeKey: descriptor.scopeKey,
          storedAt,
        });
      },
      (err: unknown) =>
        !cancelled &&
        logLine("warn", `${PREFIX} visible-snapshot miss`, {
          source: "file",
          error: errorText(err),
        }),
    );
    return () => {
      cancelled = true;
    };
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [descriptor?.scopeKey, accountSetKey, epoch]);

  return [shown, setShown] as const;
}
