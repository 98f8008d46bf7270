import { lazy, Suspense, useEffect, useState } from "react";
import { useUpdateStore } from "./updateStore";
import { readStorage } from "../lib/storage";
import { LANG_KEY } from "../i18n";

const ZhHantBridge = lazy(() =>
  import("../i18n/ZhHantBridge").then((m) => ({ default: m.ZhHantBridge })),
);

// Arms the silent update check and, for Traditional Chinese, mounts the page converter.
// The update dialog itself belongs to the application-update pages.
export function UpdateMonitor() {
  const [traditional] = useState(() => (readStorage(LANG_KEY) ?? "").toLowerCase() === "zh-tw");
  useEffect(() => useUpdateStore.getState().startAutoUpdateCheck(), []);
  if (!traditional) return null;
  return (
    <Suspense fallback={null}>
      <ZhHantBridge />
    </Suspense>
  );
}
