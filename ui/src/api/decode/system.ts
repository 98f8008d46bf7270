// What the back end answers to the application, engine-component, update and dashboard-snapshot
// commands.
import type { Rec } from "./shape";

/** Version, engine status and the workspace paths of this installation. */
export interface AppInfoReply {
  version: string;
  sidecar_status: string;
  sidecar_version: string | null;
  workspace_dir: string;
  db_path: string;
  platform: string;
  arch: string;
  [key: string]: unknown;
}

/** The engine component: whether it is installed, where from, and what the page shows of it. */
export type ComponentStatusReply = Rec;

/** The engine start or restart: the engine's state once it answers. */
export type EngineReadyReply = Rec;

/** The last dashboard shown for a scope. */
export interface StoredDashboardSnapshot {
  scope_key: string;
  scope_kind: string;
  scope_id: string | null;
  scope_label: string;
  data: unknown;
  stored_at: number;
  [key: string]: unknown;
}

/** The stored dashboard snapshot, or null when none is stored. */
export type DashboardSnapshotReply = StoredDashboardSnapshot | null;

/** The update check: whether a newer version is offered, and its details. */
export type UpdateCheckReply = Rec & {
  available?: boolean;
  latestVersion?: string;
  currentVersion?: string;
  mandatory?: boolean;
  message?: string;
};

/** A finished download: the file's receipt, handed on to the installation. */
export type UpdateDownloadReply = Rec;

/** Commands that answer nothing (null) once they are done. */
export type NoReply = null;

/** A path the back end wrote (the diagnostics archive), in display form. */
export type PathReply = string;
