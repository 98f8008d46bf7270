// The whole-page states every insight page shows before its result, first match wins: no
// account or project, loading, failed, no result or `available` false. A result already shown
// stays while a fresh load runs or after a failed refresh.
import type { ReactNode } from "react";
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
