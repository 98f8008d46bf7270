// The pieces of a walk through every page: the destinations read from the front end's own
// registry, the commands this build marks not built, the page's Traditional converter, and a
// page that knows when it has settled and what a reader sees on it. Shared by the language walks
// and the cross-page figure check.
import assert from "node:assert/strict";
import { existsSync, readdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { pathToFileURL } from "node:url";
import { importReports, repoRoot, untilReady } from "./kovra.mjs";
import { withKovraPage } from "./kovra-page.mjs";

// Texts that stay Chinese on English pages, each for its reason:
export const fixedChinese = [
  // The product's name is the same in every language (the application's name and window title).
  "Vesko量化分析",
  // The maker's built-in brand record: its QR label and slogan are fixed texts of the brand.
  "扫码添加微信",
  "MT4/MT5 交易记录分析 · 打开即用",
  // The language switcher names each language in that language, so a reader finds their own.
  "简体中文",
  "繁體中文",
];

export const read = (...parts) =>
  readFileSync(join(repoRoot, ...parts), "utf8");

// Every destination, read from the front end's own registry: the built pages' places and the
// planned sub-pages, each with the route that opens it.
export function destinations() {
  const sectionOfSub = new Map();
  const planned = [];
  for (const m of read("ui", "src", "routing", "plannedPages.ts").matchAll(
    /^\s+\["([\w-]+)", "([\w-]+)"/gm,
  )) {
    sectionOfSub.set(m[1], m[2]);
    planned.push(m[1]);
  }
  const built = [];
  const pagesDir = join(repoRoot, "ui", "src", "pages");
  for (const dir of readdirSync(pagesDir).sort()) {
    const file = join(pagesDir, dir, "page.ts");
    if (!existsSync(file)) continue;
    const src = readFileSync(file, "utf8");
    // A route with a parameter (one EA of the library) is reached from its list page, which the
    // walk visits; the EA library's own test reads it.
    if (/place: \{ path: "[\w/-]*:\w+" \}/.test(src)) continue;
    const path = src.match(/place: \{ path: "([\w-]*)" \}/);
    const sub = src.match(/\bsection: "([\w-]+)",\s*sub: "([\w-]+)"/);
    const tab = src.match(/\bsuite: "([\w-]+)",\s*tab: "([\w-]+)"/);
    if (path) built.push({ id: dir, route: `/${path[1]}` });
    else if (sub) {
      sectionOfSub.set(sub[2], sub[1]);
      built.push({ id: dir, route: `/analysis/${sub[1]}/${sub[2]}` });
    } else if (tab) built.push({ id: dir, suite: tab[1], tab: tab[2] });
    else assert.fail(`${dir}: page.ts names no place the walk knows`);
  }
  for (const b of built)
    if (b.suite)
      b.route = `/analysis/${sectionOfSub.get(b.suite)}/${b.suite}#${b.tab}`;
  const builtSuites = new Set(built.filter((b) => b.suite).map((b) => b.suite));
  return [
    { id: "dashboard", route: "/" },
    ...built,
    ...planned
      .filter((id) => !builtSuites.has(id))
      .map((id) => ({
        id: `planned-${id}`,
        route: `/analysis/${sectionOfSub.get(id)}/${id}`,
      })),
  ];
}

// The wire names of the commands this build marks not built (the manifests the client is
// generated from).
export function unbuiltCommands() {
  const names = new Set();
  const dir = join(repoRoot, "src", "commands");
  for (const file of readdirSync(dir).filter((f) => f.endsWith(".json")))
    for (const c of JSON.parse(readFileSync(join(dir, file), "utf8"))
      .commands ?? [])
      if (c.built === false) names.add(c.name);
  return names;
}

// The page's own Simplified-to-Traditional (Taiwan) converter: the same dictionaries in the same
// three stages. A Traditional page's text that this converter still changes is Simplified text
// the page left behind.
export async function traditionalConverter() {
  const lib = join(
    repoRoot,
    "ui",
    "node_modules",
    "opencc-js",
    "dist",
    "esm-lib",
  );
  const load = async (file) =>
    (await import(pathToFileURL(join(lib, file)).href)).default;
  const core = await import(pathToFileURL(join(lib, "core.js")).href);
  return core.ConverterFactory(
    [await load("dict/STPhrases.js"), await load("dict/STCharacters.js")],
    [await load("dict/TWPhrases.js")],
    [await load("dict/TWVariants.js")],
  );
}

// Watches the commands a page sends: which were sent first from where, and how many still wait
// for their answer. `tracker.where` names the step the walk is on.
export function trackCommands(page) {
  const tracker = { sent: new Map(), pending: 0, where: "start" };
  const isIpc = (r) => new URL(r.url()).pathname.startsWith("/ipc/");
  page.on("request", (r) => {
    if (!isIpc(r)) return;
    tracker.pending++;
    const name = decodeURIComponent(new URL(r.url()).pathname.slice(5));
    if (!tracker.sent.has(name)) tracker.sent.set(name, tracker.where);
  });
  const done = (r) => isIpc(r) && tracker.pending--;
  page.on("requestfinished", done);
  page.on("requestfailed", done);
  return tracker;
}

// Waits until no command is waiting and no placeholder is left, for a while.
export async function settle(page, tracker, label) {
  const deadline = Date.now() + 45_000;
  let quietSince = 0;
  while (Date.now() < deadline) {
    const busy =
      tracker.pending > 0 ||
      (await page.evaluate(
        () =>
          document.querySelector(
            'main [aria-busy="true"], main .skeleton, [data-status="starting"]',
          ) !== null,
      ));
    if (busy) quietSince = 0;
    else if (!quietSince) quietSince = Date.now();
    else if (Date.now() - quietSince > 600) return;
    await page.waitForTimeout(100);
  }
  assert.fail(`${label}: the page did not settle`);
}

// The lines a reader sees, and the tooltips, placeholders and labels of the page.
export function shownLines(page) {
  return page.evaluate(() => {
    const attrs = ["placeholder", "title", "aria-label", "alt"];
    const shown = document.body.innerText.split("\n");
    for (const el of document.body.querySelectorAll(
      attrs.map((a) => `[${a}]`).join(","),
    ))
      for (const a of attrs)
        if (el.getAttribute(a)) shown.push(el.getAttribute(a));
    // What a text field holds is out of the converter's reach: the page must fill it in the
    // reader's language itself.
    for (const el of document.body.querySelectorAll(
      'input[type="text"], input:not([type])',
    ))
      if (el.value) shown.push(el.value);
    return [...new Set(shown.map((l) => l.trim()).filter(Boolean))];
  });
}

// Opens the app afresh on an account and a language, as a reader who chose them would find it.
export async function openAs(page, url, accountId, lang, untilReady) {
  await page.evaluate(
    ([id, l]) => {
      localStorage.setItem("kovra-active-account-id", id);
      localStorage.setItem("kovra.lang", l);
    },
    [accountId, lang],
  );
  await page.goto(new URL("/#/", url).href);
  await page.reload();
  await untilReady(page);
}

// Runs `body` against a fresh kovra and browser holding the given reports: the page, what it
// sends, and the imported accounts' ids in the reports' order.
export function withReports(files, body) {
  return withKovraPage(async ({ app, page, ipc }) => {
    const tracker = trackCommands(page);
    await page.goto(app.url);
    await untilReady(page);
    const ids = await importReports(ipc, files);
    return body({ app, page, tracker, ids });
  });
}

// Makes a project the stored scope, as the project page leaves it when the reader loads one.
export function chooseProject(page, project) {
  return page.evaluate((p) => {
    localStorage.setItem(
      "kovra-active-project-v1",
      JSON.stringify({
        id: p.id,
        name: p.name,
        accountIds: p.account_ids,
        dateFrom: p.date_from ?? null,
        dateTo: p.date_to ?? null,
        filter: p.filter ?? {},
        baseCurrency: p.base_currency ?? null,
      }),
    );
  }, project);
}
