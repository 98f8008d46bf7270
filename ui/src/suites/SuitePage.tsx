// A suite of pages under one route, its tabs derived from the pages that declare them.
import { useMemo } from "react";
import { t } from "../i18n";
import { pageView, preloadPage } from "../routing/pageRegistry";
import { warmRoute } from "../routing/preload";
import { SubTabPanel, type PanelTab } from "./SubTabPanel";
import type { Suite } from "./suiteDefinitions";

/** The suite's tabs, each loading its page's chunk. */
export function suiteTabs(suite: Suite): PanelTab[] {
  return suite.tabs.map(({ id, labelKey, hintKey, page }) => {
    const data = page.warmup?.data;
    return {
      id,
      label: t(labelKey),
      hint: t(hintKey),
      Component: pageView(page),
      preload: () => {
        // Data the tab's page reads first, fetched in the background while its code loads.
        if (data) warmRoute(data, "normal");
        return preloadPage(page);
      },
    };
  });
}

export function SuitePage({ suite }: { suite: Suite }) {
  const tabs = useMemo(() => suiteTabs(suite), [suite]);
  return <SubTabPanel suite={suite} tabs={tabs} />;
}
