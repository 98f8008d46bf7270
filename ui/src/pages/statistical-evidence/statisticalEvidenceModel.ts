// What the statistical-evidence page shows of the engine's result: the headline figures, the
// mean and leading/trailing comparisons, the runs test and the win/loss transitions, each with
// the tone and badge its significance earns. Every member is optional; a missing one reads "—".
import { formatPValue } from "../../lib/format";
import { figureOf, recordOf as record, type Rec } from "../../api/decode/shape";
import {
  countText,
  probabilityText,
  type Translate,
} from "../../components/professional/professionalFormat";
import type { BadgeState } from "../../components/professional/ProfessionalParts";

export type EvidenceMeasure = "profit_net" | "r_multiple";
export const EVIDENCE_MEASURES: EvidenceMeasure[] = ["profit_net", "r_multiple"];

const finite = (o: Rec, key: string): number | null => figureOf(o[key]);
const range = (lo: unknown, hi: unknown, digits = 2) =>
  `${countText(lo, digits)} ~ ${countText(hi, digits)}`;
const below = (v: number | null, limit: number) => v !== null && v < limit;
// p-values keep all four decimals, so that a tiny one reads 0.0000 rather than a bare 0.
const pText = (v: unknown) => formatPValue(figureOf(v));

export interface EvidenceParts {
  mean: Rec;
  boot: Rec;
  cmp: Rec;
  runs: Rec;
  tr: Rec;
}

export function evidenceParts(result: unknown): EvidenceParts {
  const r = record(result);
  return {
    mean: record(r.mean_evidence),
    boot: record(r.bootstrap),
    cmp: record(r.is_oos_comparison),
    runs: record(r.runs_test),
    tr: record(r.transitions),
  };
}

export type EvidenceTone = "good" | "warn" | "neutral";

export interface EvidenceKpi {
  id: string;
  label: string;
  value: number | string | null;
  hint: string;
  tone: EvidenceTone;
}

export function evidenceKpis(result: unknown, t: Translate): EvidenceKpi[] {
  const { mean, boot } = evidenceParts(result);
  const m = finite(mean, "mean");
  const lo = finite(mean, "ci_lower");
  const hi = finite(mean, "ci_upper");
  const p = finite(mean, "p_value");
  const prob = finite(boot, "probability_mean_positive");
  const k = "statistical_evidence.";
  return [
    {
      id: "mean",
      label: t(`${k}mean`),
      value: m,
      hint: t(`${k}sample_n`, { n: countText(mean.n, 0) }),
      tone: m !== null && m > 0 ? "good" : "warn",
    },
    {
      id: "ci",
      label: t(`${k}confidence_interval`),
      value: lo !== null && hi !== null ? range(lo, hi) : "—",
      hint: t(`${k}confidence_95`),
      tone: lo !== null && lo > 0 ? "good" : "neutral",
    },
    {
      id: "p_value",
      label: t(`${k}p_value`),
      value: pText(p),
      hint: t(below(p, 0.05) ? `${k}reject_zero` : `${k}not_reject_zero`),
      tone: below(p, 0.05) ? "good" : "warn",
    },
    {
      id: "bootstrap",
      label: t(`${k}bootstrap_positive`),
      value: probabilityText(prob),
      hint: t(`${k}bootstrap_runs`, { n: countText(boot.iterations, 0) }),
      tone: prob !== null && prob >= 0.95 ? "good" : "neutral",
    },
  ];
}

export interface EvidenceRow {
  id: string;
  label: string;
  value: string;
}

export interface EvidenceSection {
  badge: { state: BadgeState; text: string };
  rows: EvidenceRow[];
}

export function meanSection(result: unknown, t: Translate): EvidenceSection {
  const { mean, boot } = evidenceParts(result);
  const k = "statistical_evidence.";
  const clear = below(finite(mean, "p_value"), 0.05);
  return {
    badge: clear
      ? { state: "good", text: t(`${k}evidence_clear`) }
      : { state: "warn", text: t(`${k}evidence_weak`) },
    rows: [
      { id: "t_stat", label: t(`${k}t_stat`), value: countText(mean.t_stat, 3) },
      { id: "std_error", label: t(`${k}std_error`), value: countText(mean.standard_error, 3) },
      {
        id: "bootstrap_mean",
        label: t(`${k}bootstrap_mean`),
        value: countText(boot.bootstrap_mean, 3),
      },
      {
        id: "bootstrap_ci",
        label: t(`${k}bootstrap_ci`),
        value: range(boot.ci_lower, boot.ci_upper),
      },
    ],
  };
}

export function oosSection(result: unknown, t: Translate): EvidenceSection {
  const { cmp } = evidenceParts(result);
  const k = "statistical_evidence.";
  const shift = below(finite(cmp, "p_value"), 0.05);
  return {
    badge: shift
      ? { state: "warn", text: t(`${k}oos_shift`) }
      : { state: "good", text: t(`${k}oos_no_clear_shift`) },
    rows: [
      { id: "mean_a", label: t(`${k}is_mean`), value: countText(cmp.mean_a, 3) },
      { id: "mean_b", label: t(`${k}oos_mean`), value: countText(cmp.mean_b, 3) },
      {
        id: "mean_difference",
        label: t(`${k}mean_diff`),
        value: countText(cmp.mean_difference, 3),
      },
      { id: "effect_size", label: t(`${k}effect_size`), value: countText(cmp.effect_size, 3) },
      { id: "welch_p", label: t(`${k}welch_p`), value: pText(cmp.p_value) },
      { id: "diff_ci", label: t(`${k}diff_ci`), value: range(cmp.ci_lower, cmp.ci_upper) },
    ],
  };
}

const RUNS_TEXT: Record<string, string> = {
  trending: "runs_clustered",
  alternating: "runs_alternating",
  random: "runs_random",
};

export function runsSection(result: unknown, t: Translate): EvidenceSection {
  const { runs } = evidenceParts(result);
  const k = "statistical_evidence.";
  const reading = typeof runs.interpretation === "string" ? runs.interpretation : "";
  return {
    badge: {
      state: reading === "random" ? "info" : "warn",
      text: t(`${k}${RUNS_TEXT[reading] ?? "runs_na"}`),
    },
    rows: [
      { id: "z_score", label: t(`${k}z_score`), value: countText(runs.z_score, 3) },
      { id: "n", label: t(`${k}binary_n`), value: countText(runs.n, 0) },
      { id: "runs_actual", label: t(`${k}actual_runs`), value: countText(runs.runs_actual, 0) },
      {
        id: "runs_expected",
        label: t(`${k}expected_runs`),
        value: countText(runs.runs_expected, 2),
      },
    ],
  };
}

export interface TransitionRate {
  id: "after_win" | "after_loss";
  label: string;
  share: string;
  barPct: number;
  wilson: string;
}

export interface TransitionView {
  badge: { state: BadgeState; text: string };
  tiles: Array<{ code: string; count: string }>;
  rates: TransitionRate[];
  effect: string;
}

export function transitionView(result: unknown, t: Translate): TransitionView {
  const { tr } = evidenceParts(result);
  const k = "statistical_evidence.";
  const f = finite(tr, "fisher_p_value");
  const counts = record(tr.counts);
  const rate = (id: TransitionRate["id"], key: string): TransitionRate => {
    const o = record(tr[id]);
    const p = finite(o, "win_probability");
    return {
      id,
      label: t(`${k}${key}`),
      share: probabilityText(p),
      barPct: p === null ? 0 : Math.min(100, Math.max(0, p * 100)),
      wilson: `Wilson ${probabilityText(o.wilson_lower)} ~ ${probabilityText(o.wilson_upper)}`,
    };
  };
  return {
    badge: { state: below(f, 0.05) ? "warn" : "info", text: `Fisher p = ${pText(f)}` },
    tiles: ["WW", "WL", "LW", "LL"].map((code) => ({ code, count: countText(counts[code], 0) })),
    rates: [rate("after_win", "win_after_win"), rate("after_loss", "win_after_loss")],
    effect: probabilityText(tr.effect_difference),
  };
}

/** The notice of an engine that cut the Bootstrap down for a long sample, or null. */
export function adaptiveNotice(result: unknown, t: Translate): string | null {
  const budget = record(record(result).computation_budget);
  if (budget.adaptive_budget_applied !== true) return null;
  return t("statistical_evidence.adaptive_notice", {
    requested: countText(budget.requested_iterations, 0),
    effective: countText(budget.effective_iterations, 0),
    trades: countText(budget.trade_count, 0),
  });
}

/** The command arguments of the page for a selection and a measure. */
export const evidenceParams = (
  at: { accountId?: string | null; projectId?: string | null; filter?: unknown },
  measure: EvidenceMeasure,
) => ({
  accountId: at.accountId,
  projectId: at.projectId,
  filter: at.filter,
  measure,
  confidence: 0.95,
  bootstrapIterations: 5000,
  bootstrapSeed: 42,
  oosRatio: 0.3,
});
