// The portfolio master page: its search form and the constraints it sends, the engine's answer
// normalised (older key names accepted), and the coordinates of its Pareto and equity drawings.
import { isFiniteNumber, formatCount } from "../../lib/format";
import { t } from "../../i18n";
import { list, num, obj, round, str, type Obj } from "../insight-figures";
import { accountDisplayName } from "../../i18n/engineLabels";

type Translate = (key: string, params?: Record<string, unknown>) => string;

export const WEIGHT_METHODS = [
  "equal",
  "inverse_vol",
  "risk_parity",
  "min_drawdown",
  "max_sharpe",
  "return_drawdown",
] as const;
export const SEARCH_METHODS = [
  "exhaustive_equal_weight",
  "exhaustive_weighted_search",
  "sampled_weighted_search",
];

/** Form values: an empty number field is a limit that is not set. */
export interface SearchForm {
  k: string;
  minSharpe: string;
  maxDd: string;
  maxCorr: string;
  weightMethod: string;
}
export const EMPTY_SEARCH: SearchForm = {
  k: "",
  minSharpe: "",
  maxDd: "",
  maxCorr: "",
  weightMethod: "equal",
};

/** A set field's number; null when empty or unreadable. */
export const fieldNumber = (text: string): number | null => {
  if (text.trim() === "") return null;
  const v = Number(text);
  return Number.isFinite(v) ? v : null;
};

export const weightLabel = (m: string, t: Translate): string =>
  (WEIGHT_METHODS as readonly string[]).includes(m)
    ? t(`insights_plus.portfolio.weight_methods.${m}.label`)
    : m;
export const methodLabel = (m: string, t: Translate): string =>
  SEARCH_METHODS.includes(m) ? t(`insights_plus.portfolio.methods.${m}`) : m;

/** Each account's own capital when the basis was set by hand for the project: an even share. */
export function fallbackBalance(
  isProject: boolean,
  source: string,
  initialBalance: number,
  accountCount: number,
): number {
  return isProject && source === "manual" && accountCount >= 1
    ? initialBalance / accountCount
    : 10000;
}

export function constraintsOf(
  applied: SearchForm,
  accountIds: readonly string[],
  balanceOf: (id: string) => number,
): Obj {
  const out: Obj = {};
  const minSharpe = fieldNumber(applied.minSharpe);
  const maxDd = fieldNumber(applied.maxDd);
  const maxCorr = fieldNumber(applied.maxCorr);
  if (minSharpe !== null) out.min_sharpe = minSharpe;
  if (maxDd !== null) out.max_dd_pct = maxDd;
  if (maxCorr !== null) out.max_correlation = maxCorr;
  out.weight_method = applied.weightMethod;
  out.initial_balances = Object.fromEntries(accountIds.map((id) => [id, balanceOf(id)]));
  return out;
}

export interface Stats {
  initial_balance: number;
  net_profit: number;
  return_pct: number;
  max_dd_pct: number;
  sharpe: number;
  calmar: number;
  avg_correlation: number;
  k: number;
}
export interface Candidate {
  members: string[];
  weights: number[];
  stats: Stats;
  fitness: number;
  equity_curve_sample: number[];
}
export interface ParetoPoint {
  members: string[];
  max_dd_pct: number;
  net_profit: number;
}
export interface AccountStats {
  account_id: string;
  net_profit: number;
  max_dd_pct: number;
  sharpe: number;
  calmar: number;
}
export interface CorrRow {
  account_id: string;
  values: { account_id: string; rho: number }[];
}
export interface Normalised {
  available: boolean;
  n_accounts_total: number;
  k: number | null;
  method: string;
  weight_method: string;
  searched_combinations: number;
  total_combinations: number;
  total_combinations_exact?: string;
  initial_balance: number;
  top_portfolios: Candidate[];
  pareto_frontier: ParetoPoint[];
  single_account_stats: AccountStats[];
  correlation_matrix: CorrRow[];
  warnings: string[];
}

const dd = (s: Obj): number => num(s.max_dd_pct ?? s.max_drawdown_pct);
const source = (e: Obj): Obj => (e.stats && typeof e.stats === "object" ? obj(e.stats) : e);
// The search's own warnings and refusals, which it writes in one language: each by its text,
// the templated ones by their figures, in the reader's words. Another text stays as written.
const NOTE_KEYS: Record<string, string> = {
  没有组合满足当前约束: "no_match",
  "no portfolios matched constraints": "no_match",
  "need at least 2 accounts": "need_two_accounts",
  "need profit_net": "need_trades",
  "need valid daily returns": "need_daily_returns",
  "missing daily_returns_matrix": "need_daily_returns",
};
const NOTE_PATTERNS: [RegExp, string, string[]][] = [
  [/^组合数量 (\d+) 超过 (\d+)，已用随机抽样搜索替代简单截断$/, "sampled", ["n", "max"]],
  [
    /^帕累托前沿共 (\d+) 个非支配点，响应已均匀下采样至 (\d+) 个$/,
    "frontier_thinned",
    ["n", "shown"],
  ],
  [/^未知权重方法 (.+)，已回退为 equal$/, "unknown_weight", ["method"]],
];

export function searchNoteText(text: string): string {
  const p = "insights_plus.portfolio.engine_";
  if (NOTE_KEYS[text]) return t(p + NOTE_KEYS[text]);
  for (const [pattern, key, names] of NOTE_PATTERNS) {
    const m = pattern.exec(text);
    if (m) return t(p + key, Object.fromEntries(names.map((n, i) => [n, m[i + 1]])));
  }
  return text;
}

const members = (e: Obj): string[] => list(e.members).map((m) => String(m));

export function normalise(raw: unknown): Normalised {
  const r = obj(raw);
  const base = num(r.initial_balance, 10000);
  const top = list(r.top_portfolios)
    .map(obj)
    .map((e): Candidate => {
      const s = source(e);
      const m = members(e);
      return {
        members: m,
        weights: list(e.weights).map((w) => num(w)),
        stats: {
          initial_balance: num(s.initial_balance, base),
          net_profit: num(s.net_profit),
          return_pct: num(s.return_pct),
          max_dd_pct: dd(s),
          sharpe: num(s.sharpe),
          calmar: num(s.calmar),
          avg_correlation: num(s.avg_correlation),
          k: num(s.k, m.length),
        },
        fitness: num(e.fitness ?? e.score),
        equity_curve_sample: list(e.equity_curve_sample).filter(isFiniteNumber),
      };
    });
  const frontier = list(r.pareto_frontier).map(obj);
  const pareto: ParetoPoint[] =
    frontier.length > 0
      ? frontier.map((e) => {
          const s = source(e);
          return { members: members(e), max_dd_pct: dd(s), net_profit: num(s.net_profit) };
        })
      : top.map((c) => ({
          members: c.members,
          max_dd_pct: c.stats.max_dd_pct,
          net_profit: c.stats.net_profit,
        }));
  const singles = list(r.single_account_stats ?? r.account_stats)
    .map(obj)
    .map((s) => ({
      account_id: str(s.account_id),
      net_profit: num(s.net_profit),
      max_dd_pct: dd(s),
      sharpe: num(s.sharpe),
      calmar: num(s.calmar),
    }));
  const corr = list(r.correlation_matrix)
    .map(obj)
    .map((row) => ({
      account_id: str(row.account_id),
      values: list(row.values)
        .map(obj)
        .map((v) => ({ account_id: str(v.account_id), rho: num(v.rho) })),
    }));
  let warnings = list(r.warnings).filter((w): w is string => typeof w === "string" && w !== "");
  if (
    warnings.length === 0 &&
    typeof r.message === "string" &&
    r.message !== "" &&
    r.message !== "ok"
  )
    warnings = [r.message];
  warnings = warnings.map(searchNoteText);
  return {
    available: r.available === true,
    n_accounts_total: num(r.n_accounts_total),
    k: isFiniteNumber(r.k) ? r.k : null,
    method: str(r.method, "exhaustive_equal_weight"),
    weight_method: str(r.weight_method, "equal"),
    searched_combinations: num(r.searched_combinations),
    total_combinations: num(r.total_combinations),
    ...(typeof r.total_combinations_exact === "string"
      ? { total_combinations_exact: r.total_combinations_exact }
      : {}),
    initial_balance: base,
    top_portfolios: top,
    pareto_frontier: pareto,
    single_account_stats: singles,
    correlation_matrix: corr,
    warnings,
  };
}

/** The total of the coverage notice: the exact digits when the engine gives them, grouped. */
export function totalText(n: Normalised, locale?: string): string {
  const exact = n.total_combinations_exact;
  if (exact !== undefined && /^\d+$/.test(exact)) {
    try {
      return formatCount(BigInt(exact), locale);
    } catch {
      return exact;
    }
  }
  return formatCount(n.total_combinations, locale);
}

export const savedOf = (reply: unknown, t: Translate) =>
  list(obj(reply).saves)
    .map(obj)
    .map((s) => ({
      id: str(s.id),
      name: str(s.name) || t("insights_plus.portfolio.unnamed"),
      created_at: str(s.created_at),
    }))
    .filter((s) => s.id !== "");

/** A member by its account's name (else its id's start), with its weight when it has one. */
export const memberChip = (
  id: string,
  weight: number | undefined,
  accounts: readonly { id: string; name?: unknown }[],
): string => {
  const name = accountDisplayName(id, accounts);
  return weight === undefined ? name : `${name} · ${Math.round(weight * 100)}%`;
};

export const PARETO_W = 800;
export const PARETO_H = 280;
export function paretoPoints(points: readonly ParetoPoint[]): { x: number; y: number }[] {
  if (points.length === 0) return [];
  const dds = points.map((p) => p.max_dd_pct);
  const nets = points.map((p) => p.net_profit);
  const dLo = Math.min(...dds);
  const nLo = Math.min(...nets);
  const dRange = Math.max(...dds) - dLo > 0 ? Math.max(...dds) - dLo : 1;
  const nRange = Math.max(...nets) - nLo > 0 ? Math.max(...nets) - nLo : 1;
  return points.map((p) => ({
    x: round(((p.max_dd_pct - dLo) / dRange) * 760 + 30),
    y: round(250 - ((p.net_profit - nLo) / nRange) * 230),
  }));
}

export interface EquityDrawing {
  points: string;
  basisY: number;
  lo: number;
  hi: number;
  n: number;
}
/** The best candidate's curve against its capital; null with fewer than 2 finite values. */
export function equityDrawing(curve: readonly unknown[], basis: number): EquityDrawing | null {
  const v = curve.filter(isFiniteNumber);
  if (v.length < 2) return null;
  const lo = Math.min(Math.min(...v), basis);
  const hi = Math.max(Math.max(...v), basis);
  const range = hi - lo || 1;
  const y = (x: number) => round(160 - ((x - lo) / range) * 144);
  const step = Math.max(1, v.length - 1);
  return {
    points: v.map((x, i) => `${round(16 + (i / step) * 768)},${y(x)}`).join(" "),
    basisY: y(basis),
    lo,
    hi,
    n: v.length,
  };
}

export function corrTone(rho: number): string {
  const a = Math.abs(rho);
  if (a >= 0.8) return rho > 0 ? "bg-danger/20 text-danger" : "bg-accent/20 text-accent";
  if (a >= 0.5) return rho > 0 ? "bg-warning/20 text-warning" : "bg-cyan-500/20 text-cyan-600";
  return "";
}

export const corrRows = (n: Normalised): CorrRow[] =>
  n.correlation_matrix.filter((r) => r.account_id !== "" && r.values.length > 0);

export const rhoOf = (row: CorrRow, column: string): number =>
  row.values.find((v) => v.account_id === column)?.rho ?? 0;
