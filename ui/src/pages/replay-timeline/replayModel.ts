// The replay's pure parts: the speeds and their tick, the play state stepped by its actions, and
// what the position shows (replayed trades, balance, wins and losses, the equity curve).
import type { DailyReplayReply } from "../../api/decode";
import { isFiniteNumber, formatFixed } from "../../lib/format";
import { DAILY_COLORS, sparklinePoints } from "../daily-kit";

type DailyReplayTrade = NonNullable<DailyReplayReply["trades"]>[number];

export const SPEEDS = [10, 30, 60, 120, 300] as const;
export const DEFAULT_SPEED = 30;
export const TRADE_LIMIT = 500;

/** Milliseconds between ticks: 300 at speed 10 down to 15 at 300, never under 15. */
export const tickMs = (speed: number): number =>
  Math.max(15, Math.round(300 / Math.max(1, speed / 10)));

export interface PlayState {
  position: number;
  playing: boolean;
}

export type PlayAction = { type: "toggle" } | { type: "reset" } | { type: "tick"; count: number };

export const START: PlayState = { position: 0, playing: false };

export function playStep(state: PlayState, action: PlayAction): PlayState {
  switch (action.type) {
    case "toggle":
      return { ...state, playing: !state.playing };
    case "reset":
      return START;
    case "tick":
      // At the last trade the tick stops the replay where it stands.
      return state.position >= action.count - 1
        ? { ...state, playing: false }
        : { ...state, position: state.position + 1 };
  }
}

export interface ReplayView {
  total: number;
  current: DailyReplayTrade | null;
  replayed: number;
  balance: number;
  initial: number;
  wins: number;
  losses: number;
  /** Replayed count over the total, 0..100. */
  progressPct: number;
  /** The initial balance, then the balance after each replayed trade. */
  curve: number[];
}

export function replayView(r: DailyReplayReply, position: number): ReplayView {
  const trades = r.trades ?? [];
  const total = trades.length;
  const initial = isFiniteNumber(r.initial_balance) ? r.initial_balance : 0;
  const done = total > 0 ? trades.slice(0, Math.min(position, total - 1) + 1) : [];
  const last = done[done.length - 1];
  const balance = last && isFiniteNumber(last.balance_after) ? last.balance_after : initial;
  const pnl = (t: DailyReplayTrade) => (isFiniteNumber(t.pnl) ? t.pnl : 0);
  return {
    total,
    current: total > 0 ? trades[Math.min(position, total - 1)] : null,
    replayed: done.length,
    balance,
    initial,
    wins: done.filter((t) => pnl(t) > 0).length,
    losses: done.filter((t) => pnl(t) < 0).length,
    progressPct: (done.length / Math.max(1, total)) * 100,
    curve: [initial, ...done.map((t) => t.balance_after).filter(isFiniteNumber)],
  };
}

export const CURVE_W = 600;
export const CURVE_H = 180;

export interface CurveDrawing {
  points: string;
  color: string;
  /** Height of the initial balance's dashed line. */
  baseY: number;
}

/** The equity polyline, or null before two values exist. */
export function curveDrawing(view: ReplayView): CurveDrawing | null {
  const pts = sparklinePoints(view.curve, CURVE_W, CURVE_H);
  if (pts.length < 2) return null;
  const min = Math.min(...view.curve);
  const span = Math.max(...view.curve) - min || 1;
  return {
    points: pts.map((p) => `${p.x},${p.y}`).join(" "),
    color: view.balance >= view.initial ? DAILY_COLORS.green : DAILY_COLORS.red,
    baseY: Math.round((CURVE_H - ((view.initial - min) / span) * CURVE_H) * 10) / 10,
  };
}

/** A time cut to minutes, date and time apart ("2024-07-12 10:42"); "—" when empty. */
export const minuteText = (v: unknown): string =>
  typeof v === "string" && v ? v.slice(0, 16).replace("T", " ") : "—";

/** A price with five decimals, "—" when absent. */
export const priceText = (v: unknown): string => (isFiniteNumber(v) ? formatFixed(v, 5) : "—");
