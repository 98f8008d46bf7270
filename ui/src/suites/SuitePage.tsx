import { useMemo } from "react";
import { EmptyState } from "../components/analysis";
import { t } from "../i18n";
import { pageView, preloadPage, suiteTabPage } from "../routing/pageRegistry";
import { warmRoute } from "../routing/preload";
import { SubTabPanel, type PanelTab } from "./SubTabPanel";
import type { Suite } from "./suiteDefinitions";

// Tabs whose analysis page is not part of this build show that page's own empty state; built
// tabs load their page's chunk.
function tabEmpty(labelKey: string) {
  return function TabEmpty() {
    return <EmptyState title={t(labelKey)} description={t("common.empty")} height={320} />;
  };
}

/** The suite's tabs: each built page's chunk, or that page's empty state. */
export function suiteTabs(suite: Suite): PanelTab[] {
  return suite.tabs.map((tab) => {
    const page = suiteTabPage(suite.subId, tab.id);
    const data = page?.warmup?.data;
    return {
      id: tab.id,
      label: t(tab.labelKey),
      hint: t(tab.hintKey),
      Component: page ? pageView(page) : tabEmpty(tab.labelKey),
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
