// Mounted once by the shell: arms the silent check and loads the dialog's module when the
// browser is idle (at most 1.8 s), after 2.6 s, as soon as the dialog opens, or on request.
import { lazy, Suspense, useEffect, useState } from "react";
import { useUpdateStore } from "./updateStore";

const AppUpdateDialog = lazy(() =>
  import("./AppUpdateDialog").then((m) => ({ default: m.AppUpdateDialog })),
);

export const CHECK_UPDATE_EVENT = "kovra:check-update";

export function UpdateDialogHost() {
  const [load, setLoad] = useState(false);
  const open = useUpdateStore((s) => s.dialogOpen);

  useEffect(() => {
    useUpdateStore.getState().startAutoUpdateCheck();
    const now = () => setLoad(true);
    const timer = window.setTimeout(now, 2600);
    const idle =
      typeof window.requestIdleCallback === "function"
        ? window.requestIdleCallback(now, { timeout: 1800 })
        : null;
    const onCheck = () => {
      now();
      void useUpdateStore
        .getState()
        .checkForUpdates({ silent: false, showDialog: true, force: true });
    };
    window.addEventListener(CHECK_UPDATE_EVENT, onCheck);
    return () => {
      window.clearTimeout(timer);
      if (idle !== null) window.cancelIdleCallback?.(idle);
      window.removeEventListener(CHECK_UPDATE_EVENT, onCheck);
    };
  }, []);

  useEffect(() => {
    if (open) setLoad(true);
  }, [open]);

  if (!load) return null;
  return (
    <Suspense fallback={null}>
      <AppUpdateDialog />
    </Suspense>
  );
}
