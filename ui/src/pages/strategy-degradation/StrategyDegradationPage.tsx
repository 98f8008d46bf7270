// The degradation warning: the newest windows of trades against the older history, with a health
// score, the signals that weaken, rolling windows, actions, where the weakness sits and the recent
// trades that drag. Window size and recent windows are the page's own inputs, applied on demand.
import { useMemo, useState, type ReactNode } from "react";
import { AlertTriangle, CheckCircle2, RefreshCw, ShieldAlert, TrendingDown } from "lucide-react";
import { commandApi } from "../../api/commandApi";
import { isRecord, recordOf, type Rec } from "../../api/decode/shape";
import {
  AnalysisPageFrame,
  Button,
  DataTable,
  figureColumn,
  textColumn,
  useAnalysisResource,
  type DataColumn,
} from "../../components/analysis";
import { NumberField } from "../../features/background-task";
import { diagnoseDegradation, StrategyDiagnosisPanel } from "../../features/strategy-diagnosis";
import { t } from "../../i18n";
import { useAnalysisBasis } from "../../stores/analysisBasis";
import { useAnalysisScope } from "../../stores/analysisScope";
import { qualityBasis } from "../qualityBasis";
import {
  actionItems,
  affectedRows,
  clampField,
  confidenceMessage,
  insufficientText,
  metricPanels,
  miniTiles,
  qualityItems,
  recalculate,
  RECENT_RANGE,
  riskLevelOf,
  riskPill,
  rollingRows,
  scoreText,
  SEGMENT_GROUPS,
  segmentRows,
  signalCards,
  START_RECENT,
  START_WINDOW,
  WINDOW_RANGE,
  type AffectedRow,
  type Counts,
  type SegmentRow,
  type SignalStatus,
  type Tile,
  type Tone,
  type WindowRow,
} from "./degradationModel";
import { signClass } from "../../lib/format";

const k = "strategy_degradation.";

const PILL: Record<Tone, string> = {
  success: "bg-success/15 text-success",
  warning: "bg-warning/15 text-warning",
  danger: "bg-danger/15 text-danger",
  critical: "bg-danger/30 text-danger font-semibold",
};

const SIGNAL_TINT: Record<SignalStatus, string> = {
  ok: "border-success/40 bg-success/5",
  watch: "border-warning/40 bg-warning/5",
  decaying: "border-danger/40 bg-danger/5",
};

const SEGMENT_PILL = { decaying: PILL.danger, watch: PILL.warning, normal: PILL.success };

const signTone = (v: number | null): string => signClass(v);

function Panel({
  title,
  icon,
  children,
  testId,
  className = "",
}: {
  title: ReactNode;
  icon?: ReactNode;
  children: ReactNode;
  testId?: string;
  className?: string;
}) {
  return (
    <section className={`kv-card space-y-3 p-4 ${className}`} data-testid={testId}>
      <h3 className="flex items-center gap-2 text-sm font-semibold">
        {icon}
        {title}
      </h3>
      {children}
    </section>
  );
}

function Tiles({ tiles, testId }: { tiles: Tile[]; testId: string }) {
  return (
    <div className="grid grid-cols-2 gap-2" data-testid={testId}>
      {tiles.map((tile) => (
        <div key={tile.id} className="rounded border border-border-subtle p-2" data-tile={tile.id}>
          <div className="text-[11px] text-text-muted">{tile.label}</div>
          <div className="font-mono text-sm" data-value>
            {tile.value}
          </div>
          {tile.hint ? (
            <div className="text-[11px] text-text-muted" data-hint>
              {tile.hint}
            </div>
          ) : null}
        </div>
      ))}
    </div>
  );
}

function ScorePanel({ r, applied }: { r: Rec; applied: Counts }) {
  const pill = riskPill(riskLevelOf(r), t);
  return (
    <Panel title={t(`${k}health_score`)} testId="deg-score">
      <div className="flex items-center justify-between">
        <span className="font-mono text-4xl font-bold" data-testid="deg-score-value">
          {scoreText(r.score)}
        </span>
        <span
          className={`rounded-full px-2 py-0.5 text-xs ${PILL[pill.tone]}`}
          data-testid="deg-risk"
        >
          {pill.text}
        </span>
      </div>
      <Tiles tiles={miniTiles(r, applied, t)} testId="deg-mini" />
    </Panel>
  );
}

function MetricPanels({ r }: { r: Rec }) {
  return (
    <div className="grid gap-4 md:grid-cols-2">
      {metricPanels(r, t).map((p) => (
        <Panel
          key={p.id}
          title={p.title}
          testId={`deg-panel-${p.id}`}
          className={p.id === "recent" ? "border-accent/40 bg-accent/5" : ""}
        >
          <div className="text-xs text-text-muted" data-testid="deg-range">
            {p.range}
          </div>
          <Tiles tiles={p.tiles} testId={`deg-tiles-${p.id}`} />
        </Panel>
      ))}
    </div>
  );
}

function Signals({ r }: { r: Rec }) {
  const cards = signalCards(r, t);
  return (
    <Panel
      title={t(`${k}signals_title`)}
      icon={<ShieldAlert className="h-4 w-4 text-warning" />}
      testId="deg-signals"
    >
      <div className="grid gap-3 md:grid-cols-2 2xl:grid-cols-3">
        {cards.map((c, i) => (
          <div
            key={`${c.key}-${i}`}
            className={`space-y-2 rounded-lg border p-3 ${SIGNAL_TINT[c.status]}`}
            data-signal={c.key}
            data-status={c.status}
          >
            <div className="flex items-center justify-between gap-2 text-sm font-medium">
              <span className="flex items-center gap-1.5">
                {c.status === "ok" ? (
                  <CheckCircle2 className="h-4 w-4 text-success" />
                ) : (
                  <AlertTriangle className="h-4 w-4 text-warning" />
                )}
                {c.label}
              </span>
              <span className="text-[10px] tracking-wide text-text-muted">{c.severity}</span>
            </div>
            <div className="grid grid-cols-3 gap-2 text-xs">
              {(
                [
                  ["baseline", t(`${k}sig_baseline`), c.baseline],
                  ["recent", t(`${k}sig_recent`), c.recent],
                  ["change", t(`${k}sig_change`), c.change],
                ] as const
              ).map(([id, label, value]) => (
                <div key={id} data-tile={id}>
                  <div className="text-[11px] text-text-muted">{label}</div>
                  <div className="font-mono" data-value>
                    {value}
                  </div>
                </div>
              ))}
            </div>
            <p className="text-xs text-text-secondary">{c.explanation}</p>
          </div>
        ))}
      </div>
    </Panel>
  );
}

const windowColumns = (): DataColumn<WindowRow>[] => [
  textColumn("index", t(`${k}rw_window`), (w) => w.index, { cellClassName: "font-mono" }),
  textColumn("range", t(`${k}rw_date`), (w) => w.range),
  figureColumn("net", t(`${k}rw_net`), (w) => w.netText, undefined, {
    cellClassName: (w) => signTone(w.net),
  }),
  figureColumn("expectancy", t(`${k}rw_expectancy`), (w) => w.expectancy),
  figureColumn("win_rate", t(`${k}rw_win_rate`), (w) => w.winRate),
  figureColumn("pf", t(`${k}rw_pf`), (w) => w.pf),
  figureColumn("drawdown", t(`${k}rw_drawdown`), (w) =>
    w.drawdownReason ? `${w.drawdown} ${w.drawdownReason}` : w.drawdown,
  ),
];

function WindowsAndActions({ r }: { r: Rec }) {
  const rows = rollingRows(r);
  const actions = actionItems(r, t);
  return (
    <div className="grid gap-4 lg:grid-cols-[1fr_320px]">
      <Panel title={t(`${k}rw_title`)} testId="deg-windows">
        {rows.length === 0 ? (
          <p className="text-sm text-text-muted">{t(`${k}rw_empty`)}</p>
        ) : (
          <div className="overflow-x-auto">
            <DataTable
              testId="deg-windows-table"
              columns={windowColumns()}
              rows={rows}
              rowKey={(w, i) => `${w.index}-${i}`}
            />
          </div>
        )}
      </Panel>
      <Panel
        title={t(`${k}actions_title`)}
        icon={<TrendingDown className="h-4 w-4 text-danger" />}
        testId="deg-actions"
      >
        {actions.map((a, i) => (
          <div key={i} className="rounded border border-border-subtle bg-bg-elevated p-2 text-xs">
            {a}
          </div>
        ))}
      </Panel>
    </div>
  );
}

const segmentColumns = (): DataColumn<SegmentRow>[] => [
  textColumn("group", t(`${k}seg_th_group`), (s) => s.label, { cellClassName: "font-mono" }),
  figureColumn("expectancy", t(`${k}seg_th_expectancy`), (s) => s.expectancy),
  figureColumn("pf", t(`${k}seg_th_pf`), (s) => s.pf),
  textColumn("status", t(`${k}seg_th_status`), (s) => s.statusText, {
    className: "pl-4",
    cellClassName: "pl-4",
    render: (s) => (
      <span className={`rounded-full px-2 py-0.5 text-[11px] ${SEGMENT_PILL[s.status]}`}>
        {s.statusText}
      </span>
    ),
  }),
];

function Segments({ r }: { r: Rec }) {
  return (
    <div className="grid gap-4 2xl:grid-cols-3">
      {SEGMENT_GROUPS.map((g) => {
        const rows = segmentRows(r, g.id, t);
        return (
          <Panel key={g.id} title={t(g.titleKey)} testId={`deg-seg-${g.id}`}>
            {rows.length === 0 ? (
              <p className="text-sm text-text-muted">{t(`${k}seg_insufficient`)}</p>
            ) : (
              <div className="overflow-x-auto">
                <DataTable
                  testId={`deg-seg-${g.id}-table`}
                  columns={segmentColumns()}
                  rows={rows}
                  rowKey={(s, i) => `${s.key}-${i}`}
                />
              </div>
            )}
          </Panel>
        );
      })}
    </div>
  );
}

const affectedColumns = (): DataColumn<AffectedRow>[] => [
  textColumn("ticket", t(`${k}at_ticket`), (a) => a.ticket, { cellClassName: "font-mono" }),
  textColumn("symbol", t(`${k}at_symbol`), (a) => a.symbol),
  textColumn("magic", t(`${k}at_magic`), (a) => a.magic, { cellClassName: "font-mono" }),
  textColumn("close", t(`${k}at_close_time`), (a) => a.closeTime, { cellClassName: "font-mono" }),
  figureColumn("pnl", t(`${k}at_net_pnl`), (a) => a.pnlText, undefined, {
    cellClassName: (a) => signTone(a.pnl),
  }),
];

function Affected({ r }: { r: Rec }) {
  const rows = affectedRows(r);
  if (rows.length === 0) return null;
  return (
    <Panel title={t(`${k}affected_title`)} testId="deg-affected">
      <div className="overflow-x-auto">
        <div className="min-w-[640px]">
          <DataTable
            testId="deg-affected-table"
            columns={affectedColumns()}
            rows={rows}
            rowKey={(a, i) => `${a.ticket}-${i}`}
          />
        </div>
      </div>
    </Panel>
  );
}

function Result({ r, applied }: { r: Rec; applied: Counts }) {
  // The confidence note goes to the diagnosis in the reader's language.
  const findings = useMemo(
    () =>
      diagnoseDegradation({
        ...r,
        confidence: { ...recordOf(r.confidence), message: confidenceMessage(r) || undefined },
      }),
    [r],
  );
  return (
    <div className="space-y-4" data-testid="deg-result">
      <StrategyDiagnosisPanel items={findings} />
      <div className="grid gap-4 lg:grid-cols-[280px_1fr]">
        <ScorePanel r={r} applied={applied} />
        <MetricPanels r={r} />
      </div>
      <Signals r={r} />
      <WindowsAndActions r={r} />
      <Segments r={r} />
      <Affected r={r} />
    </div>
  );
}

// The engine's answer, or null when it sent no object: a settled load either way.
interface Loaded {
  reply: Rec | null;
}

export function StrategyDegradationPage() {
  const scope = useAnalysisScope();
  const basis = useAnalysisBasis();
  const [applied, setApplied] = useState<Counts>({ window: START_WINDOW, recent: START_RECENT });
  const [inputs, setInputs] = useState<Counts>(applied);
  const resource = useAnalysisResource<Loaded>(
    "strategy-degradation",
    async (s) => {
      const answer: unknown = await commandApi.strategyMetaDegradationWarning(
        s.accountId,
        s.projectId,
        s.filter,
        basis.initialBalance,
        applied.window,
        applied.recent,
      );
      return { reply: isRecord(answer) ? answer : null };
    },
    { deps: [basis.initialBalance, applied.window, applied.recent] },
  );
  const loading = scope.hasScope && resource.data === null && !resource.error;
  const reply = resource.data?.reply ?? null;

  const onRecalculate = () => {
    const { next, changed } = recalculate(inputs, applied);
    setInputs(next);
    if (changed) setApplied(next);
    else resource.reload();
  };

  const controls = (
    <div className="flex flex-wrap items-end justify-end gap-3" data-testid="deg-controls">
      <NumberField
        label={t(`${k}nb_window`)}
        value={inputs.window}
        min={WINDOW_RANGE.min}
        max={WINDOW_RANGE.max}
        onEdit={(text) => setInputs((c) => ({ ...c, window: clampField(text, WINDOW_RANGE) }))}
        testId="deg-window"
      />
      <NumberField
        label={t(`${k}nb_recent`)}
        value={inputs.recent}
        min={RECENT_RANGE.min}
        max={RECENT_RANGE.max}
        onEdit={(text) => setInputs((c) => ({ ...c, recent: clampField(text, RECENT_RANGE) }))}
        testId="deg-recent"
      />
      <Button onClick={onRecalculate} disabled={loading} data-testid="deg-recalculate">
        <RefreshCw className="mr-1 h-4 w-4" />
        {loading ? t(`${k}calculating`) : t(`${k}recalculate`)}
      </Button>
    </div>
  );

  return (
    <AnalysisPageFrame<Loaded>
      scope={scope}
      resource={resource}
      chrome="always"
      refresh
      noScope={{ description: t(`${k}no_account_desc`) }}
      quality={{ basis: qualityBasis(basis), items: (d) => qualityItems(d?.reply ?? null, t) }}
      before={controls}
      loadingText={t(`${k}loading_text`)}
      errorTitle={t(`${k}load_fail_title`)}
      isEmpty={(d) => d.reply?.available !== true}
      emptyTitle={reply ? t(`${k}insufficient_title`) : t(`${k}empty_no_result_title`)}
      emptyDescription={
        reply ? insufficientText(reply, applied.window, t) : t(`${k}empty_no_result_desc`)
      }
      testId="strategy-degradation-page"
    >
      {(d) => (d.reply ? <Result r={d.reply} applied={applied} /> : null)}
    </AnalysisPageFrame>
  );
}
