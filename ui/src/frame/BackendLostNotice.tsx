// The notice, above every page, that the back end has gone away.
import { useEffect } from "react";
import { WifiOff } from "lucide-react";
import { watchStream } from "../shell/events";
import { useConnectionStore } from "../stores/connectionStore";
import { t } from "../i18n";

// Says plainly, above every page, that the back end has gone: from then on every action of the
// page fails, so the user must not be left reading figures that look alive.
export function BackendLostNotice() {
  const lost = useConnectionStore((s) => s.backendLost);
  useEffect(() => watchStream((open) => useConnectionStore.getState().setBackendLost(!open)), []);
  if (!lost) return null;
  return (
    <div
      role="alert"
      data-testid="backend-lost"
      className="flex shrink-0 items-center gap-2 border-b border-danger/40 bg-danger/10 px-4 py-2 text-sm text-danger"
    >
      <WifiOff className="h-4 w-4 shrink-0" />
      <span>{t("components.status_bar.lost_notice")}</span>
    </div>
  );
}
