// English singular forms of counted texts: "{{n}} days" reads "1 day" for one. A text whose count
// stands before its noun ("{{n}} trades", "{{days}} trading days") gets its singular form here,
// unless its table writes one by hand ("key_one"); `t` then picks the form by the number that
// placeholder holds. Chinese has one form, so only the English table is read.

type Table = Record<string, string>;

// The plural nouns the tables count, with their singulars.
const NOUNS: Readonly<Record<string, string>> = {
  accounts: "account",
  candidates: "candidate",
  categories: "category",
  days: "day",
  deals: "deal",
  entries: "entry",
  files: "file",
  folds: "fold",
  hours: "hour",
  imports: "import",
  items: "item",
  iterations: "iteration",
  losses: "loss",
  lots: "lot",
  minutes: "minute",
  months: "month",
  paths: "path",
  pips: "pip",
  points: "point",
  projects: "project",
  resamples: "resample",
  rules: "rule",
  runs: "run",
  samples: "sample",
  scenarios: "scenario",
  seconds: "second",
  sessions: "session",
  simulations: "simulation",
  strategies: "strategy",
  symbols: "symbol",
  terms: "term",
  times: "time",
  trades: "trade",
  weeks: "week",
  wins: "win",
  years: "year",
};

// Words that join a figure to a noun it does not count.
const LINKS = new Set([
  "of",
  "with",
  "in",
  "per",
  "for",
  "and",
  "or",
  "to",
  "than",
  "from",
  "at",
  "on",
  "by",
]);

// A placeholder, then up to two words: the noun it counts, or a word describing it and the noun.
const COUNTED = /\{\{(\w+)(?:,[^}]*)?\}\}(\s+)([\w-]+)(?:(\s+)([A-Za-z]+))?/g;

interface Counted {
  placeholder: string;
  singular: string;
}

// The text's singular form and the placeholder that counts it; none when it counts nothing, or
// counts by more than one placeholder (no single number picks its form).
function singularOf(text: string): Counted | null {
  let placeholder: string | null = null;
  const singular = text.replace(
    COUNTED,
    (whole, name: string, gap: string, first: string, gap2?: string, second?: string) => {
      const direct = NOUNS[first];
      // "{{n}} losing trades" counts trades; "{{n}} with trades" and "{{share}} of trades" do not.
      const described = !direct && second && !LINKS.has(first) ? NOUNS[second] : undefined;
      if (!direct && !described) return whole;
      if (placeholder !== null && placeholder !== name) placeholder = "";
      else placeholder = name;
      const head = whole.slice(0, whole.indexOf("}}") + 2);
      return direct
        ? `${head}${gap}${direct}${gap2 ?? ""}${second ?? ""}`
        : `${head}${gap}${first}${gap2}${described}`;
    },
  );
  return placeholder ? { placeholder, singular } : null;
}

/**
 * The singular texts ("key_one") an English table lacks, and for each counted key the
 * placeholder whose number picks the form.
 */
export function singularsOf(table: Table): { texts: Table; countedBy: Table } {
  const texts: Table = {};
  const countedBy: Table = {};
  for (const [key, text] of Object.entries(table)) {
    // A singular written by hand is picked by the count its caller gives, as it always was.
    if (key.endsWith("_one") || `${key}_one` in table) continue;
    const counted = singularOf(text);
    if (!counted) continue;
    countedBy[key] = counted.placeholder;
    texts[`${key}_one`] = counted.singular;
  }
  return { texts, countedBy };
}

/** The count a placeholder's value gives: a number, or a whole number written as text ("1,234"). */
export function countOf(value: unknown): number | undefined {
  if (typeof value === "number") return Number.isFinite(value) ? value : undefined;
  if (typeof value === "string" && /^[+-]?\d{1,3}(,\d{3})*$|^[+-]?\d+$/.test(value.trim()))
    return Number(value.trim().replace(/,/g, ""));
  return undefined;
}
