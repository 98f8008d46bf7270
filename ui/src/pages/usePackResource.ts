// One member of an analysis pack for the current selection and balance basis, under the page's
// own cache entry: the drawdown, risk, excursion and review pages each read their part of a pack.
import { commandApi } from "../api/commandApi";
import { useMutationEpoch } from "../api/client";
import { recordOf, type Rec } from "../api/decode/shape";
import { useAnalysisResource, type AnalysisResource } from "../components/analysis";
import { useAnalysisBasis } from "../stores/analysisBasis";
import { useAnalysisScope } from "../stores/analysisScope";
import { pageResourceKey } from "./resourceKey";

export type PackName = "core" | "risk";

export function usePackResource<T>(
  name: string,
  pack: PackName,
  pick: (pack: Rec) => T,
): AnalysisResource<T> {
  const scope = useAnalysisScope();
  const basis = useAnalysisBasis();
  const epoch = useMutationEpoch();
  const balance = basis.initialBalance;
  return useAnalysisResource<T>(
    name,
    async (at) => {
      const load = pack === "core" ? commandApi.getCorePack : commandApi.getRiskPack;
      return pick(recordOf(await load(at.accountId, at.projectId, at.filter, balance)));
    },
    { cacheKey: pageResourceKey(name, scope, [balance], epoch), deps: [balance] },
  );
}
