// The update dialog's host and, for Traditional Chinese, the page converter.
import { lazy, Suspense, useState } from "react";
import { UpdateDialogHost } from "./UpdateDialogHost";
import { readStorage } from "../lib/storage";
import { LANG_KEY } from "../i18n";

const ZhHantBridge = lazy(() =>
  import("../i18n/ZhHantBridge").then((m) => ({ default: m.ZhHantBridge })),
);

export function UpdateMonitor() {
  const [traditional] = useState(() => (readStorage(LANG_KEY) ?? "").toLowerCase() === "zh-tw");
  return (
    <>
      <UpdateDialogHost />
      {traditional && (
        <Suspense fallback={null}>
          <ZhHantBridge />
        </Suspense>
      )}
    </>
  );
}
