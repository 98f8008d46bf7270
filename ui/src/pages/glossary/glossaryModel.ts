// The glossary: the engine's term list as the page keeps it, the search and category filter over
// it, the term the URL hash names, stepping through the visible list and the related terms.
import type { GlossaryListReply, GlossaryTerm } from "../../api/decode";
import { listOf, numOr, objOf, textOf } from "../retailView";

export type Term = GlossaryTerm;
export type Library = GlossaryListReply;

/** The list as the page keeps it: missing texts empty, missing lists empty. */
export function readLibrary(raw: unknown): Library {
  const r = objOf(raw);
  const terms: Term[] = listOf(r.terms).map((x) => ({
    slug: textOf(x.slug),
    name_zh: textOf(x.name_zh),
    name_en: textOf(x.name_en),
    abbr: textOf(x.abbr),
    category: textOf(x.category),
    formula: textOf(x.formula),
    explanation: textOf(x.explanation),
    thresholds: listOf(x.thresholds).map((b) => ({
      label: textOf(b.label),
      rule: textOf(b.rule),
      tone: textOf(b.tone),
      note: textOf(b.note),
    })),
    see_also: Array.isArray(x.see_also)
      ? x.see_also.filter((s): s is string => typeof s === "string")
      : [],
  }));
  const categories = listOf(r.categories).map((c) => ({
    category: textOf(c.category),
    count: numOr(c.count, 0),
  }));
  return { terms, categories };
}

const isBlank = (s: string) => s.trim() === "";

/** Whether a term holds the search text (lower-cased as typed, blanks at its ends included). */
export function matches(term: Term, search: string): boolean {
  const q = search.toLowerCase();
  return [term.name_zh, term.name_en, term.abbr, term.explanation].some((s) =>
    (s ?? "").toLowerCase().includes(q),
  );
}

export function visibleTerms(terms: Term[], category: string | null, search: string): Term[] {
  const inCategory = category === null ? terms : terms.filter((x) => x.category === category);
  return isBlank(search) ? inCategory : inCategory.filter((x) => matches(x, search));
}

/**
 * The figures of the index's count: every term and category while nothing narrows the list, else
 * the visible terms and the categories they come from, so the count agrees with the list shown.
 */
export function countSummary(
  library: Library,
  visible: readonly Term[],
  category: string | null,
  search: string,
): { terms: number; cats: number } {
  if (category === null && isBlank(search))
    return { terms: library.terms.length, cats: library.categories.length };
  return { terms: visible.length, cats: new Set(visible.map((x) => x.category)).size };
}

export interface Selection {
  category: string | null;
  search: string;
  slug: string | null;
}

/** The visible list's first term when the selection is not in it (and the list is not empty). */
export function keepVisible(visible: Term[], slug: string | null): string | null {
  if (visible.length === 0 || visible.some((x) => x.slug === slug)) return slug;
  return visible[0].slug;
}

/**
 * Selecting a term by its slug: nothing for an unknown slug; otherwise the term is selected and a
 * category or search that would hide it is cleared.
 */
export function jumpTo(terms: Term[], s: Selection, slug: string): Selection {
  const term = terms.find((x) => x.slug === slug);
  if (!term) return s;
  return {
    slug,
    category: s.category !== null && s.category !== term.category ? null : s.category,
    search: !isBlank(s.search) && !matches(term, s.search) ? "" : s.search,
  };
}

/** The slug the URL hash names ("#vol%20ratio" → "vol ratio"), or "" when none. */
export function hashSlug(hash: string): string {
  const raw = hash.replace(/^#/, "");
  try {
    return decodeURIComponent(raw).trim();
  } catch {
    return raw.trim();
  }
}

/** The term one step before (-1) or after (+1) the selected one, wrapping at both ends. */
export function stepTo(visible: Term[], slug: string | null, by: 1 | -1): string | null {
  if (visible.length === 0) return slug;
  const at = Math.max(
    0,
    visible.findIndex((x) => x.slug === slug),
  );
  return visible[(at + by + visible.length) % visible.length].slug;
}

export const seeAlso = (terms: Term[], term: Term): Term[] =>
  term.see_also.flatMap((s) => terms.filter((x) => x.slug === s).slice(0, 1));

const TONE_CELL: Record<string, string> = {
  good: "bg-success",
  warn: "bg-warning",
  bad: "bg-danger",
};

/** The colour of a benchmark cell: success, warning, danger, and slate for any other tone. */
export const thresholdCell = (tone: string): string => TONE_CELL[tone] ?? "bg-slate-500";
