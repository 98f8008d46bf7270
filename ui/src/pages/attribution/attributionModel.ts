// Reads the profit attribution: the net profit, the four factors with their shares, the engine's
// summary, the waterfall steps and the three breakdown tables. Figures are the engine's; the page
// formats them, and a figure the engine does not give shows "—".
import { t } from "../../i18n";
import { engineMessage, messageText, sessionLabel } from "../../i18n/engineLabels";
import { formatWholeCurrency, formatWholeNumber } from "../../lib/format";
import { asList, asObject, finite } from "../keyedLabel";

const k = "insights_plus.attribution.";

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

/**
 * The waterfall's scale: the largest of |start|, |end| and the running sum after each other step,
 * at least 1.
 */
export function waterfallScale(steps: readonly Step[]): number {
  let sum = 0;
  let scale = 1;
  for (const s of steps) {
    const v = s.value ?? 0;
    let part: number;
    if (s.type === "start" || s.type === "end") part = Math.abs(v);
    else {
      sum += v;
      part = Math.abs(sum);
    }
    if (Number.isFinite(part) && part > scale) scale = part;
  }
  return scale;
}

export interface WaterfallRow {
  label: string;
  type: StepType;
  /** Bar width, percent of the track. */
  width: number;
  barClass: string;
  /** The text on the bar: the level for a start or end, else the signed step. */
  text: string;
  /** The text at the right: "→ level", or the cumulative level before a delta. */
  side: string;
}

const signedWhole = (v: number | null): string =>
  v === null ? "—" : `${v >= 0 ? "+" : ""}${formatWholeNumber(v)}`;

export function waterfallRows(steps: readonly Step[]): WaterfallRow[] {
  const scale = waterfallScale(steps);
  let sum = 0;
  return steps.map((s) => {
    const end = s.type === "start" || s.type === "end";
    const v = s.value;
    const before = s.type === "start" ? 0 : sum;
    const after = end ? v : v === null ? null : sum + v;
    if (s.type === "delta") sum += v ?? 0;
    return {
      label: s.label,
      type: s.type,
      width: v === null ? 0 : Math.min(100, (Math.abs(v) / scale) * 100),
      barClass: end ? "bg-accent/40" : (v ?? 0) >= 0 ? "bg-green-500/60" : "bg-red-500/60",
      text: end ? formatWholeNumber(after) : signedWhole(v),
      side:
        s.type === "delta"
          ? t(`${k}cumulative`, { v: formatWholeNumber(before) })
          : `→ ${formatWholeNumber(after)}`,
    };
  });
}
