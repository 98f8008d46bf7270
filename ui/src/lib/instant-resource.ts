// Stale-while-revalidate result cache in local storage: a page shows the result it showed last
// time at once and swaps in the fresh one when the engine answers. Every write command empties it
// (the command client removes all keys under the prefix).
import { useEffect, useRef, useState } from "react";

export const INSTANT_RESOURCE_PREFIX = "kovra.instantResource.v1";
export const DEFAULT_MAX_AGE_MS = 7 * 24 * 60 * 60 * 1000;
export const DEFAULT_REFRESH_DELAY_MS = 650;

/** Sorted-key JSON, so that equal objects give the same key whatever the order of their members. */
export function canonicalJson(value: unknown): string {
  if (value === undefined) return "undefined";
  if (value === null || typeof value !== "object") {
    return JSON.stringify(value) ?? "undefined";
  }
  if (Array.isArray(value)) return `[${value.map(canonicalJson).join(",")}]`;
  const obj = value as Record<string, unknown>;
  const members = Object.keys(obj)
    .sort()
    .map((k) => `${JSON.stringify(k)}:${canonicalJson(obj[k])}`);
  return `{${members.join(",")}}`;
}

/** 32-bit FNV-1a over the UTF-16 code units of the text. */
export function fnv1a32(text: string): number {
  let hash = 2166136261;
  for (let i = 0; i < text.length; i++) {
    hash ^= text.charCodeAt(i);
    hash = Math.imul(hash, 16777619);
  }
  return hash >>> 0;
}

export function instantResourceStorageKey(key: unknown): string {
  const text = typeof key === "string" ? key : canonicalJson(key);
  return `${INSTANT_RESOURCE_PREFIX}:${fnv1a32(text).toString(36)}`;
}

export interface InstantEntry<T = unknown> {
  storedAt: number;
  data: T;
}

function storage(): Storage | null {
  try {
    return typeof localStorage === "undefined" ? null : localStorage;
  } catch {
    return null;
  }
}

function parseEntry<T>(raw: string | null, maxAgeMs: number, now: number): InstantEntry<T> | null {
  if (raw === null) return null;
  try {
    const value: unknown = JSON.parse(raw);
    if (value === null || typeof value !== "object" || Array.isArray(value)) return null;
    const rec = value as Record<string, unknown>;
    if (typeof rec.storedAt !== "number" || !Number.isFinite(rec.storedAt)) return null;
    if (!("data" in rec)) return null;
    if (now - rec.storedAt > maxAgeMs) return null;
    return { storedAt: rec.storedAt, data: rec.data as T };
  } catch {
    return null;
  }
}

export function readInstantResource<T = unknown>(
  key: unknown,
  maxAgeMs: number = DEFAULT_MAX_AGE_MS,
): InstantEntry<T> | null {
  try {
    const raw = storage()?.getItem(instantResourceStorageKey(key)) ?? null;
    return parseEntry<T>(raw, maxAgeMs, Date.now());
  } catch {
    return null;
  }
}

export function writeInstantResource<T>(
  key: unknown,
  data: T,
  storedAt: number = Date.now(),
): InstantEntry<T> {
  const entry: InstantEntry<T> = { storedAt, data };
  try {
    storage()?.setItem(instantResourceStorageKey(key), JSON.stringify(entry));
  } catch {
    // Storage full or unavailable: the fresh result is still shown.
  }
  return entry;
}

// What the hook needs from the rest of the interface. The root wires the engine gate and the
// error display once at start-up; until then nothing is refreshed and failures show their message.
export interface InstantResourceEnvironment {
  useEngineReady: () => boolean;
  errorText: (error: unknown) => string;
}

const env: InstantResourceEnvironment = {
  useEngineReady: () => false,
  errorText: (error) =>
    error instanceof Error ? error.message : typeof error === "string" ? error : String(error),
};

export function configureInstantResource(overrides: Partial<InstantResourceEnvironment>): void {
  Object.assign(env, overrides);
}

export interface InstantResourceState<T> {
  data: T | null;
  loading: boolean;
  refreshing: boolean;
  error: string | null;
  remoteError: string | null;
  lastUpdatedAt: number | null;
  fromCache: boolean;
  fallback: boolean;
}

export interface InstantResourceOptions<T> {
  key: unknown;
  fallbackKey?: unknown;
  readFallback?: () => InstantEntry<unknown> | null | undefined;
  writeExactCache?: (result: T) => unknown;
  writeFallback?: (result: T) => unknown;
  onCacheWrite?: (fallbackValue: unknown, exactEntry: InstantEntry<unknown>) => void;
  /** The result is shown first and kept after the next frame is painted: writing a large
   *  result to storage would otherwise hold its first paint back. */
  writeAfterPaint?: boolean;
  enabled?: boolean;
  refreshEnabled?: boolean;
  load: () => Promise<T>;
  deps?: readonly unknown[];
  staleMs?: number;
  refreshDelayMs?: number;
}

const EMPTY: InstantResourceState<never> = {
  data: null,
  loading: false,
  refreshing: false,
  error: null,
  remoteError: null,
  lastUpdatedAt: null,
  fromCache: false,
  fallback: false,
};

interface CacheHit<T> {
  entry: InstantEntry<T>;
  fallback: boolean;
}

function readForHook<T>(
  storageKey: string,
  fallbackStorageKey: string | null,
  readFallback: InstantResourceOptions<T>["readFallback"],
  staleMs: number,
): CacheHit<T> | null {
  const store = storage();
  const now = Date.now();
  const read = (k: string) => {
    try {
      return parseEntry<T>(store?.getItem(k) ?? null, staleMs, now);
    } catch {
      return null;
    }
  };
  const exact = read(storageKey);
  if (exact) return { entry: exact, fallback: false };
  if (fallbackStorageKey !== null) {
    const broad = read(fallbackStorageKey);
    if (broad) return { entry: broad, fallback: true };
  }
  try {
    const other = readFallback?.();
    if (other && typeof other.storedAt === "number" && "data" in other) {
      return { entry: other as InstantEntry<T>, fallback: true };
    }
  } catch {
    // An unreadable fallback counts as none.
  }
  return null;
}

// Runs `fn` in the task after the next painted frame; a timer stands in when no frame comes (a
// hidden window, or no frames at all).
function afterPaint(fn: () => void): void {
  let done = false;
  const once = () => {
    if (done) return;
    done = true;
    fn();
  };
  if (typeof requestAnimationFrame === "function") requestAnimationFrame(() => setTimeout(once, 0));
  setTimeout(once, 250);
}

/** Counts changes of a list of values (compared one by one), for effects with variable inputs. */
function useChangeCount(values: readonly unknown[]): number {
  const ref = useRef<{ values: readonly unknown[]; count: number }>({ values, count: 0 });
  const prev = ref.current.values;
  if (prev.length !== values.length || prev.some((v, i) => !Object.is(v, values[i]))) {
    ref.current = { values, count: ref.current.count + 1 };
  }
  return ref.current.count;
}

export function useInstantResource<T>(
  options: InstantResourceOptions<T>,
): InstantResourceState<T> & { reload: () => void } {
  const enabled = options.enabled ?? true;
  const engineReady = env.useEngineReady();
  const refreshEnabled = options.refreshEnabled ?? engineReady;
  const staleMs = options.staleMs ?? DEFAULT_MAX_AGE_MS;
  const refreshDelayMs = options.refreshDelayMs ?? DEFAULT_REFRESH_DELAY_MS;
  const storageKey = instantResourceStorageKey(options.key);
  const fallbackStorageKey =
    options.fallbackKey === undefined ? null : instantResourceStorageKey(options.fallbackKey);
  const depsVersion = useChangeCount(options.deps ?? []);

  // The functions change identity every render; a run uses the latest ones.
  const latest = useRef(options);
  latest.current = options;

  const [reloadCount, setReloadCount] = useState(0);
  const [state, setState] = useState<InstantResourceState<T>>(() => {
    if (!enabled) return EMPTY;
    const hit = readForHook<T>(storageKey, fallbackStorageKey, options.readFallback, staleMs);
    return {
      ...EMPTY,
      data: hit ? hit.entry.data : null,
      loading: !hit,
      lastUpdatedAt: hit ? hit.entry.storedAt : null,
      fromCache: hit !== null,
      fallback: hit?.fallback ?? false,
    };
  });
  const lastRunKey = useRef<string | null>(null);

  useEffect(() => {
    if (!enabled) {
      lastRunKey.current = null;
      setState(EMPTY);
      return;
    }
    const opts = latest.current;
    const hit = readForHook<T>(storageKey, fallbackStorageKey, opts.readFallback, staleMs);
    const keyChanged = lastRunKey.current !== storageKey;
    lastRunKey.current = storageKey;

    setState((prev) => ({
      data: hit ? hit.entry.data : keyChanged ? null : prev.data,
      loading: !hit && (keyChanged || prev.data === null),
      refreshing: false,
      error: null,
      remoteError: null,
      lastUpdatedAt: hit ? hit.entry.storedAt : prev.lastUpdatedAt,
      fromCache: hit !== null,
      fallback: hit?.fallback ?? false,
    }));
    if (!refreshEnabled) return;

    let cancelled = false;
    let timer: ReturnType<typeof setTimeout> | null = null;
    if (hit) {
      timer = setTimeout(() => {
        timer = null;
        if (!cancelled) setState((prev) => ({ ...prev, refreshing: true }));
      }, refreshDelayMs);
    }
    const clearTimer = () => {
      if (timer !== null) clearTimeout(timer);
      timer = null;
    };

    let pending: Promise<T>;
    try {
      pending = Promise.resolve(opts.load());
    } catch (error) {
      pending = Promise.reject(error);
    }
    pending.then(
      (result) => {
        if (cancelled) return;
        clearTimer();
        const now = latest.current;
        const storedAt = Date.now();
        // The result is kept under the keys of the run that loaded it, even when the page has
        // moved on before a deferred write.
        const keep = () => {
          const exact = writeInstantResource(
            now.key,
            now.writeExactCache ? now.writeExactCache(result) : result,
            storedAt,
          );
          const fallbackValue = now.writeFallback ? now.writeFallback(result) : result;
          if (now.fallbackKey !== undefined)
            writeInstantResource(now.fallbackKey, fallbackValue, storedAt);
          try {
            now.onCacheWrite?.(fallbackValue, exact);
          } catch {
            // A failing observer must not hide the fresh result.
          }
        };
        if (now.writeAfterPaint) afterPaint(keep);
        else keep();
        setState({
          ...EMPTY,
          data: result,
          lastUpdatedAt: storedAt,
        });
      },
      (error: unknown) => {
        if (cancelled) return;
        clearTimer();
        const text = env.errorText(error);
        setState((prev) => {
          if (prev.data !== null || hit) {
            return {
              data: prev.data !== null ? prev.data : (hit as CacheHit<T>).entry.data,
              loading: false,
              refreshing: false,
              error: null,
              remoteError: text,
              lastUpdatedAt:
                prev.data !== null ? prev.lastUpdatedAt : (hit?.entry.storedAt ?? null),
              fromCache: true,
              fallback: prev.data !== null ? prev.fallback : (hit?.fallback ?? false),
            };
          }
          return {
            ...prev,
            loading: false,
            refreshing: false,
            error: text,
            remoteError: null,
            fallback: false,
          };
        });
      },
    );
    return () => {
      cancelled = true;
      clearTimer();
    };
    // depsVersion and reloadCount stand for the caller's deps and reload().
  }, [
    enabled,
    refreshEnabled,
    storageKey,
    fallbackStorageKey,
    staleMs,
    refreshDelayMs,
    depsVersion,
    reloadCount,
  ]);

  const reloadRef = useRef(() => setReloadCount((n) => n + 1));
  return { ...state, reload: reloadRef.current };
}
