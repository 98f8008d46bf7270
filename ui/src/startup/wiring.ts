// The shared page kit knows nothing of the stores; the root hands them over once.
import { configureInstantResource } from "../lib/instant-resource";
import { configureAnalysisResource, type AnalysisScopeView } from "../components/analysis";
import { useEngineReady } from "../stores/appStore";
import { useAnalysisScope } from "../stores/analysisScope";
import { useMutationEpoch } from "../api/client";
import { errorText } from "../errors/errorText";

export function wireSharedComponents(): void {
  configureInstantResource({ useEngineReady, errorText });
  configureAnalysisResource({
    useAnalysisScope: useAnalysisScope as () => AnalysisScopeView,
    useMutationEpoch,
  });
}
