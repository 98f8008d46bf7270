// Reads the currency exposure: net, long and short notional per currency and the clusters of
// symbols whose results move together. Figures are the engine's; the page formats them, and a
// figure the engine does not give shows "—".
import { t } from "../../i18n";
import { messageTexts } from "../../i18n/engineLabels";
import { formatWholeCurrency, getDefaultCurrency } from "../../lib/format";
import { asList, asObject, finite } from "../keyedLabel";

export interface NetRow {
  currency: string;
  long: boolean;
  abs: number | null;
}

export interface LongShortRow {
  currency: string;
  long: number | null;
  short: number | null;
  net: number | null;
}

export interface Cluster {
  symbols: string[];
  size: number | null;
  redundant: boolean;
}

export interface CurrencyView {
  available: boolean;
  /** The currency every notional is valued in: the account's. */
  currency: string;
  warnings: string[];
  net: NetRow[];
  longShort: LongShortRow[];
  clusters: Cluster[];
}

const text = (v: unknown): string => (typeof v === "string" ? v : "");

export function readCurrencyResult(raw: unknown): CurrencyView {
  const r = asObject(raw);
  return {
    available: r.available === true,
    currency: text(r.notional_currency) || getDefaultCurrency(),
    warnings: messageTexts(r.warnings, r.warning_codes),
    net: asList(r.currency_net_exposure)
      .map(asObject)
      .map((o) => ({
        currency: text(o.currency),
        long: o.direction === "long",
        abs: finite(o.abs_notional),
      })),
    longShort: asList(r.currency_long_short)
      .map(asObject)
      .map((o) => ({
        currency: text(o.currency),
        long: finite(o.long_notional),
        short: finite(o.short_notional),
        net: finite(o.net_notional),
      })),
    clusters: asList(r.correlation_clusters)
      .map(asObject)
      .map((o) => ({
        symbols: asList(o.symbols)
          .map(text)
          .filter((s) => s !== ""),
        size: finite(o.size),
        redundant: o.is_redundant === true,
      })),
  };
}

export const directionText = (long: boolean): string =>
  t(long ? "currency_exposure.net_long" : "currency_exposure.net_short");

/** "Net short ¥38,243": the dominant currency's side and notional, in the notionals' currency. */
export const dominantHint = (row: NetRow | undefined, currency: string): string =>
  row ? `${directionText(row.long)} ${formatWholeCurrency(row.abs, { code: currency })}` : "";

/** The bar scale: the largest |notional| of the list, at least 1. */
export const netScale = (rows: readonly NetRow[]): number =>
  rows.reduce((m, r) => (r.abs !== null && r.abs > m ? r.abs : m), 1);

/** A bar's length in percent of its half of the track. */
export const barPercent = (abs: number | null, scale: number): number =>
  abs === null ? 0 : Math.min(100, (Math.abs(abs) / scale) * 100);

export const redundantCount = (clusters: readonly Cluster[]): number =>
  clusters.filter((c) => c.redundant).length;
