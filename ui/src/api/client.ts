// The command client under every page: reads cached briefly and shared while in flight, writes that
// drop every cached answer, and the mutation epoch that tells other tabs to drop theirs.
import { useSyncExternalStore } from "react";
import { invoke } from "../shell/ipc";
import { canonicalJson } from "../lib/instant-resource";
import { readStorage, removeKeysWithPrefix, removeStorage, writeStorage } from "../lib/storage";
import { expandPackedSeries } from "./packedSeries";
import { viewPackRetryRequest, type ViewPackRetry } from "./viewPackRetry";

export const EPOCH_KEY = "kovra.analysisMutationEpoch.v1";
export const LONG_TTL_MS = 600_000;
export const DEFAULT_TTL_MS = 30_000;
const CLEARED_PREFIXES = ["kovra.instantResource.v1:", "kovra.dashboardSnapshot."];

function readStoredEpoch(): number {
  const n = Number(readStorage(EPOCH_KEY));
  return Number.isFinite(n) && n > 0 ? n : 0;
}

let cacheGeneration = 0;
let lastEpoch = readStoredEpoch();
const resultCache = new Map<string, { value: unknown; expiresAt: number }>();
const inFlight = new Map<string, Promise<unknown>>();
const listeners = new Set<() => void>();
const publications = new Map<string, Promise<boolean>>();

// Read by the view-pack publication; set by the app store so the client needs no import of it.
let previewFlag: () => boolean = () => false;
export function setPreviewFlagReader(reader: () => boolean): void {
  previewFlag = reader;
}

function describeFailure(f: unknown): unknown {
  if (f instanceof Error) return { name: f.name, message: f.message };
  if (f !== null && typeof f === "object") {
    const o = f as Record<string, unknown>;
    return { code: o.code, message: o.message, recoverable: o.recoverable };
  }
  return { message: String(f) };
}

function logFailure(command: string, failure: unknown): void {
  if (command === "kovra_log") return;
  try {
    Promise.resolve(
      invoke("kovra_log", {
        payload: {
          level: "error",
          msg: `[KOVRA invoke] ${command} failed`,
          ctx: describeFailure(failure),
        },
      }),
    ).catch(() => undefined);
  } catch {
    // logging never fails the caller
  }
}

function publish(req: ViewPackRetry): Promise<boolean> {
  const key = [req.runId, req.scope, req.paramsHash, req.contentVersion ?? ""].join(":");
  const pending = publications.get(key);
  if (pending) return pending;
  let preview = false;
  try {
    preview = previewFlag() === true;
  } catch {
    preview = false;
  }
  const p = invoke<unknown>("kovra_ea_library_analyze", {
    runId: req.runId,
    metric: req.scope,
    paramsHash: req.paramsHash,
    contentVersion: req.contentVersion,
    preview,
  })
    .then(
      (r) =>
        r !== null && typeof r === "object" && (r as Record<string, unknown>).status === "ready",
    )
    .catch(() => false)
    .finally(() => publications.delete(key));
  publications.set(key, p);
  return p;
}

export async function invokeCommand<T = unknown>(
  command: string,
  args?: Record<string, unknown>,
): Promise<T> {
  const a = args ?? {};
  try {
    return expandPackedSeries(await invoke(command, a)) as T;
  } catch (failure) {
    const retry = command === "kovra_ea_library_analyze" ? null : viewPackRetryRequest(failure);
    if (retry && (await publish(retry))) {
      try {
        return expandPackedSeries(await invoke(command, a)) as T;
      } catch (second) {
        logFailure(command, second);
        throw second;
      }
    }
    logFailure(command, failure);
    throw failure;
  }
}

export function cachedRead<T = unknown>(
  command: string,
  args?: Record<string, unknown>,
  ttlMs: number = DEFAULT_TTL_MS,
): Promise<T> {
  const key = `${cacheGeneration}:${command}:${canonicalJson(args ?? {})}`;
  const hit = resultCache.get(key);
  if (hit && hit.expiresAt > Date.now()) return Promise.resolve(hit.value as T);
  const pending = inFlight.get(key);
  if (pending) return pending as Promise<T>;
  const request = invokeCommand<T>(command, args).then((value) => {
    resultCache.set(key, { value, expiresAt: Date.now() + ttlMs });
    return value;
  });
  inFlight.set(key, request);
  const clear = () => {
    if (inFlight.get(key) === request) inFlight.delete(key);
  };
  request.then(clear, clear);
  return request;
}

function dropCaches(): void {
  cacheGeneration += 1;
  resultCache.clear();
  inFlight.clear();
}

function notify(): void {
  for (const l of [...listeners]) l();
}

function invalidate(command: string): void {
  dropCaches();
  lastEpoch = Math.max(Date.now(), lastEpoch + 1, readStoredEpoch() + 1);
  removeKeysWithPrefix(CLEARED_PREFIXES);
  if (command === "kovra_restore_backup") {
    removeStorage("kovra.accounts.cache.v1");
    removeStorage("kovra-analysis-basis-v1");
    try {
      window.dispatchEvent(new Event("kovra-analysis-basis-change"));
    } catch {
      // no window
    }
  }
  writeStorage(EPOCH_KEY, String(lastEpoch));
  notify();
}

export async function writeCommand<T = unknown>(
  command: string,
  args?: Record<string, unknown>,
): Promise<T> {
  const result = await invokeCommand<T>(command, args);
  invalidate(command);
  return result;
}

if (typeof window !== "undefined") {
  window.addEventListener("storage", (e) => {
    if (e.key !== EPOCH_KEY || e.newValue === null) return;
    const n = Number(e.newValue);
    if (!Number.isFinite(n) || n <= lastEpoch) return;
    lastEpoch = n;
    dropCaches();
    removeKeysWithPrefix(CLEARED_PREFIXES);
    notify();
  });
}

export function currentMutationEpoch(): number {
  return Math.max(lastEpoch, readStoredEpoch());
}

function subscribe(listener: () => void): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

export function useMutationEpoch(): number {
  return useSyncExternalStore(subscribe, currentMutationEpoch, currentMutationEpoch);
}

// For tests: a fresh module state.
export function resetClientStateForTests(): void {
  cacheGeneration = 0;
  lastEpoch = readStoredEpoch();
  resultCache.clear();
  inFlight.clear();
  publications.clear();
}
