// The body of a professional analysis page: the quality bar and refresh note, then the loading,
// error, unavailable or loaded view of its result. A result already shown stays while it reloads.
import type { ReactNode } from "react";
import {
  AnalysisPageFrame,
  InstantRefreshIndicator,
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
  const none = data === null || data === undefined;
  const result = data as Record<string, unknown> | null | undefined;
  return (
    <AnalysisPageFrame
      scope={scope}
      // A result already shown stays while it reloads, and a failed reload leaves it on screen.
      resource={{ data, error: none ? error : null }}
      pending={none && loading}
      chrome="always"
      noScope={{ description: t("professional_analysis.shared.no_scope") }}
      loadingText={loadingText}
      errorTitle={failedTitle}
      isEmpty={(d) => !(d as Record<string, unknown>).available}
      emptyTitle={emptyTitle}
      emptyDescription={
        result
          ? unavailableReasonText(result.unavailable_reason, emptyDescription, t)
          : emptyDescription
      }
      quality={{
        basis: qualityBasis(basis),
        items: [{ label: qualityLabel, level: "info", detail: qualityDetail }],
      }}
      before={
        <InstantRefreshIndicator refreshing={resource.refreshing} error={resource.remoteError} />
      }
    >
      {render}
    </AnalysisPageFrame>
  );
}
