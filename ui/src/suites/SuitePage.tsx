import { useMemo } from "react";
import { EmptyState } from "../components/analysis";
import { t } from "../i18n";
import { lazyPage, pageLoaders, suiteTabLoaders } from "../routing/pages";
import { SubTabPanel, type PanelTab } from "./SubTabPanel";
import type { Suite } from "./suiteDefinitions";

// Tabs whose analysis page is not part of this build show that page's own empty state; built
// tabs load their page's chunk.
function tabEmpty(labelKey: string) {
  return function TabEmpty() {
    return <EmptyState title={t(labelKey)} description={t("common.empty")} height={320} />;
  };
}

export function SuitePage({ suite }: { suite: Suite }) {
  const tabs = useMemo<PanelTab[]>(
    () =>
      suite.tabs.map((tab) => {
        const built = suiteTabLoaders[`${suite.subId}:${tab.id}`];
        return {
          id: tab.id,
          label: t(tab.labelKey),
          hint: t(tab.hintKey),
          Component: built ? lazyPage(built) : tabEmpty(tab.labelKey),
          preload: built ? pageLoaders[built] : () => Promise.resolve(),
        };
      }),
    [suite],
  );
  return <SubTabPanel suite={suite} tabs={tabs} />;
}
