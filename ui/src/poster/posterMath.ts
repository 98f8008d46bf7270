import { primaryDrawdown, selectEquityCurve, standardizedSharpe } from "../metrics/views";
import { t } from "../i18n";

type Rec = Record<string, unknown>;
const num = (v: unknown): number | null => (typeof v === "number" && Number.isFinite(v) ? v : null);
const RETURN_KEYS = ["cashflow_adjusted", "report_initial", "standardized"] as const;

export function posterReturnView(m: Rec): {
  key: (typeof RETURN_KEYS)[number] | null;
  view: Rec | null;
} {
  const views = (m.return_views ?? {}) as Rec;
  const avail = (k: string) => {
    const v = views[k] as Rec | undefined;
    return v && v.available === true ? v : null;
  };
  const pref = views.preferred as (typeof RETURN_KEYS)[number];
  if (RETURN_KEYS.includes(pref) && avail(pref)) return { key: pref, view: avail(pref) };
  for (const k of RETURN_KEYS) if (avail(k)) return { key: k, view: avail(k) };
  return { key: null, view: null };
}

export function returnViewLabel(key: string | null): string {
  if (key === "cashflow_adjusted") return t("components.share_poster.return_cashflow");
  if (key === "report_initial") return t("components.share_poster.return_report");
  return t("components.share_poster.return_standardized");
}

export function posterTotalReturn(m: Rec): number {
  const { view } = posterReturnView(m);
  const r = num(view?.return_pct);
  if (r !== null) return r;
  const ib = num(m.initial_balance);
  const fb = num(m.final_balance);
  if (ib !== null && fb !== null && Math.abs(ib) >= 1e-9) return ((fb - ib) / Math.abs(ib)) * 100;
  return 0;
}

export function sparklineValues(m: Rec): number[] {
  const curve = selectEquityCurve(m, "auto");
  const pts = (curve?.points ?? (Array.isArray(m.equity_curve) ? m.equity_curve : [])) as {
    equity?: unknown;
  }[];
  const vals = pts.map((p) => Number(p?.equity)).filter((v) => Number.isFinite(v));
  if (vals.length >= 2) return vals;
  const ib = num(curve?.initial_balance ?? m.initial_balance) ?? num(m.initial_balance);
  const fb = num(curve?.final_balance ?? m.final_balance) ?? num(m.final_balance);
  return ib !== null && fb !== null ? [ib, fb] : [];
}

export function sparklinePath(values: number[], width = 380, height = 138): string {
  const min = Math.min(...values);
  const max = Math.max(...values);
  const range = max - min || 1;
  return values
    .map((v, i) => {
      const x = (i / (values.length - 1)) * width;
      const y = height - 18 - ((v - min) / range) * (height - 36);
      return `${i === 0 ? "M" : "L"}${x.toFixed(2)},${y.toFixed(2)}`;
    })
    .join(" ");
}

export function posterFigures(m: Rec) {
  const dd = primaryDrawdown(m);
  return { dd, sharpe: standardizedSharpe(m) ?? 0 };
}

export const posterFileName = (date = new Date()) =>
  `${t("components.share_poster.file_name")}_${date.toISOString().slice(0, 10)}.png`;
