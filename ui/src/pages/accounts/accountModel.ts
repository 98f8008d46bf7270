// The accounts page's sorting of accounts, imports and backtests, and the key figures of a
// cached EA sample.
import { isSourceType } from "../../lib/sourceTypes";
import { t } from "../../i18n";
export { recordFileName } from "../../lib/fileName";
import type { AccountRow } from "../../stores/types";

type Rec = Record<string, unknown>;

export const PAGE_SIZE = 12;

export const isLibraryAccount = (a: AccountRow) =>
  a.source_type === "ea_library" || String(a.id).startsWith("ea-library-");

export function isBacktestRecord(r: Rec): boolean {
  const summary = (r.result_summary ?? {}) as Rec;
  const type = String(summary.report_type ?? "").toLowerCase();
  if (type.includes("strategy_tester") || type.includes("backtest")) return true;
  const label = String(summary.report_label ?? "").toLowerCase();
  if (label.includes("回测") || label.includes("tester") || label.includes("backtest")) return true;
  const source = String(r.source_type ?? "");
  if (source === "sample") return true;
  return (
    ["mt4_html", "mt5_strategy_tester_html", "mt5_strategy_tester_xlsx", "sample"].includes(
      source,
    ) && String(r.file_path ?? "").startsWith("kovra://sample")
  );
}

export function classify(accounts: AccountRow[], imports: Rec[]) {
  const backtestIds = new Set(imports.filter(isBacktestRecord).map((r) => String(r.account_id)));
  const plain = accounts.filter((a) => !isLibraryAccount(a));
  const isBacktest = (a: AccountRow) => backtestIds.has(a.id) || a.source_type === "sample";
  return { trading: plain.filter((a) => !isBacktest(a)), backtests: plain.filter(isBacktest) };
}

export function sourceLabel(source: unknown): string {
  const s = typeof source === "string" ? source : "";
  if (isSourceType(s)) return t(`accounts.src.${s}`);
  return s === "" ? t("accounts.src.unknown") : s;
}

const cleanNumber = (v: unknown): number | null => {
  if (typeof v === "number") return Number.isFinite(v) ? v : null;
  if (typeof v === "string") {
    const n = Number(v.replace(/[$,%\s]/g, ""));
    return v.trim() !== "" && Number.isFinite(n) ? n : null;
  }
  return null;
};
const firstNum = (o: Rec, names: string[]) => {
  for (const n of names) {
    const v = cleanNumber(o[n]);
    if (v !== null) return v;
  }
  return null;
};

// Key figures of a cached EA sample from the run's own metadata.
export function metaFigures(run: Rec): Rec | null {
  const meta = (run.meta ?? {}) as Rec;
  const dsm = (meta.dataset_meta ?? meta.datasetMeta ?? {}) as Rec;
  const candidates = [
    ((meta.run ?? {}) as Rec).metrics,
    dsm.metrics,
    ((dsm.run ?? {}) as Rec).metrics,
  ];
  const metrics = candidates.find(
    (c) => c && typeof c === "object" && Object.keys(c as object).length > 0,
  ) as Rec | undefined;
  if (!metrics) return null;
  const trades = firstNum(metrics, ["trade_count", "tradeCount"]) ?? cleanNumber(meta.trade_count);
  const net = firstNum(metrics, ["net_profit", "netProfit"]);
  const pf = firstNum(metrics, ["profit_factor", "profitFactor"]);
  const dd = firstNum(metrics, ["max_drawdown_pct", "maxDrawdownPct", "relativeDrawdownPct"]);
  if ((trades ?? 0) <= 0 && !net && !pf && !dd) return null;
  return {
    trade_count: trades,
    net_profit: net,
    win_rate: firstNum(metrics, ["win_rate", "winRate"]),
    profit_factor: pf,
    max_drawdown_pct: dd,
  };
}

export const pageCount = (n: number) => Math.max(1, Math.ceil(n / PAGE_SIZE));
export const date10 = (v: unknown) =>
  typeof v === "string" && v !== ""
    ? v.slice(0, 10)
    : typeof v === "number"
      ? new Date(v).toISOString().slice(0, 10)
      : "—";
