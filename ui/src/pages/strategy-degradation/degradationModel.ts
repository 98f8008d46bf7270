// How the degradation warning page reads the engine's answer: its two number fields, the score,
// the risk level, the signals and the tables. Figures are formatted, never recomputed; a value
// the engine does not give shows "—".
import type { QualityItem } from "../../components/analysis";
import {
  formatNumberOrDash,
  formatWholeCurrency,
  isFiniteNumber,
  formatFixed,
  formatCount,
} from "../../lib/format";
import { recordOf, recordsOf, type Rec } from "../../api/decode/shape";
import { messageText, sessionLabel } from "../../i18n/engineLabels";
import { figureReason } from "../equityFloor";

export type Translate = (key: string, params?: Record<string, unknown>) => string;
export type Tone = "success" | "warning" | "danger" | "critical";

const k = "strategy_degradation.";

export interface FieldRange {
  min: number;
  max: number;
}
export const WINDOW_RANGE: FieldRange = { min: 10, max: 200 };
export const RECENT_RANGE: FieldRange = { min: 1, max: 8 };
export const START_WINDOW = 30;
export const START_RECENT = 3;

/** A typed field value: rounded to a whole number and held in the range; no number is the minimum. */
export function clampField(text: unknown, range: FieldRange): number {
  const n =
    typeof text === "number"
      ? text
      : typeof text === "string" && text.trim() !== ""
        ? Number(text)
        : NaN;
  if (!Number.isFinite(n)) return range.min;
  return Math.min(range.max, Math.max(range.min, Math.round(n)));
}

export interface Counts {
  window: number;
  recent: number;
}

/**
 * What the recalculate button does with the typed values: both are clamped again; a changed pair
 * is applied (a new load), an unchanged one reloads the same entry.
 */
export function recalculate(inputs: Counts, applied: Counts): { next: Counts; changed: boolean } {
  const next = {
    window: clampField(inputs.window, WINDOW_RANGE),
    recent: clampField(inputs.recent, RECENT_RANGE),
  };
  return { next, changed: next.window !== applied.window || next.recent !== applied.recent };
}

const text = (v: unknown): string => (typeof v === "string" ? v : "");
const confidenceOf = (r: Rec | null): Rec => recordOf(r?.confidence);

// The confidence note in the reader's language, by the code the engine sends beside it.
export function confidenceMessage(r: Rec | null): string {
  const c = confidenceOf(r);
  return text(c.message) === "" ? "" : messageText(c.message_code, c.message);
}

export function qualityItems(r: Rec | null, t: Translate): QualityItem[] {
  const message = confidenceMessage(r);
  return [
    {
      label: t(`${k}quality_confidence_label`),
      level: confidenceOf(r).level === "high" ? "ok" : "estimated",
      detail: message || t(`${k}quality_confidence_detail`),
    },
    {
      label: t(`${k}quality_segment_label`),
      level: "ok",
      detail: t(`${k}quality_segment_detail`),
    },
  ];
}

/** The result's risk level; a result that names none is under watch. */
export const riskLevelOf = (r: Rec): string =>
  r.risk_level === undefined || r.risk_level === null ? "watch" : text(r.risk_level);

const RISK: Record<string, { key: string; tone: Tone }> = {
  normal: { key: "risk_normal", tone: "success" },
  watch: { key: "risk_watch", tone: "warning" },
  warning: { key: "risk_warning", tone: "danger" },
  critical: { key: "risk_critical", tone: "critical" },
};

export function riskPill(level: string, t: Translate): { text: string; tone: Tone } {
  const known = RISK[level];
  return known ? { text: t(k + known.key), tone: known.tone } : { text: level, tone: "warning" };
}

export const scoreText = (v: unknown): string => (isFiniteNumber(v) ? String(Math.round(v)) : "—");

/** A fraction as per cent with one decimal. */
export const pct = (v: unknown): string =>
  isFiniteNumber(v) ? `${formatFixed(v * 100, 1)}%` : "—";
export const money = (v: unknown): string => formatWholeCurrency(v);
export const two = (v: unknown): string => formatNumberOrDash(v, 2);
const count = (v: unknown): string => (isFiniteNumber(v) ? String(v) : "—");

export interface Tile {
  id: string;
  label: string;
  value: string;
  /** Why the figure is left out, when the engine said so. */
  hint?: string;
}

export function miniTiles(r: Rec, applied: Counts, t: Translate): Tile[] {
  const level = confidenceOf(r).level;
  const confidence =
    level === "high" ? "conf_high" : level === "medium" ? "conf_medium" : "conf_low";
  return [
    { id: "total", label: t(`${k}mini_total`), value: count(r.trade_count) },
    { id: "recent_sample", label: t(`${k}mini_recent_sample`), value: count(r.recent_trade_count) },
    {
      id: "window",
      label: t(`${k}mini_window`),
      value: isFiniteNumber(r.window_trades) ? String(r.window_trades) : String(applied.window),
    },
    { id: "recent_window", label: t(`${k}mini_recent_window`), value: String(applied.recent) },
    { id: "confidence", label: t(`${k}mini_confidence`), value: t(k + confidence) },
    {
      id: "start",
      label: t(`${k}mini_degradation_start`),
      value: text(r.degradation_start) || "-",
    },
  ];
}

export const rangeText = (rec: Rec): string =>
  `${text(rec.date_from) || "-"} ~ ${text(rec.date_to) || "-"}`;

export interface MetricPanel {
  id: "baseline" | "recent";
  title: string;
  range: string;
  tiles: Tile[];
}

function metricPanel(id: MetricPanel["id"], v: unknown, t: Translate): MetricPanel | null {
  if (v === null || typeof v !== "object" || Array.isArray(v)) return null;
  const rec = v as Rec;
  return {
    id,
    title: t(id === "baseline" ? `${k}panel_baseline` : `${k}panel_recent`),
    range: rangeText(rec),
    tiles: [
      { id: "net", label: t(`${k}mp_net`), value: money(rec.net_profit) },
      { id: "expectancy", label: t(`${k}mp_expectancy`), value: money(rec.expectancy) },
      { id: "win_rate", label: t(`${k}mp_win_rate`), value: pct(rec.win_rate) },
      { id: "pf", label: t(`${k}mp_pf`), value: two(rec.profit_factor) },
      {
        id: "max_dd",
        label: t(`${k}mp_max_dd`),
        value: pct(rec.max_drawdown_pct),
        hint: figureReason(rec, "max_drawdown_pct") || undefined,
      },
      { id: "loss_streak", label: t(`${k}mp_max_loss_streak`), value: count(rec.max_loss_streak) },
    ],
  };
}

export const metricPanels = (r: Rec, t: Translate): MetricPanel[] =>
  [metricPanel("baseline", r.baseline, t), metricPanel("recent", r.recent, t)].filter(
    (p): p is MetricPanel => p !== null,
  );

const SIGNAL_KEYS = [
  "expectancy",
  "win_rate",
  "profit_factor",
  "drawdown",
  "loss_streak",
  "frequency",
];
/** A signal's baseline or recent figure, in the form its key measures. */
export function signalValue(key: string, v: unknown): string {
  if (key === "win_rate" || key === "drawdown") return pct(v);
  if (key === "expectancy") return money(v);
  // Trades in a window and the longest losing run are counts: never with decimals.
  if (key === "frequency" || key === "loss_streak") return formatCount(v);
  return two(v);
}

const signedFixed = (v: number, digits: number): string => {
  const text = formatFixed(v, digits);
  return Number(text) > 0 ? `+${text}` : Number(text) === 0 ? formatFixed(0, digits) : text;
};

// The keys whose change is told as a share of the baseline; the win rate's is told in points.
const RELATIVE = new Set(["frequency", "profit_factor", "expectancy", "drawdown"]);

/**
 * The move from a signal's baseline to its recent figure, signed as it went: a share of the
 * baseline in per cent ("—" on a zero baseline), the win rate in points, the loss streak in
 * trades. The engine's own `change` measures how far the figure declined (0 for a rise) and sets
 * the status; shown as "Change" it read as the opposite of the two figures beside it.
 */
export function signalChange(s: Rec, t: Translate): string {
  const key = text(s.key);
  const b = s.baseline;
  const r = s.recent;
  if (!isFiniteNumber(b) || !isFiniteNumber(r)) return "—";
  if (key === "win_rate") return `${signedFixed((r - b) * 100, 1)}%`;
  if (RELATIVE.has(key))
    return Math.abs(b) < 1e-9 ? "—" : `${signedFixed(((r - b) / Math.abs(b)) * 100, 1)}%`;
  if (key === "loss_streak") {
    const d = r - b;
    return `${d > 0 ? "+" : ""}${t(`${k}trades_unit`, { v: formatFixed(d, 0) })}`;
  }
  return isFiniteNumber(s.change) ? two(s.change) : "—";
}

export type SignalStatus = "ok" | "watch" | "decaying";

export interface SignalCard {
  key: string;
  status: SignalStatus;
  label: string;
  severity: string;
  baseline: string;
  recent: string;
  change: string;
  explanation: string;
}

const SEVERITIES = new Set(["info", "medium", "high", "critical"]);

/** A signal's severity in the reader's words; one the page does not know in capitals as it came. */
export const severityText = (severity: string, t: Translate): string =>
  SEVERITIES.has(severity) ? t(`${k}severity_${severity}`) : severity.toUpperCase();

export function signalCards(r: Rec, t: Translate): SignalCard[] {
  return recordsOf(r.signals).map((s) => {
    const key = text(s.key);
    const status: SignalStatus = s.status === "ok" || s.status === "decaying" ? s.status : "watch";
    const known = SIGNAL_KEYS.includes(key);
    return {
      key,
      status,
      label: known ? t(`${k}signal_${key}`) : text(s.label),
      severity: severityText(text(s.severity), t),
      baseline: signalValue(key, s.baseline),
      recent: signalValue(key, s.recent),
      change: signalChange(s, t),
      explanation: !known
        ? text(s.explanation)
        : status === "ok"
          ? t(`${k}signal_ok_explain`)
          : t(`${k}signal_${key}_explain`),
    };
  });
}

export interface WindowRow {
  index: string;
  range: string;
  net: number | null;
  netText: string;
  expectancy: string;
  winRate: string;
  pf: string;
  drawdown: string;
  /** Why the drawdown is left out ("" when it is given). */
  drawdownReason: string;
}

export const rollingRows = (r: Rec): WindowRow[] =>
  recordsOf(r.rolling_windows).map((w, i) => ({
    index: isFiniteNumber(w.index) ? String(w.index) : String(i + 1),
    range: rangeText(w),
    net: isFiniteNumber(w.net_profit) ? w.net_profit : null,
    netText: money(w.net_profit),
    expectancy: money(w.expectancy),
    winRate: pct(w.win_rate),
    pf: two(w.profit_factor),
    drawdown: pct(w.max_drawdown_pct),
    drawdownReason: figureReason(w, "max_drawdown_pct"),
  }));

// The engine's action items in the reader's language, by their Simplified text.
const ACTION_TEXTS: Record<string, string> = {
  "当前没有明显退化证据，继续按固定窗口跟踪即可。": "action_keep_tracking",
  "把最近窗口单独回测，不要和历史高光期混在一起判断。": "action_backtest_recent",
  "暂停加仓或扩容，先确认近期负期望是否来自点差、滑点、行情结构变化。": "action_pause_scaling",
  "降低单笔风险或启用冷却期，直到最近窗口恢复到基准风险范围。": "action_reduce_risk",
  "检查信号数量变化，确认不是参数漂移、过度交易或交易机会枯竭。": "action_check_frequency",
};

export const actionItems = (r: Rec, t: Translate): string[] =>
  (Array.isArray(r.action_items) ? r.action_items : [])
    .filter((a): a is string => typeof a === "string" && a !== "")
    .map((a) => (ACTION_TEXTS[a] ? t(k + ACTION_TEXTS[a]) : a));

export type SegmentStatus = "decaying" | "watch" | "normal";

export interface SegmentRow {
  key: string;
  label: string;
  expectancy: string;
  pf: string;
  status: SegmentStatus;
  statusText: string;
}

export const SEGMENT_GROUPS = [
  { id: "symbol", titleKey: `${k}seg_symbol` },
  { id: "magic", titleKey: `${k}seg_magic` },
  { id: "session", titleKey: `${k}seg_session` },
] as const;

export function segmentRows(r: Rec, group: string, t: Translate): SegmentRow[] {
  return recordsOf(recordOf(r.segments)[group]).map((s) => {
    const key = s.key === null || s.key === undefined ? "" : String(s.key);
    const status: SegmentStatus =
      s.status === "decaying" ? "decaying" : s.status === "watch" ? "watch" : "normal";
    return {
      key,
      label: group === "session" ? sessionLabel(key, key || "-") : key || "-",
      expectancy: money(s.recent_expectancy),
      pf: two(s.recent_profit_factor),
      status,
      statusText: t(`${k}status_${status}`),
    };
  });
}

/** The first 19 characters of an ISO time, its "T" a blank: the second, without zone or fraction. */
export function closeTimeText(v: unknown): string {
  const s = text(v);
  return s === "" ? "-" : s.slice(0, 19).replace("T", " ");
}

export interface AffectedRow {
  ticket: string;
  symbol: string;
  magic: string;
  closeTime: string;
  pnl: number | null;
  pnlText: string;
}

const cellOrDash = (v: unknown): string =>
  v === null || v === undefined || v === "" ? "-" : String(v);

export const affectedRows = (r: Rec): AffectedRow[] =>
  recordsOf(r.affected_trades).map((a) => ({
    ticket: cellOrDash(a.ticket),
    symbol: cellOrDash(a.symbol),
    magic: cellOrDash(a.magic),
    closeTime: closeTimeText(a.close_time),
    pnl: isFiniteNumber(a.profit_net) ? a.profit_net : null,
    pnlText: money(a.profit_net),
  }));

/** Why the warning is unavailable, in the reader's words where the engine names its reason. */
export function insufficientText(r: Rec, window: number, t: Translate): string {
  if (r.reason === "not_enough_trades" && isFiniteNumber(r.trade_count))
    return t(`${k}reason_not_enough_trades`, { need: 2 * window, n: r.trade_count });
  if (r.reason === "no_trades") return t(`${k}reason_no_trades`);
  const message = text(r.message);
  return message || t(`${k}insufficient_desc`);
}
