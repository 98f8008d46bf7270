// The whole-page states every insight page shows before its result, first match wins: no
// account or project, loading, failed, no result or `available` false. A result already shown
// stays while a fresh load runs or after a failed refresh.
import type { ReactNode } from "react";
import {
  AnalysisQualityBar,
  type AnalysisBasisView,
  type AnalysisScopeView,
  type QualityItem,
} from "../../components/analysis";
import { InsightEmpty, InsightError, InsightLoading } from "./InsightParts";

export interface InsightLoad<T> {
  data: T | null;
  loading: boolean;
  error: string | null;
}

/** The state to show in place of the result, or null when the result can be shown. */
export function insightPageState<T extends { available: boolean }>(
  hasScope: boolean,
  load: InsightLoad<T>,
  texts: { noScope: string; insufficient: string },
): ReactNode | null {
  const view = load.data;
  if (!hasScope) return <InsightEmpty text={texts.noScope} />;
  if (load.loading && !view) return <InsightLoading />;
  if (load.error && !view) return <InsightError text={load.error} />;
  if (!view || !view.available) return <InsightEmpty text={texts.insufficient} />;
  return null;
}

/**
 * An insight page: its state, or the quality bar of the scope and basis with the page's one
 * quality item above the result. `children` is called only when the result can be shown.
 */
export function InsightPageFrame({
  testId,
  state,
  scope,
  basis,
  quality,
  children,
}: {
  testId: string;
  state: ReactNode | null;
  scope: AnalysisScopeView;
  basis: AnalysisBasisView;
  quality: () => QualityItem;
  children: () => ReactNode;
}) {
  return (
    <div className="space-y-4" data-testid={testId}>
      {state ?? (
        <>
          <AnalysisQualityBar scope={scope} basis={basis} items={[quality()]} />
          {children()}
        </>
      )}
    </div>
  );
}
