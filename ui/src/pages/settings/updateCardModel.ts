// What the software-update card of the settings page shows, from the update store alone.
import {
  selectAvailableUpdate,
  type CheckResult,
  type UpdateStatus,
} from "../../update/updateStore";
import { APP_VERSION } from "../../update/versions";

export interface UpdateCardInputs {
  status: UpdateStatus;
  result: CheckResult | null;
  cachedAvailableUpdate: CheckResult | null;
  lastCheckedAt: number | null;
  lastError: string | null;
}

// The status line as a translation key and its values.
export function updateStatusLine(
  s: UpdateCardInputs,
  formatTime: (ms: number) => string,
): [string, Record<string, unknown>?] {
  const latest = selectAvailableUpdate(s)?.latestVersion;
  switch (s.status) {
    case "checking":
      return ["settings.update.status_checking"];
    case "downloading":
      return ["settings.update.status_downloading"];
    case "downloaded":
      return ["settings.update.status_downloaded"];
    case "installing":
      return ["settings.update.status_installing"];
    case "error":
      return s.lastError
        ? ["settings.update.status_error_with_message", { message: s.lastError }]
        : ["settings.update.status_error"];
    default:
      if (s.status === "available" && latest)
        return ["settings.update.status_available", { version: latest }];
      if (s.lastCheckedAt !== null)
        return ["settings.update.status_checked_at", { time: formatTime(s.lastCheckedAt) }];
      return ["settings.update.keep_latest_desc"];
  }
}

export const currentVersionText = (s: UpdateCardInputs) =>
  `v${s.result?.currentVersion || APP_VERSION}`;

export function latestVersionText(s: UpdateCardInputs): string {
  const v = selectAvailableUpdate(s)?.latestVersion;
  return v ? `v${v}` : "-";
}

// Which buttons the card offers besides the check.
export function updateCardActions(s: UpdateCardInputs): {
  install: boolean;
  download: boolean;
  view: boolean;
} {
  const present = !!selectAvailableUpdate(s);
  const downloaded = s.status === "downloaded";
  return {
    install: downloaded,
    download: !downloaded && present,
    view: present || downloaded || s.status === "error",
  };
}
