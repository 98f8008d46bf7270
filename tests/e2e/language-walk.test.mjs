// A trader's walk through every page in three languages, in headless chromium against the real
// `kovra --headless`: five real reports imported, then every built destination and suite tab (and
// the empty state of every destination not built yet) opened in Simplified Chinese, English and
// Traditional Chinese. Each page must leave no Chinese on English pages, no Simplified text on
// Traditional pages, dates and amounts in the page's own forms, no console error, no security
// policy violation and no command sent that this build does not answer.
import { test } from "node:test";
import assert from "node:assert/strict";
import { existsSync, readdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { pathToFileURL } from "node:url";
import {
  cspViolations,
  ipcCall,
  launchBrowser,
  notBuilt,
  realFixture,
  repoRoot,
  screenshot,
  startKovra,
  untilReady,
  watchedPage,
} from "./support/kovra.mjs";

// An MT4 statement with balance rows, an MT5 tester report, an MT5 history in JPY, an xlsx tester
// report and a CSV history.
const reports = [
  [
    "mt4",
    realFixture("mt4_html", "oanda-usd-balance-adjustment-financing.htm"),
  ],
  [
    "mt5-tester",
    realFixture("mt5_strategy_tester_html", "accm-xauusd-pro-7-trades.html"),
  ],
  ["mt5-jpy", realFixture("mt5_html", "oanda-japan-jpy-japanese.html")],
  [
    "xlsx-tester",
    realFixture(
      "mt5_strategy_tester_xlsx",
      "blueberry-xauusd-1390-trades.xlsx",
    ),
  ],
  ["csv", realFixture("csv", "mql5-signal-891349-history-semicolon.csv")],
];

const read = (...parts) => readFileSync(join(repoRoot, ...parts), "utf8");

// Every destination, read from the front end's own registry: the built pages' places and the
// planned sub-pages, each with the route that opens it.
function destinations() {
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
    const tab = src.match(/place: \{ suite: "([\w-]+)", tab: "([\w-]+)" \}/);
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
function unbuiltCommands() {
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
async function traditionalConverter() {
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

const CJK = /[\u3400-\u9fff\uf900-\ufaff]/;
// Texts that stay Chinese on English pages, each for its reason:
const fixedChinese = [
  // The product's name is the same in every language (the application's name and window title).
  "Vesko量化分析",
  // The maker's built-in brand record: its QR label and slogan are fixed texts of the brand.
  "扫码添加微信",
  "MT4/MT5 交易记录分析 · 打开即用",
  // The language switcher names each language in that language, so a reader finds their own.
  "简体中文",
  "繁體中文",
];

// Dates and amounts a Chinese page must not show: the US date forms and raw ISO timestamps.
const foreignDates = [
  /\b\d{1,2}\/\d{1,2}\/\d{4}\b/,
  /\b\d{1,2}:\d{2}(:\d{2})? ?[AP]M\b/,
  /\b\d{4}-\d{2}-\d{2}T\d{2}:\d{2}/,
];
// Raw values a Chinese page must show in words: trade sides, task states and engine keys. (Two
// English words are fixed texts of their pages in every language: the what-if scenario panel's
// "Scenario" tag and "Unknown", the account card's broker when the report names none.)
const rawWord =
  /^(buy|sell|pending|running|completed|cancelled|canceled|failed|initial|final)$/i;
// A key or field name in snake case ("oos_ratio", "max_drawdown") left as it came, on any page.
const rawKey = /(^|[^\w./-])[a-z]+(_[a-z0-9]+)+($|[^\w./-])/;
// A sign after the currency symbol ("$-12.00") on any page.
const signAfterCurrency = /[$€£¥]\s?-\d/;

test(
  "every page in Simplified Chinese, English and Traditional Chinese reads in its own language",
  { skip: notBuilt, timeout: 600_000 },
  async () => {
    const places = destinations();
    const unbuilt = unbuiltCommands();
    const toTraditional = await traditionalConverter();
    const app = await startKovra();
    const browser = await launchBrowser();
    const errors = [];
    try {
      const page = await watchedPage(browser, errors);
      // Every command the page sends, and how many are still waiting for their answer.
      const sent = new Map();
      let pending = 0;
      const isIpc = (r) => new URL(r.url()).pathname.startsWith("/ipc/");
      let where = "start";
      page.on("request", (r) => {
        if (!isIpc(r)) return;
        pending++;
        const name = decodeURIComponent(new URL(r.url()).pathname.slice(5));
        if (!sent.has(name)) sent.set(name, where);
      });
      const done = (r) => isIpc(r) && pending--;
      page.on("requestfinished", done);
      page.on("requestfailed", done);

      await page.goto(app.url);
      await untilReady(page);
      const accounts = [];
      for (const [name, file] of reports) {
        const r = await ipcCall(page, "kovra_import_file", { filePath: file });
        assert.equal(r.status, 200, `${name}: ${JSON.stringify(r.body)}`);
        assert.ok(r.body.trade_count > 0, `${name} imported trades`);
        accounts.push({ name, id: r.body.account_id });
      }
      // Names that come from the imported files themselves (account holders, brokers, servers)
      // may be in any script on any page.
      const listed = await ipcCall(page, "kovra_list_accounts", {});
      assert.equal(listed.status, 200);
      const fromFiles = [];
      const collect = (v) => {
        if (typeof v === "string" && CJK.test(v)) fromFiles.push(v);
        else if (v && typeof v === "object") Object.values(v).forEach(collect);
      };
      collect(listed.body);
      // The column names an optimiser export must carry for its degradation check; the page names
      // them as the file spells them.
      fromFiles.push("profit_is", "profit_oos");

      // A page has settled when no command is waiting and no placeholder is left, for a while.
      const settle = async (label) => {
        const deadline = Date.now() + 45_000;
        let quietSince = 0;
        while (Date.now() < deadline) {
          const busy =
            pending > 0 ||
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
      };
      // The lines a reader sees, and the tooltips, placeholders and labels of the page.
      const lines = () =>
        page.evaluate(() => {
          const attrs = ["placeholder", "title", "aria-label", "alt"];
          const shown = document.body.innerText.split("\n");
          for (const el of document.body.querySelectorAll(
            attrs.map((a) => `[${a}]`).join(","),
          ))
            for (const a of attrs)
              if (el.getAttribute(a)) shown.push(el.getAttribute(a));
          // What a text field holds is out of the converter's reach: the page must fill it in
          // the reader's language itself.
          for (const el of document.body.querySelectorAll(
            'input[type="text"], input:not([type])',
          ))
            if (el.value) shown.push(el.value);
          return [...new Set(shown.map((l) => l.trim()).filter(Boolean))];
        });
      const withoutFileNames = (line, lang) =>
        [...fromFiles, ...(lang === "en" ? fixedChinese : [])].reduce(
          (l, name) => l.split(name).join(""),
          line,
        );

      const findings = [];
      const seen = new Set();
      const check = async (lang, place, account) => {
        const label = `${lang} ${place.id} (${account.name})`;
        for (const line of await lines()) {
          if (seen.has(`${lang} ${line}`)) continue;
          seen.add(`${lang} ${line}`);
          const own = withoutFileNames(line, lang);
          if (lang === "en" && CJK.test(own))
            findings.push(`${label}: Chinese: ${line}`);
          if (lang === "zh-TW") {
            const converted = toTraditional(own);
            if (converted !== own)
              findings.push(`${label}: Simplified: ${line} (→ ${converted})`);
          }
          if (lang !== "en")
            for (const re of foreignDates)
              if (re.test(line)) findings.push(`${label}: date form: ${line}`);
          if (lang !== "en")
            for (const cell of line.split("\t"))
              if (rawWord.test(cell.trim()))
                findings.push(`${label}: raw value: ${line}`);
          if (rawKey.test(own)) findings.push(`${label}: raw key: ${line}`);
          if (signAfterCurrency.test(line))
            findings.push(`${label}: sign after currency: ${line}`);
        }
        for (const v of (await cspViolations(page)) ?? [])
          findings.push(`${label}: CSP violation ${v}`);
        await page.evaluate(() => (window.__cspViolations = []));
        for (const e of errors.splice(0))
          findings.push(`${label}: console: ${e}`);
      };

      // Pages whose texts come from something the reader starts: each step says whether it could
      // start (a button may be off for a small account) and waits for what it shows.
      const clickFor = (button, shown) => async () => {
        if (!(await page.isEnabled(button))) return false;
        await page.click(button);
        await page.waitForSelector(shown, { timeout: 120_000 });
        return true;
      };
      const runs = {
        montecarlo: clickFor(
          '[data-testid="mc-run"]',
          '[data-testid="mc-run-figures"]',
        ),
        whatif: clickFor(
          '[data-testid="whatif-compare"]',
          '[data-testid="whatif-comparison"]',
        ),
        "risk-budget": clickFor(
          '[data-testid="rb-run"]',
          '[data-testid="rb-result"]',
        ),
        // A trading day's dialog, in the month of the last trade.
        calendar: async () => {
          const latest = page.locator(
            '[data-testid="calendar-empty-month"] button',
          );
          if (await latest.count()) await latest.click();
          const day = page
            .locator(
              '[data-testid="calendar-grid"] button[data-date]:not([disabled])',
            )
            .first();
          await day.waitFor({ timeout: 30_000 });
          await day.click();
          await page.waitForSelector('[data-testid="calendar-day-dialog"]', {
            timeout: 60_000,
          });
          return true;
        },
      };
      const ran = new Set();
      const shots = new Set([
        "dashboard",
        "performance",
        "montecarlo",
        "whatif",
        "trades",
      ]);
      const languages = ["zh", "en", "zh-TW"];
      for (const [li, lang] of languages.entries()) {
        // The pages are shared out over the accounts, a different share in each language, so
        // that every page meets several of the five reports.
        for (const [ai, account] of accounts.entries()) {
          const share = places.filter(
            (_, i) => (i + li) % accounts.length === ai,
          );
          where = `${lang} reload (${account.name})`;
          await page.evaluate(
            ([id, l]) => {
              localStorage.setItem("kovra-active-account-id", id);
              localStorage.setItem("kovra.lang", l);
            },
            [account.id, lang],
          );
          await page.goto(new URL("/#/", app.url).href);
          await page.reload();
          await untilReady(page);
          for (const place of share) {
            where = `${lang} ${place.id}`;
            await page.goto(new URL(`/#${place.route}`, app.url).href);
            await page.waitForTimeout(150);
            await settle(where);
            if (lang === "zh-TW")
              await page.waitForFunction(
                () => document.documentElement.lang === "zh-TW",
              );
            await check(lang, place, account);
            if (place.id === "import") {
              // The detection of a report chosen in the browser, before it is imported.
              const chooser = page.waitForEvent("filechooser");
              await page.click('[data-testid="browse"]');
              await (
                await chooser
              ).setFiles(reports[(ai + li) % reports.length][1]);
              await page.waitForSelector('[data-testid="detection"]', {
                timeout: 60_000,
              });
              await settle(`${where} detection`);
              await check(lang, place, account);
            }
            const run = runs[place.id];
            if (run && (await run())) {
              await settle(`${where} run`);
              await check(lang, place, account);
              ran.add(`${lang} ${place.id}`);
              await page.keyboard.press("Escape");
            }
            if (shots.has(place.id))
              await screenshot(page, `walk-${lang}-${place.id}`);
          }
        }
      }

      // Every run was read in every language on some account.
      for (const lang of languages)
        for (const id of Object.keys(runs))
          assert.ok(
            ran.has(`${lang} ${id}`),
            `${lang} ${id}: the run was read`,
          );
      for (const [name, at] of sent)
        if (unbuilt.has(name))
          findings.push(`${at}: sent ${name}, which is not built`);
      assert.deepEqual(findings, [], findings.join("\n"));
    } finally {
      await browser.close();
      await app.stop();
    }
  },
);
