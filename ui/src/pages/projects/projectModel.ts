// The projects page's pure rules: reading the form into a project payload with its checks, the
// form filled from a record, the card's account and filter lines, the tiles and the paging.
import type { ProjectRecord } from "../../api/decode/workspace";
import type { Translate } from "../../components/analysis/types";
import { splitCommaList } from "../../lib/textList";
import { currenciesOf, mixedCurrencies } from "../../stores/analysisScope";
import type { AccountRow } from "../../stores/types";

export const PAGE_SIZE = 10;
export const CURRENCIES = ["USD", "EUR", "GBP", "JPY", "CNY", "AUD"] as const;
export type Side = "buy" | "sell";

export interface ProjectForm {
  name: string;
  accountIds: string[];
  dateFrom: string;
  dateTo: string;
  baseCurrency: string;
  symbols: string;
  magics: string;
  sides: Side[];
  onlyWithSl: boolean;
  excludeOutliers: boolean;
  notes: string;
}

export const EMPTY_PROJECT_FORM: ProjectForm = {
  name: "",
  accountIds: [],
  dateFrom: "",
  dateTo: "",
  baseCurrency: "USD",
  symbols: "",
  magics: "",
  sides: [],
  onlyWithSl: false,
  excludeOutliers: false,
  notes: "",
};

export interface ProjectPayload {
  name: string;
  account_ids: string[];
  date_from: string | null;
  date_to: string | null;
  base_currency: string;
  filter: Record<string, unknown>;
  notes_md: string;
}

export type FormCheck =
  | { ok: true; payload: ProjectPayload }
  | { ok: false; key: string; params?: Record<string, unknown> };

/** The form as a payload, or the first failed check (name, accounts, dates, magics). */
export function readProjectForm(f: ProjectForm): FormCheck {
  const name = f.name.trim();
  const symbols = splitCommaList(f.symbols).map((s) => s.toUpperCase());
  const magicItems = splitCommaList(f.magics);
  // Only integers a number holds exactly: a larger one would reach the filter as another magic.
  const invalid = magicItems.filter((m) => !Number.isSafeInteger(Number(m)));
  if (name === "") return { ok: false, key: "projects.err_name" };
  if (f.accountIds.length === 0) return { ok: false, key: "projects.err_account" };
  if (f.dateFrom !== "" && f.dateTo !== "" && f.dateFrom > f.dateTo)
    return { ok: false, key: "projects.err_date" };
  if (invalid.length > 0)
    return { ok: false, key: "projects.err_magic", params: { invalid: invalid.join(", ") } };
  const filter: Record<string, unknown> = {};
  if (symbols.length > 0) filter.symbols = symbols;
  if (magicItems.length > 0) filter.magics = magicItems.map(Number);
  if (f.sides.length > 0) filter.sides = [...f.sides];
  if (f.onlyWithSl) filter.only_with_sl = true;
  if (f.excludeOutliers) filter.exclude_outliers = true;
  return {
    ok: true,
    payload: {
      name,
      account_ids: [...f.accountIds],
      date_from: f.dateFrom === "" ? null : f.dateFrom,
      date_to: f.dateTo === "" ? null : f.dateTo,
      base_currency: f.baseCurrency,
      filter,
      notes_md: f.notes.trim(),
    },
  };
}

const listOf = (v: unknown): unknown[] => (Array.isArray(v) ? v : []);

export function formFromRecord(p: ProjectRecord): ProjectForm {
  const f = p.filter;
  return {
    name: p.name,
    accountIds: [...p.accountIds],
    dateFrom: p.dateFrom ?? "",
    dateTo: p.dateTo ?? "",
    baseCurrency: p.baseCurrency || "USD",
    symbols: listOf(f.symbols).map(String).join(", "),
    magics: listOf(f.magics).map(String).join(", "),
    sides: listOf(f.sides).filter((s): s is Side => s === "buy" || s === "sell"),
    onlyWithSl: f.only_with_sl === true,
    excludeOutliers: f.exclude_outliers === true,
    notes: p.notesMd,
  };
}

/** Adds the id when absent, removes it when present; the order of selection is kept. */
export const toggleId = (ids: readonly string[], id: string): string[] =>
  ids.includes(id) ? ids.filter((x) => x !== id) : [...ids, id];

export function accountLine(
  ids: readonly string[],
  accounts: readonly AccountRow[],
  t: Translate,
): string {
  if (ids.length === 0) return t("projects.no_account_selected");
  const names = ids.slice(0, 3).map((id) => accounts.find((a) => a.id === id)?.name || id);
  const more = ids.length > 3 ? t("projects.and_n_more", { n: ids.length }) : "";
  return names.join(" / ") + more;
}

/**
 * The card's currency: the project's base currency, or, when its accounts hold more than one, all
 * of them ("JPY / USD") with the warning the form gives, since no amounts of it are summed.
 */
export function currencyLine(
  p: Pick<ProjectRecord, "accountIds" | "baseCurrency">,
  accounts: readonly AccountRow[],
  t: Translate,
): { text: string; warning: string | null } {
  const mixed = mixedCurrencies({ currencies: currenciesOf(p.accountIds, accounts) });
  if (!mixed) return { text: p.baseCurrency || "USD", warning: null };
  const currencies = mixed.join(" / ");
  return { text: currencies, warning: t("projects.mixed_currencies", { currencies }) };
}

export function filterLine(p: ProjectRecord, t: Translate): string {
  const f = p.filter;
  const parts: string[] = [];
  if (p.dateFrom || p.dateTo)
    parts.push(
      t("projects.range_to", {
        from: p.dateFrom || t("projects.unlimited"),
        to: p.dateTo || t("projects.unlimited"),
      }),
    );
  const symbols = listOf(f.symbols);
  if (symbols.length > 0) parts.push(t("projects.f_symbols", { value: symbols.join(", ") }));
  const magics = listOf(f.magics);
  if (magics.length > 0) parts.push(t("projects.f_magics", { value: magics.join(", ") }));
  const sides = listOf(f.sides);
  if (sides.length > 0)
    parts.push(
      t("projects.f_sides", {
        value: sides
          .map((s) =>
            s === "buy" ? t("projects.buy") : s === "sell" ? t("projects.sell") : String(s),
          )
          .join("/"),
      }),
    );
  if (f.only_with_sl === true) parts.push(t("projects.only_sl"));
  if (f.exclude_outliers === true) parts.push(t("projects.exclude_outliers"));
  return parts.length > 0 ? parts.join(" · ") : t("projects.no_extra_filter");
}

export const pageCount = (length: number): number => Math.max(1, Math.ceil(length / PAGE_SIZE));

export const linkedAccounts = (list: readonly ProjectRecord[]): number =>
  list.reduce((n, p) => n + p.accountIds.length, 0);
