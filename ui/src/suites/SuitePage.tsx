import { useMemo } from "react";
import { EmptyState } from "../components/analysis";
import { t } from "../i18n";
import { SubTabPanel, type PanelTab } from "./SubTabPanel";
import type { Suite } from "./suiteDefinitions";

// Tabs whose analysis page is not part of this build show that page's own empty state.
function tabEmpty(labelKey: string) {
  return function TabEmpty() {
    return <EmptyState title={t(labelKey)} description={t("common.empty")} height={320} />;
  };
}

export function SuitePage({ suite }: { suite: Suite }) {
  const tabs = useMemo<PanelTab[]>(
    () =>
      suite.tabs.map((tab) => ({
        id: tab.id,
        label: t(tab.labelKey),
        hint: t(tab.hintKey),
        Component: tabEmpty(tab.labelKey),
        preload: () => Promise.resolve(),
      })),
    [suite],
  );
  return <SubTabPanel suite={suite} tabs={tabs} />;
}
