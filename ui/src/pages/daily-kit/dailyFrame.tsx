// The frame of a daily page: under the quality bar the loading, failed, unsupported, loaded or
// empty view of its one result, the page's controls standing above it.
import type { ReactNode } from "react";
import { t } from "../../i18n";
import type { PageFrame } from "../../components/analysis";
import { analysisPage } from "../analysisPage";
import { dailyEmptyView, dailyQualityItem } from "./dailyState";
import { useDailyResource, type DailyScope } from "./useDailyResource";

/** `emptyText` says what is missing when there is no result (the shared default unless given). */
export function dailyFrame<T>(emptyText?: string): PageFrame<T> {
  return ({ scope, basis }, { data, loading, error }) => {
    const empty = dailyEmptyView(data, emptyText ?? t("daily_kit.empty_default"), t);
    return {
      scope,
      resource: { data: data ?? null, error: error ?? null },
      pending: loading,
      chrome: "always",
      noScope: { description: t("daily_kit.no_scope") },
      loadingText: t("daily_kit.calculating"),
      errorTitle: t("daily_kit.calc_failed"),
      isEmpty: (d) => (d as Record<string, unknown>).available === false,
      emptyTitle: empty.title,
      emptyDescription: empty.description,
      quality: { basis, items: [dailyQualityItem(scope.filter, t)] },
    };
  };
}

export interface DailyPageProps<T> {
  /** The page's name in the instant cache. */
  name: string;
  load: (scope: DailyScope) => Promise<T>;
  /** The page's own inputs the command is asked again for. */
  deps?: readonly unknown[];
  emptyText?: string;
  children: ReactNode | ((data: T) => ReactNode);
}

const DailyPageView = analysisPage<unknown, DailyPageProps<unknown>>({
  useLoad: ({ name, load, deps = [] }) => useDailyResource(name, load, deps),
  frame: (wiring, load, { emptyText }) => dailyFrame(emptyText)(wiring, load),
  render: (data, { children }) => (typeof children === "function" ? children(data) : children),
});

/** A daily page's body: its one command through the daily resource, in the daily frame. */
export const DailyPage = DailyPageView as <T>(props: DailyPageProps<T>) => ReactNode;
