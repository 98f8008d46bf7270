// How the strategy health check reads the engine's summary: five members, each available or not
// with a reason code, turned into tiles, tones and lists. Figures are formatted, never
// recomputed; a value the engine does not give shows "—".
import type { QualityItem } from "../../components/analysis";
import { recordOf, recordsOf, type Rec } from "../../api/decode/shape";
import { isFiniteNumber, formatFixed } from "../../lib/format";
import { codedTexts, fixedFigures } from "../../i18n/engineLabels";
import { t as translate } from "../../i18n";
import { durationText } from "../symbol-deep-dive/symbolDeepDiveModel";

export type Translate = (key: string, params?: Record<string, unknown>) => string;
export type Tone = "success" | "warning" | "danger" | "neutral";

const k = "strategy_meta.";

export const MEMBERS = [
  "pbo",
  "lifespan",
  "rule_inference",
  "ea_conflicts",
  "fingerprint_by_magic",
] as const;
export type MemberName = (typeof MEMBERS)[number];

/** A member of the summary; a missing one is unavailable for lack of data. */
export function memberOf(result: Rec | null | undefined, name: MemberName): Rec {
  const m = result?.[name];
  return m !== null && typeof m === "object" && !Array.isArray(m)
    ? (m as Rec)
    : { available: false, reason: "no_data" };
}

const REASONS = new Set([
  "no_data",
  "too_few_trades",
  "too_few_trades_or_no_data",
  "need_at_least_2_groups",
  "need_at_least_2_magics",
  "partitions_too_small",
  "not_enough_segments",
  "no_valid_close_time",
  "not_enough_days",
  "rolling_window_too_small",
  "missing_side",
]);

// Field and grouping names of the engine in the reader's words.
const GROUPINGS: Record<string, string> = {
  magic: "strategy_degradation.at_magic",
  symbol: "strategy_degradation.at_symbol",
};
const fieldName = (name: string, t: Translate): string =>
  GROUPINGS[name] ? t(GROUPINGS[name]) : name;

/** The words for a member's reason code: its own key, a missing field, or the default. */
export function reasonText(reason: unknown, t: Translate): string {
  if (typeof reason !== "string" || reason === "") return t(`${k}reason_default`);
  if (reason.startsWith("missing_column_"))
    return t(`${k}reason_missing_column`, {
      field: fieldName(reason.slice("missing_column_".length), t),
    });
  return REASONS.has(reason) ? t(`${k}reason_${reason}`) : t(`${k}reason_default`);
}

export const insufficientText = (member: Rec, t: Translate): string =>
  t(`${k}card_insufficient`, { reason: reasonText(member.reason, t) });

export function qualityItem(result: Rec | null, t: Translate): QualityItem {
  const ok = memberOf(result, "fingerprint_by_magic").available === true;
  return {
    label: t(`${k}quality_label`),
    level: ok ? "ok" : "missing",
    detail: t(ok ? `${k}quality_ok` : `${k}quality_missing`),
  };
}

export interface MetricTile {
  id: string;
  label: string;
  value: string;
  tone?: Tone;
}

/** A tile's value: "—" when missing, else the number with its decimals and suffix. */
export function tileValue(v: unknown, digits = 1, suffix = ""): string {
  return isFiniteNumber(v) ? `${formatFixed(v, digits)}${suffix}` : "—";
}

const first = (...vs: unknown[]): unknown => vs.find(isFiniteNumber);
const text = (v: unknown): string => (typeof v === "string" ? v : "");

/** The share of later segments below the earlier median, as a whole per cent. */
export function decayHeadline(pbo: Rec): string {
  const f = first(pbo.temporal_decay_fraction, pbo.pbo_estimate);
  return isFiniteNumber(f) ? `${formatFixed(f * 100, 0)}%` : "—";
}

export function riskTone(level: unknown): Tone | null {
  if (level === undefined || level === null || level === "low") return "success";
  if (level === "medium") return "warning";
  if (level === "high") return "danger";
  return null;
}

export function pboTiles(pbo: Rec, t: Translate): MetricTile[] {
  const diff = first(pbo.score_decay, pbo.sharpe_decay);
  return [
    {
      id: "first_half",
      label: t(`${k}pbo_first_half`),
      value: tileValue(first(pbo.first_half_avg_score, pbo.first_half_avg_sharpe), 2),
    },
    {
      id: "second_half",
      label: t(`${k}pbo_second_half`),
      value: tileValue(first(pbo.second_half_avg_score, pbo.second_half_avg_sharpe), 2),
    },
    {
      id: "diff",
      label: t(`${k}pbo_diff`),
      value: tileValue(diff, 2),
      tone: isFiniteNumber(diff) && diff < 0 ? "danger" : "success",
    },
    {
      id: "segments",
      label: t(`${k}pbo_segments`),
      value: Array.isArray(pbo.segments) ? String(pbo.segments.length) : "—",
    },
  ];
}

/** Tone of the daily trend: weakening below -0.001 a day, improving above 0.001. */
export function slopeTone(slope: unknown): Tone {
  const s = isFiniteNumber(slope) ? slope : 0;
  return s < -0.001 ? "danger" : s > 0.001 ? "success" : "neutral";
}

export function lifespanTiles(life: Rec, t: Translate): MetricTile[] {
  const slope = life.trend_slope_per_day;
  return [
    {
      id: "current",
      label: t(`${k}lifespan_current`),
      value: tileValue(life.current_rolling_sharpe, 2),
    },
    { id: "avg", label: t(`${k}lifespan_avg`), value: tileValue(life.average_rolling_sharpe, 2) },
    {
      id: "daily_trend",
      label: t(`${k}lifespan_daily_trend`),
      value: isFiniteNumber(slope) ? tileValue(slope * 1000, 2, "‰") : "—",
      tone: slopeTone(slope),
    },
    {
      id: "days_to_zero",
      label: t(`${k}lifespan_days_to_zero`),
      value: tileValue(life.days_until_sharpe_zero, 0),
      tone: "warning",
    },
  ];
}

export interface HistoryBar {
  heightPct: number;
  positive: boolean;
  title: string;
}

/** One bar per point: its height against the largest magnitude, at least 2 %. */
export function historyBars(life: Rec): HistoryBar[] {
  const points = recordsOf(life.rolling_history);
  const values = points.map((p) => (isFiniteNumber(p.sharpe) ? p.sharpe : 0));
  const scale = Math.max(0.001, ...values.map(Math.abs));
  return points.map((p, i) => ({
    heightPct: Math.max(2, (Math.abs(values[i]) / scale) * 100),
    positive: values[i] >= 0,
    title: `${text(p.date)}: ${isFiniteNumber(p.sharpe) ? formatFixed(p.sharpe, 2) : "—"}`,
  }));
}

/** The inferred rules in the reader's language, by their codes where the engine sent them. */
export const hints = (rule: Rec): string[] =>
  codedTexts(
    (Array.isArray(rule.hints) ? rule.hints : []).map((h) => (typeof h === "string" ? h : "")),
    rule.hint_codes,
    (p) => ({
      ...fixedFigures(p, { lots: 2, corr: 2, ratio: 2 }),
      ...(p.minutes === undefined ? {} : { duration: durationText(p.minutes) }),
      ...(typeof p.style === "string"
        ? { style_name: translate(`messages.rules.style.${p.style}`) }
        : {}),
    }),
  );

export function conflictTiles(c: Rec, t: Translate): MetricTile[] {
  const n = c.n_conflicts;
  return [
    { id: "ea_count", label: t(`${k}conflicts_ea_count`), value: tileValue(c.n_magics, 0) },
    {
      id: "found",
      label: t(`${k}conflicts_found`),
      value: tileValue(n, 0),
      tone: isFiniteNumber(n) && n > 0 ? "warning" : "success",
    },
  ];
}

export const MAX_CONFLICTS_SHOWN = 6;

export interface ConflictRow {
  pair: string;
  verdict: string;
  correlation: string;
}

const keyText = (v: unknown): string => (v === null || v === undefined ? "-" : String(v));

export const conflictRows = (c: Rec, t: Translate): ConflictRow[] =>
  recordsOf(c.conflicts)
    .slice(0, MAX_CONFLICTS_SHOWN)
    .map((x) => ({
      pair: `#${keyText(x.magic_a)} ↔ #${keyText(x.magic_b)}`,
      verdict: engineText(x.verdict, t),
      correlation: tileValue(x.correlation, 2),
    }));

export interface PairRow {
  pair: string;
  verdict: string;
  similarity: string;
}

export const suspiciousPairs = (fp: Rec, t: Translate): PairRow[] =>
  recordsOf(fp.suspicious_pairs).map((p) => ({
    pair: `#${keyText(p.key_a)} ↔ #${keyText(p.key_b)}`,
    verdict: engineText(p.verdict, t),
    similarity: `${formatFixed(isFiniteNumber(p.similarity) ? p.similarity * 100 : 0, 1)}%`,
  }));

export type CellShade = "base" | "strong" | "light" | "neutral";

/** A matrix cell's shade: the diagonal stays plain; a high similarity off it is tinted. */
export function cellShade(v: unknown, row: number, col: number): CellShade {
  if (row === col) return "base";
  if (isFiniteNumber(v) && v > 0.95) return "strong";
  if (isFiniteNumber(v) && v > 0.8) return "light";
  return "neutral";
}

export interface Matrix {
  keys: string[];
  rows: { key: string; cells: { text: string; shade: CellShade }[] }[];
}

export function similarityMatrix(fp: Rec): Matrix | null {
  const keys = (Array.isArray(fp.keys) ? fp.keys : []).map(keyText);
  const rows = Array.isArray(fp.similarity_matrix) ? fp.similarity_matrix : [];
  if (keys.length === 0 || rows.length === 0) return null;
  return {
    keys,
    rows: rows.map((row, i) => ({
      key: keys[i] ?? "-",
      cells: (Array.isArray(row) ? row : []).map((v, j) => ({
        text: tileValue(v, 2),
        shade: cellShade(v, i, j),
      })),
    })),
  };
}

export const groupTiles = (fp: Rec, t: Translate): { key: string; trades: string }[] =>
  recordsOf(fp.groups).map((g) => ({
    key: `#${keyText(g.key)}`,
    trades: t(`${k}trades_unit`, { n: isFiniteNumber(g.trade_count) ? g.trade_count : "—" }),
  }));

/** The caption of the group list, its grouping named in the reader's words. */
export function groupsCaption(fp: Rec, t: Translate): string {
  return t(`${k}fingerprint_groups`, { by: fieldName(text(fp.by), t) });
}

// The engine's fixed verdicts, advice and notes in the reader's language, by their text; a text
// the page does not know is shown as the engine wrote it.
const ENGINE_TEXTS: Record<string, string> = {
  时间稳定: "engine_pbo_verdict_low",
  中等时间衰减: "engine_pbo_verdict_medium",
  明显时间衰减: "engine_pbo_verdict_high",
  "这是『历史后段衰减代理』：把单条交易序列等分，比较后半段的逐笔均值/标准差分数是否低于前半段中位数。它不是 Bailey/López de Prado 的 CSCV PBO；真正 PBO 需要同一数据上的多组参数/模型变体和组合交叉验证。该比例只描述历史后段走弱频率，不能解释原因为过拟合，也不能预测未来。":
    "engine_pbo_method_note",
  "Rolling performance is weakening": "engine_lifespan_weakening",
  "Rolling performance is improving": "engine_lifespan_improving",
  "Rolling performance is stable": "engine_lifespan_stable",
  "The current rolling Sharpe ratio is negative: review the recent trades before adding risk.":
    "engine_lifespan_advice_negative",
  "The rolling Sharpe ratio is falling; watch whether the decline continues over the next windows.":
    "engine_lifespan_advice_falling",
  "No sustained decline of the rolling Sharpe ratio over the recent points.":
    "engine_lifespan_advice_steady",
  "Days-to-zero extends the recent slope in a straight line; it is a mechanical figure, not a forecast of when the strategy stops working.":
    "engine_lifespan_disclaimer",
  "near-identical trading pattern": "engine_fp_near_identical",
  "highly similar trading pattern": "engine_fp_highly_similar",
  "Offsetting: daily results move against each other": "engine_conflict_offsetting",
  "Redundant: daily results move together": "engine_conflict_redundant",
  "Opposite positions on the same symbol": "engine_conflict_opposed",
  "Offsetting: daily results move against each other; opens against the other's positions":
    "engine_conflict_offsetting_opposed",
  "Redundant: daily results move together; opens against the other's positions":
    "engine_conflict_redundant_opposed",
};

const PBO_ADVICE =
  /^历史后段低于前段中位分数的比例为 (.+)%。后半段平均分数 \((.+)\) 比前半段 \((.+)\) (低|高)，差值 (.+)；结论仅为样本内时间稳定性诊断。$/;

/** An engine text in the reader's language where the page knows it; others unchanged. */
export function engineText(v: unknown, t: Translate): string {
  const s = text(v);
  const key = ENGINE_TEXTS[s];
  if (key) return t(k + key);
  const m = PBO_ADVICE.exec(s);
  if (m)
    return t(`${k}engine_pbo_advice_${m[4] === "低" ? "lower" : "higher"}`, {
      pct: m[1],
      second: m[2],
      first: m[3],
      diff: m[5],
    });
  return s;
}
