// The last dashboard view of each scope, kept in local storage for the first frame of a start.
import { readJson, removeStorage, writeStorage } from "../../lib/storage";

export const INDEX_KEY = "kovra.dashboardSnapshot.index.v1";
export const DATA_PREFIX = "kovra.dashboardSnapshot.data.v1";
export const SNAPSHOT_MAX_AGE_MS = 604_800_000;

export interface DashboardData {
  metrics: Record<string, unknown>;
  monthly: unknown;
  recentTrades: Record<string, unknown>[];
  partialError: string | null;
}

export interface SnapshotMeta {
  scopeKey: string;
  scopeKind: string;
  scopeId: string;
  scopeLabel: string;
  storageKey: string;
  storedAt: number;
}

interface SnapshotIndex {
  schemaVersion: 1;
  updatedAt: number;
  scopes: Record<string, SnapshotMeta>;
}

export const isDashboardView = (v: unknown): v is DashboardData =>
  v !== null &&
  typeof v === "object" &&
  (v as DashboardData).metrics !== null &&
  typeof (v as DashboardData).metrics === "object";

export const dataKey = (scopeKey: string) => `${DATA_PREFIX}:${encodeURIComponent(scopeKey)}`;

function readIndex(): SnapshotIndex {
  const raw = readJson<Record<string, unknown>>(INDEX_KEY);
  if (!raw || raw.schemaVersion !== 1 || raw.scopes === null || typeof raw.scopes !== "object") {
    return { schemaVersion: 1, updatedAt: Date.now(), scopes: {} };
  }
  const updatedAt =
    typeof raw.updatedAt === "number" && Number.isFinite(raw.updatedAt)
      ? raw.updatedAt
      : Date.now();
  return { schemaVersion: 1, updatedAt, scopes: raw.scopes as Record<string, SnapshotMeta> };
}

function readRecord(
  scopeKey: string,
  maxAgeMs: number,
): { storedAt: number; data: DashboardData } | null {
  const rec = readJson<Record<string, unknown>>(dataKey(scopeKey));
  if (!rec || typeof rec.storedAt !== "number" || !("data" in rec)) return null;
  if (Date.now() - rec.storedAt > maxAgeMs) return null;
  if (!isDashboardView(rec.data)) return null;
  return { storedAt: rec.storedAt, data: rec.data };
}

export function readDashboardSnapshot(scopeKeys: string[], maxAgeMs = SNAPSHOT_MAX_AGE_MS) {
  const index = readIndex();
  for (const key of scopeKeys) {
    const rec = readRecord(key, maxAgeMs);
    if (rec) return { storedAt: rec.storedAt, data: rec.data, meta: index.scopes[key] ?? null };
  }
  return null;
}

export function writeDashboardSnapshot(s: {
  scopeKey: string;
  scopeKind: string;
  scopeId: string;
  scopeLabel: string;
  data: DashboardData;
  storedAt?: number;
}): void {
  if (!s.scopeKey || !s.scopeId) return;
  const storedAt = s.storedAt ?? Date.now();
  const storageKey = dataKey(s.scopeKey);
  writeStorage(storageKey, JSON.stringify({ storedAt, data: s.data }));
  const index = readIndex();
  index.scopes[s.scopeKey] = {
    scopeKey: s.scopeKey,
    scopeKind: s.scopeKind,
    scopeId: s.scopeId,
    scopeLabel: s.scopeLabel,
    storageKey,
    storedAt,
  };
  index.updatedAt = Date.now();
  writeStorage(INDEX_KEY, JSON.stringify(index));
}

export function clearDashboardSnapshot(scopeKey: string): void {
  if (!scopeKey) return;
  removeStorage(dataKey(scopeKey));
  const index = readIndex();
  if (scopeKey in index.scopes) {
    delete index.scopes[scopeKey];
    writeStorage(INDEX_KEY, JSON.stringify(index));
  }
}

export interface ResourceKeyInput {
  accountId?: string | null;
  projectId?: string | null;
  filter?: unknown;
  initialBalance: number;
  mutationEpoch: number;
}

export const dashboardResourceKey = (k: ResourceKeyInput) => [
  "dashboard",
  k.accountId ?? null,
  k.projectId ?? null,
  k.filter ?? null,
  k.initialBalance,
  k.mutationEpoch,
];
export const performanceResourceKey = (k: ResourceKeyInput) => [
  "performance",
  ...dashboardResourceKey(k).slice(1),
];
export const fallbackResourceKey = (k: {
  accountId?: string | null;
  projectId?: string | null;
}) => [
  "dashboard:last-snapshot",
  k.projectId ? "project" : "account",
  k.projectId ?? k.accountId ?? null,
];

export function performanceToDashboard(entry: unknown): DashboardData | null {
  const e = entry as { metrics?: unknown; monthly?: unknown } | null;
  if (!e || e.metrics === null || typeof e.metrics !== "object") return null;
  return {
    metrics: e.metrics as Record<string, unknown>,
    monthly: e.monthly ?? null,
    recentTrades: [],
    partialError: null,
  };
}

export const stripDashboard = (d: DashboardData): DashboardData => ({
  ...d,
  recentTrades: [],
  partialError: null,
});
