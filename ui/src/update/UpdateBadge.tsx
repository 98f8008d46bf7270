// The badge that tells of an available or downloading update from the update store.
import { AlertCircle, CheckCircle2, CloudDownload, LoaderCircle } from "lucide-react";
import { selectAvailableUpdate, updatePresent, useUpdateStore } from "./updateStore";
import { APP_VERSION } from "./versions";
import { t } from "../i18n";

export function badgeText(s: ReturnType<typeof useUpdateStore.getState>): string {
  const present = updatePresent(s);
  if (s.status === "checking" && !present) return t("components.update_monitor.checking");
  if (s.status === "downloading")
    return t("components.update_monitor.downloading", {
      percent: Math.round(Number(s.progress?.progress ?? 0) * 100),
    });
  if (s.status === "downloaded") return t("components.update_monitor.downloaded");
  if (s.status === "installing") return t("components.update_monitor.installing");
  if (present)
    return t("components.update_monitor.available", {
      version: selectAvailableUpdate(s)?.latestVersion,
    });
  if (s.status === "error") return t("components.update_monitor.error");
  return t("components.update_monitor.current", {
    version: s.result?.currentVersion || APP_VERSION,
  });
}

export function UpdateBadge() {
  const s = useUpdateStore();
  const present = updatePresent(s);
  const busy = s.status === "downloading" || s.status === "downloaded" || s.status === "installing";
  const text = badgeText(s);
  const spinning =
    s.status === "downloading" ||
    s.status === "installing" ||
    (s.status === "checking" && !present);
  const Icon =
    s.status === "downloaded"
      ? CheckCircle2
      : spinning
        ? LoaderCircle
        : present && !busy
          ? CloudDownload
          : s.status === "error"
            ? AlertCircle
            : CheckCircle2;
  const tint =
    s.status === "downloaded"
      ? "bg-success/10 text-success"
      : present && !busy
        ? "bg-warning/10 text-warning"
        : s.status === "error"
          ? "bg-danger/10 text-danger"
          : "text-text-muted";
  const onClick = () => {
    if (present || busy || s.status === "error") {
      s.openUpdateDialog();
      if (s.status === "error" && !selectAvailableUpdate(s))
        void s.checkForUpdates({ silent: false, showDialog: true, force: true });
    } else void s.checkForUpdates({ silent: false, showDialog: true, force: true });
  };
  return (
    <button
      type="button"
      onClick={onClick}
      title={s.lastError ?? text}
      className={`flex h-[18px] max-w-[220px] items-center gap-1 rounded-full px-2 ${tint}`}
      data-testid="update-badge"
    >
      <Icon className={`h-3 w-3 shrink-0 ${spinning ? "animate-spin" : ""}`} />
      <span className="truncate">{text}</span>
      {present && !busy && <span className="h-1.5 w-1.5 rounded-full bg-warning" />}
    </button>
  );
}
