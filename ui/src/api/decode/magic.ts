// What the engine answers for the magic-number (per-EA) commands. Figures the engine cannot
// compute arrive as null (a profit factor without losses, a coefficient of a flat series).
import type { GroupRow } from "./groups";

/** One magic number's totals: the groups list and the comparison's table share them. */
export type MagicKpis = {
  magic: number;
  trade_count: number;
  net_profit: number;
  gross_profit: number;
  gross_loss: number;
  win_rate: number;
  profit_factor: number | null;
  expectancy: number;
};

export type MagicGroup = MagicKpis & {
  /** The symbols it traded, the most traded first. */
  symbols: string[];
  first_trade: string;
  last_trade: string;
};

/** The groups, the best net first. */
export type MagicGroupsReply = {
  groups: MagicGroup[];
};

export type MagicCurvePoint = {
  time: string;
  equity: number;
};

export type MagicCompareReply = {
  series: { magic: number; points: MagicCurvePoint[] }[];
  kpis: (MagicKpis & { max_drawdown_pct: number; return_pct: number | null })[];
};

/** A cell of a magic × symbol or magic × session matrix: only pairs that hold trades. */
export type MagicMatrixCell = {
  magic: number;
  symbol?: string;
  session?: string;
  net_profit: number;
  trade_count: number;
};

export type MagicMatrixReply = {
  magics: number[];
  /** The symbol matrix's columns, in name order. */
  symbols?: string[];
  /** The session matrix's columns, in the sessions' order. */
  sessions?: string[];
  matrix: MagicMatrixCell[];
};

export type MagicCorrelationReply = {
  magics: number[];
  /** Trading days the chosen magic numbers span together. */
  days: number;
  /** Every ordered pair, the diagonal included; empty when no matrix can be made. */
  matrix: { magic_a: number; magic_b: number; rho: number | null }[];
  /** Why there is no matrix. */
  message?: string;
};

export type MagicAlias = {
  account_id: string;
  magic: number;
  alias: string;
  color: string;
  notes: string;
  updated_at: string;
};

export type MagicAliasListReply = {
  items: MagicAlias[];
};

/**
 * One magic number in depth: its row of the comparison, its equity curve and its trades by symbol
 * and by session (sessions without trades left out); a number no trade carries says so.
 */
export type MagicDetailReply =
  | { available: false; magic: number; reason: string }
  | (MagicCompareReply["kpis"][number] & {
      available: true;
      equity_curve: MagicCurvePoint[];
      by_symbol: GroupRow[];
      by_session: GroupRow[];
    });
