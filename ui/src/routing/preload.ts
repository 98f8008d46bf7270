import { findSection, findSub } from "./sections";
import { warmupQueue, type WarmupPriority, type WarmupJob } from "./warmupQueue";
import { preloadPage, registeredPages, subPagePage } from "./pageRegistry";
import { isRoutePlace, isSubPlace, type PageDeclaration } from "./pageDeclaration";
import { commandApi } from "../api/commandApi";
import { isBuiltMethod } from "../api/builtCommands";
import { useAppStore } from "../stores/appStore";
import { projectFilter } from "../stores/analysisScope";

/** Fetches a sub-page's chunk (the section's first sub-page when none is named); never fails. */
export function preloadSubPage(sectionId: string, subId: string | undefined): Promise<void> {
  const id = subId ?? findSub(findSection(sectionId), undefined).id;
  return preloadPage(subPagePage(id));
}

export function preloadSection(sectionId: string): void {
  const section = findSection(sectionId);
  section.subs.forEach((s, i) =>
    window.setTimeout(() => void preloadSubPage(section.id, s.id), i * 120),
  );
}

const startupKey = (page: PageDeclaration): string => {
  const p = page.place;
  if (isRoutePlace(p)) return `route:${p.path}`;
  if (isSubPlace(p)) return `route:analysis:${p.sub}`;
  return `route:${p.suite}:${p.tab}`;
};

// Chunks fetched at the first idle moment after the frame mounts: the pages that ask for it.
export const startupWarmups = (): WarmupJob[] =>
  registeredPages.flatMap((page) => {
    const priority = page.warmup?.startup;
    if (!priority) return [];
    return [
      {
        key: startupKey(page),
        run: () => preloadPage(page),
        priority,
        delayMs: priority === "critical" ? 80 : 180,
      },
    ];
  });

let startupWarmed = false;
export function startupWarmup(): void {
  if (startupWarmed) return;
  startupWarmed = true;
  let done = false;
  const run = () => {
    if (done) return;
    done = true;
    warmupQueue.enqueueMany([...startupWarmups(), eaLibraryListWarmupJob()]);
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

// The EA library's default list, filled into its local cache ahead of the page.
export function eaLibraryListWarmupJob(priority: WarmupPriority = "idle"): WarmupJob {
  return {
    key: "ea-library:list:default",
    run: () =>
      import("../features/ea-library/useEaLibrary").then((m) => m.warmEaLibraryDefaultListCache()),
    priority,
    delayMs: 300,
  };
}

export function warmRoute(path: string, priority: WarmupPriority = "normal"): void {
  if (path === "/ea-library") {
    warmupQueue.enqueue(eaLibraryListWarmupJob(priority));
  } else if (path === "/accounts") {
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
      // Cached EA runs belong to the EA library, which this build may not answer yet.
      ...(isBuiltMethod("eaLibraryCachedRuns")
        ? [
            {
              key: "data:accounts:ea-runs",
              run: () => commandApi.eaLibraryCachedRuns(),
              priority: "idle" as const,
            },
          ]
        : []),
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
