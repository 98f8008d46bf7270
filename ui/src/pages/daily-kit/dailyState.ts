// The texts of the daily data state that depend on the result and the selection.
import type { QualityItem } from "../../components/analysis";
import { dailyNote } from "./dailyNotes";

type Translate = (key: string, params?: Record<string, unknown>) => string;

const hasFilter = (filter: unknown): boolean =>
  filter !== null &&
  filter !== undefined &&
  (typeof filter !== "object" || Object.keys(filter as object).length > 0);

/** The quality bar's own item of every daily page. */
export function dailyQualityItem(filter: unknown, t: Translate): QualityItem {
  const filtered = hasFilter(filter);
  return {
    label: t("daily_kit.quality_label"),
    level: filtered ? "ok" : "info",
    detail: t("daily_kit.quality_detail", {
      filter: filtered ? t("daily_kit.quality_detail_filter") : "",
    }),
  };
}

/** Title and text of the empty view: the unsupported result with its reason, or no data. */
export function dailyEmptyView(
  data: unknown,
  emptyText: string,
  t: Translate,
): { title: string; description?: string } {
  if (
    data !== null &&
    typeof data === "object" &&
    (data as Record<string, unknown>).available === false
  ) {
    const r = data as Record<string, unknown>;
    const reason = dailyNote(r.reason_code, r.reason);
    return { title: t("daily_kit.unsupported"), description: reason || emptyText };
  }
  return { title: emptyText };
}
