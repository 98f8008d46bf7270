// A new user in the browser: start-up to ready, create an account, import a real report, read the
// dashboard and the performance page against the engine's own core pack, switch languages, reload.
// Runs against the real `kovra --headless` (or KOVRA_E2E_URL, the start address of an instance
// that already runs); it skips while the back end of this build lacks the engine commands.
import { test } from "node:test";
import assert from "node:assert/strict";
import { existsSync, readdirSync, readFileSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import {
  cspViolations,
  kovraPath,
  numberIn,
  realFixture,
  screenshot,
  untilReady,
} from "./support/kovra.mjs";
import { withKovraPage } from "./support/kovra-page.mjs";

const repo = resolve(dirname(fileURLToPath(import.meta.url)), "..", "..");
const report = realFixture("mt4_html", "fyntura-open-trades-withdrawals.htm");
const runningUrl = process.env.KOVRA_E2E_URL ?? null;

const skip =
  !runningUrl && !existsSync(kovraPath) ? "kovra is not built" : false;

test(
  "first run: import a real report and read its figures in three languages",
  { skip, timeout: 300_000 },
  async (t) => {
    await withKovraPage(async ({ app, page, errors: consoleErrors }) => {
      const url = app.url;
      // Every command the page itself sends, to check that none of them is one this build's
      // back end does not answer (marked not built in its manifest).
      const sent = new Set();
      page.on("request", (r) => {
        const m = new URL(r.url()).pathname.match(/^\/ipc\/([^/]+)$/);
        if (m) sent.add(decodeURIComponent(m[1]));
      });
      const shot = (name) => screenshot(page, name);
      const ready = () => untilReady(page);
      const ipc = (command, args) =>
        page.evaluate(
          async ([c, a]) => {
            const r = await fetch(`/ipc/${encodeURIComponent(c)}`, {
              method: "POST",
              headers: { "Content-Type": "application/json" },
              body: JSON.stringify(a),
            });
            return r.json();
          },
          [command, args],
        );

      await page.goto(url);
      // Commands the flow needs; those with required arguments are probed without them, so a
      // present command answers an argument error and nothing runs.
      const missing = [];
      for (const name of [
        "kovra_ensure_sidecar_ready",
        "kovra_list_accounts_local",
        "kovra_create_account",
        "kovra_detect_format",
        "kovra_import_file",
        "kovra_get_core_pack",
        "kovra_list_trades",
      ]) {
        // Outside the page, so that probe answers are no console noise of the page.
        const r = await page.request.post(
          new URL(`/ipc/${name}`, page.url()).href,
          { data: {} },
        );
        if (r.status() === 400 && /not found/.test(await r.text()))
          missing.push(name);
      }
      if (missing.length > 0) {
        t.skip(`this build's back end lacks ${missing.join(", ")}`);
        return;
      }
      await ready();
      await page.waitForSelector('[data-testid="dashboard-empty"]');
      await shot("01-empty-dashboard");

      // Create an account.
      await page.goto(new URL("/#/accounts", url).href);
      await page.click('[data-testid="new-account"]');
      await page.fill(
        '[data-testid="account-form"] input[name="account-name"]',
        "E2E Fyntura",
      );
      await page.click('[data-testid="create-account"]');
      await page.waitForSelector(
        '[data-testid="account-name"]:has-text("E2E Fyntura")',
      );
      const accounts = await ipc("kovra_list_accounts_local", {
        archived: false,
        includeLibrary: false,
      });
      const account = accounts.find((a) => a.name === "E2E Fyntura");
      assert.ok(account, "the created account is listed by the back end");

      // Import the report through the page's own file input (no native dialog in headless mode).
      await page.goto(new URL("/#/import", url).href);
      const chooser = page.waitForEvent("filechooser");
      await page.click('[data-testid="browse"]');
      await (await chooser).setFiles(report);
      await page.waitForSelector('[data-testid="detection"]');
      await page.selectOption('[data-testid="detection"] select', account.id);
      await page.click('[data-testid="confirm-import"]');
      const result = await page.waitForSelector(
        '[data-testid="result-trade-count"]',
        { timeout: 120_000 },
      );
      const tradeCount = Number(await result.textContent());
      assert.equal(tradeCount, 297);
      await page.waitForSelector(`text=导入成功，共 ${tradeCount} 笔交易`);
      await shot("02-import-result");

      // The dashboard shows the engine's own figures.
      const pack = await ipc("kovra_get_core_pack", { accountId: account.id });
      const m = pack.metrics;
      await page.goto(new URL("/#/", url).href);
      const net = await page.waitForSelector(
        '[data-card="net_profit"] [data-value]',
      );
      await page.waitForFunction(
        () =>
          document.querySelector('[data-card="net_profit"] [data-value]')
            ?.textContent !== "--",
      );
      assert.equal(
        numberIn(await net.textContent()),
        Number(m.net_profit.toFixed(2)),
      );
      assert.equal(
        numberIn(
          await page.textContent('[data-card="trade_count"] [data-value]'),
        ),
        m.trade_count,
      );
      assert.equal(
        numberIn(await page.textContent('[data-card="win_rate"] [data-value]')),
        Number(m.win_rate.toFixed(2)),
      );
      await shot("03-dashboard");

      await page.goto(new URL("/#/analysis/overview/performance", url).href);
      const hero = await page.waitForSelector('[data-testid="hero-net"]', {
        timeout: 60_000,
      });
      assert.equal(
        numberIn(await hero.textContent()),
        Number(m.net_profit.toFixed(2)),
      );
      assert.equal(
        numberIn(
          await page.textContent('[data-figure="trade_count"] .font-mono'),
        ),
        m.trade_count,
      );
      await shot("04-performance");

      // Languages switch by the stored choice and a reload.
      for (const [lang, check] of [
        [
          "en",
          async () =>
            assert.ok(
              await page.waitForSelector("text=Dashboard", { timeout: 60000 }),
            ),
        ],
        [
          "zh-TW",
          // The converter's dictionaries load lazily; wait for them rather than for a fixed time.
          async () =>
            assert.ok(
              await page.waitForFunction(
                () => document.documentElement.lang === "zh-TW",
                null,
                {
                  timeout: 60000,
                },
              ),
            ),
        ],
      ]) {
        await page.evaluate((l) => localStorage.setItem("kovra.lang", l), lang);
        await page.reload();
        await ready();
        await check();
        // The page shows its figures in every language, not only its header.
        await page.waitForSelector('[data-figure="trade_count"] .font-mono', {
          timeout: 60000,
        });
        await shot(`05-performance-${lang}`);
      }
      await page.evaluate(() => localStorage.setItem("kovra.lang", "zh"));

      // A reload shows the stored snapshot at once.
      await page.goto(new URL("/#/", url).href);
      await page.waitForFunction(
        () =>
          document.querySelector('[data-card="net_profit"] [data-value]')
            ?.textContent !== "--",
      );
      const stored = await page.evaluate(() =>
        Object.keys(localStorage).some((k) =>
          k.startsWith("kovra.dashboardSnapshot.data.v1:"),
        ),
      );
      assert.ok(stored, "a dashboard snapshot is stored");
      await page.reload({ waitUntil: "domcontentloaded" });
      const early = await page.waitForSelector(
        '[data-card="net_profit"] [data-value]',
        { timeout: 5_000 },
      );
      assert.equal(
        numberIn(await early.textContent()),
        Number(m.net_profit.toFixed(2)),
      );
      await shot("06-reloaded-dashboard");

      // The warm-up after readiness (2 s) has had its turn: it, the accounts page and the start-up
      // sent only commands that are built.
      await page.waitForTimeout(3000);
      const manifests = join(repo, "src", "commands");
      const notBuilt = readdirSync(manifests)
        .filter((f) => f.endsWith(".json"))
        .flatMap((f) =>
          JSON.parse(readFileSync(join(manifests, f), "utf8"))
            .commands.filter((c) => c.built === false)
            .map((c) => c.name),
        );
      assert.deepEqual(
        notBuilt.filter((c) => sent.has(c)),
        [],
        "no command that is not built is sent",
      );

      const violations = await cspViolations(page);
      assert.deepEqual(violations, [], "no content security policy violation");
      assert.deepEqual(consoleErrors, [], "no console error");
    }, {
      url: runningUrl,
      viewport: { width: 1400, height: 900 },
      context: { acceptDownloads: false },
    });
  },
);
