// The compounding projection: the fields it sends, the refusal of values the engine cannot take,
// the cards and frequency tiles over the engine's terminal statistics, and the geometry of the
// percentile-band chart (a 600 × 240 drawing).
import { formatMoney, isFiniteNumber, formatFixed } from "../../lib/format";
import type { RetailKpi } from "../../components/retail/RetailParts";
import { barWidth, numOr, objOf, type Obj, type Translate } from "../retailView";

export interface ProjectionFields {
  initialBalance: number;
  horizonMonths: number;
  riskPct: number;
  nSimulations: number;
}

export const startFields = (initialBalance: number): ProjectionFields => ({
  initialBalance,
  horizonMonths: 12,
  riskPct: 1,
  nSimulations: 1000,
});

// What the engine takes: whole months 1..120, whole simulations 1..10000, risk above 0 to 100 %.
const MAX_HORIZON = 120;
const MAX_SIMULATIONS = 10000;

const whole = (v: number, lo: number, hi: number) => Number.isInteger(v) && v >= lo && v <= hi;

export function fieldsProblem(f: ProjectionFields, t: Translate): string | null {
  if (!(Number.isFinite(f.initialBalance) && f.initialBalance > 0))
    return t("compounding.err_initial");
  if (!whole(f.horizonMonths, 1, MAX_HORIZON)) return t("compounding.err_horizon");
  if (!(Number.isFinite(f.riskPct) && f.riskPct > 0 && f.riskPct <= 100))
    return t("compounding.err_risk");
  if (!whole(f.nSimulations, 1, MAX_SIMULATIONS)) return t("compounding.err_simulations");
  return null;
}

export const money = (v: unknown): string => formatMoney(v);

/** Why the projection could not run, in the reader's words. */
export const insufficientHintKey = (r: Obj | null): string =>
  r?.reason === "no_losing_trades"
    ? "compounding.reason_no_losing_trades"
    : "compounding.insufficient_hint";

export function projectionKpis(r: Obj, t: Translate): RetailKpi[] {
  const s = objOf(r.stats);
  const expected = s.expected_balance;
  const initial = r.initial_balance;
  const both = isFiniteNumber(expected) && isFiniteNumber(initial) && initial !== 0;
  return [
    {
      id: "expected",
      label: t("compounding.kpi_expected", { months: numOr(r.horizon_months, 0) }),
      value: money(expected),
      hint: t("compounding.kpi_expected_hint", {
        pct: both ? formatFixed((expected / initial - 1) * 100, 1) : "—",
      }),
      variant: both ? (expected >= initial ? "positive" : "negative") : "default",
    },
    { id: "median", label: t("compounding.kpi_median"), value: money(s.p50) },
    {
      id: "pessimistic",
      label: t("compounding.kpi_pessimistic"),
      value: money(s.p5),
      variant: "negative",
    },
    {
      id: "optimistic",
      label: t("compounding.kpi_optimistic"),
      value: money(s.p95),
      variant: "positive",
    },
  ];
}

export interface FrequencyTile {
  id: "double" | "ruin";
  label: string;
  value: string;
  width: number;
  hint: string;
}

export function frequencyTiles(r: Obj, t: Translate): FrequencyTile[] {
  const s = objOf(r.stats);
  const initial = r.initial_balance;
  const of = (k: number) => (isFiniteNumber(initial) ? money(k * initial) : "—");
  const tile = (id: FrequencyTile["id"], share: unknown, hintKey: string, value: string) => ({
    id,
    label: t(`compounding.prob_${id}`),
    value: isFiniteNumber(share) ? `${formatFixed(share * 100, 1)}%` : "—",
    width: isFiniteNumber(share) ? barWidth(share * 100) : 0,
    hint: t(hintKey, { value }),
  });
  return [
    tile("double", s.double_probability, "compounding.prob_double_hint", of(2)),
    tile("ruin", s.ruin_probability, "compounding.prob_ruin_hint", of(0.01)),
  ];
}

export function assumptionsText(r: Obj, t: Translate): string | null {
  if (r.assumptions === null || typeof r.assumptions !== "object") return null;
  const a = objOf(r.assumptions);
  const count = (v: unknown) => (isFiniteNumber(v) ? String(v) : "—");
  return t("compounding.assumptions_body", {
    trades: count(a.trades_per_month),
    unit: money(a.typical_risk_unit),
    rcount: count(a.r_multiple_count),
    risk: isFiniteNumber(r.risk_pct) ? formatFixed(r.risk_pct, 2) : "—",
  });
}

const numbers = (v: unknown): number[] =>
  Array.isArray(v) ? v.map((x) => (isFiniteNumber(x) ? x : Number.NaN)) : [];

export interface BandChart {
  band90: string;
  band50: string;
  p50: string;
  p5: string;
  p95: string;
  initialY: number;
  hi: number;
  lo: number;
  hiY: number;
  loY: number;
}

const c = (v: number) => formatFixed(v, 1);

/**
 * The chart's shapes: x runs over the months (40 to 560), y over the range of every P5 and P95
 * balance (224 down to 16); a flat range draws on the lower edge.
 */
export function bandChart(r: Obj): BandChart | null {
  const paths = objOf(r.percentile_paths);
  const months = numbers(paths.months);
  const [p5, p25, p50, p75, p95] = ["p5", "p25", "p50", "p75", "p95"].map((k) => numbers(paths[k]));
  const n = Math.min(months.length, p5.length, p25.length, p50.length, p75.length, p95.length);
  if (n === 0) return null;
  const last = months[months.length - 1];
  const m = isFiniteNumber(last) && last !== 0 ? last : 1;
  const edge = [...p5.slice(0, n), ...p95.slice(0, n)].filter(Number.isFinite);
  if (edge.length === 0) return null;
  const lo = Math.min(...edge);
  const hi = Math.max(...edge);
  const span = hi - lo || 1;
  const x = (i: number) => 40 + (months[i] / m) * 520;
  const y = (v: number) => 224 - ((v - lo) / span) * 208;
  const ok = (i: number, s: number[]) => Number.isFinite(months[i]) && Number.isFinite(s[i]);
  const pts = (s: number[], order: number[]) =>
    order.filter((i) => ok(i, s)).map((i) => `${c(x(i))},${c(y(s[i]))}`);
  const forward = Array.from({ length: n }, (_, i) => i);
  const back = [...forward].reverse();
  const line = (s: number[]) => pts(s, forward).join(" ");
  const band = (top: number[], bottom: number[]) =>
    [...pts(top, forward), ...pts(bottom, back)].join(" ");
  const initial = numOr(r.initial_balance, Number.NaN);
  return {
    band90: band(p95, p5),
    band50: band(p75, p25),
    p50: line(p50),
    p5: line(p5),
    p95: line(p95),
    initialY: Number.isFinite(initial) ? Number(c(y(initial))) : Number.NaN,
    hi,
    lo,
    hiY: Number(c(y(hi))),
    loY: Number(c(y(lo))),
  };
}
