// A trader's walk through every page in three languages, in headless chromium against the real
// `kovra --headless`: five real reports imported, then every built destination and suite tab (and
// the empty state of every destination not built yet) opened in Simplified Chinese, English and
// Traditional Chinese. Each page must leave no Chinese on English pages, no Simplified text on
// Traditional pages, dates and amounts in the page's own forms, no console error, no security
// policy violation and no command sent that this build does not answer.
import { test } from "node:test";
import assert from "node:assert/strict";
import {
  cspViolations,
  importReports,
  ipcCall,
  notBuilt,
  realFixture,
  screenshot,
  untilReady,
} from "./support/kovra.mjs";
import { withKovraPage } from "./support/kovra-page.mjs";
import {
  destinations,
  fixedChinese,
  openAs,
  settle as settleOn,
  shownLines,
  trackCommands,
  traditionalConverter,
  unbuiltCommands,
} from "./support/walk.mjs";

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

const CJK = /[\u3400-\u9fff\uf900-\ufaff]/;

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
    await withKovraPage(async ({ app, page, errors, ipc }) => {
      // Every command the page sends, and how many are still waiting for their answer.
      const tracker = trackCommands(page);
      await page.goto(app.url);
      await untilReady(page);
      const ids = await importReports(ipc, reports.map(([, file]) => file));
      const accounts = reports.map(([name], i) => ({ name, id: ids[i] }));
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

      const settle = (label) => settleOn(page, tracker, label);
      const lines = () => shownLines(page);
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
          tracker.where = `${lang} reload (${account.name})`;
          await openAs(page, app.url, account.id, lang, untilReady);
          for (const place of share) {
            const where = (tracker.where = `${lang} ${place.id}`);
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
      for (const [name, at] of tracker.sent)
        if (unbuilt.has(name))
          findings.push(`${at}: sent ${name}, which is not built`);
      assert.deepEqual(findings, [], findings.join("\n"));
    });
  },
);
