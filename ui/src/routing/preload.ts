import { findSection } from "./sections";
import { preloadSubPage } from "./pages";
import { warmupQueue, type WarmupPriority, type WarmupJob } from "./warmupQueue";
import { pageLoaders } from "./pages";
import { commandApi } from "../api/commandApi";
import { useAppStore } from "../stores/appStore";
import { projectFilter } from "../stores/analysisScope";

export function preloadSection(sectionId: string): void {
  const section = findSection(sectionId);
  section.subs.forEach((s, i) =>
    window.setTimeout(() => void preloadSubPage(section.id, s.id), i * 120),
  );
}

const chunk = (load: () => Promise<unknown>) => () => load().then(() => undefined);

// Chunks fetched at the first idle moment after the frame mounts.
const routeWarmups: [string, () => Promise<unknown>, WarmupPriority][] = [
  ["route:import", chunk(pageLoaders.import), "critical"],
  ["route:accounts", chunk(pageLoaders.accounts), "normal"],
  ["route:analysis:performance", chunk(pageLoaders.performance), "critical"],
];

let startupWarmed = false;
export function startupWarmup(): void {
  if (startupWarmed) return;
  startupWarmed = true;
  let done = false;
  const run = () => {
    if (done) return;
    done = true;
    warmupQueue.enqueueMany(
      routeWarmups.map(([key, run, priority]) => ({
        key,
        run,
        priority,
        delayMs: priority === "critical" ? 80 : 180,
      })),
    );
  };
  const w = window as Window & {
    requestIdleCallback?: (cb: () => void, o: { timeout: number }) => number;
  };
  if (typeof w.requestIdleCallback === "function") w.requestIdleCallback(run, { timeout: 450 });
  window.setTimeout(run, 700);
}

export function tradesWarmupJob(priority: WarmupPriority = "idle"): WarmupJob | null {
  const { sidecarStatus, activeProject, activeAccountId } = useAppStore.getState();
  if (sidecarStatus !== "ready") return null;
  const sort = { column: "close_time_utc", direction: "desc" };
  if (activeProject && activeProject.accountIds.length > 0) {
    const filter = projectFilter(activeProject);
    return {
      key: `data:trades:project:${activeProject.id}:${JSON.stringify(filter ?? {})}`,
      run: () =>
        commandApi.listTrades({
          projectId: activeProject.id,
          filter,
          page: 1,
          pageSize: 100,
          sort,
        }),
      priority,
    };
  }
  if (activeAccountId) {
    return {
      key: `data:trades:account:${activeAccountId}:default`,
      run: () =>
        commandApi.listTrades({ accountId: activeAccountId, page: 1, pageSize: 100, sort }),
      priority,
      delayMs: 450,
    };
  }
  return null;
}

export function warmRoute(path: string, priority: WarmupPriority = "normal"): void {
  if (path === "/accounts") {
    warmupQueue.enqueueMany([
      {
        key: "data:accounts:visible",
        run: () => commandApi.listAccountsLocal(false, true),
        priority,
      },
      {
        key: "data:accounts:imports",
        run: () => commandApi.listImports(undefined, true),
        priority: "idle",
      },
      {
        key: "data:accounts:ea-runs",
        run: () => commandApi.eaLibraryCachedRuns(),
        priority: "idle",
      },
    ]);
  } else if (path === "/trades") {
    const job = tradesWarmupJob(priority);
    if (job) warmupQueue.enqueue(job);
  } else if (path === "/projects") {
    warmupQueue.enqueue({
      key: "data:projects:list",
      run: () => commandApi.listProjects(),
      priority,
    });
  } else if (path === "/backup") {
    warmupQueue.enqueue({ key: "data:backup:list", run: () => commandApi.listBackups(), priority });
  }
}
