// The dashboard's key-figure cards and drawdown strip, read from the core metrics.
import { formatCurrency, formatFixed, formatPercent } from "../../lib/format";
import {
  annualization,
  dailyRatioGap,
  shownDailyRatio,
  figureGapKey,
  drawdownBasisText,
  primaryDrawdown,
  reportSharpe,
  reportSharpeApplies,
  standardizedSharpe,
} from "../../features/metric-views";
import { t } from "../../i18n";

type Rec = Record<string, unknown>;
export interface DashboardCard {
  key: string;
  labelKey: string;
  value: string;
  sub?: string;
  tone?: "positive" | "negative";
}

const fixed2 = (v: unknown) =>
  typeof v === "number" && Number.isFinite(v) ? formatFixed(v, 2) : "—";
const signTone = (v: unknown): "positive" | "negative" =>
  Number(v) >= 0 ? "positive" : "negative";

const PLAIN = [
  "net_profit",
  "win_rate",
  "profit_factor",
  "standardized_sharpe",
  "std_drawdown",
  "trade_count",
  "expectancy",
  "sortino",
  "annual_return",
  "recovery_factor",
];

export function dashboardCards(metrics: Rec | null): DashboardCard[] {
  if (!metrics)
    return PLAIN.map((k) => ({ key: k, labelKey: `dashboard.cards.${k}`, value: "--" }));
  const dd = primaryDrawdown(metrics);
  const ann = annualization(metrics);
  const source = drawdownBasisText(dd.key);
  const pf = Number(metrics.profit_factor);
  const dailyGap = dailyRatioGap(metrics);
  const gapText = dailyGap ? t(figureGapKey(dailyGap)) : undefined;
  const cards: DashboardCard[] = [
    {
      key: "net_profit",
      labelKey: "dashboard.cards.net_profit",
      value: formatCurrency(metrics.net_profit),
      tone: signTone(metrics.net_profit),
    },
    {
      key: "win_rate",
      labelKey: "dashboard.cards.win_rate",
      value: formatPercent(metrics.win_rate),
    },
    {
      key: "profit_factor",
      labelKey: "dashboard.cards.profit_factor",
      value: pf > 0 ? formatFixed(pf) : "N/A",
    },
    {
      key: "standardized_sharpe",
      labelKey: "dashboard.cards.standardized_sharpe",
      value: fixed2(shownDailyRatio(metrics, standardizedSharpe(metrics))),
      sub: gapText ?? t("dashboard.cards.standardized_sharpe_basis"),
    },
  ];
  if (reportSharpeApplies(metrics)) {
    const rs = reportSharpe(metrics);
    cards.push({
      key: "mt5_report_sharpe",
      labelKey: "dashboard.cards.mt5_report_sharpe",
      value: rs === null ? t("dashboard.cards.report_not_provided") : formatFixed(rs, 2),
      sub: t("dashboard.cards.mt5_report_sharpe_basis"),
    });
  }
  let annualSub: string | undefined;
  if (!ann.available) annualSub = t("dashboard.cards.annual_return_unavailable");
  else if (ann.confidence === "limited")
    annualSub = t("dashboard.cards.annual_return_limited", {
      days: formatFixed(ann.spanDaysExact ?? 0, 0),
    });
  cards.push(
    {
      key: "std_drawdown",
      labelKey: "dashboard.cards.std_drawdown",
      value: dd.maxDrawdownPct === null ? "N/A" : formatPercent(dd.maxDrawdownPct),
      sub: source,
      tone: "negative",
    },
    {
      key: "trade_count",
      labelKey: "dashboard.cards.trade_count",
      value: String(metrics.trade_count ?? ""),
    },
    {
      key: "expectancy",
      labelKey: "dashboard.cards.expectancy",
      value: formatCurrency(metrics.expectancy),
      tone: signTone(metrics.expectancy),
    },
    {
      key: "sortino",
      labelKey: "dashboard.cards.sortino",
      value: fixed2(shownDailyRatio(metrics, metrics.sortino)),
      sub: gapText,
    },
    {
      key: "annual_return",
      labelKey: "dashboard.cards.annual_return",
      value: ann.returnPct === null ? "—" : formatPercent(ann.returnPct),
      sub: annualSub,
    },
    {
      key: "recovery_factor",
      labelKey: "dashboard.cards.recovery_factor",
      value: dd.recoveryFactor === null ? "N/A" : formatFixed(dd.recoveryFactor, 2),
      sub: source,
    },
  );
  return cards;
}

export function drawdownStripItems(metrics: Rec | null) {
  const views = (metrics?.drawdown_views ?? {}) as Rec;
  const entry = (k: string): Rec => {
    const v = views[k];
    if (v && typeof v === "object") return v as Rec;
    if (k === "standardized" && metrics)
      return {
        available: true,
        max_drawdown_abs: metrics.max_drawdown_abs,
        max_drawdown_pct: metrics.max_drawdown_pct,
        initial_balance: metrics.initial_balance,
      };
    return { available: false };
  };
  return [
    { key: "report_original", shortKey: "dashboard.dd.report_original_short" },
    { key: "standardized", shortKey: "dashboard.dd.standardized" },
    { key: "account_path", shortKey: "dashboard.dd.account_path_short" },
  ].map((i) => {
    const e = entry(i.key);
    const pct = Number(e.max_drawdown_pct);
    return { ...i, available: e.available === true, pct: Number.isFinite(pct) ? pct : 0 };
  });
}
