// The cost breakdown tab: whether the report carried commission, swap and spread, the cost cards
// against gross and net profit, how far costs eat into the profit before them, per symbol.
import type { QualityItem } from "../../components/analysis";
import type { RetailKpi } from "../../components/retail/RetailParts";
import { formatMoney, isFiniteNumber } from "../../lib/format";
import {
  listOf,
  numOr,
  objOf,
  shareFigure,
  shareText,
  type Obj,
  toneOfSign,
  type Tone,
  type Translate,
} from "../retailView";

export const isEmptyResult = (r: Obj): boolean => numOr(r.n_trades, 0) === 0;

const nonZero = (v: unknown): boolean => isFiniteNumber(v) && v !== 0;

export function qualityItems(r: Obj | null, t: Translate): QualityItem[] {
  const totals = objOf(r?.totals);
  const explicit = [totals.commission_cost, totals.swap_cost, totals.swap_income].some(nonZero);
  const spread = totals.spread_available === true;
  return [
    {
      label: t("cost_transparency.quality_commission_label"),
      level: explicit ? "ok" : "estimated",
      detail: t("cost_transparency.quality_commission_detail"),
    },
    {
      label: t("cost_transparency.quality_spread_label"),
      level: spread ? "ok" : "missing",
      detail: t(
        spread ? "cost_transparency.quality_spread_ok" : "cost_transparency.quality_spread_missing",
      ),
    },
  ];
}

const above0 = (v: unknown): v is number => isFiniteNumber(v) && v > 0;

export function costKpis(r: Obj, t: Translate): RetailKpi[] {
  const tot = objOf(r.totals);
  const ratios = objOf(r.ratios);
  return [
    {
      id: "total_cost",
      label: t("cost_transparency.kpi_total_cost"),
      value: formatMoney(tot.total_cost),
      hint: t("cost_transparency.kpi_total_cost_hint", {
        pct: shareText(ratios.cost_to_gross_profit),
      }),
      variant: "warning",
    },
    {
      id: "commission",
      label: t("cost_transparency.kpi_commission"),
      value: formatMoney(tot.commission_cost),
      hint: above0(tot.rebates)
        ? t("cost_transparency.kpi_commission_rebate", { value: formatMoney(tot.rebates) })
        : t("cost_transparency.kpi_commission_share", { pct: shareText(ratios.commission_share) }),
      variant: "default",
    },
    {
      id: "swap",
      label: t("cost_transparency.kpi_swap"),
      value: formatMoney(tot.swap_cost),
      hint: above0(tot.swap_income)
        ? t("cost_transparency.kpi_swap_income", { value: formatMoney(tot.swap_income) })
        : t("cost_transparency.kpi_swap_share", { pct: shareText(ratios.swap_share) }),
      variant: "default",
    },
    {
      id: "gross",
      label: t("cost_transparency.kpi_gross"),
      value: formatMoney(tot.gross_profit),
      hint: t("cost_transparency.kpi_gross_loss", { value: formatMoney(tot.gross_loss) }),
      variant: "positive",
    },
  ];
}

export interface ImpactTile {
  id: string;
  label: string;
  value: string;
  tone: Tone;
}

export function impactTiles(r: Obj, t: Translate): ImpactTile[] {
  const tot = objOf(r.totals);
  const net = tot.net_profit;
  return [
    {
      id: "before",
      label: t("cost_transparency.bar_before"),
      value: formatMoney(tot.profit_before_cost),
      tone: toneOfSign(tot.profit_before_cost),
    },
    {
      id: "net",
      label: t("cost_transparency.bar_net"),
      value: formatMoney(net),
      tone: toneOfSign(net),
    },
    {
      id: "cost",
      label: t("cost_transparency.bar_cost"),
      value: formatMoney(isFiniteNumber(tot.total_cost) ? -tot.total_cost : null),
      tone: toneOfSign(isFiniteNumber(tot.total_cost) ? -tot.total_cost : null),
    },
  ];
}

export type RatioKind = "high" | "normal" | "low";

/** How much of the pre-cost profit the costs take: danger from 0.3, normal from 0.1, none at 0. */
export function ratioView(r: Obj, t: Translate): { kind: RatioKind; text: string } | null {
  const ratio = numOr(objOf(r.ratios).cost_to_profit_before_cost, 0);
  const kind: RatioKind | null =
    ratio >= 0.3 ? "high" : ratio >= 0.1 ? "normal" : ratio > 0 ? "low" : null;
  if (!kind) return null;
  return { kind, text: t(`cost_transparency.ratio_${kind}`, { pct: shareFigure(ratio) }) };
}

export interface SymbolRow {
  symbol: string;
  trades: unknown;
  totalCost: unknown;
  costPerTrade: unknown;
  commission: unknown;
  swap: unknown;
  swapIncome: string;
  swapIncomeTone: Tone;
  net: unknown;
  netTone: Tone;
}

export function symbolRows(r: Obj): SymbolRow[] {
  return listOf(r.by_symbol).map((s) => ({
    symbol: typeof s.symbol === "string" ? s.symbol : "—",
    trades: s.trades,
    totalCost: s.total_cost,
    costPerTrade: s.cost_per_trade,
    commission: s.commission,
    swap: s.swap,
    swapIncome: above0(s.swap_income) ? `+${formatMoney(s.swap_income)}` : "—",
    swapIncomeTone: above0(s.swap_income) ? "success" : "muted",
    net: s.profit_net,
    netTone: toneOfSign(s.profit_net),
  }));
}

export const spreadMissing = (r: Obj): boolean => objOf(r.totals).spread_available !== true;
