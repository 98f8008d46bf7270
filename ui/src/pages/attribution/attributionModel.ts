// Reads the profit attribution: the net profit, the four factors with their shares, the engine's
// summary, the waterfall steps and the three breakdown tables. Figures are the engine's; the page
// formats them, and a figure the engine does not give shows "—".
import { t } from "../../i18n";
import { engineMessage, messageText, sessionLabel } from "../../i18n/engineLabels";
import { formatWholeCurrency, formatWholeNumber } from "../../lib/format";
import { asList, asObject, finite } from "../keyedLabel";

const k = "attribution.";

export const FACTORS = [
  { id: "timing", usd: "timing_usd", pct: "timing_pct" },
  { id: "selection", usd: "selection_usd", pct: "selection_pct" },
  { id: "sizing", usd: "sizing_usd", pct: "sizing_pct" },
  { id: "execution", usd: "execution_usd", pct: "execution_pct" },
] as const;

export const factorLabel = (id: string): string => t(`${k}factor_${id}`);
export const factorDesc = (id: string): string => t(`${k}factor_${id}_desc`);

export interface Factor {
  id: string;
  value: number | null;
  pct: number | null;
}

export type StepType = "start" | "delta" | "end" | "other";

export interface Step {
  label: string;
  type: StepType;
  value: number | null;
}

export interface BreakdownRow {
  name: string;
  trades: number | null;
  share: number | null; // fraction
  avgLots: number | null;
  pnl: number | null;
  perTrade: number | null;
}

export interface AttributionView {
  available: boolean;
  netProfit: number | null;
  factors: Factor[];
  narrative: string;
  steps: Step[];
  sessions: BreakdownRow[];
  symbols: BreakdownRow[];
  buckets: BreakdownRow[];
}

export const MAX_SYMBOL_ROWS = 10;

// A step's name: the factor or end it stands for in the reader's words, else the engine's label.
const STEP_KEYS: Record<string, string> = {
  base: `${k}step_base`,
  timing: `${k}factor_timing`,
  selection: `${k}factor_selection`,
  sizing: `${k}factor_sizing`,
  execution: `${k}factor_execution`,
  net: `${k}kpi_net_profit`,
};

const stepType = (v: unknown): StepType =>
  v === "start" || v === "delta" || v === "end" ? v : "other";

export const bucketName = (bucket: unknown): string =>
  t(
    bucket === "small"
      ? `${k}bucket_small`
      : bucket === "medium"
        ? `${k}bucket_medium`
        : `${k}bucket_large`,
  );

function row(o: Record<string, unknown>, name: string, shareKey: string): BreakdownRow {
  return {
    name,
    trades: finite(o.trades),
    share: finite(o[shareKey]),
    avgLots: finite(o.avg_lots),
    pnl: finite(o.pnl),
    perTrade: finite(o.pnl_per_trade),
  };
}

// The summary in the reader's language: its figures as money, the largest factor by its name.
function narrativeText(coded: unknown, text: unknown): string {
  const m = engineMessage(coded);
  const p = m?.params ?? {};
  const money = (v: unknown) => formatWholeCurrency(v, { showPlus: true });
  const shown = m
    ? {
        ...m,
        params: {
          ...p,
          net: money(p.net),
          value: money(p.value),
          base: money(p.base),
          factor: typeof p.factor === "string" ? factorLabel(p.factor) : p.factor,
        },
      }
    : coded;
  return messageText(shown, typeof text === "string" ? text : "").trim();
}

export function readAttributionResult(raw: unknown): AttributionView {
  const r = asObject(raw);
  const usd = asObject(r.factors);
  const pct = asObject(r.factor_pct);
  const parts = asObject(r.decomposition);
  return {
    available: r.available === true,
    netProfit: finite(r.net_profit),
    factors: FACTORS.map((f) => ({ id: f.id, value: finite(usd[f.usd]), pct: finite(pct[f.pct]) })),
    narrative: narrativeText(r.narrative_code, r.narrative),
    steps: asList(r.waterfall)
      .map(asObject)
      .map((s) => {
        const key = typeof s.key === "string" ? STEP_KEYS[s.key] : undefined;
        return {
          label: key ? t(key) : typeof s.label === "string" ? s.label : "",
          type: stepType(s.type),
          value: finite(s.value),
        };
      }),
    sessions: asList(parts.by_session)
      .map(asObject)
      .map((o) => row(o, sessionLabel(o.session, o.session), "weight")),
    symbols: asList(parts.by_symbol)
      .slice(0, MAX_SYMBOL_ROWS)
      .map(asObject)
      .map((o) => row(o, typeof o.symbol === "string" ? o.symbol : "", "weight_actual")),
    buckets: asList(parts.by_size_bucket)
      .map(asObject)
      .map((o) => row(o, bucketName(o.size_bucket), "")),
  };
}

/** The tone of a money figure: good at 0 or more, bad below, neutral when there is none. */
export const moneyTone = (v: number | null): "good" | "bad" | "neutral" =>
  v === null ? "neutral" : v >= 0 ? "good" : "bad";

// The levels a waterfall walks through: a start sets the level, each delta moves it, an end
// shows its own value; another step is drawn from the level without moving it.
function levels(steps: readonly Step[]): { before: number; after: number | null }[] {
  let level = 0;
  return steps.map((s) => {
    const v = s.value;
    const before = s.type === "start" || s.type === "end" ? 0 : level;
    const after = v === null ? null : s.type === "start" || s.type === "end" ? v : level + v;
    if (s.type === "start") level = v ?? 0;
    if (s.type === "delta") level += v ?? 0;
    return { before, after };
  });
}

/**
 * The waterfall's axis: from the lowest to the highest level any bar reaches, 0 included, at
 * least 1 wide.
 */
export function waterfallAxis(steps: readonly Step[]): { low: number; high: number } {
  let low = 0;
  let high = 0;
  for (const { before, after } of levels(steps)) {
    for (const v of [before, after]) {
      if (v === null || !Number.isFinite(v)) continue;
      low = Math.min(low, v);
      high = Math.max(high, v);
    }
  }
  return high - low < 1 ? { low, high: low + 1 } : { low, high };
}

export interface WaterfallRow {
  label: string;
  type: StepType;
  /** Where the bar starts and how wide it is, percent of the track. */
  left: number;
  width: number;
  barClass: string;
  /** The text on the bar: the level for a start or end, else the signed step. */
  text: string;
  /** The text at the right: "→ level", or the level a delta leads to. */
  side: string;
}

const signedWhole = (v: number | null): string =>
  v === null ? "—" : `${v >= 0 ? "+" : ""}${formatWholeNumber(v)}`;

/**
 * One row per step: a start or end bar stands on 0, a delta floats from the level before it to
 * the level after it, and the running total beside a delta is the level it reaches.
 */
export function waterfallRows(steps: readonly Step[]): WaterfallRow[] {
  const { low, high } = waterfallAxis(steps);
  const at = (v: number) => ((v - low) / (high - low)) * 100;
  const walked = levels(steps);
  return steps.map((s, i) => {
    const end = s.type === "start" || s.type === "end";
    const { before, after } = walked[i];
    const bar =
      after === null || !Number.isFinite(after)
        ? { left: at(before), width: 0 }
        : {
            left: at(Math.min(before, after)),
            width: at(Math.max(before, after)) - at(Math.min(before, after)),
          };
    return {
      label: s.label,
      type: s.type,
      left: Math.round(bar.left * 100) / 100,
      width: Math.round(bar.width * 100) / 100,
      barClass: end ? "bg-accent/40" : (s.value ?? 0) >= 0 ? "bg-green-500/60" : "bg-red-500/60",
      text: end ? formatWholeNumber(after) : signedWhole(s.value),
      side:
        s.type === "delta"
          ? t(`${k}cumulative`, { v: formatWholeNumber(after ?? before) })
          : `→ ${formatWholeNumber(after)}`,
    };
  });
}
