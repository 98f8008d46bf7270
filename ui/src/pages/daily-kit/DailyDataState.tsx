// The body of a daily page: no selection, then under the quality bar the loading, failed,
// unsupported, loaded or empty view of its one result. The page's controls stand above it.
import type { ReactNode } from "react";
import { AnalysisPageFrame } from "../../components/analysis";
import { t } from "../../i18n";
import { useAnalysisBasis } from "../../stores/analysisBasis";
import { useAnalysisScope } from "../../stores/analysisScope";
import { qualityBasis } from "../qualityBasis";
import { dailyEmptyView, dailyQualityItem } from "./dailyState";

export interface DailyDataStateProps<T> {
  loading: boolean;
  error: string | null | undefined;
  data: T | null | undefined;
  emptyText?: string;
  children: ReactNode | ((data: T) => ReactNode);
}

export function DailyDataState<T>({
  loading,
  error,
  data,
  emptyText,
  children,
}: DailyDataStateProps<T>) {
  const scope = useAnalysisScope();
  const basis = useAnalysisBasis();
  const empty = dailyEmptyView(data, emptyText ?? t("daily.shared.empty_default"), t);
  return (
    <AnalysisPageFrame<T>
      scope={scope}
      resource={{ data: data ?? null, error: error ?? null }}
      pending={loading}
      chrome="always"
      noScope={{ description: t("daily.shared.no_scope") }}
      loadingText={t("daily.shared.calculating")}
      errorTitle={t("daily.shared.calc_failed")}
      isEmpty={(d) => (d as Record<string, unknown>).available === false}
      emptyTitle={empty.title}
      emptyDescription={empty.description}
      quality={{ basis: qualityBasis(basis), items: [dailyQualityItem(scope.filter, t)] }}
    >
      {(d) => (typeof children === "function" ? children(d) : children)}
    </AnalysisPageFrame>
  );
}
