// The shapes of the analysis navigation, and the join of section headers with sub-page declarations.

export type Tone =
  "blue" | "rose" | "violet" | "cyan" | "amber" | "indigo" | "emerald" | "teal" | "slate";

// Every text is named by a literal translation key, so the key check of the tables sees them all.
export interface SubPage {
  id: string;
  labelKey: string;
  hintKey: string;
}

/** A sub-page's own navigation entry: its id, the section it is listed in, and its texts. */
export interface NavEntry extends SubPage {
  section: string;
}

export interface SectionHeader {
  id: string;
  /** The sidebar's text; null where the section is listed under its header label. */
  menuKey: string | null;
  labelKey: string;
  descKey: string;
  tone: Tone;
}

export interface Section extends SectionHeader {
  subs: SubPage[];
}

/**
 * Lists each header with the entries declared for it, sub-pages in the order given by `order`.
 * Throws on an entry of an unknown section, a duplicate id, an id missing from the order or an
 * ordered id nobody declares, and on a section left empty: a section's first sub-page is where
 * its bare path leads.
 */
export function joinSections(
  headers: readonly SectionHeader[],
  entries: readonly NavEntry[],
  order: readonly string[],
): Section[] {
  const known = new Set(headers.map((h) => h.id));
  const rank = new Map(order.map((id, i) => [id, i]));
  const seen = new Set<string>();
  for (const e of entries) {
    if (!known.has(e.section)) throw new Error(`sub-page ${e.id}: unknown section ${e.section}`);
    if (seen.has(e.id)) throw new Error(`sub-page ${e.id} is declared twice`);
    if (!rank.has(e.id)) throw new Error(`sub-page ${e.id} has no place in the navigation order`);
    seen.add(e.id);
  }
  const undeclared = order.filter((id) => !seen.has(id));
  if (undeclared.length)
    throw new Error(`sub-pages without a declaration: ${undeclared.join(", ")}`);
  return headers.map((h) => {
    const subs = entries
      .filter((e) => e.section === h.id)
      .sort((a, b) => rank.get(a.id)! - rank.get(b.id)!)
      .map(({ id, labelKey, hintKey }) => ({ id, labelKey, hintKey }));
    if (!subs.length) throw new Error(`section ${h.id} has no sub-page`);
    return { ...h, subs };
  });
}
