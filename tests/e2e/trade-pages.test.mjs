// The trade list, the time machine and the report suite in headless chromium against the real
// `kovra --headless`, on a workspace holding a real MT5 tester report of 1,001 trades: the list
// pages, sorts, narrows and tags on the engine (a tag survives a reload), the time machine replays
// the history, and the report suite writes a custom report into the workspace's reports folder;
// no console error and no security-policy violation on the way.
import { test } from "node:test";
import assert from "node:assert/strict";
import { readdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import {
  ipcOk,
  notBuilt,
  numberIn,
  openRoute,
  realFixture,
  untilReady,
} from "./support/kovra.mjs";
import { withKovraPage } from "./support/kovra-page.mjs";

const report = realFixture(
  "mt5_strategy_tester_html",
  "metaquotes-demo-1001-trades-hedge.html",
);

test(
  "trade list, time machine and report suite work on a real report",
  { skip: notBuilt, timeout: 600_000 },
  async () => {
    await withKovraPage(async ({ app, page, shot }) => {
      const ready = () => untilReady(page);
      const ipc = (command, args) => ipcOk(page, app.url, command, args);
      const open = (path) => openRoute(page, app.url, path);

      await page.goto(app.url);
      await ready();
      const imported = await ipc("kovra_import_file", { filePath: report });
      const accountId = imported.account_id;
      await page.evaluate((id) => {
        localStorage.setItem("kovra-active-account-id", id);
        localStorage.setItem("kovra.lang", "zh");
      }, accountId);
      const list = (extra) =>
        ipc("kovra_list_trades", {
          accountId,
          page: 1,
          pageSize: 100,
          ...extra,
        });

      // Trade list: reached from the sidebar, first page in descending closing time.
      await open("/");
      await page.click('nav button[aria-expanded]:has-text("数据账户")');
      await page.click('nav button:has-text("交易列表")');
      const rows = '[data-testid="trade-table"] tbody tr[data-trade-id]';
      await page.waitForSelector(rows, { timeout: 60_000 });
      const first = await list({
        sort: { column: "close_time_utc", direction: "desc" },
      });
      assert.equal(first.total, 1001);
      assert.equal(
        numberIn(await page.textContent('[data-testid="trade-count"]')),
        first.total,
      );
      assert.equal(
        await page.textContent('[data-testid="trade-page"]'),
        "1 / 11",
      );
      // Only the rows in view are in the document.
      const drawn = await page.locator(rows).count();
      assert.ok(drawn > 0 && drawn < 100, `rows drawn: ${drawn}`);
      const countIs = (n) =>
        page.waitForFunction(
          (want) =>
            Number(
              document
                .querySelector('[data-testid="trade-count"]')
                ?.textContent?.replace(/[^0-9]/g, ""),
            ) === want,
          n,
          { timeout: 30_000 },
        );
      const firstId = () => page.getAttribute(rows, "data-trade-id");
      assert.equal(await firstId(), String(first.rows[0].id));
      await shot("trades-list");

      // Sorting by net profit: descending first, ascending on the second click.
      const header = '[data-col="profit"] button';
      for (const direction of ["desc", "asc"]) {
        const expected = await list({
          sort: { column: "profit_net", direction },
        });
        await page.click(header);
        await page.waitForFunction(
          ([sel, id]) =>
            document.querySelector(sel)?.getAttribute("data-trade-id") === id,
          [rows, String(expected.rows[0].id)],
          { timeout: 30_000 },
        );
        assert.match(
          await page.textContent('[data-col="profit"]'),
          direction === "asc" ? /▲/ : /▼/,
        );
      }
      await page.click('[data-testid="trade-pager"] button:last-child');
      await page.waitForSelector(
        '[data-testid="trade-page"]:has-text("2 / 11")',
      );

      // Narrowing to sells and then to one symbol: counted and paged by the engine.
      const sells = await list({ filter: { sides: ["sell"] } });
      await page.selectOption('[data-testid="trade-filter-side"]', "sell");
      await countIs(sells.total);
      assert.ok(sells.total > 0 && sells.total < 1001);
      assert.equal(
        await page.textContent('[data-testid="trade-page"]'),
        `1 / ${Math.ceil(sells.total / 100)}`,
      );
      const sides = await page
        .locator(`${rows} td:nth-child(3)`)
        .allTextContents();
      assert.ok(
        sides.every((s) => s === "卖出"),
        sides.join(","),
      );
      const symbol = sells.rows[0].symbol;
      const bySymbol = await list({
        filter: { sides: ["sell"], symbols: [symbol] },
      });
      await page.fill(
        '[data-testid="trade-filter-symbol"]',
        symbol.toLowerCase(),
      );
      await countIs(bySymbol.total);

      // Tagging a trade; the tag is stored by the engine and shown again after a reload.
      const tagged = await page.getAttribute(rows, "data-trade-id");
      await page.click(
        `${rows}[data-trade-id="${tagged}"] [data-testid="trade-tag"]`,
      );
      await page.fill('[data-testid="trade-tag-input"]', "复盘<b>news</b>");
      await page.press('[data-testid="trade-tag-input"]', "Enter");
      await page.waitForSelector(
        `${rows}[data-trade-id="${tagged}"] [data-testid="trade-tag"]:has-text("复盘<b>news</b>")`,
        { timeout: 30_000 },
      );
      const stored = await ipc("kovra_get_trade", { tradeId: Number(tagged) });
      assert.equal(stored.tag, "复盘<b>news</b>");
      await open("/trades");
      await page.selectOption('[data-testid="trade-filter-side"]', "sell");
      await page.fill('[data-testid="trade-filter-symbol"]', symbol);
      await countIs(bySymbol.total);
      // The tagged trade comes first again in ascending net profit.
      await page.click(header);
      await page.click(header);
      await page.waitForSelector(
        `${rows}[data-trade-id="${tagged}"] [data-testid="trade-tag"]:has-text("复盘<b>news</b>")`,
        { timeout: 30_000 },
      );
      assert.equal(await page.locator("b:has-text('news')").count(), 0);
      await shot("trades-tagged");

      // Time machine: the whole history, shown at its last trade first.
      const all = [];
      for (let p = 1; ; p++) {
        const r = await ipc("kovra_list_trades", {
          accountId,
          page: p,
          pageSize: 1000,
          sort: { column: "close_time_utc", direction: "asc" },
        });
        all.push(...r.rows);
        if (r.rows.length < 1000) break;
      }
      // The page reads the engine's view of the history (the curve kept for the chart's width and
      // the figures of a window of positions) and, beside it, only the rows of the trades it
      // lists as the latest: never the whole history, in columns or in pages of rows.
      const asked = [];
      const record = (request) => {
        if (request.url().includes("/ipc/"))
          asked.push({
            name: decodeURIComponent(request.url().split("/ipc/")[1]),
            args: JSON.parse(request.postData() || "{}"),
          });
      };
      // Opened afresh from outside the app: a move inside it would ask for the replay at the
      // change of address, from the document the reload then leaves.
      await page.goto("about:blank");
      page.on("request", record);
      await open("/analysis/review/time-machine");
      await page.waitForSelector(
        '[data-testid="tm-header"]:has-text("第 1001 / 1001 笔")',
        { timeout: 60_000 },
      );
      // The latest trade's own row is shown among the five latest.
      await page.waitForSelector(
        `[data-testid="tm-recent"] li:first-child:has-text("${all[1000].symbol}")`,
        { timeout: 30_000 },
      );
      page.off("request", record);
      assert.equal(
        asked.filter((a) => a.name === "kovra_trade_replay").length,
        0,
      );
      const views = asked.filter((a) => a.name === "kovra_trade_replay_view");
      assert.ok(views.length > 0);
      assert.deepEqual([views[0].args.from, views[0].args.to], [-512, -1]);
      assert.ok(views[0].args.columns > 0, JSON.stringify(views[0].args));
      for (const a of views.filter((v) => v.args.from >= 0))
        assert.ok(a.args.to - a.args.from < 512, JSON.stringify(a.args));
      const pages = asked.filter((a) => a.name === "kovra_list_trades");
      assert.ok(pages.length > 0);
      for (const a of pages)
        assert.ok(a.args.pageSize <= 100, JSON.stringify(a.args));
      const balance = numberIn(
        await page.inputValue('[data-testid="tm-balance"]'),
      );
      const net = all.reduce((s, t) => s + t.profit_net, 0);
      assert.equal(
        numberIn(
          await page.textContent('[data-testid="tm-equity"] [data-value]'),
        ),
        Number((balance + net).toFixed(2)),
      );
      await page.waitForSelector('[data-testid="time-machine-page"] canvas');
      await shot("time-machine-end");
      await page.click('button:has-text("回到起点")');
      // The figures of the first trade are read on the move: the position shows once they are in.
      await page.waitForFunction(
        () =>
          document.querySelector('[data-testid="tm-position"]')?.textContent ===
          "1",
      );
      assert.equal(
        numberIn(await page.textContent('[data-testid="tm-cum"] [data-value]')),
        Number(all[0].profit_net.toFixed(2)),
      );
      await page.click('button:has-text("10×")');
      await page.click('[data-testid="tm-play"]');
      await page.waitForFunction(
        () =>
          Number(
            document.querySelector('[data-testid="tm-position"]')?.textContent,
          ) > 20,
        null,
        { timeout: 30_000 },
      );
      await page.click('[data-testid="tm-play"]');
      assert.equal(
        await page.getAttribute('[data-testid="tm-play"]', "data-playing"),
        "false",
      );
      const paused = await page.textContent('[data-testid="tm-position"]');
      await page.waitForTimeout(300);
      assert.equal(
        await page.textContent('[data-testid="tm-position"]'),
        paused,
      );
      await shot("time-machine-replay");

      // Report suite: the custom report with the full-analysis template, written by the engine.
      await open("/analysis/reports/export");
      await page.waitForSelector('[data-testid="custom-report-page"]', {
        timeout: 60_000,
      });
      assert.equal(new URL(page.url()).hash.endsWith("#report"), true);
      await page.waitForSelector(
        '[data-testid="report-meta"]:has-text("完整分析")',
      );
      await page.waitForSelector(
        '[data-testid="report-preview"] [data-card="kpi_grid"]',
        {
          timeout: 60_000,
        },
      );
      // In a narrow window (1024 x 700) the preview stays inside the main area: wide parts such
      // as the monthly heatmap scroll in their own box instead of pushing the page sideways.
      await page.waitForSelector(
        '[data-testid="report-preview"] [data-card="monthly_heatmap"] table',
      );
      await page.setViewportSize({ width: 1024, height: 700 });
      await page.waitForTimeout(300);
      const sideways = await page.evaluate(() => {
        const main = document.querySelector("main");
        return { scroll: main.scrollWidth, client: main.clientWidth };
      });
      assert.ok(
        sideways.scroll <= sideways.client,
        `the report page is wider than the window: ${JSON.stringify(sideways)}`,
      );
      await page.setViewportSize({ width: 1400, height: 1000 });
      await page.click('button:has-text("高级设置")');
      await page.fill(
        '[data-testid="report-title"]',
        "月报 <script>alert(1)</script>",
      );
      await page.waitForSelector(
        '[data-testid="report-preview-title"]:has-text("月报 <script>")',
      );
      await shot("report-suite-custom");
      await page.click('[data-testid="report-generate"]');
      await page.waitForSelector("text=报告已生成", { timeout: 120_000 });
      const folder = join(app.workspace, "reports");
      const files = readdirSync(folder).filter((f) =>
        f.startsWith("custom_report_"),
      );
      assert.equal(files.length, 1, files.join(","));
      const html = readFileSync(join(folder, files[0]), "utf8");
      assert.ok(html.includes("月报 &lt;script&gt;alert(1)&lt;/script&gt;"));
      assert.ok(!html.includes("<script>"));
      assert.ok(html.includes("<h2>月度收益热力图"));
      // The other tabs of the suite are reached from its tab strip.
      await page.click('[data-suite="export"] [data-tab="periodic"]');
      await page.waitForFunction(() => location.hash.endsWith("#periodic"));

      // The same pages in English.
      await page.evaluate(() => localStorage.setItem("kovra.lang", "en"));
      await open("/trades");
      await page.waitForSelector('h1:has-text("Trade List")');
      await page.waitForSelector(rows, { timeout: 60_000 });
      await open("/analysis/review/time-machine");
      await page.waitForSelector(
        '[data-testid="tm-header"]:has-text("trade 1001 / 1001")',
        {
          timeout: 60_000,
        },
      );
      await shot("time-machine-en");
    });
  },
);
