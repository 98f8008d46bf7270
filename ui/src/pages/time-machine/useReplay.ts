// The time machine's state: the trade history of the scope in closing order (the engine's two
// replay columns, not whole rows), the recent trades' own rows read around the position, the
// replay position and the playback timer, which stops on the last trade and when the page is
// left. A reread over a shown history replaces it once it is in.
import { useCallback, useEffect, useRef, useState } from "react";
import { useMutationEpoch } from "../../api/client";
import { commandApi } from "../../api/commandApi";
import { errorText } from "../../errors/errorText";
import { useEngineReady } from "../../stores/appStore";
import { replayScopeKey, takeReplay } from "./replayAhead";
import {
  RECENT_PAGE_SIZE,
  recentPages,
  replayTrades,
  stepMs,
  type ReplayTrade,
  type Speed,
} from "./replayModel";

export interface ReplayScope {
  hasScope: boolean;
  accountId?: string;
  projectId?: string;
  filter?: Record<string, unknown>;
}

export { replayScopeKey };

export function useReplay(scope: ReplayScope) {
  const ready = useEngineReady();
  // A write anywhere (a restored backup above all) may change the history: read it again.
  const epoch = useMutationEpoch();
  const [trades, setTrades] = useState<ReplayTrade[]>([]);
  const [loadedKey, setLoadedKey] = useState<string | null>(null);
  const [position, setPosition] = useState(0);
  const [playing, setPlaying] = useState(false);
  const [speed, setSpeed] = useState<Speed>(1);
  const [loading, setLoading] = useState(false);
  const [error, setError] = useState<string | null>(null);
  // The recent trades' rows by their place in the history, and the pages asked for.
  const [rows, setRows] = useState<ReadonlyMap<number, ReplayTrade>>(new Map());
  const askedPages = useRef(new Set<number>());
  const key = replayScopeKey(scope);
  const held = useRef({ trades, loadedKey });
  held.current = { trades, loadedKey };
  const args = useRef(scope);
  args.current = scope;

  useEffect(() => {
    if (!scope.hasScope) {
      setTrades([]);
      setLoadedKey(null);
      setError(null);
      setPlaying(false);
      setPosition(0);
      setLoading(false);
      return;
    }
    let holding = held.current.trades.length > 0;
    if (holding && held.current.loadedKey !== key) {
      setTrades([]);
      setLoadedKey(null);
      setPosition(0);
      setPlaying(false);
      holding = false;
    }
    setError(null);
    setPlaying(false);
    setLoading(!holding);
    if (!ready) return;
    let abandoned = false;
    const { accountId, projectId, filter } = args.current;
    takeReplay({ accountId, projectId, filter }).then(
      (reply: unknown) => {
        if (abandoned) return;
        const list = replayTrades(reply);
        askedPages.current = new Set();
        setRows(new Map());
        setTrades(list);
        setLoadedKey(key);
        // The full history is shown first.
        setPosition(Math.max(0, list.length - 1));
        setLoading(false);
      },
      (failure: unknown) => {
        if (abandoned) return;
        const h = held.current;
        if (h.trades.length === 0 || h.loadedKey !== key) {
          setTrades([]);
          setLoadedKey(null);
          setError(errorText(failure));
        }
        setLoading(false);
      },
    );
    return () => {
      abandoned = true;
    };
  }, [key, scope.hasScope, ready, epoch]);

  // The rows of the five trades up to the position, a page of them at a time; a failed page is
  // asked again when the position comes back to it.
  useEffect(() => {
    if (!ready || loadedKey !== key || trades.length === 0) return;
    const { accountId, projectId, filter } = args.current;
    for (const page of recentPages(Math.min(position, trades.length - 1))) {
      if (askedPages.current.has(page)) continue;
      const asked = askedPages.current;
      asked.add(page);
      commandApi
        .listTrades({
          accountId,
          projectId,
          filter,
          page,
          pageSize: RECENT_PAGE_SIZE,
          sort: { column: "close_time_utc", direction: "asc" },
        })
        .then(
          (reply) => {
            if (askedPages.current !== asked) return;
            const list = Array.isArray(reply?.rows) ? (reply.rows as unknown as ReplayTrade[]) : [];
            setRows((before) => {
              const next = new Map(before);
              list.forEach((r, i) => next.set((page - 1) * RECENT_PAGE_SIZE + i, r));
              return next;
            });
          },
          () => asked.delete(page),
        );
    }
  }, [ready, key, loadedKey, trades, position]);

  const count = trades.length;
  useEffect(() => {
    if (!playing) return;
    const timer = window.setInterval(
      () => setPosition((p) => Math.min(p + 1, Math.max(0, count - 1))),
      stepMs(speed),
    );
    return () => window.clearInterval(timer);
  }, [playing, speed, count]);
  // Playing stops on the last trade.
  useEffect(() => {
    if (playing && position >= count - 1) setPlaying(false);
  }, [playing, position, count]);

  const togglePlay = useCallback(() => {
    if (playing) {
      setPlaying(false);
      return;
    }
    if (count === 0) return;
    setPosition((p) => (p >= count - 1 ? 0 : p));
    setPlaying(true);
  }, [playing, count]);

  const toStart = useCallback(() => setPosition(0), []);
  const toEnd = useCallback(() => setPosition(Math.max(0, count - 1)), [count]);
  const seek = useCallback(
    (p: number) => setPosition(Math.min(Math.max(0, count - 1), Math.max(0, Math.floor(p)))),
    [count],
  );

  return {
    trades,
    position,
    playing,
    speed,
    setSpeed,
    loading,
    rows,
    error,
    togglePlay,
    toStart,
    toEnd,
    seek,
  };
}
