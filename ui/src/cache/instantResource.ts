import { useCallback, useEffect, useRef, useState } from "react";
import { canonicalJson, fnv1a32 } from "../lib/canonicalJson";
import { readJson, writeStorage } from "../lib/storage";
import { useAppStore } from "../stores/appStore";
import { errorText } from "../errors/errorText";

// Stale-while-revalidate results in local storage: the last result shows at once, a fresh one replaces it.

export const INSTANT_PREFIX = "kovra.instantResource.v1";
export const MAX_AGE_MS = 604_800_000;
export const REFRESH_DELAY_MS = 650;

export interface CacheEntry<T = unknown> {
  storedAt: number;
  data: T;
}

export function instantStorageKey(key: unknown): string {
  const text = typeof key === "string" ? key : canonicalJson(key);
  return `${INSTANT_PREFIX}:${fnv1a32(text)}`;
}

export function readInstantResource<T = unknown>(
  key: unknown,
  maxAgeMs = MAX_AGE_MS,
): CacheEntry<T> | null {
  const entry = readJson<Record<string, unknown>>(instantStorageKey(key));
  if (entry === null || typeof entry !== "object") return null;
  if (typeof entry.storedAt !== "number" || !Number.isFinite(entry.storedAt) || !("data" in entry))
    return null;
  if (Date.now() - entry.storedAt > maxAgeMs) return null;
  return { storedAt: entry.storedAt, data: entry.data as T };
}

export function writeInstantResource<T>(key: unknown, data: T): CacheEntry<T> {
  const entry = { storedAt: Date.now(), data };
  writeStorage(instantStorageKey(key), JSON.stringify(entry));
  return entry;
}

export interface InstantOptions<T> {
  key: unknown;
  fallbackKey?: unknown;
  readFallback?: () => CacheEntry<T> | null;
  writeExactCache?: (result: T) => T;
  writeFallback?: (result: T) => T;
  onCacheWrite?: (fallbackValue: T, exact: CacheEntry<T>) => void;
  enabled?: boolean;
  refreshEnabled?: boolean;
  load: () => Promise<T>;
  deps?: unknown[];
  staleMs?: number;
  refreshDelayMs?: number;
}

export interface InstantState<T> {
  data: T | null;
  loading: boolean;
  refreshing: boolean;
  error: string | null;
  remoteError: string | null;
  lastUpdatedAt: number | null;
  fromCache: boolean;
  fallback: boolean;
}

const EMPTY: InstantState<never> = {
  data: null,
  loading: false,
  refreshing: false,
  error: null,
  remoteError: null,
  lastUpdatedAt: null,
  fromCache: false,
  fallback: false,
};

interface Read<T> {
  entry: CacheEntry<T> | null;
  fallback: boolean;
}

function readCache<T>(o: InstantOptions<T>, staleMs: number): Read<T> {
  const exact = readInstantResource<T>(o.key, staleMs);
  if (exact) return { entry: exact, fallback: false };
  if (o.fallbackKey !== undefined) {
    const fb = readInstantResource<T>(o.fallbackKey, staleMs);
    if (fb) return { entry: fb, fallback: true };
  }
  const r = o.readFallback?.() ?? null;
  return r ? { entry: r, fallback: true } : { entry: null, fallback: false };
}

export function useInstantResource<T>(
  options: InstantOptions<T>,
): InstantState<T> & { reload: () => void } {
  const engineReady = useAppStore((s) => s.sidecarStatus === "ready");
  const enabled = options.enabled ?? true;
  const refreshEnabled = options.refreshEnabled ?? engineReady;
  const staleMs = options.staleMs ?? MAX_AGE_MS;
  const delay = options.refreshDelayMs ?? REFRESH_DELAY_MS;
  const storageKey = instantStorageKey(options.key);
  const fallbackStorageKey =
    options.fallbackKey === undefined ? "" : instantStorageKey(options.fallbackKey);
  const latest = useRef(options);
  latest.current = options;
  const [reloadCount, setReloadCount] = useState(0);
  const [state, setState] = useState<InstantState<T>>(() => {
    if (!enabled) return EMPTY;
    const r = readCache(options, staleMs);
    return {
      ...EMPTY,
      data: r.entry ? r.entry.data : null,
      loading: !r.entry,
      lastUpdatedAt: r.entry?.storedAt ?? null,
      fromCache: !!r.entry,
      fallback: r.fallback,
    };
  });
  const shown = useRef(state);
  shown.current = state;
  const previousKey = useRef<string | null>(null);

  useEffect(() => {
    if (!enabled) {
      setState(EMPTY);
      previousKey.current = storageKey;
      return;
    }
    let cancelled = false;
    const o = latest.current;
    const r = readCache(o, staleMs);
    const keyChanged = previousKey.current !== null && previousKey.current !== storageKey;
    previousKey.current = storageKey;
    const prev = shown.current;
    const first: InstantState<T> = {
      data: r.entry ? r.entry.data : keyChanged ? null : prev.data,
      loading: !r.entry && (keyChanged || prev.data === null),
      refreshing: false,
      error: null,
      remoteError: null,
      lastUpdatedAt: r.entry ? r.entry.storedAt : prev.lastUpdatedAt,
      fromCache: !!r.entry,
      fallback: r.fallback,
    };
    setState(first);
    if (!refreshEnabled) return;
    const timer = r.entry
      ? setTimeout(() => !cancelled && setState((s) => ({ ...s, refreshing: true })), delay)
      : null;
    o.load().then(
      (result) => {
        if (cancelled) return;
        if (timer) clearTimeout(timer);
        const exact = writeInstantResource(
          o.key,
          o.writeExactCache ? o.writeExactCache(result) : result,
        );
        const fb = o.writeFallback ? o.writeFallback(result) : result;
        if (o.fallbackKey !== undefined) writeInstantResource(o.fallbackKey, fb);
        o.onCacheWrite?.(fb, exact);
        setState({ ...EMPTY, data: result, lastUpdatedAt: exact.storedAt });
      },
      (failure) => {
        if (cancelled) return;
        if (timer) clearTimeout(timer);
        const text = errorText(failure);
        const data = first.data ?? r.entry?.data ?? null;
        if (data !== null) {
          setState({
            data,
            loading: false,
            refreshing: false,
            error: null,
            remoteError: text,
            lastUpdatedAt: first.lastUpdatedAt ?? r.entry?.storedAt ?? null,
            fromCache: true,
            fallback: first.fallback,
          });
        } else {
          setState({ ...EMPTY, error: text });
        }
      },
    );
    return () => {
      cancelled = true;
      if (timer) clearTimeout(timer);
    };
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [
    enabled,
    refreshEnabled,
    storageKey,
    fallbackStorageKey,
    staleMs,
    delay,
    reloadCount,
    ...(options.deps ?? []),
  ]);

  const reload = useCallback(() => setReloadCount((n) => n + 1), []);
  return { ...state, reload };
}
