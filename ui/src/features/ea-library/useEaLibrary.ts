// Data hooks of the EA library pages: what is held locally is shown at once (the page's own cache,
// else the back end's offline catalogue), the online answer replaces it when it comes, and the
// engine's cached runs stand in when neither source has anything.
import { useCallback, useEffect, useRef, useState } from "react";
import { toast } from "sonner";
import { commandApi } from "../../api/commandApi";
import { errorText } from "../../errors/errorText";
import {
  DEFAULT_FILTERS,
  DETAIL_FRESH_MS,
  LIST_FRESH_MS,
  MAX_AGE_MS,
  PAGE_SIZE,
  detailComplete,
  isRec,
  listEntry,
  listKey,
  placeholderDetail,
  readDetailCache,
  readListCache,
  text,
  writeDetailCache,
  writeListCache,
  type Filters,
  type ListEntry,
  type Rec,
} from "./eaModel";
import { offlineItems, offlineItemsFor, offlineRun } from "./offline";
import { createDetailPrefetcher } from "./prefetch";

const opt = (s: string) => (s.trim() ? s.trim() : undefined);

async function cachedRuns(): Promise<Rec[]> {
  try {
    return (await commandApi.eaLibraryCachedRuns()).runs;
  } catch {
    return [];
  }
}

// The engine's cached runs as the page last read them.
function useCachedRuns() {
  const [cached, setCached] = useState<Rec[]>([]);
  const loadCachedRuns = useCallback(async () => {
    const runs = await cachedRuns();
    setCached(runs);
    return runs;
  }, []);
  return { cached, loadCachedRuns };
}

const byRunId = (runs: Rec[]) => Object.fromEntries(runs.map((r) => [text(r, "run_id"), r]));

// The list arguments both catalogue commands take; empty filter texts are sent as absent.
const filterArgs = (f: Filters, page: number) => ({
  query: opt(f.query),
  category: opt(f.category),
  riskLevel: opt(f.riskLevel),
  symbol: opt(f.symbol),
  timeframe: opt(f.timeframe),
  page,
  perPage: PAGE_SIZE,
  sort: f.sort,
});

const onlineList = (f: Filters, page: number) =>
  commandApi.eaLibraryList({ ...filterArgs(f, page), preview: f.preview });
const offlineList = (f: Filters, page: number) =>
  commandApi.eaLibraryCachedList({ ...filterArgs(f, page), maxAgeMs: MAX_AGE_MS });

/** Fills the local list cache for the default filters, page 1. */
export async function warmEaLibraryDefaultListCache(): Promise<ListEntry | undefined> {
  const key = listKey(DEFAULT_FILTERS, 1);
  const fresh = readListCache(key, LIST_FRESH_MS);
  if (fresh && fresh.items.length) return fresh;
  try {
    const off = await offlineList(DEFAULT_FILTERS, 1);
    if (off?.hit === true) {
      const entry = listEntry(off.payload, 1);
      if (entry.items.length) {
        writeListCache(key, entry);
        return entry;
      }
    }
  } catch {
    // The online list follows.
  }
  try {
    const entry = listEntry(await onlineList(DEFAULT_FILTERS, 1), 1);
    if (entry.items.length) writeListCache(key, entry);
    return entry;
  } catch {
    return undefined;
  }
}

export function useEaLibraryList() {
  const [filterState, setFilters] = useState<Filters>(DEFAULT_FILTERS);
  const [entry, setEntry] = useState<ListEntry | null>(
    () => readListCache(listKey(DEFAULT_FILTERS, 1)) ?? null,
  );
  const [demoMode, setDemo] = useState(false);
  const [loading, setLoading] = useState(false);
  const [loadingMore, setLoadingMore] = useState(false);
  const [refreshing, setRefreshing] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [remoteError, setRemoteError] = useState<string | null>(null);
  const { cached, loadCachedRuns } = useCachedRuns();
  const seq = useRef(0);
  const prefetcher = useRef(createDetailPrefetcher());
  useEffect(() => prefetcher.current.cancel, []);
  const prefetch = (f: Filters, items: Rec[]) => {
    if (!f.preview) prefetcher.current.schedule(items);
  };

  const load = useCallback(
    async (f: Filters, page: number, force: boolean, append = false) => {
      const mine = ++seq.current;
      const live = () => mine === seq.current;
      const key = listKey(f, page);
      let shown = append ? entry : null;
      if (!append) {
        void loadCachedRuns();
        setError(null);
        const local = f.preview ? undefined : readListCache(key);
        if (local) {
          shown = local;
          setEntry(local);
          setDemo(local.items.length === 0);
          prefetch(f, local.items);
          if (!force && local.items.length && Date.now() - local.cachedAt <= LIST_FRESH_MS) return;
        } else if (!f.preview) {
          try {
            const off = await offlineList(f, page);
            if (live() && off?.hit === true) {
              const e = listEntry(off.payload, page);
              if (e.items.length) {
                shown = e;
                setEntry(e);
                setDemo(false);
                writeListCache(key, e);
                prefetch(f, e.items);
                if (!force && Number(off.ageMs) <= LIST_FRESH_MS) return;
              }
            }
          } catch {
            // The offline catalogue is a convenience; the online list follows.
          }
        }
        if (!shown) setLoading(true);
      } else {
        setLoadingMore(true);
      }
      const timer = shown ? setTimeout(() => live() && setRefreshing(true), 800) : undefined;
      try {
        const e = listEntry(await onlineList(f, page), page);
        if (!live()) return;
        setRemoteError(null);
        if (page === 1 && e.items.length === 0) {
          setDemo(true);
          setEntry({ ...e, total: 0, hasMore: false });
        } else {
          setDemo(false);
          const merged = append && entry ? { ...e, items: mergeById(entry.items, e.items) } : e;
          setEntry(merged);
          if (!f.preview) writeListCache(key, e);
          if (page === 1) prefetch(f, e.items);
        }
        if (!e.canPreview && f.preview) setFilters((s) => ({ ...s, preview: false }));
      } catch (err) {
        if (!live()) return;
        const msg = errorText(err);
        const local = f.preview ? undefined : readListCache(key);
        if (append) toast.error(msg);
        else if (local && local.items.length) {
          setEntry(local);
          setRemoteError(msg);
        } else if (f.preview) {
          setEntry(null);
          setError(msg);
        } else {
          const items = offlineItemsFor(await cachedRuns(), f);
          if (items.length) {
            setEntry({
              items,
              total: items.length,
              page: 1,
              hasMore: false,
              filters: {},
              canPreview: false,
            });
            setRemoteError(msg);
          } else {
            setEntry(null);
            setDemo(true);
            setError(msg);
          }
        }
      } finally {
        if (timer) clearTimeout(timer);
        if (live()) {
          setLoading(false);
          setLoadingMore(false);
          setRefreshing(false);
        }
      }
    },
    // The entry is read only for appending, where the latest one is wanted.
    [loadCachedRuns, entry],
  );

  useEffect(() => {
    void load(DEFAULT_FILTERS, 1, false);
    // Mount only: later loads come from the filter actions.
  }, []);

  const updateFilter = (patch: Partial<Filters>) => {
    const next = { ...filterState, ...patch };
    setFilters(next);
    void load(next, 1, true);
  };

  return {
    filterState,
    updateFilter,
    clearFilters: () => {
      setFilters(DEFAULT_FILTERS);
      void load(DEFAULT_FILTERS, 1, true);
    },
    items: entry?.items ?? [],
    listTotal: entry?.total ?? 0,
    listPage: entry?.page ?? 1,
    hasMore: entry?.hasMore ?? false,
    filters: entry?.filters ?? {},
    canPreview: entry?.canPreview ?? false,
    cachedByRunId: byRunId(cached),
    cachedRuns: cached,
    demoMode,
    loading,
    loadingMore,
    refreshing,
    error,
    remoteError,
    loadMore: () => void load(filterState, (entry?.page ?? 1) + 1, true, true),
    refresh: () => {
      setRefreshing(true);
      void load(filterState, 1, true);
    },
    loadCachedRuns,
  };
}

function mergeById(a: Rec[], b: Rec[]): Rec[] {
  const out = [...a];
  for (const item of b) {
    const i = out.findIndex((x) => x.id === item.id);
    if (i >= 0) out[i] = item;
    else out.push(item);
  }
  return out;
}

// What the detail page shows before any load: a fresh cached detail, else a placeholder built
// from the list cache (marked hydrating), else nothing.
function initialDetail(eaId: string, preview: boolean): { detail: Rec | null; hydrating: boolean } {
  if (preview) return { detail: null, hydrating: false };
  const fresh = readDetailCache(eaId, DETAIL_FRESH_MS);
  if (fresh) return { detail: fresh.detail, hydrating: false };
  const placeholder = placeholderDetail(eaId);
  return placeholder
    ? { detail: placeholder, hydrating: true }
    : { detail: null, hydrating: false };
}

export function useEaLibraryDetail(eaId: string, preview: boolean) {
  const [initial] = useState(() => initialDetail(eaId, preview));
  const [detail, setDetail] = useState<Rec | null>(initial.detail);
  const [hydrating, setHydrating] = useState(initial.hydrating);
  const [loading, setLoading] = useState(!initial.detail);
  const [error, setError] = useState<string | null>(null);
  const [remoteError, setRemoteError] = useState<string | null>(null);
  const { cached, loadCachedRuns } = useCachedRuns();
  const seq = useRef(0);

  const load = useCallback(
    async (force: boolean) => {
      const mine = ++seq.current;
      const live = () => mine === seq.current;
      setError(null);
      const show = (d: Rec | null) => {
        setDetail(d);
        setHydrating(false);
      };
      const runsNow = loadCachedRuns();
      const fresh = preview ? undefined : readDetailCache(eaId, DETAIL_FRESH_MS);
      let shown: Rec | null = fresh?.detail ?? null;
      if (shown) show(shown);
      else {
        const start = initialDetail(eaId, preview);
        if (start.hydrating) {
          setDetail(start.detail);
          setHydrating(true);
          shown = start.detail;
        }
      }
      if (fresh && !force && detailComplete(fresh.detail)) {
        setLoading(false);
        return;
      }
      if (!fresh && !preview) {
        try {
          const off = await commandApi.eaLibraryCachedDetail(eaId, MAX_AGE_MS);
          if (live() && off?.hit === true && isRec(off.payload)) {
            shown = off.payload;
            show(shown);
            if (detailComplete(shown)) writeDetailCache(eaId, shown);
            if (!force && detailComplete(shown) && Number(off.ageMs) <= DETAIL_FRESH_MS) {
              setLoading(false);
              return;
            }
          }
        } catch {
          // The online detail follows.
        }
      }
      if (!live()) return;
      setLoading(true);
      try {
        const d = (await commandApi.eaLibraryDetail(eaId, preview)) as Rec;
        if (!live()) return;
        show(d);
        setRemoteError(null);
        if (!preview) writeDetailCache(eaId, d);
      } catch (err) {
        if (!live()) return;
        const msg = errorText(err);
        const held = preview ? undefined : readDetailCache(eaId);
        if (held) {
          show(held.detail);
          setRemoteError(msg);
        } else if (preview) {
          show(null);
          setError(msg);
        } else {
          const rows = (await runsNow).filter(
            (r) => (text(r, "ea_id") || text(r, "run_id")) === eaId,
          );
          if (!live()) return;
          if (rows.length) {
            show({ ea: offlineItems(rows)[0], runs: rows.map(offlineRun), preview: false });
            setRemoteError(msg);
          } else if (shown) {
            // What is on screen (the offline copy or the list's placeholder) stays.
            setHydrating(false);
            setRemoteError(msg);
          } else {
            setError(msg);
          }
        }
      } finally {
        if (live()) setLoading(false);
      }
    },
    [eaId, preview, loadCachedRuns],
  );

  useEffect(() => {
    void load(false);
  }, [load]);

  return {
    detail,
    loading,
    hydrating,
    error,
    remoteError,
    cachedByRunId: byRunId(cached),
    loadCachedRuns,
    refresh: () => void load(true),
  };
}
