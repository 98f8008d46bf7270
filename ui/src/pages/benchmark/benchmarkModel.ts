// What the benchmark page shows of the engine's comparison of the selection with a reference:
// the annualised excess return, market sensitivity and tracking error, and both curves from 100.
// Fractions are shown as percentages; a figure the engine leaves out reads "—" with its reason.
import { figureOf, recordOf, recordsOf } from "../../api/decode/shape";
import type { KpiTone } from "../../components/analysis";
import type { Translate } from "../../components/analysis/types";
import { formatNumber } from "../../lib/format";
import { engineText } from "../engineText";

const k = "benchmark.";
const dash = "—";

/** The engine's names, notes and reasons of the benchmark comparison, in the reader's words. */
export const benchmarkText = engineText({
  零增长基准线: "benchmark.engine_flat_name",
  "零增长参考线：每个交易日收益为 0，不是市场数据。": "benchmark.engine_flat_note",
  至少需要两个对齐的交易日才能与基准比较: "benchmark.engine_two_days",
  "权益曾降到零或以下，无法计算日收益率": "benchmark.engine_equity_zero",
});

export interface BenchmarkChoice {
  id: string;
  name: string;
}

export function benchmarkChoices(list: unknown): BenchmarkChoice[] {
  return recordsOf(recordOf(list).benchmarks)
    .filter((b) => typeof b.id === "string")
    .map((b) => ({ id: b.id as string, name: typeof b.name === "string" ? b.name : String(b.id) }));
}

const pct = (v: number | null) => (v === null ? dash : `${formatNumber(v * 100, 2)}%`);
const plain = (v: number | null) => (v === null ? dash : formatNumber(v, 2));
const signTone = (v: number | null): KpiTone => (v === null ? "neutral" : v > 0 ? "good" : "bad");

export interface BenchmarkKpi {
  id: string;
  label: string;
  value: string;
  tone: KpiTone;
  hint?: string;
}

/**
 * Beta and the information ratio have no value against a line that does not move (its variance
 * is zero) or when the excess return does not vary; the reason stands where the hint would.
 */
export function riskKpis(result: unknown, t: Translate): BenchmarkKpi[] {
  const r = recordOf(result);
  const alpha = figureOf(r.alpha_annualized);
  const beta = figureOf(r.beta);
  const ir = figureOf(r.information_ratio);
  const te = figureOf(r.tracking_error_annualized);
  return [
    {
      id: "alpha",
      label: t(`${k}kpi_alpha`),
      value: pct(alpha),
      tone: signTone(alpha),
      hint: alpha === null ? t(`${k}reason_alpha`) : t(`${k}kpi_alpha_hint`),
    },
    {
      id: "beta",
      label: t(`${k}kpi_beta`),
      value: plain(beta),
      tone: "neutral",
      hint:
        beta === null
          ? t(`${k}reason_beta`)
          : t(beta > 1 ? `${k}beta_aggressive` : `${k}beta_conservative`),
    },
    {
      id: "ir",
      label: t(`${k}kpi_ir`),
      value: plain(ir),
      tone: ir === null ? "neutral" : ir > 0.5 ? "good" : "warn",
      hint: ir === null ? t(`${k}reason_ir`) : t(`${k}kpi_ir_hint`),
    },
    {
      id: "te",
      label: t(`${k}kpi_te`),
      value: pct(te),
      tone: "neutral",
      hint: t(`${k}kpi_te_hint`),
    },
  ];
}

export function returnKpis(result: unknown, t: Translate): BenchmarkKpi[] {
  const r = recordOf(result);
  const port = figureOf(r.portfolio_return_annualized);
  const bench = figureOf(r.benchmark_return_annualized);
  const excess = figureOf(r.excess_return_annualized);
  return [
    { id: "port", label: t(`${k}kpi_port_annual`), value: pct(port), tone: signTone(port) },
    { id: "bench", label: t(`${k}kpi_bench_annual`), value: pct(bench), tone: "neutral" },
    { id: "excess", label: t(`${k}kpi_excess`), value: pct(excess), tone: signTone(excess) },
  ];
}

export interface CurvePoint {
  time: unknown;
  value: unknown;
}

export function curves(result: unknown): { portfolio: CurvePoint[]; benchmark: CurvePoint[] } {
  const points = recordsOf(recordOf(result).comparison_curve);
  return {
    portfolio: points.map((p) => ({ time: p.date, value: p.portfolio })),
    benchmark: points.map((p) => ({ time: p.date, value: p.benchmark })),
  };
}

/** The text of the engine's own note, else the page's default. */
export const noteOr = (v: unknown, fallback: string): string =>
  typeof v === "string" && v.trim() !== "" ? v : fallback;
