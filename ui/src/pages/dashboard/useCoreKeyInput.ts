// The scope, basis and data epoch the dashboard's and performance page's cached figures are keyed by.
import { useMutationEpoch } from "../../api/client";
import { useAnalysisScope } from "../../stores/analysisScope";
import { useAnalysisBasis } from "../../stores/analysisBasis";
import type { ResourceKeyInput } from "./snapshots";

export function useCoreKeyInput() {
  const scope = useAnalysisScope();
  const basis = useAnalysisBasis();
  const epoch = useMutationEpoch();
  const keyInput: ResourceKeyInput = {
    accountId: scope.accountId,
    projectId: scope.projectId,
    filter: scope.filter,
    initialBalance: basis.initialBalance,
    mutationEpoch: epoch,
  };
  return { scope, basis, epoch, keyInput };
}
