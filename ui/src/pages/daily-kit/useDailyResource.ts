// How a daily page loads its one command: cached per page, selection, own inputs and mutation
// epoch, so a stored answer shows at once and the command runs again when any of them changes.
import { useAnalysisResource, type AnalysisScopeView } from "../../components/analysis";
import { useMutationEpoch } from "../../api/client";
import { useAnalysisScope } from "../../stores/analysisScope";

export function dailyResourceKey(
  name: string,
  scope: Pick<AnalysisScopeView, "accountId" | "projectId" | "filter">,
  extraDeps: readonly unknown[],
  epoch: number,
): unknown[] {
  return [
    "daily",
    name,
    scope.accountId ?? null,
    scope.projectId ?? null,
    scope.filter ?? null,
    [...extraDeps],
    epoch,
  ];
}

/** The selection a daily loader is called with. */
export interface DailyScope {
  accountId?: string;
  projectId?: string;
  filter?: Record<string, unknown>;
}

/** The selection as the first three arguments of every daily command. */
export const dailyArgs = (scope: DailyScope): [string | null, string | null, unknown] => [
  scope.accountId ?? null,
  scope.projectId ?? null,
  scope.filter ?? null,
];

export interface DailyResource<T> {
  data: T | null;
  loading: boolean;
  /** Set only when there is no result to show; a failed reload over a shown result is `remoteError`. */
  error: string | null;
  refreshing: boolean;
  remoteError: string | null;
  scope: AnalysisScopeView;
}

export function useDailyResource<T>(
  name: string,
  loader: (scope: DailyScope) => Promise<T>,
  extraDeps: readonly unknown[] = [],
): DailyResource<T> {
  const scope = useAnalysisScope();
  const epoch = useMutationEpoch();
  const r = useAnalysisResource<T>(
    name,
    (at) => loader({ accountId: at.accountId, projectId: at.projectId, filter: at.filter }),
    {
      cacheKey: dailyResourceKey(name, scope, extraDeps, epoch),
      deps: extraDeps,
      enabled: scope.hasScope && Boolean(scope.accountId || scope.projectId),
    },
  );
  const shown = r.data !== null && r.data !== undefined;
  return {
    data: r.data,
    loading: r.loading,
    error: shown ? null : r.error,
    refreshing: r.refreshing,
    remoteError: shown ? (r.remoteError ?? r.error) : r.remoteError,
    scope: r.scope,
  };
}
