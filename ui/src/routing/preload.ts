// Chunks and data fetched ahead of need: a section's other pages, the start's warm-ups and each
// route's own.
import { matchPath } from "react-router-dom";
import { findSection, findSub, resolveAnalysisRedirect } from "./sections";
import { warmupQueue, type WarmupPriority, type WarmupJob } from "./warmupQueue";
import {
  preloadPage,
  registeredPages,
  routePages,
  subPagePage,
  suiteTabPage,
} from "./pageRegistry";
import { initialTab, suiteBySub } from "../suites/suiteDefinitions";
import { readStorage } from "../lib/storage";
import { loadPageTexts } from "../i18n";
import { fetchSubPagePacks, warmupScope } from "../warmup/packs";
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

// The section's other sub-pages' chunks, in the background: held while an opened page loads.
export function preloadSection(sectionId: string): void {
  const section = findSection(sectionId);
  warmupQueue.enqueueMany(
    section.subs.map((s) => ({
      key: `chunk:analysis:${s.id}`,
      run: () => preloadSubPage(section.id, s.id),
      priority: "idle" as const,
      delayMs: 120,
    })),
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
    // Its offline entries are written with the library page's texts.
    run: () =>
      Promise.all([
        import("../features/ea-library/useEaLibrary"),
        loadPageTexts("ea-library"),
      ]).then(([m]) => m.warmEaLibraryDefaultListCache()),
    priority,
    delayMs: 300,
  };
}

// The data jobs that prime what a top-level page reads first.
function routeDataJobs(path: string, priority: WarmupPriority): WarmupJob[] {
  if (path === "/ea-library") return [eaLibraryListWarmupJob(priority)];
  if (path === "/accounts")
    return [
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
    ];
  if (path === "/trades") {
    const job = tradesWarmupJob(priority);
    return job ? [job] : [];
  }
  if (path === "/projects")
    return [{ key: "data:projects:list", run: () => commandApi.listProjects(), priority }];
  if (path === "/backup")
    return [{ key: "data:backup:list", run: () => commandApi.listBackups(), priority }];
  return [];
}

export function warmRoute(path: string, priority: WarmupPriority = "normal"): void {
  warmupQueue.enqueueMany(routeDataJobs(path, priority));
}

// A route's data asked for at once; its idle extras stay in the background.
function fetchRouteData(path: string): Promise<unknown> {
  const jobs = routeDataJobs(path, "critical");
  return Promise.all(
    jobs.map((j) => (j.priority === "idle" ? warmupQueue.enqueue(j) : warmupQueue.runNow(j))),
  );
}

// The page an address shows, with the suite tab it opens on: what `headFor` fetches.
export function pagesAt(pathname: string, hash: string): PageDeclaration[] {
  if (pathname === "/analysis" || pathname.startsWith("/analysis/")) {
    const [sectionId, subId] = pathname.split("/").slice(2);
    if (resolveAnalysisRedirect(sectionId || undefined, subId || undefined) !== null) return [];
    const sub = findSub(findSection(sectionId || undefined), subId || undefined).id;
    const suite = suiteBySub(sub);
    const tab = suite
      ? suiteTabPage(suite.subId, initialTab(suite, hash, readStorage(suite.storageKey)))
      : undefined;
    return [subPagePage(sub), tab].filter((p): p is PageDeclaration => p !== undefined);
  }
  return routePages.filter((r) => matchPath(`/${r.path}`, pathname)).map((r) => r.page);
}

let lastHead = "";
/**
 * What a page needs, asked for the moment the address changes to it: its chunk (and its suite
 * tab's), its packs and its first data, all at once; background warm-ups wait until they are in,
 * so that no page waits for another page's. The same address twice in a row asks once.
 */
export function headFor(pathname: string, hash = ""): void {
  const at = `${pathname}#${hash.replace(/^#/, "")}`;
  if (at === lastHead) return;
  lastHead = at;
  const pages = pagesAt(pathname, hash);
  const asked: Promise<unknown>[] = pages.map((p) => preloadPage(p));
  const scope = warmupScope();
  for (const p of pages) {
    if (isSubPlace(p.place)) asked.push(fetchSubPagePacks(p.place.sub));
    if (p.warmup?.ahead && scope) asked.push(p.warmup.ahead(scope).catch(() => undefined));
    if (p.warmup?.data) asked.push(fetchRouteData(p.warmup.data));
  }
  if (!pathname.startsWith("/analysis")) asked.push(fetchRouteData(pathname));
  if (asked.length) warmupQueue.holdUntil(Promise.all(asked));
}
