import { useMemo } from "react";
import { EmptyState } from "../components/analysis";
import { t } from "../i18n";
import { lazyPage, pageLoaders, suiteTabLoaders } from "../routing/pages";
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

// Data a tab's page reads first, fetched in the background while its code loads.
const tabWarmups: Record<string, () => void> = {
  "export:backup": () => warmRoute("/backup", "normal"),
};

/** The suite's tabs: each built page's chunk, or that page's empty state. */
export function suiteTabs(suite: Suite): PanelTab[] {
  return suite.tabs.map((tab) => {
    const key = `${suite.subId}:${tab.id}`;
    const built = suiteTabLoaders[key];
    return {
      id: tab.id,
      label: t(tab.labelKey),
      hint: t(tab.hintKey),
      Component: built ? lazyPage(built) : tabEmpty(tab.labelKey),
      preload: () => {
        tabWarmups[key]?.();
        return built ? pageLoaders[built]() : Promise.resolve();
      },
    };
  });
}

export function SuitePage({ suite }: { suite: Suite }) {
  const tabs = useMemo(() => suiteTabs(suite), [suite]);
  return <SubTabPanel suite={suite} tabs={tabs} />;
}
