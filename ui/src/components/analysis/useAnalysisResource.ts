// How an analysis page loads its result: through the instant-resource cache, keyed by the page,
// the selection, the mutation epoch and the page's own parameters.
import {
  useInstantResource,
  type InstantResourceOptions,
  type InstantResourceState,
} from "../../lib/instant-resource";
import type { AnalysisScopeView } from "./types";

export interface AnalysisResourceEnvironment {
  useAnalysisScope: () => AnalysisScopeView;
  useMutationEpoch: () => number;
}

const NO_SCOPE: AnalysisScopeView = {
  hasScope: false,
  isProject: false,
  label: "",
  accountCount: 0,
};

// Wired by the root to the stores and the command client; until then there is no selection.
const env: AnalysisResourceEnvironment = {
  useAnalysisScope: () => NO_SCOPE,
  useMutationEpoch: () => 0,
};

export function configureAnalysisResource(overrides: Partial<AnalysisResourceEnvironment>): void {
  Object.assign(env, overrides);
}

// How the result is kept in the instant cache, for pages that share entries with another page or
// with a snapshot of their own.
export type AnalysisCacheOptions<T> = Pick<
  InstantResourceOptions<T>,
  | "fallbackKey"
  | "readFallback"
  | "writeExactCache"
  | "writeFallback"
  | "onCacheWrite"
  | "writeAfterPaint"
  | "refreshEnabled"
>;

export interface AnalysisResourceOptions<T = unknown> {
  deps?: readonly unknown[];
  reloadDeps?: readonly unknown[];
  enabled?: boolean;
  /** The cache key in place of the one built from the name, scope and epoch. */
  cacheKey?: unknown;
  cache?: AnalysisCacheOptions<T>;
}

export function analysisResourceKey(
  name: string,
  scope: AnalysisScopeView,
  epoch: number,
  deps: readonly unknown[] = [],
): unknown[] {
  return [
    name,
    scope.accountId ?? null,
    scope.projectId ?? null,
    scope.filter ?? null,
    epoch,
    ...deps,
  ];
}

export type AnalysisResource<
  T,
  S extends AnalysisScopeView = AnalysisScopeView,
> = InstantResourceState<T> & {
  reload: () => void;
  scope: S;
};

export function useAnalysisResource<T, S extends AnalysisScopeView = AnalysisScopeView>(
  name: string,
  loader: (scope: S) => Promise<T>,
  options: AnalysisResourceOptions<T> = {},
): AnalysisResource<T, S> {
  const scope = env.useAnalysisScope() as S;
  const epoch = env.useMutationEpoch();
  const deps = options.deps ?? [];
  const resource = useInstantResource<T>({
    ...options.cache,
    key: options.cacheKey ?? analysisResourceKey(name, scope, epoch, deps),
    enabled: options.enabled ?? scope.hasScope,
    load: () => loader(scope),
    deps: [
      scope.accountId,
      scope.projectId,
      scope.filter,
      scope.hasScope,
      epoch,
      ...deps,
      ...(options.reloadDeps ?? []),
    ],
  });
  return { ...resource, scope };
}
