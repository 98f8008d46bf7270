// Loads the trade list page by page from the engine, sorted and filtered there, with one cache of
// loaded pages for the whole run of the interface so that a page seen before shows at once.
import { useCallback, useEffect, useRef, useState } from "react";
import { useMutationEpoch } from "../../api/client";
import { commandApi } from "../../api/commandApi";
import { errorText } from "../../errors/errorText";
import { useEngineReady } from "../../stores/appStore";
import {
  INITIAL_SORT,
  PAGE_SIZE,
  nextSort,
  replaceTrade,
  tradeRequestKey,
  type SortColumn,
  type SortState,
  type TradePage,
  type TradeRow,
} from "./tradeListModel";

const pageCache = new Map<string, TradePage>();
let lastLoadedKey: string | null = null;
// The mutation epoch the cached pages were read under: after a write (a tag, an import, a restored
// backup) they no longer show the workspace and are dropped.
let cacheEpoch: number | null = null;

/** Forgets every loaded page (between test cases). */
export function resetTradePageCache(): void {
  pageCache.clear();
  lastLoadedKey = null;
  cacheEpoch = null;
}

function readPage(result: unknown): TradePage {
  const r = (result ?? {}) as { rows?: unknown; total?: unknown };
  const trades = Array.isArray(r.rows) ? (r.rows as TradeRow[]) : [];
  const total = typeof r.total === "number" && Number.isFinite(r.total) ? r.total : trades.length;
  return { trades, total };
}

export interface TradeListRequest {
  hasScope: boolean;
  scopeKey: string;
  accountId?: string;
  projectId?: string;
  filter?: Record<string, unknown>;
}

export function useTradeList(req: TradeListRequest) {
  const ready = useEngineReady();
  const epoch = useMutationEpoch();
  const [rows, setRows] = useState<TradeRow[]>([]);
  const [total, setTotal] = useState(0);
  const [page, setPage] = useState(1);
  const [sort, setSort] = useState<SortState>(INITIAL_SORT);
  const [loading, setLoading] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const lastScope = useRef<string | null>(null);
  const rowCount = useRef(0);
  rowCount.current = rows.length;
  const args = useRef(req);
  args.current = req;

  useEffect(() => {
    if (lastScope.current !== req.scopeKey) {
      lastScope.current = req.scopeKey;
      if (page !== 1) {
        setPage(1);
        return;
      }
    }
    if (!req.hasScope) {
      setRows([]);
      setTotal(0);
      setError(null);
      setLoading(false);
      return;
    }
    if (cacheEpoch !== epoch) {
      if (cacheEpoch !== null) {
        pageCache.clear();
        lastLoadedKey = null;
      }
      cacheEpoch = epoch;
    }
    const key = tradeRequestKey(req.scopeKey, page, sort);
    const cached = pageCache.get(key);
    if (cached) {
      setRows(cached.trades);
      setTotal(cached.total);
      setLoading(false);
    } else if (key !== lastLoadedKey || rowCount.current === 0) {
      setLoading(true);
    }
    setError(null);
    if (!ready) return;
    let live = true;
    const { accountId, projectId, filter } = args.current;
    commandApi.listTrades({ accountId, projectId, filter, page, pageSize: PAGE_SIZE, sort }).then(
      (result: unknown) => {
        if (!live) return;
        const loaded = readPage(result);
        pageCache.set(key, loaded);
        lastLoadedKey = key;
        setRows(loaded.trades);
        setTotal(loaded.total);
        setLoading(false);
      },
      (failure: unknown) => {
        if (!live) return;
        setError(errorText(failure));
        setLoading(false);
      },
    );
    return () => {
      live = false;
    };
  }, [req.scopeKey, req.hasScope, page, sort, ready, epoch]);

  const sortBy = useCallback((column: SortColumn) => {
    setSort((s) => nextSort(s, column));
    setPage(1);
  }, []);

  // A trade changed by the user (its tag): shown at once and kept in every cached page holding it.
  const updateTrade = useCallback((trade: TradeRow) => {
    for (const [key, cached] of pageCache) pageCache.set(key, replaceTrade(cached, trade));
    setRows((current) => replaceTrade({ trades: current, total: 0 }, trade).trades);
  }, []);

  return { rows, total, page, setPage, sort, sortBy, loading, error, updateTrade };
}
