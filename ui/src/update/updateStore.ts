// The software update's state: the check, the download, the dismissed version and the update
// kept from the last check, for the dialog, the badge and the settings card.
import { create } from "zustand";
import { toast } from "sonner";
import { commandApi } from "../api/commandApi";
import type { UpdateCheckReply } from "../api/decode";
import { errorText } from "../errors/errorText";
import { onBackendEvent, EVENTS } from "../events/backendEvents";
import { readJson, readStorage, removeStorage, writeStorage } from "../lib/storage";
import { t } from "../i18n";
import { APP_VERSION, compareVersions } from "./versions";

export const CACHED_UPDATE_KEY = "kovra.cachedAvailableUpdate.v1";
export const DISMISSED_KEY = "kovra.dismissedUpdateVersion";

export type UpdateStatus =
  | "idle"
  | "checking"
  | "available"
  | "no-update"
  | "downloading"
  | "downloaded"
  | "installing"
  | "error";
export type CheckResult = UpdateCheckReply;
type Rec = Record<string, unknown>;

const BUSY: UpdateStatus[] = ["downloading", "downloaded", "installing"];

function readCachedUpdate(): CheckResult | null {
  const rec = readJson<{ result?: CheckResult }>(CACHED_UPDATE_KEY);
  const r = rec?.result;
  if (!r || r.available !== true || typeof r.latestVersion !== "string" || r.latestVersion === "")
    return null;
  if (compareVersions(r.latestVersion, APP_VERSION) <= 0) {
    removeStorage(CACHED_UPDATE_KEY);
    return null;
  }
  return r;
}

export function selectAvailableUpdate(s: {
  result: CheckResult | null;
  cachedAvailableUpdate: CheckResult | null;
}): CheckResult | null {
  return s.result?.available === true ? s.result : s.cachedAvailableUpdate;
}

export const updatePresent = (s: {
  result: CheckResult | null;
  cachedAvailableUpdate: CheckResult | null;
}) => {
  const u = selectAvailableUpdate(s);
  return !!u && u.available === true && !!u.latestVersion;
};

export function downloadPayload(u: CheckResult | null): Rec | null {
  if (!u || !u.latestVersion || !u.url || !u.sha256) return null;
  const p: Rec = {
    version: u.latestVersion,
    url: u.url,
    sha256: u.sha256,
    sizeBytes: u.sizeBytes,
    pubDate: u.pubDate,
    mandatory: u.mandatory,
    keyId: u.keyId,
    signedAt: u.signedAt,
    signature: u.signature,
  };
  if (u.channel !== undefined) p.channel = u.channel;
  return p;
}

interface UpdateState {
  status: UpdateStatus;
  result: CheckResult | null;
  cachedAvailableUpdate: CheckResult | null;
  downloaded: Rec | null;
  progress: Rec | null;
  lastCheckedAt: number | null;
  lastError: string | null;
  dialogOpen: boolean;
  autoCheckStarted: boolean;
  startAutoUpdateCheck: () => void;
  checkForUpdates: (o?: {
    silent?: boolean;
    showDialog?: boolean;
    force?: boolean;
  }) => Promise<void>;
  openUpdateDialog: () => void;
  dismissUpdateDialog: () => void;
  downloadAvailableUpdate: () => Promise<void>;
  installDownloadedUpdate: () => Promise<void>;
  clearStaleCachedUpdateForVersion: (version?: string) => void;
}

let subscribed: Promise<unknown> | null = null;
let autoTimer: number | null = null;

const cached = readCachedUpdate();

export const useUpdateStore = create<UpdateState>((set, get) => {
  const ensureSubscription = () => {
    if (subscribed) return;
    subscribed = onBackendEvent<Rec>(EVENTS.UPDATE_PROGRESS, (payload) => {
      const phase = payload?.phase;
      const s = get();
      let status = s.status;
      if (phase === "downloading") status = "downloading";
      else if (phase === "verified") status = s.downloaded ? "downloaded" : "downloading";
      else if (phase === "installing") status = "installing";
      set({ progress: payload, status });
    }).catch(() => {
      subscribed = null;
    });
  };
  return {
    status: cached ? "available" : "idle",
    result: cached,
    cachedAvailableUpdate: cached,
    downloaded: null,
    progress: null,
    lastCheckedAt: null,
    lastError: null,
    dialogOpen: false,
    autoCheckStarted: false,
    startAutoUpdateCheck: () => {
      ensureSubscription();
      if (get().autoCheckStarted) return;
      set({ autoCheckStarted: true });
      if (autoTimer !== null) window.clearTimeout(autoTimer);
      autoTimer = window.setTimeout(
        () => void get().checkForUpdates({ silent: true, showDialog: false }),
        2400,
      );
    },
    checkForUpdates: async ({ silent = true, showDialog = false, force = false } = {}) => {
      ensureSubscription();
      const s = get();
      if (BUSY.includes(s.status)) {
        if (showDialog) set({ dialogOpen: true });
        return;
      }
      if (s.status === "checking" && !force) return;
      set({
        ...(showDialog ? { dialogOpen: true } : {}),
        status: "checking",
        lastError: null,
        progress: null,
      });
      try {
        const r = (await commandApi.updateCheck("stable")) as CheckResult;
        if (r?.available !== true) {
          get().clearStaleCachedUpdateForVersion(r?.currentVersion);
          set({
            status: "no-update",
            result: r,
            cachedAvailableUpdate: null,
            downloaded: null,
            progress: null,
            lastError: null,
            lastCheckedAt: Date.now(),
          });
          if (!silent || showDialog)
            toast.success(r?.message || t("components.app_update.already_latest"));
          return;
        }
        if (r.latestVersion)
          writeStorage(CACHED_UPDATE_KEY, JSON.stringify({ storedAt: Date.now(), result: r }));
        const dismissed = readStorage(DISMISSED_KEY);
        set({
          status: "available",
          result: r,
          cachedAvailableUpdate: r,
          downloaded: null,
          progress: null,
          lastError: null,
          lastCheckedAt: Date.now(),
          dialogOpen: showDialog || r.mandatory === true || r.latestVersion !== dismissed,
        });
      } catch (err) {
        const text = errorText(err);
        const known = !!selectAvailableUpdate(get());
        set({
          lastError: text,
          lastCheckedAt: Date.now(),
          status: known ? "available" : "error",
          dialogOpen: showDialog || !silent,
        });
        if (!silent || showDialog)
          toast.error(t("components.app_update.check_failed", { message: text }));
      }
    },
    openUpdateDialog: () => set({ dialogOpen: true }),
    dismissUpdateDialog: () => {
      const s = get();
      if (s.result?.latestVersion && s.result.mandatory !== true && s.status !== "installing")
        writeStorage(DISMISSED_KEY, s.result.latestVersion);
      set({ dialogOpen: false });
    },
    downloadAvailableUpdate: async () => {
      ensureSubscription();
      const payload = downloadPayload(selectAvailableUpdate(get()));
      if (!payload) return;
      set({ status: "downloading", lastError: null, progress: null });
      try {
        const downloaded = (await commandApi.updateDownload(payload)) as Rec;
        set({ downloaded, status: "downloaded", progress: null, lastError: null });
        toast.success(t("components.app_update.download_verified_toast"));
      } catch (err) {
        const text = errorText(err);
        set({ status: "error", lastError: text });
        toast.error(t("components.app_update.download_failed", { message: text }));
      }
    },
    installDownloadedUpdate: async () => {
      const d = get().downloaded;
      if (!d) return;
      set({ status: "installing", lastError: null });
      try {
        await commandApi.updateInstall({ version: String(d.version ?? "") });
      } catch (err) {
        const text = errorText(err);
        set({ status: "downloaded", lastError: text });
        toast.error(t("components.app_update.install_failed", { message: text }));
      }
    },
    clearStaleCachedUpdateForVersion: (version) => {
      const v = (version ?? "").trim() || APP_VERSION;
      const c =
        get().cachedAvailableUpdate ??
        readJson<{ result?: CheckResult }>(CACHED_UPDATE_KEY)?.result ??
        null;
      if (c?.latestVersion && compareVersions(c.latestVersion, v) <= 0) {
        removeStorage(CACHED_UPDATE_KEY);
        set({ cachedAvailableUpdate: null });
      }
    },
  };
});
