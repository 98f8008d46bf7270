// The profit concentration page: the quality level by sample size, the concentration verdict,
// the share of profit (or loss) that the top trades carry, and the net without the extremes.
import type { KpiVariant, QualityItem } from "../../components/analysis";
import type { RetailKpi } from "../../components/retail/RetailParts";
import { isFiniteNumber, formatFixed } from "../../lib/format";
import {
  barWidth,
  listOf,
  numOr,
  objOf,
  shareFigure,
  type Obj,
  type Tone,
  type Translate,
} from "../retailView";

export const FULL_SAMPLE = 100;

export const isEmptyResult = (r: Obj): boolean => numOr(r.n_trades, 0) === 0;

export function qualityItems(r: Obj | null, t: Translate): QualityItem[] {
  const enough = numOr(r?.n_trades, 0) >= FULL_SAMPLE;
  return [
    {
      label: t("pareto.quality_label"),
      level: enough ? "ok" : "estimated",
      detail: t(enough ? "pareto.quality_ok" : "pareto.quality_estimated"),
    },
  ];
}

/** The verdict on the concentration index (strict bounds 0.7, 0.5, 0.3). */
export function ciVerdictKey(index: number): string {
  if (index > 0.7) return "pareto.ci_extreme";
  if (index > 0.5) return "pareto.ci_high";
  if (index > 0.3) return "pareto.ci_medium";
  return "pareto.ci_dispersed";
}

function sideCard(
  id: string,
  label: string,
  side: Obj,
  nTrades: number,
  variant: KpiVariant,
  t: Translate,
): RetailKpi {
  if (side.available !== true) return { id, label, value: "—", variant };
  const n = numOr(side.n, 0);
  return {
    id,
    label,
    value: String(n),
    hint:
      nTrades > 0
        ? t("pareto.kpi_share_hint", { pct: formatFixed((n / nTrades) * 100, 1) })
        : undefined,
    variant,
  };
}

export function paretoKpis(r: Obj, t: Translate): RetailKpi[] {
  const n = numOr(r.n_trades, 0);
  const index = numOr(r.concentration_index, 0);
  return [
    { id: "sample", label: t("pareto.kpi_sample"), value: String(n), variant: "default" },
    sideCard("winners", t("pareto.kpi_winners"), objOf(r.winners), n, "positive", t),
    sideCard("losers", t("pareto.kpi_losers"), objOf(r.losers), n, "negative", t),
    {
      id: "ci",
      label: t("pareto.kpi_ci"),
      value: formatFixed(index, 3),
      hint: t(ciVerdictKey(index)),
      variant: index > 0.5 ? "warning" : "default",
    },
  ];
}

const BARS: [field: string, key: string][] = [
  ["top_5_pct", "pareto.bar_top5"],
  ["top_10_pct", "pareto.bar_top10"],
  ["top_20_pct", "pareto.bar_top20"],
  ["top_50_pct", "pareto.bar_top50"],
];

export interface SidePanel {
  bars: { id: string; label: string; width: number; text: string }[];
  insight: string;
}

/** The bars and insight of one side, or null when the engine has no figures for it. */
export function sidePanel(
  side: unknown,
  kind: "winners" | "losers",
  t: Translate,
): SidePanel | null {
  const s = objOf(side);
  if (s.available !== true) return null;
  const top20 = s.top_20_pct;
  const concentrated = isFiniteNumber(top20) && top20 > 0.8;
  return {
    bars: BARS.map(([field, key]) => ({
      id: field,
      label: t(key),
      width: barWidth(numOr(s[field], 0) * 100),
      text: isFiniteNumber(s[field]) ? `${shareFigure(s[field])}%` : "—",
    })),
    insight: t(`pareto.${kind}_insight${concentrated ? "_concentrated" : ""}`, {
      pct: shareFigure(top20),
    }),
  };
}

export interface RemovedRow {
  n: string;
  withoutBest: unknown;
  bestChange: string;
  bestTone: Tone;
  withoutWorst: unknown;
  worstChange: string;
  worstTone: Tone;
}

export function removedRows(r: Obj, t: Translate): RemovedRow[] {
  return listOf(r.top_n_removed).map((row) => {
    const best = row.delta_best_pct;
    const worst = row.delta_worst_pct;
    return {
      n: t("pareto.n_eq", { n: numOr(row.n, 0) }),
      withoutBest: row.net_without_best_n,
      bestChange: isFiniteNumber(best) ? `${shareFigure(best)}%` : "—",
      bestTone: isFiniteNumber(best) && best < 0 ? "danger" : "muted",
      withoutWorst: row.net_without_worst_n,
      worstChange: isFiniteNumber(worst) ? `${worst >= 0 ? "+" : ""}${shareFigure(worst)}%` : "—",
      worstTone: isFiniteNumber(worst) && worst > 0 ? "success" : "muted",
    };
  });
}
