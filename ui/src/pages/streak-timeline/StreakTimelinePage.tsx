// Win and loss streaks: the longest runs of all time and of this month, the run under way, a bar
// per recent trade standing as tall as its place in its streak, and the longest streaks listed.
import { Flame, Zap } from "lucide-react";
import { commandApi } from "../../api/commandApi";
import type { DailyStreakReply } from "../../api/decode";
import { KpiCard } from "../../components/analysis";
import { t } from "../../i18n";
import { DailyPage, formatDailySignedMoney } from "../daily-kit";
import { countOf, periodText, streakBars, topStreaks } from "./streakModel";
import { signClass } from "../../lib/format";

const RECENT_LIMIT = 200;
const kindWord = (type: unknown) =>
  type === "win" ? t("streak_timeline.win_word") : t("streak_timeline.loss_word");

function Bars({ r }: { r: DailyStreakReply }) {
  const bars = streakBars(r.timeline);
  if (bars.length === 0)
    return (
      <div className="py-6 text-center text-xs text-text-muted">
        {t("streak_timeline.no_timeline")}
      </div>
    );
  return (
    <div className="flex h-24 items-end gap-px" data-testid="streak-bars">
      {bars.map((b, i) => (
        <div
          key={i}
          className="min-w-[2px] flex-1"
          style={{ height: `${b.heightPct}%`, backgroundColor: b.color, opacity: 0.7 }}
          title={b.title}
          data-height={b.heightPct}
        />
      ))}
    </div>
  );
}

function TopList({ r, type }: { r: DailyStreakReply; type: "win" | "loss" }) {
  const rows = topStreaks(r.streaks, type);
  const color = type === "win" ? "text-success" : "text-danger";
  return (
    <section className="kv-card space-y-2 p-4" data-testid={`streak-top-${type}`}>
      <h3 className="text-sm font-semibold">
        {t(type === "win" ? "streak_timeline.top_win" : "streak_timeline.top_loss")}
      </h3>
      {rows.length === 0 ? (
        <div className="text-xs text-text-muted">{t("streak_timeline.none")}</div>
      ) : (
        <ul className="space-y-1 text-xs">
          {rows.map((s, i) => (
            <li key={i} className="flex items-center justify-between gap-2" data-length={s.length}>
              <span className={`shrink-0 font-medium ${color}`}>
                {t("streak_timeline.streak_label", { n: countOf(s.length), kind: kindWord(type) })}
              </span>
              <span className="min-w-0 truncate text-text-muted">
                {s.start_date ?? "—"} → {s.end_date ?? "—"}
              </span>
              <span className={`shrink-0 font-mono ${signClass(countOf(s.total_pnl))}`}>
                {formatDailySignedMoney(s.total_pnl)}
              </span>
            </li>
          ))}
        </ul>
      )}
    </section>
  );
}

function Body({ r }: { r: DailyStreakReply }) {
  const cur = r.current_streak;
  const win = cur?.type === "win";
  return (
    <div className="space-y-4" data-testid="streak-result">
      <div className="grid grid-cols-2 gap-3 lg:grid-cols-4">
        {(
          [
            [
              "max_win",
              "streak_timeline.max_win",
              "streak_timeline.win_streak",
              r.max_win_streak,
              periodText(r.max_win_streak_period),
              "good",
            ],
            [
              "max_loss",
              "streak_timeline.max_loss",
              "streak_timeline.loss_streak",
              r.max_loss_streak,
              periodText(r.max_loss_streak_period),
              "bad",
            ],
            [
              "month_win",
              "streak_timeline.month_win",
              "streak_timeline.win_streak",
              r.this_month?.max_win_streak,
              undefined,
              "good",
            ],
            [
              "month_loss",
              "streak_timeline.month_loss",
              "streak_timeline.loss_streak",
              r.this_month?.max_loss_streak,
              undefined,
              "bad",
            ],
          ] as const
        ).map(([id, label, value, n, hint, tone]) => (
          <div key={id} data-kpi={id}>
            <KpiCard label={t(label)} value={t(value, { n: countOf(n) })} hint={hint} tone={tone} />
          </div>
        ))}
      </div>
      {cur ? (
        <div
          className={`flex items-center gap-3 rounded-lg border p-3 ${
            win ? "border-success/30 bg-success/5" : "border-danger/30 bg-danger/5"
          }`}
          data-testid="streak-current"
          data-type={cur.type}
        >
          {win ? (
            <Flame className="h-5 w-5 text-success" aria-hidden="true" />
          ) : (
            <Zap className="h-5 w-5 text-danger" aria-hidden="true" />
          )}
          <div>
            <div className="text-sm font-medium">
              {t("streak_timeline.current", { n: countOf(cur.length), kind: kindWord(cur.type) })}
            </div>
            <div className="text-xs text-text-muted">
              {t("streak_timeline.current_detail", {
                date: cur.start_date ?? "—",
                pnl: formatDailySignedMoney(cur.total_pnl),
              })}
            </div>
          </div>
        </div>
      ) : null}
      <section className="kv-card space-y-2 p-4">
        <div className="flex flex-wrap items-center justify-between gap-2">
          <h3 className="text-sm font-semibold">{t("streak_timeline.timeline_title")}</h3>
          <span className="text-xs text-text-muted" data-testid="streak-total">
            {t("streak_timeline.total_history", { n: countOf(r.total_trades) })}
          </span>
        </div>
        <Bars r={r} />
        <p className="text-xs text-text-muted">{t("streak_timeline.bar_note")}</p>
      </section>
      {(r.streaks ?? []).length > 0 ? (
        <div className="grid gap-4 md:grid-cols-2">
          <TopList r={r} type="win" />
          <TopList r={r} type="loss" />
        </div>
      ) : null}
    </div>
  );
}

export function StreakTimelinePage() {
  return (
    <div className="space-y-4" data-testid="streak-timeline-page">
      <DailyPage
        name="streak-timeline"
        load={(s) =>
          commandApi.dailyStreakTimeline(s.accountId, s.projectId, s.filter, RECENT_LIMIT)
        }
      >
        {(d: DailyStreakReply) => <Body r={d} />}
      </DailyPage>
    </div>
  );
}
