// The risk-of-ruin page's fields, cache key and how it reads the engine's answer: probabilities
// are fractions shown as per cent, money in the display currency, "—" where the engine gives none.
import { formatMoney, isFiniteNumber, formatFixed } from "../../lib/format";
import { plainEdit } from "../../features/background-task";
import { t as translate } from "../../i18n";
import { phraseText, type PhraseBook } from "../enginePhrases";

type Obj = Record<string, unknown>;
export type Translate = (key: string, params?: Record<string, unknown>) => string;
export type Variant = "positive" | "negative" | "warning" | "default";

export const N_SIMULATIONS = 10000;
export const TIMEOUT_MS = 15000;

export interface RorFields {
  initialBalance: number;
  targetBalance: number;
  riskPct: number;
  ruinFloorPct: number;
  horizon: number;
}

export const startFields = (initialBalance: number, riskPct: number): RorFields => ({
  initialBalance,
  targetBalance: initialBalance * 2,
  riskPct,
  ruinFloorPct: 50,
  horizon: 500,
});

/** A typed field: text that is no number becomes 0 (which the check then refuses). */
export const editField = (text: string): number => plainEdit(text);

// The engine's bounds of a run: the future trade count is a whole number of at most 10,000, and
// the simulations times that count at most 20,000,000 path steps.
const MAX_PATH_STEPS = 20_000_000;
export const MAX_HORIZON = Math.min(10_000, Math.floor(MAX_PATH_STEPS / N_SIMULATIONS));

/** Why the fields cannot be sent, in the page's words, so no engine refusal reaches the reader. */
export function fieldsProblem(f: RorFields, t: Translate): string | null {
  const all = [f.initialBalance, f.targetBalance, f.riskPct, f.horizon, f.ruinFloorPct];
  if (!all.every((v) => Number.isFinite(v) && v > 0)) return t("risk_of_ruin.err_params");
  if (!Number.isInteger(f.horizon) || f.horizon > MAX_HORIZON)
    return t("risk_of_ruin.err_horizon", { max: MAX_HORIZON });
  if (f.riskPct < 0.01 || f.riskPct > 100) return t("risk_of_ruin.err_risk");
  if (f.ruinFloorPct >= 100) return t("risk_of_ruin.err_ruin_floor");
  return null;
}

interface ScopeKeys {
  accountId?: string;
  projectId?: string;
  filter?: unknown;
}

export const rorKey = (scopeKey: string, scope: ScopeKeys, f: RorFields): unknown[] => [
  "task:risk-of-ruin",
  scopeKey,
  scope.accountId ?? null,
  scope.projectId ?? null,
  scope.filter ?? null,
  f.initialBalance,
  f.targetBalance,
  f.riskPct,
  f.ruinFloorPct,
  f.horizon,
];

const isObj = (v: unknown): v is Obj => v !== null && typeof v === "object" && !Array.isArray(v);
const obj = (v: unknown): Obj => (isObj(v) ? v : {});
const list = (v: unknown): unknown[] => (Array.isArray(v) ? v : []);

/** A probability (fraction) as per cent: "<0.01%" for a tiny positive one; "—" when absent. */
export function probText(v: unknown): string {
  if (!isFiniteNumber(v)) return "—";
  const pct = v * 100;
  if (pct > 0 && pct < 0.01) return "<0.01%";
  return `${formatFixed(pct, 2)}%`;
}

const above = (v: unknown, bound: number): boolean => isFiniteNumber(v) && v > bound;

export interface Kpi {
  id: string;
  label: string;
  value: string;
  variant: Variant;
  hint?: string;
}

export function headlineKpis(r: Obj, targetBalance: number, t: Translate): Kpi[] {
  const an = obj(r.analytical);
  const mc = obj(r.monte_carlo);
  const known = (v: unknown, high: Variant, low: Variant): Variant =>
    isFiniteNumber(v) ? (v > 0.1 ? high : low) : "default";
  return [
    {
      id: "analytic",
      label: t("risk_of_ruin.kpi_analytic"),
      value: probText(an.ror),
      hint: `Edge=${isFiniteNumber(an.edge) ? formatFixed(an.edge, 3) : "—"}`,
      variant: known(an.ror, "negative", "positive"),
    },
    {
      id: "mc",
      label: t("risk_of_ruin.kpi_mc"),
      value: probText(mc.ror),
      hint: t("risk_of_ruin.mc_hint", {
        n: isFiniteNumber(mc.n_simulations) ? mc.n_simulations : "—",
        floor: formatMoney(mc.ruin_floor),
      }),
      variant: known(mc.ror, "negative", "positive"),
    },
    {
      id: "double",
      label: t("risk_of_ruin.kpi_double"),
      value: probText(mc.p_double),
      hint: t("risk_of_ruin.double_hint", { target: formatMoney(targetBalance) }),
      variant: isFiniteNumber(mc.p_double)
        ? mc.p_double > 0.5
          ? "positive"
          : "warning"
        : "default",
    },
  ];
}

export function sampleKpis(r: Obj, t: Translate): Kpi[] {
  const s = obj(r.stats);
  const a = obj(r.assumptions);
  const oneR = isFiniteNumber(a.typical_risk_amount) ? a.typical_risk_amount : s.avg_loss;
  return [
    {
      id: "sample",
      label: t("risk_of_ruin.kpi_sample"),
      value: isFiniteNumber(s.n) ? String(s.n) : "—",
      variant: "default",
    },
    {
      id: "winrate",
      label: t("risk_of_ruin.kpi_winrate"),
      value: isFiniteNumber(s.win_rate) ? `${formatFixed(s.win_rate * 100, 1)}%` : "—",
      variant: "default",
    },
    {
      id: "payoff",
      label: t("risk_of_ruin.kpi_payoff"),
      value: isFiniteNumber(s.payoff) ? formatFixed(s.payoff, 2) : "—",
      variant: "default",
    },
    {
      id: "avg_win",
      label: t("risk_of_ruin.kpi_avg_win"),
      value: formatMoney(s.avg_win),
      variant: "positive",
    },
    {
      id: "avg_loss",
      label: t("risk_of_ruin.kpi_avg_loss"),
      value: formatMoney(s.avg_loss),
      variant: "negative",
    },
    {
      id: "edge",
      label: t("risk_of_ruin.kpi_edge"),
      value: formatMoney(s.edge),
      variant: isFiniteNumber(s.edge) ? (s.edge > 0 ? "positive" : "negative") : "default",
    },
    {
      id: "risk_unit",
      label: t("risk_of_ruin.kpi_risk_unit"),
      value: formatMoney(a.risk_unit_amount),
      variant: "default",
      hint: t("risk_of_ruin.risk_unit_hint", { value: formatMoney(oneR) }),
    },
  ];
}

/** The R-multiple source is measured when the engine names a non-zero typical risk. */
export function qualityItems(result: Obj | null, ruinFloorPct: number, t: Translate) {
  const typical = obj(result?.assumptions).typical_risk_amount;
  const measured = isFiniteNumber(typical) && typical !== 0;
  return [
    {
      label: t("risk_of_ruin.q_ruin"),
      level: "estimated" as const,
      detail: t("risk_of_ruin.q_ruin_detail", { pct: ruinFloorPct }),
    },
    {
      label: t("risk_of_ruin.q_rmult"),
      level: measured ? ("ok" as const) : ("estimated" as const),
      detail: t("risk_of_ruin.q_rmult_detail"),
    },
  ];
}

export type ChipTone = "danger" | "warning" | "accent" | "success" | "none";

export function heatTone(v: unknown): ChipTone {
  if (!isFiniteNumber(v)) return "none";
  if (v >= 0.25) return "danger";
  if (v >= 0.08) return "warning";
  if (v > 0) return "accent";
  return "success";
}

export interface Heatmap {
  risks: string[];
  rows: { horizon: string; cells: { text: string; tone: ChipTone }[] }[];
}

const pct1 = (v: unknown): string => (isFiniteNumber(v) ? `${formatFixed(v, 1)}%` : "—");

export function heatmap(r: Obj): Heatmap | null {
  const rows = list(r.risk_horizon_heatmap).filter(isObj);
  if (rows.length === 0) return null;
  return {
    risks: list(rows[0].cells).map((c) => pct1(obj(c).risk_pct)),
    rows: rows.map((row) => ({
      horizon: isFiniteNumber(row.horizon) ? String(row.horizon) : "—",
      cells: list(row.cells).map((c) => ({
        text: probText(obj(c).ror),
        tone: heatTone(obj(c).ror),
      })),
    })),
  };
}

export function readingKey(ror: unknown): string | null {
  if (!isFiniteNumber(ror)) return null;
  if (ror > 0.5) return "risk_of_ruin.read_extreme";
  if (ror > 0.1) return "risk_of_ruin.read_unacceptable";
  if (ror > 0.01) return "risk_of_ruin.read_caution";
  return "risk_of_ruin.read_safe";
}

export interface SweepRow {
  risk: string;
  mc: string;
  mcTone: string;
  analytic: string;
  double: string;
  reading: string;
  current: boolean;
}

export function sweepRows(r: Obj, riskPct: number, t: Translate): SweepRow[] {
  return list(r.risk_sweep)
    .filter(isObj)
    .map((row) => {
      const key = readingKey(row.ror);
      return {
        risk: pct1(row.risk_pct),
        mc: probText(row.ror),
        mcTone: isFiniteNumber(row.ror) ? (row.ror > 0.1 ? "text-danger" : "text-success") : "",
        analytic: probText(row.analytical_ror),
        double: probText(row.p_double),
        reading: key ? t(key) : "—",
        current: isFiniteNumber(row.risk_pct) && Math.abs(row.risk_pct - riskPct) <= 0.01 + 1e-9,
      };
    });
}

export interface Stat {
  id: string;
  label: string;
  value: string;
  variant: Variant;
  hint?: string;
}

export function finalStats(r: Obj, t: Translate): Stat[] | null {
  const s = obj(r.monte_carlo).final_equity_stats;
  if (!isObj(s)) return null;
  return [
    {
      id: "mean",
      label: t("risk_of_ruin.stat_mean"),
      value: formatMoney(s.mean),
      variant: "default",
    },
    {
      id: "median",
      label: t("risk_of_ruin.stat_median"),
      value: formatMoney(s.median),
      variant: "default",
    },
    {
      id: "p5",
      label: t("risk_of_ruin.stat_worst5"),
      value: formatMoney(s.p5),
      variant: "negative",
    },
    {
      id: "p95",
      label: t("risk_of_ruin.stat_best5"),
      value: formatMoney(s.p95),
      variant: "positive",
    },
  ];
}

export function minStats(r: Obj, t: Translate): Stat[] | null {
  const mc = obj(r.monte_carlo);
  const s = mc.min_equity_stats;
  if (!isObj(s)) return null;
  const floor = mc.ruin_floor;
  const near = isFiniteNumber(floor) && isFiniteNumber(s.p5) && s.p5 <= 1.25 * floor;
  return [
    {
      id: "mean",
      label: t("risk_of_ruin.min_mean"),
      value: formatMoney(s.mean),
      variant: "default",
    },
    {
      id: "median",
      label: t("risk_of_ruin.min_median"),
      value: formatMoney(s.median),
      variant: "default",
    },
    {
      id: "p5",
      label: t("risk_of_ruin.min_worst5"),
      value: formatMoney(s.p5),
      variant: near ? "negative" : "warning",
      hint: t("risk_of_ruin.min_floor_hint", { floor: formatMoney(floor) }),
    },
  ];
}

// The engine's reasons a zero ruin probability was found, joined by "、".
const ZERO_REASONS: Readonly<Record<string, string>> = {
  破产线设置很低: "risk_of_ruin.zero_reason_low_floor",
  未来交易笔数较短: "risk_of_ruin.zero_reason_short_horizon",
  "历史样本不足 100 笔": "risk_of_ruin.zero_reason_small_sample",
  "历史 R 倍数在当前风险比例下没有触达破产线": "risk_of_ruin.zero_reason_never_reached",
};

// The engine's wordings this page shows: the zero explanation and why there is no result.
const book: PhraseBook = {
  exact: {
    无交易数据: "risk_of_ruin.engine_no_trades",
    "样本太少（< 10 笔）": "risk_of_ruin.engine_too_few",
    缺少盈利或亏损样本: "risk_of_ruin.engine_one_sided",
  },
  phrases: [
    {
      pattern:
        /^当前显示 0% 通常表示在本次参数下未触发破产路径，不等于绝对无风险；主要原因：(.+)。$/,
      key: "risk_of_ruin.engine_zero_explanation",
      names: ["reasons"],
    },
  ],
  param: (_name, raw) =>
    raw
      .split("、")
      .map((r) => {
        const key = ZERO_REASONS[r];
        return key ? translate(key) : r;
      })
      .join(translate("risk_of_ruin.zero_reason_separator")),
};

/** The explanation of a zero ruin probability, when the engine gives one, in the page's language. */
export const zeroExplanation = (r: Obj): string =>
  typeof r.zero_explanation === "string" ? phraseText(book, r.zero_explanation.trim()) : "";

/** Why the engine gives no result, in the page's language; "" when it says nothing. */
export const unavailableText = (r: Obj): string =>
  typeof r.message === "string" ? phraseText(book, r.message.trim()) : "";
