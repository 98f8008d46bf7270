// Which Simplified tables a page fetches with itself: a key its code names, directly or through
// code it imports, must come with it, or the page draws the bare key.
import { mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { pageTextNeeds } from "../../scripts/pageTexts";

const table = (keys: string[]) =>
  `const texts: Record<string, string> = {\n${keys.map((k) => `  "${k}": "文",`).join("\n")}\n};\nexport default texts;\n`;

// alpha and beta are pages; kit holds shared parts and texts of the "daily" prefix that gamma's
// table uses too; notes is a page with no table of its own; suite is a suite's page whose one tab,
// tab, keeps its label in its own table.
const fixture: Record<string, string> = {
  "alpha/page.ts": `export const page = { load: () => import("./AlphaPage") };`,
  "alpha/texts.zh.ts": table(["alpha.title", "alpha.hint"]),
  "alpha/AlphaPage.tsx": `import { Part } from "../kit/Part";\nexport const A = () => t("alpha.title");`,
  "alpha/alpha.test.ts": `t("beta.title");`,
  "beta/page.ts": `export const page = {};`,
  "beta/texts.zh.ts": table(["beta.title"]),
  "beta/BetaPage.tsx": "export const B = (x: string) => t(`daily.${x}`) + t('beta.title');",
  "gamma/page.ts": `export const page = {};`,
  "gamma/texts.zh.ts": table(["daily.gamma_row", "gamma.only"]),
  "kit/texts.zh.ts": table(["daily.shared.unsupported"]),
  "kit/Part.tsx": `export const Part = () => t("daily.shared.unsupported");`,
  "notes/page.ts": `import "./NotesPage";`,
  "notes/NotesPage.tsx": `export const N = () => t("alpha.hint") + t("unknown.key");`,
  "suite/page.ts": `export const page = { load: suiteLoader("s") };`,
  "tab/page.ts": `export const page = { place: { suite: "s", tab: "t", labelKey: "tab.label", hintKey: "unknown.hint" }, load: () => import("./TabPage") };`,
  "tab/texts.zh.ts": table(["tab.label"]),
  "tab/TabPage.tsx": `export const T = () => t("alpha.title");`,
};

describe("page text needs", () => {
  let dir = "";
  beforeAll(() => {
    dir = mkdtempSync(join(tmpdir(), "page-texts-"));
    for (const [file, text] of Object.entries(fixture)) {
      mkdirSync(join(dir, file.split("/")[0]), { recursive: true });
      writeFileSync(join(dir, file), text);
    }
  });
  afterAll(() => rmSync(dir, { recursive: true, force: true }));

  it.each([
    // Its own table, and every table of a prefix named by the part it imports.
    ["alpha", ["alpha", "gamma", "kit"]],
    // A key built at run time still names its prefix; a test file names nothing.
    ["beta", ["beta", "gamma", "kit"]],
    // Its code names no key: a prefix its table shares with kit's fetches nothing more.
    ["gamma", ["gamma"]],
    // No table of its own: only what it names; a prefix no table holds fetches nothing.
    ["notes", ["alpha"]],
    // A suite's page: the tables its tabs' declarations name, not those of the tabs' views.
    ["suite", ["tab"]],
    ["tab", ["tab", "alpha"]],
  ])("%s fetches %j", (page, tables) => {
    const needs = pageTextNeeds(dir);
    expect(needs[page][0]).toBe(tables[0]);
    expect([...needs[page]].sort()).toEqual([...tables].sort());
  });

  it("gives folders without a page no loader", () => {
    expect(Object.keys(pageTextNeeds(dir)).sort()).toEqual([
      "alpha",
      "beta",
      "gamma",
      "notes",
      "suite",
      "tab",
    ]);
  });

  // Over the real pages, read whole keys rather than prefixes: every key of a page table that a
  // page's own files write out comes with the page.
  it("covers every whole key a real page's own files name", () => {
    const pages = resolve(import.meta.dirname, "../pages");
    const needs = pageTextNeeds(pages);
    const ownerOf = new Map<string, Set<string>>();
    for (const folder of readdirSync(pages))
      for (const m of (() => {
        try {
          return readFileSync(join(pages, folder, "texts.zh.ts"), "utf8");
        } catch {
          return "";
        }
      })().matchAll(/^\s*"([^"]+)":/gm))
        ownerOf.set(m[1], (ownerOf.get(m[1]) ?? new Set()).add(folder));
    const missing: string[] = [];
    for (const [page, tables] of Object.entries(needs))
      for (const file of readdirSync(join(pages, page)).filter(
        (f) => /\.tsx?$/.test(f) && !/\.test\.|^texts\./.test(f),
      ))
        for (const m of readFileSync(join(pages, page, file), "utf8").matchAll(
          /["'`]([a-z0-9_]+\.[a-z0-9_.]+)["'`]/g,
        )) {
          const owners = ownerOf.get(m[1]);
          if (owners && ![...owners].some((o) => tables.includes(o)))
            missing.push(`${page}/${file}: ${m[1]}`);
        }
    expect(missing).toEqual([]);
    expect(Object.keys(needs).length).toBeGreaterThan(0);
  });
});
