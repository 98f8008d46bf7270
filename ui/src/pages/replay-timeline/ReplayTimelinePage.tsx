// A step-by-step replay of the trade history: one trade per tick at the chosen speed, with the
// balance, the cumulative wins and losses, the trade on screen and the equity curve so far.
import { useEffect, useReducer, useState } from "react";
import { FastForward, Pause, Play, RotateCcw } from "lucide-react";
import { commandApi } from "../../api/commandApi";
import type { DailyReplayReply } from "../../api/decode";
import { Button, KpiCard } from "../../components/analysis";
import { t } from "../../i18n";
import { useAnalysisBasis } from "../../stores/analysisBasis";
import { sideText } from "../trades/tradeListModel";
import {
  DailyChips,
  DailyControlBar,
  DailyPage,
  formatDailyDuration,
  formatDailySignedMoney,
} from "../daily-kit";
import {
  CURVE_H,
  CURVE_W,
  curveDrawing,
  DEFAULT_SPEED,
  minuteText,
  playStep,
  priceText,
  replayView,
  SPEEDS,
  START,
  tickMs,
  TRADE_LIMIT,
  type ReplayView,
} from "./replayModel";

import { formatFixed } from "../../lib/format";
const SPEED_OPTIONS = SPEEDS.map((s) => ({ value: s, label: `${s}×` }));

function Field({ label, value }: { label: string; value: string }) {
  return (
    <div>
      <div className="text-xs text-text-muted">{label}</div>
      <div className="font-mono text-sm" data-value>
        {value}
      </div>
    </div>
  );
}

function Kpis({ v }: { v: ReplayView }) {
  const pnl = v.current?.pnl;
  return (
    <div className="grid grid-cols-2 gap-3 lg:grid-cols-4">
      <div data-kpi="balance">
        <KpiCard
          label={t("replay_timeline.balance")}
          value={formatDailySignedMoney(v.balance)}
          tone={v.balance >= v.initial ? "good" : "bad"}
        />
      </div>
      <div data-kpi="replayed">
        <KpiCard
          label={t("replay_timeline.replayed")}
          value={v.replayed}
          hint={t("replay_timeline.of_total", { n: v.total })}
        />
      </div>
      <div data-kpi="win_loss">
        <KpiCard
          label={t("replay_timeline.win_loss")}
          value={`${v.wins} / ${v.losses}`}
          hint={t("replay_timeline.win_loss_hint")}
        />
      </div>
      <div data-kpi="this_pnl">
        <KpiCard
          label={t("replay_timeline.this_pnl")}
          value={v.current ? formatDailySignedMoney(pnl) : "—"}
          tone={v.current ? ((pnl ?? 0) >= 0 ? "good" : "bad") : "neutral"}
        />
      </div>
    </div>
  );
}

function Equity({ v, speed }: { v: ReplayView; speed: number }) {
  const curve = curveDrawing(v);
  return (
    <section className="kv-card space-y-2 p-4" data-testid="replay-equity">
      <div className="flex items-center justify-between gap-2">
        <h3 className="text-sm font-semibold">{t("replay_timeline.equity_title")}</h3>
        <span className="flex items-center gap-1 text-xs text-text-muted">
          <FastForward className="h-3.5 w-3.5" aria-hidden="true" />
          {t("replay_timeline.speed_note", { speed })}
        </span>
      </div>
      {curve ? (
        <svg
          viewBox={`0 0 ${CURVE_W} ${CURVE_H}`}
          preserveAspectRatio="none"
          width="100%"
          height={CURVE_H}
          role="img"
          aria-label={t("replay_timeline.equity_title")}
          className="text-text-muted"
        >
          <line
            x1={0}
            x2={CURVE_W}
            y1={curve.baseY}
            y2={curve.baseY}
            stroke="currentColor"
            strokeOpacity={0.5}
            strokeDasharray="3 3"
            vectorEffect="non-scaling-stroke"
          />
          <polyline
            points={curve.points}
            fill="none"
            stroke={curve.color}
            strokeWidth={1.5}
            vectorEffect="non-scaling-stroke"
            data-testid="replay-curve"
          />
        </svg>
      ) : (
        <div className="py-6 text-center text-xs text-text-muted" data-testid="replay-not-started">
          {t("replay_timeline.not_started")}
        </div>
      )}
    </section>
  );
}

function Replay({
  r,
  speed,
  setSpeed,
}: {
  r: DailyReplayReply;
  speed: number;
  setSpeed: (s: number) => void;
}) {
  const [state, dispatch] = useReducer(playStep, START);
  const [shown, setShown] = useState(r);
  // Every new answer (scope, speed, balance or a write elsewhere) rewinds the replay.
  if (shown !== r) {
    setShown(r);
    dispatch({ type: "reset" });
  }
  const count = (r.trades ?? []).length;
  useEffect(() => {
    if (!state.playing) return;
    const id = setInterval(() => dispatch({ type: "tick", count }), tickMs(speed));
    return () => clearInterval(id);
  }, [state.playing, speed, count]);
  const v = replayView(r, state.position);
  const c = v.current;
  return (
    <div className="space-y-4" data-testid="replay-result">
      <section className="kv-card space-y-2 p-4" data-testid="replay-controls">
        <div className="flex flex-wrap items-center gap-3">
          <Button
            onClick={() => dispatch({ type: "toggle" })}
            disabled={count === 0}
            data-testid="replay-play"
            data-playing={state.playing ? "true" : "false"}
          >
            {state.playing ? (
              <Pause className="h-4 w-4" aria-hidden="true" />
            ) : (
              <Play className="h-4 w-4" aria-hidden="true" />
            )}
            {state.playing ? t("replay_timeline.pause") : t("replay_timeline.play")}
          </Button>
          <Button
            variant="secondary"
            onClick={() => dispatch({ type: "reset" })}
            data-testid="replay-reset"
          >
            <RotateCcw className="h-4 w-4" aria-hidden="true" />
            {t("replay_timeline.reset")}
          </Button>
          <DailyChips
            value={speed}
            options={SPEED_OPTIONS}
            onChange={setSpeed}
            prefix={<span className="text-text-muted">{t("replay_timeline.speed")}</span>}
            ariaLabel={t("replay_timeline.speed")}
            testId="replay-speed"
          />
          <span className="ml-auto text-xs text-text-muted" data-testid="replay-progress">
            {t("replay_timeline.progress", {
              cur: v.replayed,
              total: v.total,
              pct: formatFixed(v.progressPct, 0),
            })}
          </span>
        </div>
        <div className="h-2 w-full rounded bg-bg-elevated">
          <div className="h-2 rounded bg-accent" style={{ width: `${v.progressPct}%` }} />
        </div>
      </section>
      <Kpis v={v} />
      {c ? (
        <section className="kv-card space-y-3 p-4" data-testid="replay-current">
          <h3 className="text-sm font-semibold">{t("replay_timeline.current_trade")}</h3>
          <div className="grid grid-cols-2 gap-3 lg:grid-cols-4">
            <Field label={t("replay_timeline.symbol")} value={c.symbol || "—"} />
            <Field label={t("replay_timeline.side")} value={sideText(c.side, t) || "—"} />
            <Field
              label={t("replay_timeline.lots")}
              value={typeof c.lots === "number" ? formatFixed(c.lots, 2) : "—"}
            />
            <Field label={t("replay_timeline.hold")} value={formatDailyDuration(c.hold_minutes)} />
            <Field label={t("replay_timeline.open_price")} value={priceText(c.open_price)} />
            <Field label={t("replay_timeline.close_price")} value={priceText(c.close_price)} />
            <Field label={t("replay_timeline.open_time")} value={minuteText(c.open_time)} />
            <Field label={t("replay_timeline.close_time")} value={minuteText(c.close_time)} />
          </div>
        </section>
      ) : null}
      <Equity v={v} speed={speed} />
    </div>
  );
}

export function ReplayTimelinePage() {
  const basis = useAnalysisBasis();
  const [speed, setSpeed] = useState<number>(DEFAULT_SPEED);
  return (
    <div className="space-y-4" data-testid="replay-timeline-page">
      <DailyPage
        name="replay-timeline"
        load={(s) =>
          commandApi.dailyReplayTimeline(
            s.accountId,
            s.projectId,
            s.filter,
            speed,
            TRADE_LIMIT,
            basis.initialBalance,
          )
        }
        deps={[speed, basis.initialBalance]}
      >
        {(d: DailyReplayReply) => <Replay r={d} speed={speed} setSpeed={setSpeed} />}
      </DailyPage>
    </div>
  );
}
