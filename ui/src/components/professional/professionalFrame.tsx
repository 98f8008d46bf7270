// The frame of a professional analysis page: the quality bar and refresh note, then the loading,
// error, unavailable or loaded view of its result. A result already shown stays while it reloads.
import { InstantRefreshIndicator, type PageFrame } from "../analysis";
import { t } from "../../i18n";
import { unavailableReasonText } from "./professionalFormat";

/** The page's texts, read under `prefix` ("<prefix>loading", "<prefix>failed", …). */
export function professionalFrame<T>(prefix: string): PageFrame<T> {
  return ({ scope, basis }, load) => {
    const { data, loading, error } = load;
    const none = data === null || data === undefined;
    const result = data as Record<string, unknown> | null | undefined;
    const emptyDescription = t(`${prefix}empty_desc`);
    return {
      scope,
      // A result already shown stays while it reloads, and a failed reload leaves it on screen.
      resource: { data, error: none ? error : null },
      pending: none && loading,
      chrome: "always",
      noScope: { description: t("risk_budget.shared.no_scope") },
      loadingText: t(`${prefix}loading`),
      errorTitle: t(`${prefix}failed`),
      isEmpty: (d) => !(d as Record<string, unknown>).available,
      emptyTitle: t(`${prefix}empty_title`),
      emptyDescription: result
        ? unavailableReasonText(result.unavailable_reason, emptyDescription, t)
        : emptyDescription,
      quality: {
        basis,
        items: [
          {
            label: t(`${prefix}quality_label`),
            level: "info",
            detail: t(`${prefix}quality_detail`),
          },
        ],
      },
      before: (
        <InstantRefreshIndicator
          refreshing={Boolean(load.refreshing)}
          error={load.remoteError ?? null}
        />
      ),
    };
  };
}
