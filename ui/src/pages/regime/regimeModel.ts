// Reads the regime classification: performance per regime, how one regime follows another, and
// the regime of each trade in time. Figures are the engine's; the page only formats them.
import type { QualityItem } from "../../components/analysis";
import { t } from "../../i18n";
import { engineMessage, messageText } from "../../i18n/engineLabels";
import { asList, asObject, finite, keyedLabel } from "../keyedLabel";

import { formatFixed } from "../../lib/format";
export const REGIME_COLORS: Record<string, string> = {
  strong_up: "#10b981",
  weak_up: "#60a5fa",
  weak_down: "#f59e0b",
  strong_down: "#ef4444",
  trending_up: "#10b981",
  trending_down: "#ef4444",
  volatile: "#f59e0b",
  quiet: "#6b7280",
};

const PERFORMANCE_IDS = ["strong_up", "weak_up", "weak_down", "strong_down"];

export const regimeColor = (id: unknown, missing: string): string =>
  (typeof id === "string" && Object.prototype.hasOwnProperty.call(REGIME_COLORS, id)
    ? REGIME_COLORS[id]
    : undefined) ?? missing;

export const regimeName = (id: string, ...fallbacks: unknown[]): string =>
  keyedLabel(`regime.labels.${id}`, ...fallbacks, id);

export interface RegimeRow {
  id: string;
  name: string;
  trades: number;
  share: number | null;
  winRate: number | null;
  expectancy: number | null;
  profitFactor: number | null;
  netProfit: number | null;
}

export interface TransitionCell {
  id: string;
  name: string;
  count: number;
  probability: number | null;
}

export interface TransitionRow {
  from: string;
  name: string;
  cells: TransitionCell[];
}

export interface RegimeView {
  available: boolean;
  nTrades: number;
  window: number;
  narrative: string;
  rows: RegimeRow[];
  transitions: TransitionRow[];
  timeline: { dates: string[]; regimes: (string | null)[] };
}

function winRate(o: Record<string, unknown>): number | null {
  const pct = finite(o.win_rate_pct);
  if (pct !== null) return pct / 100;
  const wr = finite(o.win_rate);
  if (wr === null) return null;
  return wr > 1 ? wr / 100 : wr;
}

function transitionCells(raw: unknown, rowTotal: unknown): TransitionCell[] {
  if (Array.isArray(raw))
    return raw.map((e) => {
      const c = asObject(e);
      const id = typeof c.regime === "string" ? c.regime : "";
      return {
        id,
        name: regimeName(id, c.label_zh),
        count: finite(c.count) ?? 0,
        probability: finite(c.probability),
      };
    });
  const to = asObject(raw);
  const keys = Object.keys(to);
  const ids = PERFORMANCE_IDS.some((id) => keys.includes(id)) ? PERFORMANCE_IDS : keys;
  const counts = ids.map((id) => finite(to[id]) ?? 0);
  const total = finite(rowTotal) ?? counts.reduce((a, b) => a + b, 0);
  return ids.map((id, i) => ({
    id,
    name: regimeName(id),
    count: counts[i],
    probability: total > 0 ? counts[i] / total : null,
  }));
}

// The summary in the reader's language: its code's wording with the best regime's display name.
function narrativeText(coded: unknown, text: unknown): string {
  const m = engineMessage(coded);
  const best = m?.params.best;
  const shown =
    m && typeof best === "string"
      ? { ...m, params: { ...m.params, best: regimeName(best) } }
      : coded;
  return messageText(shown, typeof text === "string" ? text : "").trim();
}

export function readRegimeResult(raw: unknown): RegimeView {
  const r = asObject(raw);
  const nTrades = finite(r.n_trades) ?? 0;
  const rows = asList(r.by_regime).map((e): RegimeRow => {
    const o = asObject(e);
    const id = typeof o.regime === "string" ? o.regime : "";
    const trades = finite(o.trades) ?? finite(o.trade_count) ?? 0;
    return {
      id,
      name: regimeName(id, o.label_zh, o.name),
      trades,
      share: finite(o.share) ?? (nTrades > 0 ? trades / nTrades : null),
      winRate: winRate(o),
      expectancy: finite(o.expectancy) ?? finite(o.avg_profit),
      profitFactor: finite(o.profit_factor),
      netProfit: finite(o.net_profit),
    };
  });
  const transitions = asList(r.transition_matrix).map((e): TransitionRow => {
    const o = asObject(e);
    const from = typeof o.from === "string" ? o.from : "";
    return { from, name: regimeName(from, o.label_zh), cells: transitionCells(o.to, o.total) };
  });
  const over = asObject(r.regimes_over_time);
  const dates = asList(over.dates).map((d) => (typeof d === "string" ? d : ""));
  const regimes = asList(over.regimes).map((x) => (typeof x === "string" ? x : null));
  const timeline =
    dates.length > 0 || regimes.length > 0
      ? { dates, regimes }
      : (() => {
          const entries = asList(r.timeline).map(asObject);
          return {
            dates: entries.map((e, i) => (typeof e.time === "string" ? e.time : String(i + 1))),
            regimes: entries.map((e) => (typeof e.regime === "string" ? e.regime : null)),
          };
        })();
  return {
    available: r.available === true,
    nTrades,
    window: finite(r.window) ?? 0,
    narrative: narrativeText(r.narrative_code, r.narrative),
    rows,
    transitions,
    timeline,
  };
}

/** The best and worst regimes by expectancy; the first listed wins a tie. */
export function bestWorst(rows: readonly RegimeRow[]): { best?: RegimeRow; worst?: RegimeRow } {
  let best: RegimeRow | undefined;
  let worst: RegimeRow | undefined;
  for (const row of rows) {
    if (!best || (row.expectancy ?? -1e9) > (best.expectancy ?? -1e9)) best = row;
    if (!worst || (row.expectancy ?? 1e9) < (worst.expectancy ?? 1e9)) worst = row;
  }
  return { best, worst };
}

export const regimeQualityItem = (view: RegimeView): QualityItem => ({
  label: t("regime.quality_label"),
  level: view.nTrades >= 3 * view.window ? "ok" : "estimated",
  detail: t("regime.quality_detail", { n: view.window }),
});

/** A transition cell's shade: blue at the probability's opacity, white text above one half. */
export function cellShade(p: number | null): { background: string; light: boolean } {
  const a = Math.min(1, Math.max(0, p ?? 0));
  return { background: `rgba(59, 130, 246, ${a})`, light: (p ?? 0) > 0.5 };
}

export const probabilityText = (p: number | null): string =>
  (p ?? 0) > 0 ? `${formatFixed((p ?? 0) * 100, 0)}%` : "—";
