// The time machine's state: what the engine's view of the scope's history shows (its length,
// the curve as the chart draws it and the running figures of the positions read so far, a window
// at a time around the position), the recent trades' own rows read around the position, the
// replay position and the playback timer, which stops on the last trade and when the page is
// left. A reread over a shown history replaces it once it is in; a new balance reads the figures
// again from the engine, the position kept.
import { useCallback, useEffect, useMemo, useRef, useState } from "react";
import { useMutationEpoch } from "../../api/client";
import { commandApi } from "../../api/commandApi";
import type { ReplayViewReply } from "../../api/decode";
import { errorText } from "../../errors/errorText";
import { useEngineReady } from "../../stores/appStore";
import {
  firstColumns,
  rememberColumns,
  rememberFirstView,
  replayScopeKey,
  takeFirstView,
} from "./replayAhead";
import {
  HISTORY_ROW_CAP,
  RECENT_PAGE_SIZE,
  clampIndex,
  recentPages,
  stepMs,
  type ReplayTrade,
  type Snapshot,
  type Speed,
} from "./replayModel";
import {
  emptyFigures,
  snapshotOf,
  takeWindow,
  viewCurve,
  windowToAsk,
  type ReplayFigures,
  type ViewCurve,
} from "./replayView";

export interface ReplayScope {
  hasScope: boolean;
  accountId?: string;
  projectId?: string;
  filter?: Record<string, unknown>;
}

export { replayScopeKey };

export function useReplay(scope: ReplayScope, balance: number) {
  const ready = useEngineReady();
  // A write anywhere (a restored backup above all) may change the history: read it again.
  const epoch = useMutationEpoch();
  const [figures, setFigures] = useState<ReplayFigures | null>(null);
  // Bumped when a window is taken into the held figures.
  const [taken, setTaken] = useState(0);
  const [curve, setCurve] = useState<ViewCurve | null>(null);
  const [columns, setColumnsState] = useState(firstColumns);
  const [loadedKey, setLoadedKey] = useState<string | null>(null);
  const [position, setPosition] = useState(0);
  const [playing, setPlaying] = useState(false);
  const [speed, setSpeed] = useState<Speed>(1);
  const [loading, setLoading] = useState(false);
  const [error, setError] = useState<string | null>(null);
  // The recent trades' rows by their place in the history, and the pages asked for.
  const [rows, setRows] = useState<ReadonlyMap<number, ReplayTrade>>(new Map());
  const askedPages = useRef(new Set<number>());
  // The positions whose figures are asked for, of the held figures.
  const asked = useRef(new Uint8Array(0));
  const key = replayScopeKey(scope);
  const held = useRef({ figures, loadedKey, position, columns });
  held.current = { figures, loadedKey, position, columns };
  const args = useRef(scope);
  args.current = scope;
  // What a load read last: a change of balance alone keeps the position and the playback.
  const lastLoad = useRef<{ key: string; epoch: number; ready: boolean } | null>(null);

  useEffect(() => {
    if (!scope.hasScope) {
      setFigures(null);
      setCurve(null);
      setLoadedKey(null);
      setError(null);
      setPlaying(false);
      setPosition(0);
      setLoading(false);
      lastLoad.current = null;
      return;
    }
    const h = held.current;
    let holding = h.figures !== null && h.figures.count > 0;
    if (holding && h.loadedKey !== key) {
      setFigures(null);
      setCurve(null);
      setLoadedKey(null);
      setPosition(0);
      setPlaying(false);
      holding = false;
    }
    const before = lastLoad.current;
    const balanceOnly =
      holding && before?.key === key && before.epoch === epoch && before.ready === ready;
    lastLoad.current = { key, epoch, ready };
    setError(null);
    if (!balanceOnly) setPlaying(false);
    setLoading(!holding);
    if (!ready) return;
    let abandoned = false;
    const { accountId, projectId, filter } = args.current;
    const cols = h.columns;
    const reply: Promise<ReplayViewReply> = balanceOnly
      ? askView(args.current, {
          balance,
          columns: cols,
          ...aroundPosition(h.figures!.count, h.position),
        })
      : takeFirstView({ accountId, projectId, filter, balance, columns: cols });
    if (!balanceOnly) rememberFirstView({ accountId, projectId, filter, balance, columns: cols });
    reply.then(
      (answer) => {
        if (abandoned) return;
        const n = Math.min(Math.max(0, Number(answer?.count) || 0), HISTORY_ROW_CAP);
        const next = emptyFigures(n, balance);
        takeWindow(next, answer?.window);
        asked.current = next.held.slice();
        if (!balanceOnly) {
          askedPages.current = new Set();
          setRows(new Map());
          // The full history is shown first.
          setPosition(Math.max(0, n - 1));
        }
        setFigures(next);
        setCurve(viewCurve(answer, cols, balance));
        setLoadedKey(key);
        setLoading(false);
      },
      (failure: unknown) => {
        if (abandoned) return;
        const h2 = held.current;
        if (h2.figures === null || h2.figures.count === 0 || h2.loadedKey !== key) {
          setFigures(null);
          setCurve(null);
          setLoadedKey(null);
          setError(errorText(failure));
        }
        setLoading(false);
      },
    );
    return () => {
      abandoned = true;
    };
  }, [key, scope.hasScope, ready, epoch, balance]);

  // The curve again when the chart's width is not the one it was kept for.
  useEffect(() => {
    if (!ready || !figures || !curve || curve.columns === columns || loadedKey !== key) return;
    let abandoned = false;
    const count = figures.count;
    const kept = figures.balance;
    askView(args.current, { balance: kept, columns }).then(
      (answer) => {
        if (abandoned || Number(answer?.count) !== count) return;
        setCurve(viewCurve(answer, columns, kept));
      },
      () => undefined,
    );
    return () => {
      abandoned = true;
    };
  }, [ready, figures, curve, columns, loadedKey, key]);

  // The figures around the position, a window at a time; a failed window is asked again when the
  // position comes back to it.
  useEffect(() => {
    if (!ready || !figures || loadedKey !== key || figures.count === 0) return;
    const want = windowToAsk(figures, asked.current, position);
    if (!want) return;
    const marks = asked.current;
    marks.fill(1, want.from, want.to + 1);
    askView(args.current, { balance: figures.balance, ...want }).then(
      (answer) => {
        if (asked.current !== marks || Number(answer?.count) !== figures.count) return;
        takeWindow(figures, answer?.window);
        setTaken((v) => v + 1);
      },
      () => {
        if (asked.current === marks) marks.fill(0, want.from, want.to + 1);
      },
    );
  }, [ready, key, loadedKey, figures, position, taken]);

  // The rows of the five trades up to the position, a page of them at a time; a failed page is
  // asked again when the position comes back to it. Each read of the history lets the rows go,
  // so this follows the figures read, not only their count.
  const count = figures?.count ?? 0;
  useEffect(() => {
    if (!ready || loadedKey !== key || count === 0) return;
    const { accountId, projectId, filter } = args.current;
    for (const page of recentPages(Math.min(position, count - 1))) {
      if (askedPages.current.has(page)) continue;
      const pages = askedPages.current;
      pages.add(page);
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
            if (askedPages.current !== pages) return;
            const list = Array.isArray(reply?.rows) ? (reply.rows as unknown as ReplayTrade[]) : [];
            setRows((before) => {
              const next = new Map(before);
              list.forEach((r, i) => next.set((page - 1) * RECENT_PAGE_SIZE + i, r));
              return next;
            });
          },
          () => pages.delete(page),
        );
    }
  }, [ready, key, loadedKey, figures, count, position]);

  // The snapshot at the position once its figures are in; till then the one last shown.
  const shown = useRef<Snapshot | null>(null);
  const snapshot = useMemo(() => {
    if (!figures) return null;
    const now = snapshotOf(figures, position);
    const last = shown.current;
    return now ?? (last && last.index < figures.count ? last : null);
    // `taken` marks a window taken into `figures`.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [figures, position, taken]);
  shown.current = snapshot;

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
  // The chart's width, reported once it is laid out.
  const setColumns = useCallback((c: number) => {
    const cols = Math.floor(c);
    if (cols < 1) return;
    rememberColumns(cols);
    setColumnsState(cols);
  }, []);

  return {
    count,
    figures,
    curve: curve && figures && curve.balance === figures.balance ? curve : null,
    snapshot,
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
    setColumns,
  };
}

// The scope's view: the curve when `columns` is given, the figures of `from` .. `to` when those are.
const askView = (
  { accountId, projectId, filter }: ReplayScope,
  ask: { balance: number; columns?: number; from?: number; to?: number },
) => commandApi.tradeReplayView({ accountId, projectId, filter, limit: HISTORY_ROW_CAP, ...ask });

// The window around a held position, for a read of the figures at a new balance.
function aroundPosition(count: number, position: number) {
  const at = clampIndex(position, count);
  return { from: Math.max(0, at - 128), to: at + 383 };
}
