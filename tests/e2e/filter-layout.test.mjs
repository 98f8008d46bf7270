// What only the real page shows, in headless chromium against the real `kovra --headless`, on a
// real CSV history whose broker writes its symbols with a trailing dot ("EURUSD."): the trade
// list's symbol filter finds them by the plain name and says so when nothing matches; the
// dashboard's monthly heat map shows all of its columns; no sub-page label of the English sidebar
// is cut off; Traditional Chinese uses Taiwan's words.
import { test } from "node:test";
import assert from "node:assert/strict";
import { existsSync, mkdirSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { ipcCall, kovraPath, realFixture } from "./support/kovra.mjs";
import { withKovraPage } from "./support/kovra-page.mjs";

const repo = resolve(dirname(fileURLToPath(import.meta.url)), "..", "..");
const artifacts = join(repo, "tests", "e2e", "artifacts");
const history = realFixture("csv", "mql5-signal-891349-history-semicolon.csv");
const skip = !existsSync(kovraPath) ? "kovra is not built" : false;

test(
  "symbol filter, heat map and sidebar labels on a real history",
  { skip, timeout: 600_000 },
  async () => {
    mkdirSync(artifacts, { recursive: true });
    await withKovraPage(async ({ app, page }) => {
      const ready = () =>
        page.waitForSelector(
          '[data-testid="status-bar"] [data-status="ready"]',
          { timeout: 180_000 },
        );
      const open = async (path, lang) => {
        await page.evaluate((l) => localStorage.setItem("kovra.lang", l), lang);
        await page.goto(new URL(`/#${path}`, app.url).href);
        await page.reload();
        await ready();
      };
      await page.goto(app.url);
      await ready();
      const imported = await ipcCall(page, "kovra_import_file", {
        filePath: history,
      });
      assert.equal(imported.status, 200, JSON.stringify(imported.body));
      await page.evaluate(
        (id) => localStorage.setItem("kovra-active-account-id", id),
        imported.body.account_id,
      );
      const exact = await ipcCall(page, "kovra_list_trades", {
        accountId: imported.body.account_id,
        filter: { symbols: ["EURUSD."] },
        page: 1,
        pageSize: 100,
      });
      assert.ok(exact.body.total > 0, "the history trades EURUSD.");

      // The plain name finds the broker's decorated symbol.
      await open("/trades", "zh");
      const count = '[data-testid="trade-count"]';
      const shownCount = async () =>
        Number((await page.textContent(count)).replace(/[^0-9]/g, ""));
      await page.waitForSelector('[data-testid="trade-table"]', {
        timeout: 60_000,
      });
      const whole = await shownCount();
      await page.fill('[data-testid="trade-filter-symbol"]', "EURUSD");
      await page.waitForFunction(
        ([sel, want]) =>
          Number(
            document.querySelector(sel)?.textContent?.replace(/[^0-9]/g, ""),
          ) === want,
        [count, exact.body.total],
        { timeout: 30_000 },
      );
      assert.ok(exact.body.total < whole);
      const symbols = await page.$$eval(
        '[data-testid="trade-table"] [data-cell="symbol"]',
        (cells) => [...new Set(cells.map((c) => c.textContent))],
      );
      assert.deepEqual(symbols, ["EURUSD."]);
      const offered = await page.$$eval("#trade-filter-symbols option", (o) =>
        o.map((x) => x.value),
      );
      assert.ok(offered.includes("EURUSD."), offered.join(" "));

      // A symbol the account never traded: the list says the filter matched nothing.
      await page.fill('[data-testid="trade-filter-symbol"]', "NZDCHF");
      await page.waitForSelector(
        '[data-testid="trade-list-page"][data-view="no-match"]',
        { timeout: 30_000 },
      );
      const body = await page.textContent('[data-testid="trade-list-page"]');
      assert.match(body, /没有符合筛选条件的交易/);
      assert.doesNotMatch(body, /导入 MT4\/MT5 报告后/);
      await page.screenshot({
        path: join(artifacts, "trade-filter-no-match.png"),
      });

      // The heat map's months and year total are all in view beside the recent trades.
      await open("/", "zh");
      await page.waitForSelector(".kv-heat__table", { timeout: 60_000 });
      const heat = await page.$eval(".kv-heat", (e) => ({
        client: e.clientWidth,
        scroll: e.scrollWidth,
      }));
      assert.ok(heat.scroll <= heat.client, JSON.stringify(heat));
      await page.screenshot({
        path: join(artifacts, "dashboard-heat-map.png"),
        fullPage: true,
      });

      // Every sub-page label of every English sidebar group is whole.
      await open("/", "en");
      const groups = await page.$$eval(
        "nav button[aria-expanded]",
        (b) => b.length,
      );
      assert.ok(groups > 5);
      const cut = new Set();
      for (let i = 0; i < groups; i++) {
        const button = (await page.$$("nav button[aria-expanded]"))[i];
        if ((await button.getAttribute("aria-expanded")) !== "true")
          await button.click();
        await page.waitForFunction(
          (n) =>
            document
              .querySelectorAll("nav button[aria-expanded]")
              [n]?.getAttribute("aria-expanded") === "true",
          i,
        );
        // Measured once the page's fonts are in and the sidebar has stopped moving: with other
        // browsers busy beside this one, a label read mid-transition or in a fallback font would
        // read as cut.
        await page.evaluate(() => document.fonts.ready);
        await page.waitForFunction(() => {
          const nav = document.querySelector("nav");
          return document.getAnimations().every((a) => {
            const t = a.effect?.target;
            const near = t && (t.contains(nav) || nav.contains(t));
            return !near || a.playState !== "running";
          });
        });
        for (const label of await page.$$eval("nav button span", (spans) =>
          spans
            .filter(
              (s) =>
                s.scrollWidth > s.clientWidth ||
                s.getBoundingClientRect().right >
                  s.closest("nav").getBoundingClientRect().right,
            )
            .map((s) => s.textContent),
        ))
          cut.add(label);
      }
      assert.deepEqual([...cut], []);
      await page.locator("nav").screenshot({
        path: join(artifacts, "sidebar-en.png"),
      });

      // Traditional Chinese exactly as the page's converter writes the Simplified texts: its
      // Taiwan phrase set gives 引數 for 参数 and 賬戶 for 账户; no text is worded by hand.
      await open("/analysis/simulate/whatif", "zh-TW");
      await page.waitForFunction(
        () =>
          document.documentElement.lang === "zh-TW" &&
          document.querySelector("nav")?.textContent?.includes("引數最佳化"),
        null,
        { timeout: 60_000 },
      );
      const tw = await page.textContent("body");
      assert.doesNotMatch(tw, /參數|帳戶|参数|账户/);
      assert.match(tw, /賬戶/);
      await page.locator("nav").screenshot({
        path: join(artifacts, "sidebar-zh-TW.png"),
      });
    });
  },
);
