// The front end as a new user meets it, in headless chromium against the real `kovra --headless`:
// every retired or section path redirects once and stops; an unknown path keeps the frame; the
// search button opens the palette; a lost back end is said plainly; a browser upload shows the
// user's file name; and English and Traditional Chinese leave no Simplified text behind.
import { test } from "node:test";
import assert from "node:assert/strict";
import { existsSync, readdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import {
  notBuilt,
  realFixture,
  repoRoot as repo,
  screenshot,
  untilReady,
  watchConsole,
} from "./support/kovra.mjs";
import { streamCut, withKovraPage } from "./support/kovra-page.mjs";

const reportName = "fyntura-open-trades-withdrawals.htm";
const report = realFixture("mt4_html", reportName);
const skip = notBuilt;

// The redirect tables, read from the front end's own source so that every row is tried.
function redirectRows() {
  const src = readFileSync(
    join(repo, "ui", "src", "routing", "sections.ts"),
    "utf8",
  );
  const block = (name) => {
    const start = src.indexOf(`export const ${name}`);
    return src.slice(start, src.indexOf("\n};", start));
  };
  // Sections and the order of sub-pages from the headers, each sub-page's section from its own
  // entry: the planned list's row, or a built page's `page.ts`.
  const read = (...parts) =>
    readFileSync(join(repo, "ui", "src", ...parts), "utf8");
  const headers = read("routing", "sectionHeaders.ts");
  const orderAt = headers.indexOf("export const subPageOrder");
  const sectionIds = [
    ...headers.slice(0, orderAt).matchAll(/\bid: "([\w-]+)"/g),
  ].map((m) => m[1]);
  const order = [...headers.slice(orderAt).matchAll(/^\s+"([\w-]+)",$/gm)].map(
    (m) => m[1],
  );
  const sectionOfSub = new Map();
  for (const m of read("routing", "plannedPages.ts").matchAll(
    /^\s+\["([\w-]+)", "([\w-]+)"/gm,
  ))
    sectionOfSub.set(m[1], m[2]);
  for (const dir of readdirSync(join(repo, "ui", "src", "pages"))) {
    const file = join(repo, "ui", "src", "pages", dir, "page.ts");
    if (!existsSync(file)) continue;
    for (const m of readFileSync(file, "utf8").matchAll(
      /\bsection: "([\w-]+)",\s*sub: "([\w-]+)"/g,
    ))
      sectionOfSub.set(m[2], m[1]);
  }
  assert.equal(
    sectionOfSub.size,
    order.length,
    "every sub-page's entry was read",
  );
  const sections = sectionIds.map((id) => ({
    id,
    subs: order.filter((s) => sectionOfSub.get(s) === id),
  }));
  const key = (k) => k.replace(/"/g, "");
  const routes = [
    ...block("legacyRouteRedirects").matchAll(
      /^\s+("?[\w-]+"?): "([^"]+)",$/gm,
    ),
  ].map((m) => [`/${key(m[1])}`, m[2]]);
  const subs = [
    ...block("legacySubIds").matchAll(
      /^\s+("?[\w-]+"?): \{ sub: "([\w-]+)", tab: "([\w-]+)" \},$/gm,
    ),
  ].map((m) => [
    `/analysis/overview/${key(m[1])}`,
    `/analysis/${sectionOfSub.get(m[2])}/${m[2]}#${m[3]}`,
  ]);
  return { sections, routes, subs };
}

function watchPage(page) {
  return watchConsole(page);
}

// The helper's page, recording every history entry it writes (so a redirect loop cannot hide),
// opened on the app.
async function openApp({ app, page, errors }) {
  await page.context().addInitScript(() => {
    window.__navs = [];
    for (const name of ["pushState", "replaceState"]) {
      const original = history[name].bind(history);
      history[name] = (...args) => {
        window.__navs.push(String(args[2] ?? ""));
        return original(...args);
      };
    }
  });
  await page.goto(app.url);
  await untilReady(page);
  return { page, errors };
}

// The page of every test, at one size.
const mendsPage = { viewport: { width: 1400, height: 900 } };

const shot = (page, name) => screenshot(page, name);

test(
  "routes: each redirect happens once, unknown paths keep the frame, the search button opens the palette",
  { skip, timeout: 300_000 },
  async (t) => {
    await withKovraPage(async (kit) => {
      const { app } = kit;
      const { page, errors } = await openApp(kit);
      const { sections, routes, subs } = redirectRows();
      assert.equal(routes.length, 41, "all retired top-level paths were read");
      assert.equal(subs.length, 22, "all legacy sub-page ids were read");
      assert.equal(sections.length, 10, "all sections were read");
      const rows = [
        ...routes,
        ["/backup", "/analysis/reports/export#backup"],
        ...subs,
        ["/analysis", "/analysis/overview/performance"],
        ["/analysis/risk", "/analysis/risk/advanced-risk"],
        ["/analysis/reports/periodic", "/analysis/reports/export#periodic"],
        ["/analysis/review/glossary", "/glossary"],
        ["/analysis/risk/behavior", "/analysis/daily/behavior"],
        [
          "/analysis/strategy/cohort",
          "/analysis/strategy/market-cohort#cohort",
        ],
        ["/analysis/nowhere/mfe-mae", "/analysis/risk/mfe-mae"],
        ...sections.map((s) => [
          `/analysis/${s.id}`,
          `/analysis/${s.id}/${s.subs[0]}`,
        ]),
      ];
      // The path of an address, without the suite tab after a second "#".
      const pathOf = (url) => url.replace(/^[^#]*#/, "").split("#")[0];
      const failures = [];
      for (const [from, to] of rows) {
        // Start from a page that stays, as a user following an old link would.
        await page.evaluate(() => (location.hash = "#/"));
        await page.waitForFunction(() => location.hash === "#/");
        await page.evaluate((p) => {
          window.__navs = [];
          location.hash = `#${p}`;
        }, from);
        await page
          .waitForFunction(
            (target) => location.hash.slice(1).split("#")[0] === target,
            pathOf(`#${to}`),
            { timeout: 10_000 },
          )
          .catch(() => undefined);
        // Long enough for a loop to show itself: it ran at well over a hundred entries a second.
        await page.waitForTimeout(300);
        const [writes, hash] = await page.evaluate(() => [
          window.__navs,
          location.hash,
        ]);
        // One write leaves the old path; a suite may then write its tab on that path once.
        let previous = from;
        const moves = writes.filter((w) => {
          const moved = pathOf(w) !== previous;
          previous = pathOf(w);
          return moved;
        });
        const landed = to.includes("#")
          ? hash === `#${to}`
          : pathOf(hash) === to;
        if (moves.length !== 1 || writes.length > 2 || !landed)
          failures.push(
            `${from}: wrote ${JSON.stringify(writes)}, ended at ${hash}, expected #${to}`,
          );
      }
      assert.deepEqual(
        failures,
        [],
        "every redirect replaces the entry once and lands on its target",
      );
      // A kept redirect view must not fire again when the user moves on.
      await page.evaluate(() => (location.hash = "#/analysis"));
      await page.waitForFunction(
        () => location.hash === "#/analysis/overview/performance",
      );
      await page.evaluate(() => {
        window.__navs = [];
        location.hash = "#/accounts";
      });
      await page.waitForTimeout(500);
      assert.deepEqual(
        await page.evaluate(() => window.__navs),
        [],
        "moving on after a redirect writes no entry",
      );

      // A suite whose code arrives only after the user has gone back to the
      // dashboard stays hidden and writes nothing onto the dashboard's address.
      const late = await page.context().newPage();
      await late.goto(new URL("/#/", app.url).href);
      await untilReady(late);
      let release;
      const held = new Promise((r) => (release = r));
      await late.route(/\/assets\/.*\.js$/, async (route) => {
        await held;
        await route.continue();
      });
      await late.evaluate(() => (location.hash = "#/analysis/reports/export"));
      await late.waitForTimeout(100);
      await late.evaluate(() => (location.hash = "#/"));
      release();
      await late.waitForTimeout(500);
      assert.equal(await late.evaluate(() => location.hash), "#/");
      await late.close();

      await page.evaluate(() => (location.hash = "#/no-such-page"));
      await page.waitForSelector('[data-testid="not-found"]');
      assert.ok(
        await page.isVisible('[data-testid="status-bar"]'),
        "the frame stays around the not-found state",
      );
      assert.ok(await page.isVisible("nav, aside"), "the sidebar stays");
      const body = await page.textContent("body");
      assert.doesNotMatch(body, /Unexpected Application Error|Hey developer/);
      assert.match(body, /页面不存在/);
      assert.match(body, /\/no-such-page/);
      await shot(page, "mends-01-not-found");

      // The magnifier opens the palette and it stays open; Ctrl+K from the keyboard toggles it.
      await page.evaluate(() => (location.hash = "#/"));
      await page.click('[data-testid="open-command-palette"]');
      await page.waitForSelector('[data-testid="command-palette"]');
      await page.waitForTimeout(400);
      assert.ok(
        await page.isVisible('[data-testid="command-palette"]'),
        "the palette stays open after a click",
      );
      await shot(page, "mends-02-palette");
      await page.keyboard.press("Escape");
      await page.waitForSelector('[data-testid="command-palette"]', {
        state: "detached",
      });
      await page.click('[data-testid="open-command-palette"]');
      await page.waitForSelector('[data-testid="command-palette"]');
      await page.keyboard.press("Control+k");
      await page.waitForSelector('[data-testid="command-palette"]', {
        state: "detached",
      });
      await page.keyboard.press("Control+k");
      await page.waitForSelector('[data-testid="command-palette"]');

      // A click before the palette's script has loaded opens it too.
      const fresh = await page.context().newPage();
      const freshErrors = watchPage(fresh);
      await fresh.goto(new URL("/#/", app.url).href);
      await fresh.click('[data-testid="open-command-palette"]');
      await fresh.waitForSelector('[data-testid="command-palette"]');
      await fresh.waitForTimeout(400);
      assert.ok(await fresh.isVisible('[data-testid="command-palette"]'));
      await fresh.close();

      assert.deepEqual([...errors, ...freshErrors], [], "no console error");
    }, mendsPage);
  },
);

test(
  "a browser has no window controls, and a lost back end is said plainly",
  { skip, timeout: 300_000 },
  async () => {
    await withKovraPage(async (kit) => {
      const { app } = kit;
      const { page } = await openApp(kit);
      await page.waitForTimeout(500);
      assert.equal(
        await page.locator('[data-testid="window-controls"]').count(),
        0,
        "no window controls without a window",
      );
      assert.equal(await page.locator('button[aria-label="关闭"]').count(), 0);
      assert.equal(app.child.exitCode, null, "the back end still runs");

      app.child.kill("SIGTERM");
      await app.exited;
      const started = Date.now();
      await page.waitForSelector('[data-testid="backend-lost"]', {
        timeout: 10_000,
      });
      assert.ok(Date.now() - started < 10_000);
      assert.match(
        await page.textContent('[data-testid="backend-lost"]'),
        /后台/,
      );
      await page.waitForSelector(
        '[data-testid="status-bar"] [data-status="lost"]',
      );
      assert.doesNotMatch(
        await page.textContent('[data-testid="status-bar"]'),
        /分析功能可用/,
      );
      await shot(page, "mends-03-backend-lost");
    }, { ...mendsPage, provokedErrors: streamCut });
  },
);

const CJK = /[\u3400-\u9fff]/;

test(
  "an imported report reads without leftover Chinese in English and with the right document language",
  { skip, timeout: 400_000 },
  async () => {
    await withKovraPage(async (kit) => {
      const { app } = kit;
      const { page, errors } = await openApp(kit);
      const url = app.url;
      await page.goto(new URL("/#/accounts", url).href);
      await page.click('[data-testid="new-account"]');
      await page.fill(
        '[data-testid="account-form"] input[name="account-name"]',
        "E2E Mends",
      );
      await page.click('[data-testid="create-account"]');
      await page.waitForSelector(
        '[data-testid="account-name"]:has-text("E2E Mends")',
      );

      // A file chosen in the browser is uploaded; the panel names the user's file, not where the
      // back end keeps it.
      await page.goto(new URL("/#/import", url).href);
      const chooser = page.waitForEvent("filechooser");
      await page.click('[data-testid="browse"]');
      await (await chooser).setFiles(report);
      await page.waitForSelector('[data-testid="detection"]');
      assert.equal(
        (await page.textContent('[data-testid="detected-file"]')).trim(),
        reportName,
      );
      await shot(page, "mends-04-detected-file");
      const options = await page.$$eval(
        '[data-testid="detection"] select option',
        (os) => os.map((o) => [o.value, o.textContent]),
      );
      const target = options.find(([, label]) => label.includes("E2E Mends"));
      await page.selectOption('[data-testid="detection"] select', target[0]);
      await page.click('[data-testid="confirm-import"]');
      await page.waitForSelector('[data-testid="result-trade-count"]', {
        timeout: 120_000,
      });

      const readPage = async (hash, ready) => {
        await page.goto(new URL(`/#${hash}`, url).href);
        await page.waitForSelector(ready, { timeout: 60_000 });
        await page.waitForFunction(
          () =>
            document.querySelector('[data-card="net_profit"] [data-value]')
              ?.textContent !== "--",
        );
        await page.waitForTimeout(800);
      };
      const leftovers = () =>
        page.evaluate((re) => {
          const pattern = new RegExp(re);
          const main = document.body.innerText.split("\n");
          return main.filter((line) => pattern.test(line));
        }, CJK.source);

      await page.evaluate(() => localStorage.setItem("kovra.lang", "en"));
      await page.reload();
      await page.waitForSelector(
        '[data-testid="status-bar"] [data-status="ready"]',
        { timeout: 180_000 },
      );
      assert.equal(
        await page.evaluate(() => document.documentElement.lang),
        "en",
      );
      await readPage("/", '[data-card="net_profit"] [data-value]');
      await shot(page, "mends-05-dashboard-en");
      assert.deepEqual(
        await leftovers(),
        [],
        "the dashboard in English shows no Chinese",
      );
      await readPage(
        "/analysis/overview/performance",
        '[data-figure="trade_count"] .font-mono',
      );
      await page.waitForSelector('[data-testid="hero-net"]');
      await shot(page, "mends-06-performance-en");
      assert.deepEqual(
        await leftovers(),
        [],
        "the performance page in English shows no Chinese",
      );
      await page.goto(new URL("/#/accounts", url).href);
      await page.waitForSelector('[data-testid="account-name"]');
      await page.waitForTimeout(800);
      const spans = await page.$$eval("span", (ss) =>
        ss.map((x) => x.textContent.trim()),
      );
      assert.ok(
        spans.includes("1 import"),
        "one import is counted in the singular",
      );
      assert.ok(!spans.includes("1 imports"));
      await shot(page, "mends-08-accounts-en");

      await page.evaluate(() => localStorage.setItem("kovra.lang", "zh"));
      await page.reload();
      await page.waitForSelector(
        '[data-testid="status-bar"] [data-status="ready"]',
        { timeout: 180_000 },
      );
      assert.equal(
        await page.evaluate(() => document.documentElement.lang),
        "zh-CN",
      );

      await page.evaluate(() => localStorage.setItem("kovra.lang", "zh-TW"));
      await page.reload();
      await page.waitForFunction(
        () => document.documentElement.lang === "zh-TW",
        null,
        { timeout: 60_000 },
      );
      await readPage(
        "/analysis/overview/performance",
        '[data-figure="trade_count"] .font-mono',
      );
      await shot(page, "mends-07-performance-zh-TW");
      // The converter rewrites what is shown; the engine's own session and weekday labels pass
      // through the tables first, so they are converted like every other text.
      const tw = await page.textContent("body");
      assert.doesNotMatch(tw, /伦敦|纽约|亚洲|回撤口径/);
      await page.evaluate(() => localStorage.setItem("kovra.lang", "zh"));
      assert.deepEqual(errors, [], "no console error");
    }, mendsPage);
  },
);

// The import page in English with a report chosen in the browser, once it is detected.
async function detectInEnglish(kit, file) {
  const { page, errors } = await openApp(kit);
  const url = kit.app.url;
  await page.evaluate(() => localStorage.setItem("kovra.lang", "en"));
  await page.goto(new URL("/#/import", url).href);
  await page.reload();
  await page.waitForSelector(
    '[data-testid="status-bar"] [data-status="ready"]',
    { timeout: 180_000 },
  );
  const chooser = page.waitForEvent("filechooser");
  await page.click('[data-testid="browse"]');
  await (await chooser).setFiles(file);
  await page.waitForSelector('[data-testid="detection"]');
  return { page, errors };
}

// The lines of a part of the page that hold Chinese characters or a full-width colon.
const chineseLines = (page, selector) =>
  page.evaluate(
    ([re, sel]) => {
      const pattern = new RegExp(re);
      return document
        .querySelector(sel)
        .innerText.split("\n")
        .filter((l) => pattern.test(l) || l.includes("："));
    },
    [CJK.source, selector],
  );

// The engine's notes reach the page as codes with their figures: a small statement imported and
// simulated in English shows no Chinese, on the import page nor on the Monte Carlo page.
test(
  "an import and a Monte Carlo run in English: the engine's notes and warnings read in English",
  { skip, timeout: 400_000 },
  async () => {
    await withKovraPage(async (kit) => {
      const { app } = kit;
      const { page, errors } = await detectInEnglish(
        kit,
        realFixture("mt4_html", "oanda-usd-balance-adjustment-financing.htm"),
      );
      const chinese = (selector) => chineseLines(page, selector);
      assert.match(
        await page.textContent('[data-testid="detection"]'),
        /File: /,
      );
      assert.deepEqual(
        await chinese('[data-testid="import-page"]'),
        [],
        "the detection in English",
      );
      await page.click('[data-testid="confirm-import"]');
      await page.waitForSelector('[data-testid="result-trade-count"]', {
        timeout: 120_000,
      });
      const result = await page.textContent('[data-testid="import-result"]');
      for (const note of [
        /Fewer than 100 trades \(42 trades\)/,
        /Trades without a stop loss: 81%/,
        /Trades without a take profit: 81%/,
        /Fewer than 20 trading days \(9 days\)/,
        /Initial balance taken from the first deposit/,
      ])
        assert.match(result, note);
      assert.deepEqual(
        await chinese('[data-testid="import-page"]'),
        [],
        "the import result in English",
      );
      await shot(page, "mends-10-import-result-en");

      await page.goto(new URL("/#/analysis/simulate/montecarlo", app.url).href);
      await page.waitForSelector('[data-testid="montecarlo-page"]');
      await page.fill('[data-testid="mc-simulations"]', "1000");
      await page.click('[data-testid="mc-run"]');
      await page.waitForSelector('[data-testid="mc-outcomes"]', {
        timeout: 120_000,
      });
      await page.waitForTimeout(800);
      const mc = await page.textContent('[data-testid="montecarlo-page"]');
      assert.match(mc, /Fewer than 100 trades in the sample/);
      assert.deepEqual(
        await chinese('[data-testid="montecarlo-page"]'),
        [],
        "the Monte Carlo page in English",
      );
      await shot(page, "mends-11-montecarlo-en");
      assert.deepEqual(errors, [], "no console error");
    }, mendsPage);
  },
);

test(
  "a CSV imported in English: the column matching and the quality and basis notes read in English",
  { skip, timeout: 300_000 },
  async () => {
    await withKovraPage(async (kit) => {
      const { page, errors } = await detectInEnglish(
        kit,
        realFixture("csv", "mql5-signal-891349-history-semicolon.csv"),
      );
      await page.click('[data-testid="detection"] >> text=Match CSV columns');
      await page.waitForSelector("text=Column mapping");
      const chinese = () => chineseLines(page, '[data-testid="import-page"]');
      assert.deepEqual(await chinese(), [], "the column matching in English");
      await page.click('[data-testid="confirm-import"]');
      await page.waitForSelector('[data-testid="result-trade-count"]', {
        timeout: 120_000,
      });
      const result = await page.textContent('[data-testid="import-result"]');
      assert.match(result, /Trades without a stop loss: \d+%/);
      assert.match(result, /Initial balance taken from the first deposit/);
      assert.deepEqual(await chinese(), [], "the import result in English");
      await shot(page, "mends-09-csv-result-en");
      assert.deepEqual(errors, [], "no console error");
    }, mendsPage);
  },
);

test(
  "the account switcher turns to its last page and back without closing",
  { skip, timeout: 300_000 },
  async () => {
    await withKovraPage(async (kit) => {
      const { app } = kit;
      const { page, errors } = await openApp(kit);
      // Nine accounts: two pages of the switcher, the second holding one account.
      for (let i = 1; i <= 9; i++) {
        const r = await page.request.post(
          new URL("/ipc/kovra_create_account", app.url).href,
          {
            data: {
              payload: {
                name: `切换账户 ${i}`,
                broker: "Unknown",
                currency: "USD",
              },
            },
          },
        );
        assert.equal(r.status(), 200, await r.text());
      }
      await page.goto(new URL("/#/settings", app.url).href);
      await page.reload();
      const switcher = page.getByTestId("account-switcher");
      await switcher.waitFor({ timeout: 60_000 });
      const list = page.locator('[role="listbox"]');
      const pager = (name) => list.getByRole("button", { name, exact: true });

      await switcher.click();
      await list.getByText("第 1 / 2 页").waitFor();
      assert.equal(await list.getByRole("option").count(), 8);
      await pager("下一页").click();
      await list.getByText("第 2 / 2 页").waitFor();
      assert.equal(await switcher.getAttribute("aria-expanded"), "true");
      const last = list.getByRole("option");
      assert.equal(await last.count(), 1);
      const name = (await last.innerText()).split("\n")[0].trim();
      await pager("上一页").click();
      await list.getByText("第 1 / 2 页").waitFor();
      assert.equal(
        await list.count(),
        1,
        "the first page is shown in the open list",
      );
      await pager("下一页").click();
      await last.click();
      await list.waitFor({ state: "detached" });
      assert.match(await switcher.innerText(), new RegExp(name));

      // Opened again, it shows the page of the active account; a click elsewhere closes it.
      await switcher.click();
      await list.getByText("第 2 / 2 页").waitFor();
      await page.mouse.click(1200, 800);
      await list.waitFor({ state: "detached" });
      await shot(page, "mends-05-switcher-pages");
      assert.deepEqual(errors, []);
    }, mendsPage);
  },
);
