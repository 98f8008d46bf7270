// The message catalogue the engine's codes and the page's message tables are written from, for
// tests that check the page against it instead of keeping copies of its entries.
import { readFileSync } from "node:fs";
import { join } from "node:path";

export interface CatalogueEntry {
  code: string;
  name?: string;
  zh: string;
  en: string;
  en_one?: string;
  impact?: { zh: string; en: string };
  tone?: "good" | "bad" | "neutral";
}

const file = join(__dirname, "..", "..", "..", "common", "messages", "messages.json");
const groups = (
  JSON.parse(readFileSync(file, "utf8")) as { groups: { messages: CatalogueEntry[] }[] }
).groups;

export const catalogue: CatalogueEntry[] = groups.flatMap((g) => g.messages);

const byCode = new Map(catalogue.map((e) => [e.code, e]));

/** The catalogue's entry of a code; a test fails loudly on a code the catalogue lacks. */
export function catalogueEntry(code: string): CatalogueEntry {
  const entry = byCode.get(code);
  if (!entry) throw new Error(`no catalogue entry for ${code}`);
  return entry;
}

/** Every key the page's message tables hold for the catalogue: the code, its singular and impact. */
export const catalogueKeys: string[] = catalogue.flatMap((e) => [
  `messages.${e.code}`,
  ...(e.en_one ? [`messages.${e.code}_one`] : []),
  ...(e.impact ? [`messages.${e.code}_impact`] : []),
]);

/** A coded note as the engine sends it: its code, its figures and, for a verdict, its tone. */
export function engineNote(code: string, params: Record<string, unknown> = {}) {
  const tone = byCode.get(code)?.tone;
  return tone ? { code, params, tone } : { code, params };
}
