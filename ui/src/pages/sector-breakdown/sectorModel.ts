// The sector breakdown page: the scope's accounts and tags, the editor's rules, and how it reads
// the engine's breakdown (score tones, best group, the correlation cells).
import {
  fixedOrDash,
  fractionPct,
  list,
  num,
  obj,
  str,
  type Obj,
  type Tone,
} from "../insight-figures";

import { formatFixed } from "../../lib/format";
export interface Tag {
  account_id: string;
  sector: string;
  color: string;
  description: string;
}
export interface ScopeAccount {
  id: string;
  name: string;
}

export const tagsOf = (reply: unknown): Tag[] =>
  list(obj(reply).sectors)
    .map(obj)
    .map((s) => ({
      account_id: str(s.account_id),
      sector: str(s.sector),
      color: str(s.color, "#64748b"),
      description: str(s.description),
    }));

/** The scope's accounts offered in the editor: library accounts are left out. */
export function scopeAccountsOf(accounts: unknown, ids: readonly string[]): ScopeAccount[] {
  const rows = list(accounts).map(obj);
  return ids.flatMap((id) => {
    const row = rows.find((r) => r.id === id);
    if (!row || row.source_type === "ea_library") return [];
    return [{ id, name: str(row.name, id) }];
  });
}

export const shownTags = (tags: readonly Tag[], ids: readonly string[]): Tag[] =>
  tags.filter((tg) => ids.includes(tg.account_id));

export const tagAccountName = (tag: Tag, accounts: readonly ScopeAccount[]): string =>
  accounts.find((a) => a.id === tag.account_id)?.name ?? tag.account_id;

export interface EditorForm {
  accountId: string;
  sector: string;
  color: string;
  description: string;
}
export const EMPTY_FORM: EditorForm = {
  accountId: "",
  sector: "",
  color: "#3b82f6",
  description: "",
};

export const canSaveTag = (ready: boolean, f: EditorForm): boolean =>
  ready && f.accountId !== "" && f.sector.trim() !== "";

/** The header badge's tone: good from 60, warn from 40, else bad. */
export const scoreTone = (score: number): Tone =>
  score >= 60 ? "good" : score >= 40 ? "warn" : "bad";
/** The card's tone: good from 60, a missing score counting as 0, else warn. */
export const scoreCardTone = (score: unknown): Tone => (num(score) >= 60 ? "good" : "warn");

export const scoreOf = (b: Obj | null): number | null =>
  b && typeof b.diversification_score === "number" && Number.isFinite(b.diversification_score)
    ? b.diversification_score
    : null;

export interface SectorRow {
  sector: string;
  accounts: string;
  trades: string;
  net: number | null;
  winRate: string;
  pf: string;
  avgLots: string;
}
export const sectorRows = (b: Obj): SectorRow[] =>
  list(b.by_sector)
    .map(obj)
    .map((s) => ({
      sector: str(s.sector),
      accounts: String(num(s.n_accounts)),
      trades: String(num(s.trades)),
      net: typeof s.net_profit === "number" ? s.net_profit : null,
      winRate: fractionPct(num(s.win_rate)),
      pf: fixedOrDash(s.profit_factor),
      avgLots: fixedOrDash(s.avg_lots),
    }));

/** The group with the highest net profit, the first among equals; "—" when none. */
export function bestSector(b: Obj): string {
  let best: Obj | null = null;
  for (const s of list(b.by_sector).map(obj))
    if (best === null || num(s.net_profit, -Infinity) > num(best.net_profit, -Infinity)) best = s;
  return best ? str(best.sector, "—") : "—";
}

export interface CorrCell {
  text: string;
  background: string;
  color?: string;
}
export function corrCell(v: unknown): CorrCell {
  const x = num(v);
  const a = Math.round(Math.min(1, Math.abs(x)) * 1000) / 1000;
  const rgb = x >= 0 ? "34, 197, 94" : "239, 68, 68";
  return {
    text: formatFixed(x, 2),
    background: `rgba(${rgb}, ${a})`,
    ...(a > 0.5 ? { color: "#fff" } : {}),
  };
}

export const matrixRows = (b: Obj): unknown[][] => list(b.correlation_matrix).map(list);
