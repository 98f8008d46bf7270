// "virtual:kovra-page-texts": for every page folder, a loader of the Simplified texts its page
// draws, so that opening a page fetches those tables and not the texts of all pages.
//
// A page draws its own folder's table and the tables of every folder owning a key prefix
// ("daily", "insights_plus", …) that a literal in its code, or in code it imports, starts with.
// Matching on prefixes rather than whole keys keeps keys built at run time ("daily.x_" + id)
// covered. Each page gets a module of its own importing those tables, so the bundler puts tables
// that are always wanted together in one chunk.
import { existsSync, readdirSync, readFileSync, statSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import type { Plugin } from "vite";

const TABLE = "texts.zh.ts";

// Files whose literals are texts or tests, not lookups.
const notCode = (file: string): boolean =>
  /\.test\.tsx?$|[\\/]texts\.(zh|en)\.ts$|[\\/]i18n[\\/]locales[\\/]/.test(file);

function resolveImport(from: string, specifier: string): string | null {
  const base = resolve(dirname(from), specifier);
  for (const c of [
    base,
    `${base}.ts`,
    `${base}.tsx`,
    join(base, "index.ts"),
    join(base, "index.tsx"),
  ])
    if (existsSync(c) && statSync(c).isFile()) return c;
  return null;
}

/** The text folders each page folder's code reaches, its own first; keyed by page folder. */
export function pageTextNeeds(pagesDir: string): Record<string, string[]> {
  const folders = readdirSync(pagesDir).filter((f) => existsSync(join(pagesDir, f, TABLE)));
  const owners = new Map<string, Set<string>>();
  for (const f of folders)
    for (const m of readFileSync(join(pagesDir, f, TABLE), "utf8").matchAll(/^\s*"([^".]+)\./gm)) {
      if (!owners.has(m[1])) owners.set(m[1], new Set());
      owners.get(m[1])!.add(f);
    }
  const scanned = new Map<string, { prefixes: string[]; imports: string[] }>();
  const scan = (file: string) => {
    let found = scanned.get(file);
    if (!found) {
      const code = readFileSync(file, "utf8");
      found = {
        prefixes: [...code.matchAll(/["'`]([a-z0-9_]+)\./g)]
          .map((m) => m[1])
          .filter((p) => owners.has(p)),
        imports: [...code.matchAll(/(?:from|import)\s*\(?\s*["'](\.[^"']+)["']/g)]
          .map((m) => resolveImport(file, m[1]))
          .filter((f): f is string => f !== null && !notCode(f)),
      };
      scanned.set(file, found);
    }
    return found;
  };
  // A suite's page draws the label and hint of each of its tabs: the keys its tabs' declarations
  // name come with the suite (the declaration alone, not the tab's view).
  const pageFolders = readdirSync(pagesDir).filter((f) => existsSync(join(pagesDir, f, "page.ts")));
  const declaration = (f: string) => readFileSync(join(pagesDir, f, "page.ts"), "utf8");
  const tabsOf = (suite: string) =>
    pageFolders.filter((f) => new RegExp(`\\bsuite:\\s*"${suite}"`).test(declaration(f)));
  const needs: Record<string, string[]> = {};
  for (const page of pageFolders) {
    const own = join(pagesDir, page);
    const todo = readdirSync(own)
      .filter((e) => /\.tsx?$/.test(e))
      .map((e) => join(own, e))
      .filter((f) => !notCode(f));
    const seen = new Set<string>();
    const out = new Set(folders.includes(page) ? [page] : []);
    while (todo.length) {
      const file = todo.pop()!;
      if (seen.has(file)) continue;
      seen.add(file);
      const { prefixes, imports } = scan(file);
      for (const p of prefixes) for (const o of owners.get(p)!) out.add(o);
      todo.push(...imports);
    }
    for (const [, suite] of declaration(page).matchAll(/suiteLoader\("([\w-]+)"\)/g))
      for (const tab of tabsOf(suite))
        for (const p of scan(join(pagesDir, tab, "page.ts")).prefixes)
          for (const o of owners.get(p)!) out.add(o);
    needs[page] = [...out];
  }
  return needs;
}

export function pageTexts(pagesDir: string): Plugin {
  const id = "virtual:kovra-page-texts";
  let needs: Record<string, string[]> | undefined;
  return {
    name: "kovra-page-texts",
    resolveId: (name) => (name === id || name.startsWith(`${id}/`) ? `\0${name}` : null),
    buildStart() {
      needs = undefined;
    },
    load(name) {
      if (!name.startsWith(`\0${id}`)) return null;
      needs ??= pageTextNeeds(pagesDir);
      if (name === `\0${id}`) {
        const rows = Object.keys(needs).map(
          (page) => `  ${JSON.stringify(page)}: () => import(${JSON.stringify(`${id}/${page}`)}),`,
        );
        return `export default {\n${rows.join("\n")}\n};`;
      }
      const tables = needs[name.slice(id.length + 2)] ?? [];
      for (const f of tables) this.addWatchFile(join(pagesDir, f, TABLE));
      const imports = tables.map(
        (f, i) => `import t${i} from ${JSON.stringify(join(pagesDir, f, TABLE))};`,
      );
      const joined = tables.map((_, i) => `t${i}`).join(", ");
      return `${imports.join("\n")}\nexport default Object.assign({}, ${joined});`;
    },
  };
}
