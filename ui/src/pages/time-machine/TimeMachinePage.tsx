// The time machine: the selection replayed trade by trade, with its figures and equity as they
// stood at any position.
import { useDeferredValue, useEffect, useMemo, useState } from "react";
import { ChevronsLeft, ChevronsRight, Pause, Play, RotateCcw } from "lucide-react";
import { AnalysisPageFrame } from "../../components/analysis";
import { MultiLineChart } from "../../components/charts";
import { displayLocale, t } from "../../i18n";
import { currencySymbol, formatMoment, formatNumber, formatPercentOrDash } from "../../lib/format";
import { useAnalysisBasis } from "../../stores/analysisBasis";
import { useAnalysisScope } from "../../stores/analysisScope";
import { qualityBasis } from "../qualityBasis";
import { SPEEDS, money, parseBalance, signedMoney, withRows, type Snapshot } from "./replayModel";
import { futurePart, reachedPart } from "./replayView";
import { RecentTrades } from "./RecentTrades";
import { useReplay } from "./useReplay";

const FUTURE_COLOR = "rgba(148,163,184,0.35)";
const PROGRESS_COLOR = "var(--accent)";

function localMoment(value: unknown): { date: string; time: string; full: string } {
  const d = typeof value === "string" ? new Date(value) : null;
  if (!d || Number.isNaN(d.getTime())) return { date: "", time: "", full: String(value ?? "") };
  const locale = displayLocale();
  return {
    date: formatMoment(d, locale, "date"),
    time: formatMoment(d, locale, "time"),
    full: formatMoment(d, locale),
  };
}

const tone = (good: boolean) => (good ? "text-success" : "text-danger");

function Figure({
  label,
  value,
  sub,
  valueClass = "",
  testId,
}: {
  label: string;
  value: string;
  sub: string;
  valueClass?: string;
  testId: string;
}) {
  return (
    <div className="rounded-lg border border-border-subtle p-3" data-testid={testId}>
      <div className="text-xs text-text-muted">{label}</div>
      <div className={`mt-1 font-mono text-xl font-semibold ${valueClass}`} data-value>
        {value}
      </div>
      <div className="mt-1 text-xs text-text-secondary">{sub}</div>
    </div>
  );
}

function SnapshotPanel({ snap }: { snap: Snapshot }) {
  const gain = snap.cumulative >= 0;
  return (
    <section className="kv-card p-4" data-testid="tm-snapshot">
      <h2 className="mb-3 text-sm font-semibold">{t("time_machine.snapshot_title")}</h2>
      <div className="grid gap-3 sm:grid-cols-2 lg:grid-cols-4">
        <Figure
          testId="tm-equity"
          label={t("time_machine.kpi_equity")}
          value={money(snap.equity)}
          sub={`${snap.returnPct >= 0 ? "+" : ""}${formatNumber(snap.returnPct, 2)}%`}
          valueClass={tone(gain)}
        />
        <Figure
          testId="tm-cum"
          label={t("time_machine.kpi_cum_pnl")}
          value={signedMoney(snap.cumulative)}
          sub={t("time_machine.traded_n", { n: snap.index + 1 })}
          valueClass={tone(gain)}
        />
        <Figure
          testId="tm-dd"
          label={t("time_machine.kpi_max_dd")}
          value={formatPercentOrDash(snap.deepestPct, 2)}
          sub={money(snap.deepestAmount)}
          valueClass="text-danger"
        />
        <Figure
          testId="tm-winrate"
          label={t("time_machine.kpi_winrate")}
          value={formatPercentOrDash(snap.winRate, 1)}
          sub={t("time_machine.kpi_peak", {
            symbol: currencySymbol(),
            value: formatNumber(snap.peak, 0),
          })}
        />
      </div>
      <p className="mt-3 text-xs text-text-muted" data-testid="tm-equity-basis">
        {t("time_machine.equity_basis_note")}
      </p>
    </section>
  );
}

function BalanceField({ value, onChange }: { value: number; onChange: (v: number) => void }) {
  const [text, setText] = useState(String(value));
  useEffect(() => setText(String(value)), [value]);
  return (
    <label className="flex items-center gap-2 text-xs text-text-muted">
      {t("time_machine.initial_balance")}
      <input
        type="number"
        step={1000}
        className="w-32 rounded-md border border-border-subtle bg-bg-surface px-2 py-1 font-mono text-sm text-text-primary"
        value={text}
        data-testid="tm-balance"
        onChange={(e) => {
          setText(e.target.value);
          const v = parseBalance(e.target.value);
          if (v !== null) onChange(v);
        }}
      />
    </label>
  );
}

export function TimeMachinePage() {
  const scope = useAnalysisScope();
  const basis = useAnalysisBasis();
  const [balance, setBalance] = useState(basis.initialBalance);
  useEffect(() => setBalance(basis.initialBalance), [basis.scopeKey, basis.initialBalance]);
  const replay = useReplay(scope, balance);
  const snap = replay.snapshot;
  // The chart follows the shown position when rendering allows, so that playback never waits on
  // it; each part is drawn from the curve the engine kept for the chart's width.
  const chartPosition = useDeferredValue(snap?.index ?? 0);
  const { curve, figures } = replay;
  const chartSeries = useMemo(() => {
    const future = { label: t("time_machine.future_track"), color: FUTURE_COLOR };
    const reached = { label: t("time_machine.current_progress"), color: PROGRESS_COLOR };
    if (!curve || !figures) return [];
    return [
      {
        ...future,
        data: [],
        drawn: (c: number) => futurePart(curve, figures, chartPosition, c),
      },
      {
        ...reached,
        data: [],
        drawn: (c: number) => reachedPart(curve, figures, chartPosition, c),
      },
    ];
  }, [curve, figures, chartPosition]);

  const body = (snap: Snapshot) => {
    const count = replay.count;
    const moment = localMoment(snap.time);
    const atEnd = snap.index >= count - 1;
    const playTitle = replay.playing
      ? t("time_machine.pause")
      : atEnd
        ? t("time_machine.replay")
        : t("time_machine.play");
    const btn =
      "inline-flex items-center gap-1 rounded-md border border-border-subtle px-2.5 py-1.5 text-sm hover:bg-bg-hover";
    return (
      <>
        <section className="kv-card space-y-4 p-4">
          <div className="flex flex-wrap items-center justify-between gap-3">
            <div>
              <h2 className="text-base font-semibold">{t("time_machine.title")}</h2>
              <p className="text-xs text-text-muted" data-testid="tm-header">
                {t("time_machine.hdr_snapshot", {
                  time: moment.full,
                  idx: snap.index + 1,
                  total: count,
                })}
              </p>
            </div>
            <BalanceField value={balance} onChange={setBalance} />
          </div>
          <div className="flex flex-wrap items-center gap-2">
            <button
              type="button"
              className={btn}
              onClick={replay.toStart}
              title={t("time_machine.to_start")}
            >
              <ChevronsLeft className="h-4 w-4" aria-hidden="true" />
              {t("time_machine.to_start")}
            </button>
            <button
              type="button"
              className={`${btn} border-accent text-accent`}
              onClick={replay.togglePlay}
              title={playTitle}
              aria-label={playTitle}
              data-testid="tm-play"
              data-playing={replay.playing ? "true" : "false"}
            >
              {replay.playing ? (
                <Pause className="h-4 w-4" aria-hidden="true" />
              ) : atEnd ? (
                <RotateCcw className="h-4 w-4" aria-hidden="true" />
              ) : (
                <Play className="h-4 w-4" aria-hidden="true" />
              )}
              {playTitle}
            </button>
            <button
              type="button"
              className={btn}
              onClick={replay.toEnd}
              title={t("time_machine.to_end")}
            >
              {t("time_machine.to_end")}
              <ChevronsRight className="h-4 w-4" aria-hidden="true" />
            </button>
            <div
              className="flex items-center gap-1"
              role="group"
              aria-label={t("time_machine.speed")}
            >
              {SPEEDS.map((s) => (
                <button
                  key={s}
                  type="button"
                  aria-pressed={replay.speed === s}
                  className={`rounded-md px-2 py-1 font-mono text-xs ${replay.speed === s ? "bg-accent text-white" : "border border-border-subtle hover:bg-bg-hover"}`}
                  onClick={() => replay.setSpeed(s)}
                >
                  {s}×
                </button>
              ))}
            </div>
            <span className="ml-auto font-mono text-xs text-text-muted">
              {moment.date} {moment.time}
            </span>
          </div>
          <div className="flex items-center gap-3">
            <span className="w-14 text-right font-mono text-xs" data-testid="tm-position">
              {snap.index + 1}
            </span>
            <input
              type="range"
              className="flex-1"
              min={0}
              max={Math.max(0, count - 1)}
              step={1}
              value={Math.min(replay.position, Math.max(0, count - 1))}
              aria-label={t("time_machine.position")}
              data-testid="tm-slider"
              onChange={(e) => replay.seek(Number(e.target.value))}
            />
            <span className="w-14 font-mono text-xs">{count}</span>
          </div>
        </section>
        <SnapshotPanel snap={snap} />
        <div className="grid gap-4 lg:grid-cols-[320px_1fr]">
          <RecentTrades recent={withRows(snap.recent, replay.rows)} />
          <section className="kv-card p-4">
            <div className="mb-2 flex flex-wrap items-center justify-between gap-2">
              <h2 className="text-sm font-semibold">{t("time_machine.equity_overlay")}</h2>
              <div className="flex items-center gap-3 text-xs text-text-muted">
                <span className="inline-flex items-center gap-1">
                  <span className="inline-block h-0.5 w-4 bg-slate-400/40" />
                  {t("time_machine.future_track_legend")}
                </span>
                <span className="inline-flex items-center gap-1">
                  <span className="inline-block h-0.5 w-4 bg-accent" />
                  {t("time_machine.current_progress")}
                </span>
              </div>
            </div>
            <MultiLineChart
              key={balance}
              series={chartSeries}
              height={300}
              valueKind="money"
              onColumns={replay.setColumns}
            />
          </section>
        </div>
      </>
    );
  };
  const count = replay.count;
  return (
    <AnalysisPageFrame
      scope={scope}
      resource={{ data: snap, error: replay.error }}
      pending={replay.loading}
      noScope={{
        title: t("time_machine.no_account_title"),
        description: t("time_machine.no_account_desc"),
      }}
      heights={{ noScope: 400 }}
      loadingText={t("time_machine.loading")}
      errorTitle={t("time_machine.failed")}
      emptyTitle={t("time_machine.empty_title")}
      emptyDescription={t("time_machine.empty_desc")}
      quality={{
        basis: qualityBasis(basis),
        items: [
          {
            label: t("time_machine.q_label"),
            level: count >= 100 ? "ok" : "estimated",
            detail: t("time_machine.q_detail", { n: count }),
          },
        ],
      }}
      testId="time-machine-page"
    >
      {body}
    </AnalysisPageFrame>
  );
}
