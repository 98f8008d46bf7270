// The instant-cache key of an analysis page: its name, the selection, the page's own inputs,
// then the mutation epoch, so that a data change reloads every page that read the old data.
import type { AnalysisScopeView } from "../components/analysis";

export const pageResourceKey = (
  name: string,
  scope: AnalysisScopeView,
  inputs: readonly unknown[],
  epoch: number,
): unknown[] => [
  name,
  scope.accountId ?? null,
  scope.projectId ?? null,
  scope.filter ?? null,
  ...inputs,
  epoch,
];
