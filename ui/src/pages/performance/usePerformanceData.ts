// The performance page's core pack, and the curve the user picked of it.
import { useEffect, useMemo, useState } from "react";
import { commandApi } from "../../api/commandApi";
import { writeInstantResource } from "../../lib/instant-resource";
import { decodeCorePack, type CorePack } from "../../api/decode";
import { useAnalysisResource } from "../../components/analysis";
import { useCoreKeyInput } from "../dashboard/useCoreKeyInput";
import {
  equityCurveOptions,
  performanceSummary,
  selectEquityCurve,
  type CurveBasis,
} from "../../features/metric-views";
import {
  dashboardResourceKey,
  fallbackResourceKey,
  performanceResourceKey,
  writeDashboardSnapshot,
  type DashboardData,
} from "../dashboard/snapshots";
import { scopeDescriptor } from "../dashboard/dashboardModel";
import { copyToFile } from "../dashboard/dashboardLog";

type PerformanceValue = CorePack & { partialError: null };
export type CurveMode = "auto" | CurveBasis;

export function usePerformanceData() {
  const { scope, basis, keyInput } = useCoreKeyInput();
  const resource = useAnalysisResource<PerformanceValue>(
    "performance",
    async (at) => {
      const pack = decodeCorePack(
        await commandApi.getCorePack(at.accountId, at.projectId, at.filter, basis.initialBalance),
      );
      return { ...pack, partialError: null };
    },
    {
      cacheKey: performanceResourceKey(keyInput),
      deps: [basis.initialBalance],
      cache: {
        // The dashboard opens on these figures too, so they are kept where it reads them.
        onCacheWrite: (stored, exact) => {
          const value = stored as PerformanceValue;
          const d = scopeDescriptor(scope);
          if (!d) return;
          const data: DashboardData = {
            metrics: value.metrics,
            monthly: value.monthly,
            recentTrades: [],
            partialError: null,
          };
          writeInstantResource(dashboardResourceKey(keyInput), data);
          writeInstantResource(fallbackResourceKey(keyInput), data);
          writeDashboardSnapshot({
            scopeKey: d.scopeKey,
            scopeKind: d.scopeKind,
            scopeId: d.scopeId,
            scopeLabel: d.label,
            data,
            storedAt: exact.storedAt,
          });
          copyToFile(d, data, exact.storedAt, true);
        },
      },
    },
  );
  return { scope, resource, value: resource.data, metrics: resource.data?.metrics ?? null };
}

/** The equity curve shown, falling back to the automatic one when the picked basis goes away. */
export function useCurveChoice(
  metrics: Record<string, unknown> | null,
  distribution: Record<string, unknown> | null | undefined,
) {
  const [mode, setMode] = useState<CurveMode>("auto");
  const options = useMemo(() => equityCurveOptions(metrics), [metrics]);
  useEffect(() => {
    if (mode !== "auto" && !options.find((o) => o.key === mode)?.available) setMode("auto");
  }, [mode, options]);
  const curve = useMemo(() => selectEquityCurve(metrics, mode), [metrics, mode]);
  const summary = useMemo(
    () => performanceSummary(metrics, distribution, curve?.points),
    [metrics, distribution, curve],
  );
  return { mode, setMode, options, curve, summary };
}
