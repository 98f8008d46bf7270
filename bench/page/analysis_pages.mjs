// The built analysis pages and their addresses, read from the page folders' declarations
// (`ui/src/pages/*/page.ts`) and the planned sub-pages' rows, so that a page added to the build is
// measured without an entry here.
import { readFileSync, readdirSync, existsSync } from "node:fs";
import { join } from "node:path";

const ui = join(import.meta.dirname, "../../ui/src");
const text = (re, s) => re.exec(s)?.[1];

export function analysisPages() {
  const dir = join(ui, "pages");
  const declared = [];
  for (const folder of readdirSync(dir).sort()) {
    const file = join(dir, folder, "page.ts");
    if (!existsSync(file)) continue;
    const src = readFileSync(file, "utf8");
    const place = text(/place:\s*\{([^}]*)\}/, src) ?? "";
    declared.push({
      id: text(/\bid:\s*"([^"]+)"/, src),
      section: text(/section:\s*"([^"]+)"/, place),
      sub: text(/sub:\s*"([^"]+)"/, place),
      suite: text(/suite:\s*"([^"]+)"/, place),
      tab: text(/tab:\s*"([^"]+)"/, place),
      packs: [
        ...(text(/packs:\s*\[([^\]]*)\]/, src) ?? "").matchAll(/"([^"]+)"/g),
      ].map((m) => m[1]),
    });
  }
  // A suite's section: that of the sub-page holding it, built or planned.
  const sectionOf = new Map(
    declared.filter((p) => p.sub).map((p) => [p.sub, p.section]),
  );
  const planned = readFileSync(join(ui, "routing/plannedPages.ts"), "utf8");
  for (const m of planned.matchAll(
    /\["([^"]+)",\s*"([^"]+)",\s*"analysis_nav\./g,
  ))
    if (!sectionOf.has(m[1])) sectionOf.set(m[1], m[2]);
  const pages = [];
  for (const p of declared) {
    if (p.sub) pages.push({ ...p, route: `/analysis/${p.section}/${p.sub}` });
    else if (p.suite && sectionOf.has(p.suite))
      pages.push({
        ...p,
        route: `/analysis/${sectionOf.get(p.suite)}/${p.suite}#${p.tab}`,
      });
  }
  return pages;
}

if (import.meta.main ?? process.argv[1] === import.meta.filename)
  for (const p of analysisPages())
    console.log(p.id.padEnd(28), p.route.padEnd(50), p.packs.join(","));
