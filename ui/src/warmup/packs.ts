// Analysis packs asked for ahead of need, so pages find them in the command client's cache.
import { commandApi } from "../api/commandApi";
import type { CommandApi } from "../api/generated/commands";
import { useAppStore } from "../stores/appStore";
import { useAccountsStore } from "../stores/accountsStore";
import { projectFilter } from "../stores/analysisScope";
import { accountInitialBalance, projectInitialBalance } from "../stores/analysisBasis";
import { warmupQueue, type WarmupJob, type WarmupPriority } from "../routing/warmupQueue";
import { isBuiltMethod } from "../api/builtCommands";
import { registeredPages } from "../routing/pageRegistry";
import { plannedSubPages } from "../routing/plannedPages";
import { isSubPlace, type PackName } from "../routing/pageDeclaration";

export interface WarmupScope {
  accountId?: string;
  projectId?: string;
  projectAccountIds?: string[];
  filter?: Record<string, unknown>;
  scopeKey: string;
  initialBalance: number;
}

export type { PackName };

export function warmupScope(): WarmupScope | null {
  const { sidecarStatus, activeProject, activeAccountId } = useAppStore.getState();
  if (sidecarStatus !== "ready") return null;
  const accounts = useAccountsStore.getState().accounts;
  if (activeProject && activeProject.accountIds.length > 0) {
    return {
      projectId: activeProject.id,
      projectAccountIds: activeProject.accountIds,
      filter: projectFilter(activeProject),
      scopeKey: `project:${activeProject.id}`,
      initialBalance: projectInitialBalance(activeProject.accountIds, accounts),
    };
  }
  if (activeAccountId) {
    return {
      accountId: activeAccountId,
      scopeKey: `account:${activeAccountId}`,
      initialBalance: accountInitialBalance(accounts.find((a) => a.id === activeAccountId)),
    };
  }
  return null;
}

// The packs each analysis sub-page reads, as its `page.ts` (or its planned row) declares them.
export const subPagePacks: Record<string, PackName[]> = {};
for (const p of registeredPages)
  if (isSubPlace(p.place) && p.warmup?.packs) subPagePacks[p.place.sub] = p.warmup.packs;
for (const p of plannedSubPages) if (p.packs) subPagePacks[p.id] = p.packs;

// The client method each pack is read with.
const packMethod = {
  core: "getCorePack",
  risk: "getRiskPack",
  daily: "getDailyPack",
  strategy: "getStrategyPack",
  psychology: "psychologySummary",
  portfolio: "getPortfolioPack",
} as const satisfies Record<PackName, string>;

export function packJobKey(scope: WarmupScope, pack: PackName): string {
  return `analysis:${scope.scopeKey}:${pack}:${JSON.stringify(scope.filter ?? {})}:${scope.initialBalance}`;
}

function packRequest(scope: WarmupScope, pack: PackName): () => Promise<unknown> {
  const { accountId, projectId, filter, initialBalance } = scope;
  switch (pack) {
    case "core":
      return () => commandApi.getCorePack(accountId, projectId, filter, initialBalance);
    case "risk":
      return () => commandApi.getRiskPack(accountId, projectId, filter, initialBalance);
    case "daily":
      return () => commandApi.getDailyPack(accountId, projectId, filter, initialBalance);
    case "strategy":
      return () => commandApi.getStrategyPack(accountId, projectId, filter, initialBalance);
    case "psychology":
      return () => commandApi.psychologySummary({ accountId, projectId, filter });
    case "portfolio":
      return () =>
        commandApi.getPortfolioPack(
          // Without any account the engine answers its own "non-empty list" error.
          scope.projectAccountIds ?? (accountId ? [accountId] : []),
          filter,
          initialBalance,
        );
  }
}

// A pack whose command this build does not answer is never asked for.
function packJob(scope: WarmupScope, pack: PackName, priority: WarmupPriority): WarmupJob | null {
  if (!isBuiltMethod(packMethod[pack])) return null;
  return {
    key: packJobKey(scope, pack),
    run: packRequest(scope, pack),
    priority,
    delayMs: priority === "critical" ? 100 : 200,
  };
}

export function warmPack(scope: WarmupScope, pack: PackName, priority: WarmupPriority): void {
  const job = packJob(scope, pack, priority);
  if (job) warmupQueue.enqueue(job);
}

export function warmInsights(scope: WarmupScope): void {
  const { accountId, projectId, filter, initialBalance } = scope;
  const jobs: [string, keyof CommandApi, () => Promise<unknown>][] = [
    [
      "attribution",
      "attributionCompute",
      () => commandApi.attributionCompute(accountId, projectId, filter),
    ],
    [
      "cohort",
      "cohortCompute",
      () => commandApi.cohortCompute("symbol", "cumulative_pnl", 24, accountId, projectId, filter),
    ],
    [
      "currency",
      "currencyExposureCompute",
      () => commandApi.currencyExposureCompute(accountId, projectId, filter),
    ],
    [
      "lifecycle",
      "lifecycleCompute",
      () => commandApi.lifecycleCompute(initialBalance, undefined, accountId, projectId, filter),
    ],
  ];
  for (const [name, method, run] of jobs)
    if (isBuiltMethod(method))
      warmupQueue.enqueue({
        key: `insights:${scope.scopeKey}:${name}`,
        run,
        priority: "idle",
        delayMs: 200,
      });
}

export function prefetchAfterReady(): void {
  const scope = warmupScope();
  if (!scope) return;
  warmupQueue.clear("analysis:");
  // The daily pack is left out: no page reads it, and at a large history it holds the engine's
  // threads while the next page asks for its own data.
  warmPack(scope, "core", "normal");
  warmPack(scope, "risk", "idle");
  warmPack(scope, "strategy", "idle");
  warmPack(scope, "psychology", "idle");
  if (scope.projectId && (scope.projectAccountIds?.length ?? 0) > 1)
    warmPack(scope, "portfolio", "idle");
  warmInsights(scope);
}

export function warmSubPage(subId: string | undefined, priority: WarmupPriority = "normal"): void {
  const scope = warmupScope();
  if (!scope || !subId) return;
  for (const pack of subPagePacks[subId] ?? ["core"]) warmPack(scope, pack, priority);
}

/**
 * Asks for the packs a sub-page reads at once (the page then finds them in flight or in the
 * command client's cache); settles when they are in, failed or not.
 */
export function fetchSubPagePacks(subId: string): Promise<void> {
  const scope = warmupScope();
  if (!scope) return Promise.resolve();
  const jobs = (subPagePacks[subId] ?? ["core"]).map((pack) => packJob(scope, pack, "critical"));
  return Promise.all(jobs.map((j) => (j ? warmupQueue.runNow(j) : undefined))).then(
    () => undefined,
  );
}
