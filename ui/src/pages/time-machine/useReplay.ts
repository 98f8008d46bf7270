// The time machine's state: the whole trade history of the scope in closing order, the replay
// position and the playback timer, which stops on the last trade and when the page is left.
//
// A first read shows the history while its pages arrive, on the latest trade read: a snapshot at
// a trade depends only on the trades before it, so what is shown is exact for its moment, and
// `arriving` says how much is still to come. A reread over a shown history replaces it only
// once whole.
import { useCallback, useEffect, useRef, useState } from "react";
import { useMutationEpoch } from "../../api/client";
import { commandApi } from "../../api/commandApi";
import { errorText } from "../../errors/errorText";
import { canonicalJson } from "../../lib/instant-resource";
import { useEngineReady } from "../../stores/appStore";
import {
  HISTORY_PAGE_SIZE,
  readWholeHistory,
  stepMs,
  type ReplayTrade,
  type Speed,
} from "./replayModel";

/** How much a history still arriving grows between two draws of it. */
export const REDRAW_GROWTH = 4;

export interface Arriving {
  loaded: number;
  /** What the scope's total promises, capped; NaN when no page said. */
  expected: number;
}

export interface ReplayScope {
  hasScope: boolean;
  accountId?: string;
  projectId?: string;
  filter?: Record<string, unknown>;
}

export const replayScopeKey = (s: ReplayScope): string =>
  canonicalJson([s.accountId ?? null, s.projectId ?? null, s.filter ?? null]);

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
  const [arriving, setArriving] = useState<Arriving | null>(null);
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
      setArriving(null);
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
    setArriving(null);
    setError(null);
    setPlaying(false);
    setLoading(!holding);
    if (!ready) return;
    let abandoned = false;
    let drawn = 0;
    // On the latest trade unless the user moved away from it.
    const follow = (count: number) =>
      setPosition((p) => (p >= held.current.trades.length - 1 ? Math.max(0, count - 1) : p));
    // Drawn again each time it has grown fourfold: a draw recomputes the whole curve and holds
    // up the reading of the pages behind it, so all the draws of a long read together cost about
    // a third of the whole history's. The count read is told on every page. A history whose last
    // page this is gets drawn once, whole, a moment later.
    const partial = (rows: readonly ReplayTrade[], expected: number) => {
      if (abandoned || holding || rows.length >= expected) return;
      if (drawn > 0) setArriving({ loaded: rows.length, expected });
      if (rows.length < REDRAW_GROWTH * drawn) return;
      drawn = rows.length;
      setTrades(rows.slice());
      follow(rows.length);
      setArriving({ loaded: rows.length, expected });
      setLoading(false);
    };
    const { accountId, projectId, filter } = args.current;
    readWholeHistory(
      (page) =>
        commandApi.listTrades({
          accountId,
          projectId,
          filter,
          page,
          pageSize: HISTORY_PAGE_SIZE,
          sort: { column: "close_time_utc", direction: "asc" },
        }),
      () => abandoned,
      partial,
    ).then(
      (list) => {
        if (abandoned) return;
        setTrades(list);
        setLoadedKey(key);
        if (holding) setPosition(Math.max(0, list.length - 1));
        else follow(list.length);
        setArriving(null);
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
        setArriving(null);
        setLoading(false);
      },
    );
    return () => {
      abandoned = true;
    };
  }, [key, scope.hasScope, ready, epoch]);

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
    arriving,
    error,
    togglePlay,
    toStart,
    toEnd,
    seek,
  };
}
