// What the update dialog shows, derived from the update store alone.
import { selectAvailableUpdate, type CheckResult, type UpdateStatus } from "./updateStore";

import { formatFixed, formatDate } from "../lib/format";

export interface DialogInputs {
  status: UpdateStatus;
  result: CheckResult | null;
  cachedAvailableUpdate: CheckResult | null;
  downloaded: Record<string, unknown> | null;
  progress: Record<string, unknown> | null;
}

export const isCheckingView = (s: DialogInputs) =>
  s.status === "checking" && !selectAvailableUpdate(s);
export const isErrorView = (s: DialogInputs) => s.status === "error" && !selectAvailableUpdate(s);

export const canDownload = (u: CheckResult | null) =>
  !!u && !!u.url && !!u.sha256 && !!u.latestVersion;

export function percent(progress: Record<string, unknown> | null): number {
  const p = Number(progress?.progress ?? 0);
  return Number.isFinite(p) ? Math.round(p * 100) : 0;
}

export function progressShown(s: DialogInputs): boolean {
  if (s.status === "downloaded" || s.status === "installing") return true;
  return s.status === "downloading" && Number(s.progress?.done ?? 0) > 0;
}

export function sizeText(bytes: unknown): string {
  const n = typeof bytes === "number" ? bytes : Number(bytes);
  if (bytes === null || bytes === undefined || !Number.isFinite(n) || n <= 0) return "-";
  if (n < 1_048_576) return `${Math.round(n / 1024)} KB`;
  return `${formatFixed(n / 1_048_576, 1)} MB`;
}

export function dateText(value: unknown, locale?: string): string {
  if (value === null || value === undefined || value === "") return "-";
  const text = String(value);
  const d = new Date(text);
  return Number.isNaN(d.getTime()) ? text : formatDate(d, locale);
}

// The translation key naming the release channel.
export function channelLabelKey(channel: unknown): string {
  const c = String(channel ?? "")
    .trim()
    .toLowerCase();
  if (c === "" || c === "stable") return "components.app_update.channel_stable";
  if (c === "beta") return "components.app_update.channel_beta";
  return "components.app_update.channel_default";
}

// Back-end wording that means nothing to the user is replaced by the status's own text.
const TECHNICAL = [
  "sha256",
  "sha-256",
  "checksum",
  "manifest",
  "sidecar",
  "expected",
  "got",
  "kovra_",
];

export function progressMessage(
  message: unknown,
  status: UpdateStatus,
  t: (key: string) => string,
): string {
  const text = typeof message === "string" ? message.trim() : "";
  const lower = text.toLowerCase();
  if (text !== "" && !TECHNICAL.some((f) => lower.includes(f))) return text;
  if (status === "downloading") return t("components.app_update.msg_downloading");
  if (status === "downloaded") return t("components.app_update.msg_verified");
  if (status === "installing") return t("components.app_update.msg_installing");
  return t("components.app_update.msg_preparing");
}

export type StepState = "done" | "active" | "idle";

export function stepStates(s: DialogInputs): StepState[] {
  const pick = (done: boolean, active: boolean): StepState =>
    done ? "done" : active ? "active" : "idle";
  return [
    pick(!!s.downloaded, s.status === "available" || s.status === "checking"),
    pick(s.status === "downloaded", s.status === "downloading"),
    pick(s.status === "downloaded", s.status === "downloaded"),
    pick(false, s.status === "installing"),
  ];
}

// Release notes as paragraphs: headings lose their '#', a blank line is a spacer (null).
export function noteLines(notes: unknown): (string | null)[] {
  if (typeof notes !== "string" || notes === "") return [];
  return notes.split(/\r?\n/).map((line) => {
    if (line.trim() === "") return null;
    return line.replace(/^#+\s*/, "");
  });
}
