// The streak page's pure parts: the period hints, the timeline bars and the top streaks.
import type { DailyStreakReply } from "../../api/decode";
import { t } from "../../i18n";
import { isFiniteNumber } from "../../lib/format";
import { DAILY_COLORS, formatDailySignedMoney } from "../daily-kit";

type DailyStreak = NonNullable<DailyStreakReply["streaks"]>[number];

export const countOf = (v: unknown): number => (isFiniteNumber(v) ? v : 0);

/** "2024-01-02 → 2024-01-09", or "—" unless both days are known. */
export function periodText(
  p: { start_date?: string | null; end_date?: string | null } | undefined,
) {
  return p?.start_date && p?.end_date ? `${p.start_date} → ${p.end_date}` : "—";
}

export interface StreakBar {
  heightPct: number;
  color: string;
  title: string;
}

const BAR_COLORS: Record<string, string> = { win: DAILY_COLORS.green, loss: DAILY_COLORS.red };
const BAR_KINDS: Record<string, string> = {
  win: "streak_timeline.bar_win",
  loss: "streak_timeline.bar_loss",
  flat: "streak_timeline.bar_flat",
};

/** A bar's tooltip in the reader's words: its closing time, kind, place in its streak and P&L. */
function barTitle(r: NonNullable<DailyStreakReply["timeline"]>[number]): string {
  const type = String(r.type ?? "");
  return t("streak_timeline.bar_title", {
    time: (r.close_time ?? "").replace("T", " ").replace(/Z$/, ""),
    kind: type in BAR_KINDS ? t(BAR_KINDS[type]) : type,
    n: isFiniteNumber(r.streak_index) ? String(r.streak_index) : "—",
    pnl: formatDailySignedMoney(r.pnl),
  });
}

/** One bar per trade: its place in its streak against the longest run shown (at least 1). */
export function streakBars(timeline: DailyStreakReply["timeline"]): StreakBar[] {
  const rows = timeline ?? [];
  const top = Math.max(1, ...rows.map((r) => countOf(r.streak_index)));
  return rows.map((r) => ({
    heightPct: (countOf(r.streak_index) / top) * 100,
    color: BAR_COLORS[String(r.type)] ?? DAILY_COLORS.slate,
    title: barTitle(r),
  }));
}

/** The five longest streaks of one type, longest first; equal lengths keep the engine's order. */
export function topStreaks(
  streaks: DailyStreak[] | undefined,
  type: "win" | "loss",
): DailyStreak[] {
  return (streaks ?? [])
    .filter((s) => s.type === type)
    .map((s, i) => ({ s, i }))
    .sort((a, b) => countOf(b.s.length) - countOf(a.s.length) || a.i - b.i)
    .slice(0, 5)
    .map(({ s }) => s);
}
