// What the robustness page shows of the engine's stress suite: the baseline figures, the two
// random-run distributions, the slippage and spread deltas and the order-reversal change. The
// page formats the engine's figures; a figure the engine leaves out reads "—" with its reason.
import { figureOf, recordOf, type Rec } from "../../api/decode/shape";
import type { KpiTone } from "../../components/analysis";
import { formatMoney, formatNumber, isFiniteNumber, formatFixed } from "../../lib/format";
import type { Translate } from "../../components/analysis/types";

const k = "robustness.";

export interface RobustnessInputs {
  skipPct: number;
  slippagePips: number;
  spreadMult: number;
  blackoutHours: number;
  nIterations: number;
}

export const ROBUSTNESS_DEFAULTS: RobustnessInputs = {
  skipPct: 0.1,
  slippagePips: 1,
  spreadMult: 1.5,
  blackoutHours: 4,
  nIterations: 100,
};

/** A typed field as a decimal number; text that does not read as one counts as 0. */
export function fieldNumber(text: string): number {
  const v = Number(text.trim());
  return text.trim() === "" || !Number.isFinite(v) ? 0 : v;
}

const dash = "—";
const fixed = (v: unknown, digits = 2) => (isFiniteNumber(v) ? formatNumber(v, digits) : dash);
const signed = (v: unknown, digits = 2) =>
  isFiniteNumber(v) ? `${v >= 0 ? "+" : ""}${formatNumber(v, digits)}` : dash;

export interface Card {
  id: string;
  label: string;
  value: string;
  tone: KpiTone;
  hint?: string;
}

// Why a baseline figure is missing: an unbounded profit factor has its own reason.
function reasonFor(id: string, t: Translate): string {
  return t(id === "profit_factor" ? `${k}reason_pf` : `${k}reason_missing`);
}

export function baselineCards(result: unknown, t: Translate): Card[] {
  const b = recordOf(recordOf(result).baseline);
  const rows: [string, string, (v: unknown) => string, KpiTone][] = [
    ["net_profit", "kpi_net", (v) => formatMoney(v), "good"],
    [
      "win_rate",
      "kpi_winrate",
      (v) => (isFiniteNumber(v) ? `${formatNumber(v, 1)}%` : dash),
      "neutral",
    ],
    [
      "max_drawdown_pct",
      "kpi_max_dd",
      (v) => (isFiniteNumber(v) ? `${formatNumber(v, 2)}%` : dash),
      "bad",
    ],
    ["profit_factor", "kpi_pf", (v) => fixed(v), "neutral"],
    ["expectancy", "kpi_expectancy", (v) => fixed(v), "neutral"],
    ["sharpe", "kpi_sharpe", (v) => fixed(v), "neutral"],
  ];
  return rows.map(([id, label, format, tone]) => {
    const v = figureOf(b[id]);
    return {
      id,
      label: t(`${k}${label}`),
      value: format(v),
      tone: v === null ? "neutral" : tone,
      ...(v === null ? { hint: reasonFor(id, t) } : {}),
    };
  });
}

// The distribution rows in their fixed order, labelled as the baseline cards are.
const DIST_ROWS: [string, string][] = [
  ["net_profit", "kpi_net"],
  ["win_rate", "kpi_winrate"],
  ["max_drawdown_pct", "kpi_max_dd"],
  ["profit_factor", "kpi_pf"],
  ["sharpe", "kpi_sharpe"],
];

export interface DistRow {
  id: string;
  label: string;
  mean: string;
  worse: string;
  better: string;
}

export function distributionRows(test: unknown, t: Translate): DistRow[] {
  const metrics = recordOf(recordOf(test).metrics);
  return DIST_ROWS.filter(([id]) => id in metrics).map(([id, label]) => {
    const m = recordOf(metrics[id]);
    // A deeper drawdown is the worse outcome: its 95th percentile is the worse 5%.
    const deeperIsWorse = id === "max_drawdown_pct";
    return {
      id,
      label: t(`${k}${label}`),
      mean: fixed(m.mean),
      worse: fixed(deeperIsWorse ? m.p95 : m.p5),
      better: fixed(deeperIsWorse ? m.p5 : m.p95),
    };
  });
}

export interface DeltaView {
  base: string;
  stressed: string;
  delta: string;
  good: boolean | null;
}

export function deltaView(base: unknown, result: unknown, delta: unknown): DeltaView {
  const d = figureOf(delta);
  return {
    base: formatMoney(figureOf(recordOf(base).net_profit)),
    stressed: formatMoney(figureOf(recordOf(result).net_profit)),
    delta: signed(d),
    good: d === null ? null : d >= 0,
  };
}

export const reversalText = (test: unknown): string => {
  const v = figureOf(recordOf(test).delta_max_drawdown_pct);
  return v === null ? dash : `${signed(v)}%`;
};

export type TestId =
  "skip_random" | "slippage" | "spread_mult" | "session_blackout" | "order_reversal";
export const TEST_ORDER: TestId[] = [
  "skip_random",
  "slippage",
  "spread_mult",
  "session_blackout",
  "order_reversal",
];

/** The tests the engine ran, in the page's order; one it could not run is left out. */
export function availableTests(result: unknown): [TestId, Rec][] {
  const tests = recordOf(recordOf(result).tests);
  return TEST_ORDER.map((id) => [id, recordOf(tests[id])] as [TestId, Rec]).filter(
    ([, test]) => test.available === true,
  );
}

export function testTitle(id: TestId, inputs: RobustnessInputs, t: Translate): string {
  switch (id) {
    case "skip_random":
      return t(`${k}skip_title`, { pct: formatFixed(inputs.skipPct * 100, 0) });
    case "slippage":
      return t(`${k}slip_title`, { slip: inputs.slippagePips });
    case "spread_mult":
      return t(`${k}spread_title`, { mult: inputs.spreadMult });
    case "session_blackout":
      return t(`${k}blackout_title`, { hours: inputs.blackoutHours });
    case "order_reversal":
      return t(`${k}reversal_title`);
  }
}
