// The performance page's figures as text and tone: ratios, money and per cent, a dash where the
// engine has none.
import {
  currencySymbol,
  formatCurrency,
  formatPercent,
  formatFixed,
  formatCount,
} from "../../lib/format";
import {
  dailyRatioGap,
  shownDailyRatio,
  drawdownBasisText,
  figureGapKey,
  rMultipleGap,
  performanceSummary,
  reportSharpe,
  reportSharpeApplies,
  standardizedSharpe,
} from "../../features/metric-views";
import { t } from "../../i18n";

type Rec = Record<string, unknown>;
export type Tone = "positive" | "negative" | "neutral";
export interface KeyFigure {
  key: string;
  label: string;
  value: string;
  tone: Tone;
  hint?: string;
}

const isNum = (v: unknown): v is number => typeof v === "number" && Number.isFinite(v);
export const ratio = (v: unknown) => (isNum(v) ? formatFixed(v, 2) : "—");
export const money = (v: unknown) => (isNum(v) ? formatCurrency(v) : "—");
export const pctOrDash = (v: unknown, d = 2) => (isNum(v) ? formatPercent(v, d) : "—");
export const toneClass = (tone: Tone | undefined) =>
  tone === "positive" ? "text-success" : tone === "negative" ? "text-danger" : "text-text-primary";
export const signTone = (v: unknown): Tone =>
  isNum(v) ? (v > 0 ? "positive" : v < 0 ? "negative" : "neutral") : "neutral";

export function annualizationNote(s: ReturnType<typeof performanceSummary>): string | undefined {
  const days = formatFixed(s.spanDaysExact ?? 0, 1);
  if (s.annualizationAvailable)
    return s.annualizationConfidence === "limited"
      ? t("performance.annualization_limited_hint", { days })
      : undefined;
  if (s.annualizationReason === "sample_span_too_short")
    return t("performance.annualization_short_hint", {
      days,
      min: formatFixed(s.annualizationMinDays, 0),
    });
  if (s.annualizationReason === "annualized_return_out_of_range")
    return t("performance.annualization_out_of_range_hint");
  return t("performance.annualization_unavailable_hint");
}

// A figure the engine cannot give: a dash, with the reason as its hint.
const gapped = (
  gap: ReturnType<typeof dailyRatioGap>,
  value: string,
  hint?: string,
): { value: string; hint?: string } =>
  gap ? { value: "—", hint: t(figureGapKey(gap)) } : { value, hint };

export function keyFigures(m: Rec, s: ReturnType<typeof performanceSummary>): KeyFigure[] {
  const source = drawdownBasisText(s.primaryDrawdownKey);
  const dailyGap = dailyRatioGap(m);
  const rGap = rMultipleGap(m);
  const sharpe = shownDailyRatio(m, standardizedSharpe(m));
  const figures: KeyFigure[] = [
    {
      key: "trade_count",
      label: t("performance.m_trade_count"),
      value: isNum(m.trade_count) ? String(m.trade_count) : "—",
      tone: "neutral",
    },
    {
      key: "standardized_sharpe",
      label: t("performance.m_standardized_sharpe"),
      tone: signTone(sharpe),
      ...gapped(dailyGap, ratio(sharpe), t("performance.standardized_sharpe_hint")),
    },
  ];
  if (reportSharpeApplies(m)) {
    const rs = reportSharpe(m);
    figures.push({
      key: "mt5_report_sharpe",
      label: t("performance.m_mt5_report_sharpe"),
      value: rs === null ? t("performance.report_not_provided") : ratio(rs),
      tone: "neutral",
      hint: t("performance.mt5_report_sharpe_hint"),
    });
  }
  const pf = m.profit_factor;
  const wr = m.win_rate;
  const monthlyAbsent = s.monthlyAvgProfit === null;
  const shortSpan = s.spanDaysExact !== null && s.spanDaysExact < 1;
  figures.push(
    {
      key: "profit_factor",
      label: t("performance.m_pf"),
      value: ratio(pf),
      tone: signTone(isNum(pf) ? pf - 1 : null),
    },
    {
      key: "return_dd",
      label: t("performance.m_return_dd"),
      value: ratio(s.returnDdRatio),
      tone: signTone(s.returnDdRatio),
    },
    {
      key: "win_rate",
      label: t("performance.m_winrate"),
      value: isNum(wr) ? formatPercent(wr) : "—",
      tone: signTone(isNum(wr) ? wr - 50 : null),
    },
    {
      key: "max_dd",
      label: t("performance.m_max_dd"),
      value: money(s.primaryDrawdownAbs),
      tone: "negative",
      hint: source,
    },
    {
      key: "max_dd_pct",
      label: t("performance.m_max_dd_pct"),
      value: pctOrDash(s.primaryDrawdownPct),
      tone: s.primaryDrawdownPct === null ? "neutral" : signTone(-s.primaryDrawdownPct),
      hint: source,
    },
    {
      key: "daily_avg",
      label: t("performance.m_daily_avg"),
      value: money(s.naturalDayAvgProfit),
      tone: signTone(s.naturalDayAvgProfit),
      hint: shortSpan ? t("performance.m_rate_short_span") : undefined,
    },
    {
      key: "trading_day_avg",
      label: t("performance.m_trading_day_avg"),
      value: money(s.tradingDayAvgProfit),
      tone: signTone(s.tradingDayAvgProfit),
      hint:
        s.tradingDayCount !== null
          ? t("performance.m_trading_day_count_hint", { n: s.tradingDayCount })
          : undefined,
    },
    monthlyAbsent
      ? {
          key: "monthly",
          label: t("performance.m_monthly_projection"),
          value: money(s.monthlyProjectionProfit),
          tone: signTone(s.monthlyProjectionProfit),
          hint: shortSpan
            ? t("performance.m_rate_short_span")
            : t("performance.m_monthly_projection_hint"),
        }
      : {
          key: "monthly",
          label: t("performance.m_monthly_avg"),
          value: money(s.monthlyAvgProfit),
          tone: signTone(s.monthlyAvgProfit),
        },
    {
      key: "avg_trade",
      label: t("performance.m_avg_trade"),
      value: money(s.avgTrade),
      tone: signTone(s.avgTrade),
    },
    {
      key: "annual_dd",
      label: t("performance.m_annual_dd"),
      value: ratio(s.annualMaxDdRatio),
      tone: signTone(s.annualMaxDdRatio),
      hint: annualizationNote(s),
    },
    {
      key: "r_exp",
      label: t("performance.m_r_exp"),
      tone: rGap ? "neutral" : signTone(m.avg_r_multiple),
      ...gapped(rGap, isNum(m.avg_r_multiple) ? `${formatFixed(m.avg_r_multiple, 2)} R` : "—"),
    },
    {
      key: "sqn",
      label: t("performance.m_sqn_score"),
      value: ratio(s.sqn),
      tone: signTone(s.sqn),
      hint: t("performance.sqn_basis_hint"),
    },
    {
      key: "sortino",
      label: t("performance.m_sortino"),
      tone: dailyGap ? "neutral" : signTone(m.sortino),
      ...gapped(dailyGap, ratio(m.sortino)),
    },
    {
      key: "recovery",
      label: t("performance.m_recovery"),
      value: ratio(s.recoveryFactor),
      tone: signTone(s.recoveryFactor),
      hint: source,
    },
  );
  return figures;
}

// +$1.2M, +$12K, -$999, $0
/** The monthly amounts in short form, in the currency of the selection (not always dollars). */
export function compactMoney(v: unknown): string {
  if (!isNum(v)) return "—";
  const sign = v > 0 ? "+" : v < 0 ? "-" : "";
  const sym = currencySymbol();
  const a = Math.abs(v);
  if (a >= 1_000_000) return `${sign}${sym}${formatFixed(a / 1_000_000, 1)}M`;
  if (a >= 10_000) return `${sign}${sym}${Math.round(a / 1000)}K`;
  return `${sign}${sym}${formatCount(a, "en-US")}`;
}

/** The currency sign the monthly panel's heading names. */
export const monthlySymbol = (): string => currencySymbol().trim();

export function posterSubject(label: string): string {
  const s = label
    .trim()
    .replace(/[\\/:*?"<>|]+/g, "_")
    .replace(/\s+/g, "_")
    .slice(0, 48);
  return s === "" ? t("performance.filename_fallback") : s;
}

export const posterFileName = (label: string, date = new Date()) =>
  `${t("performance.share_filename_prefix")}_${posterSubject(label)}_${date.toISOString().slice(0, 10)}.png`;

// SVG path of a value series drawn into width × height with an 18-unit margin top and bottom.
export function sparklinePath(values: number[], width: number, height: number): string {
  const min = Math.min(...values);
  const range = Math.max(...values) - min || 1;
  return values
    .map((v, i) => {
      const x = (i / (values.length - 1)) * width;
      const y = height - 18 - ((v - min) / range) * (height - 36);
      return `${i === 0 ? "M" : "L"}${x.toFixed(2)},${y.toFixed(2)}`;
    })
    .join(" ");
}
