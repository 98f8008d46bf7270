// The frame of an insight page, first match wins: no account or project, loading, failed, no
// result or an empty one (`available` false unless the page says), all inside the page's box; with a result the quality bar of the
// scope and basis with the page's one item stands above it. A result already shown stays while
// a fresh load runs or after a failed refresh.
import type { PageFrame, QualityItem } from "../../components/analysis";
import { t } from "../../i18n";
import { InsightEmpty } from "./InsightParts";

export interface InsightFrameTexts<T> {
  testId: string;
  noScope: string;
  insufficient: string;
  quality: (data: T) => QualityItem;
  /** When a result counts as empty; by default when its `available` is not true. */
  isEmpty?: (data: T) => boolean;
}

const STATE_HEIGHT = 360;

export function insightFrame<T extends object>(texts: InsightFrameTexts<T>): PageFrame<T> {
  return ({ scope, basis }, { data, loading, error }) => {
    const shown = data !== null && data !== undefined;
    return {
      scope,
      resource: { data, error: shown ? null : error },
      pending: loading && !shown,
      chrome: "box",
      testId: texts.testId,
      noScope: { view: <InsightEmpty text={texts.noScope} /> },
      loadingText: t("insights_kit.loading"),
      errorTitle: t("insights_kit.load_failed"),
      isEmpty: texts.isEmpty ?? ((d) => !(d as { available?: unknown }).available),
      emptyTitle: texts.insufficient || undefined,
      heights: { error: STATE_HEIGHT, empty: STATE_HEIGHT },
      quality: { basis, items: (d) => (d ? [texts.quality(d)] : []) },
    };
  };
}

/**
 * The insight frame of a page whose controls stand above its result: the page's box, its one
 * quality item (known before any result) and the frame's `before` stay while the result loads,
 * fails or is empty. The no-selection state still stands alone.
 */
export function standingInsightFrame<T extends object>(
  texts: Omit<InsightFrameTexts<T>, "quality"> & { quality: QualityItem },
): PageFrame<T> {
  const framed = insightFrame<T>({ ...texts, quality: () => texts.quality });
  return (wiring, load) => ({
    ...framed(wiring, load),
    chrome: "always",
    quality: { basis: wiring.basis, items: [texts.quality] },
  });
}
