// The dashboard's figures and recent trades, with the last snapshot shown until they arrive.
import { useRef } from "react";
import { commandApi } from "../../api/commandApi";
import { readInstantResource } from "../../lib/instant-resource";
import { decodeCorePack, decodeTradePage } from "../../api/decode";
import { errorText } from "../../errors/errorText";
import { useAppStore } from "../../stores/appStore";
import { useAnalysisResource } from "../../components/analysis";
import { useCoreKeyInput } from "./useCoreKeyInput";
import { t } from "../../i18n";
import {
  dashboardResourceKey,
  fallbackResourceKey,
  performanceResourceKey,
  performanceToDashboard,
  readDashboardSnapshot,
  stripDashboard,
  writeDashboardSnapshot,
  type DashboardData,
} from "./snapshots";
import { dashboardView } from "./dashboardModel";
import { copyToFile, logLine, PREFIX } from "./dashboardLog";
import { useDashboardSnapshot, useScopeDescriptor } from "./useDashboardSnapshot";

export function useDashboardData() {
  const { scope, basis, epoch, keyInput } = useCoreKeyInput();
  const status = useAppStore((s) => s.sidecarStatus);
  const descriptor = useScopeDescriptor();
  const [shown, setShown] = useDashboardSnapshot(descriptor, epoch);

  const descriptorRef = useRef(descriptor);
  descriptorRef.current = descriptor;
  const resource = useAnalysisResource<DashboardData>(
    "dashboard",
    async (at) => {
      const started = performance.now();
      const ctx = { accountId: at.accountId ?? null, projectId: at.projectId ?? null };
      const timed = <T>(name: string, p: Promise<T>) =>
        p.finally(() =>
          logLine("info", `${PREFIX} ${name} ${Math.round(performance.now() - started)}ms`, ctx),
        );
      const [pack, trades] = await Promise.allSettled([
        timed(
          "getCorePack",
          commandApi.getCorePack(at.accountId, at.projectId, at.filter, basis.initialBalance),
        ),
        timed(
          "listTrades",
          commandApi.listTrades({
            accountId: at.accountId,
            projectId: at.projectId,
            filter: at.filter,
            page: 1,
            pageSize: 20,
            sort: { column: "close_time_utc", direction: "desc" },
          }),
        ),
      ]);
      logLine("info", `${PREFIX} load ${Math.round(performance.now() - started)}ms`, ctx);
      if (pack.status === "rejected") throw pack.reason;
      const core = decodeCorePack(pack.value);
      const errors: string[] = [];
      let rows: Record<string, unknown>[] = [];
      if (trades.status === "fulfilled") rows = decodeTradePage(trades.value).rows;
      else errors.push(`${t("dashboard.recent_load_failed")}${errorText(trades.reason)}`);
      return {
        metrics: core.metrics,
        monthly: core.monthly,
        recentTrades: rows,
        partialError: errors.length > 0 ? errors.join("；") : null,
      };
    },
    {
      cacheKey: dashboardResourceKey(keyInput),
      cache: {
        fallbackKey: fallbackResourceKey(keyInput),
        readFallback: () => {
          const perf = readInstantResource(performanceResourceKey(keyInput));
          const mapped = perf ? performanceToDashboard(perf.data) : null;
          if (perf && mapped) return { storedAt: perf.storedAt, data: mapped };
          if (!descriptor) return null;
          const own = readDashboardSnapshot([descriptor.scopeKey]);
          return own ? { storedAt: own.storedAt, data: own.data } : null;
        },
        writeExactCache: stripDashboard,
        writeFallback: stripDashboard,
        // At 250,000 trades the kept figures are hundreds of kilobytes of text to write.
        writeAfterPaint: true,
        onCacheWrite: (fallbackValue, exact) => {
          const value = fallbackValue as DashboardData;
          const d = descriptorRef.current;
          if (!d) return;
          writeDashboardSnapshot({
            scopeKey: d.scopeKey,
            scopeKind: d.scopeKind,
            scopeId: d.scopeId,
            scopeLabel: d.label,
            data: value,
            storedAt: exact.storedAt,
          });
          setShown({
            data: value,
            storedAt: exact.storedAt,
            source: "localStorage",
            scopeKey: d.scopeKey,
          });
          copyToFile(d, value, exact.storedAt);
        },
        refreshEnabled: status === "ready",
      },
      reloadDeps: [basis.initialBalance, scope.label, descriptor?.scopeKey, status],
    },
  );

  const view = dashboardView({
    data: resource.data ?? null,
    loading: resource.loading,
    error: resource.error,
    fallback: resource.fallback,
    shown,
    engineReady: status === "ready",
  });
  return { scope, resource, ...view };
}
