// The body of a professional analysis page: the quality bar and refresh note, then the loading,
// error, unavailable or loaded view of its result. A result already shown stays while it reloads.
import type { ReactNode } from "react";
import {
  AnalysisQualityBar,
  EmptyState,
  ErrorState,
  InstantRefreshIndicator,
  LoadingState,
  NoAccountState,
  type AnalysisResource,
} from "../../components/analysis";
import { t } from "../../i18n";
import { useAnalysisBasis } from "../../stores/analysisBasis";
import { qualityBasis } from "../qualityBasis";
import { unavailableReasonText } from "./professionalFormat";

export interface ProfessionalDataStateProps<T> {
  resource: AnalysisResource<T>;
  loadingText: string;
  failedTitle: string;
  emptyTitle: string;
  emptyDescription: string;
  qualityLabel: string;
  qualityDetail: string;
  render: (data: T) => ReactNode;
}

export function ProfessionalDataState<T>({
  resource,
  loadingText,
  failedTitle,
  emptyTitle,
  emptyDescription,
  qualityLabel,
  qualityDetail,
  render,
}: ProfessionalDataStateProps<T>) {
  const basis = useAnalysisBasis();
  const { scope, data, loading, error } = resource;
  if (!scope.hasScope)
    return <NoAccountState description={t("professional_analysis.shared.no_scope")} />;
  const result = data as Record<string, unknown> | null | undefined;
  let body: ReactNode;
  if (result === null || result === undefined) {
    if (loading) body = <LoadingState text={loadingText} />;
    else if (error) body = <ErrorState title={failedTitle} description={error} />;
    else body = <EmptyState title={emptyTitle} description={emptyDescription} />;
  } else if (result.available) {
    body = render(data as T);
  } else {
    body = (
      <EmptyState
        title={emptyTitle}
        description={unavailableReasonText(result.unavailable_reason, emptyDescription, t)}
      />
    );
  }
  return (
    <div className="space-y-4">
      <AnalysisQualityBar
        scope={scope}
        basis={qualityBasis(basis)}
        items={[{ label: qualityLabel, level: "info", detail: qualityDetail }]}
      />
      <InstantRefreshIndicator refreshing={resource.refreshing} error={resource.remoteError} />
      {body}
    </div>
  );
}
