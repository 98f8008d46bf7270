// The EA library end to end against a fake web API: the list and the detail render from the
// online library, a published run opens from its signed view pack into an account the dashboard
// analyses, the accounts page lists it as a cached run, an altered view pack is refused, and a
// withdrawn run disappears with its account. The offline list is served from meta.sqlite.
import { test } from "node:test";
import assert from "node:assert/strict";
import {
  eventually,
  ipcCall,
  launchBrowser,
  notBuilt,
  openRoute,
  screenshot,
  startKovra,
  untilReady,
  watchedPage,
} from "./support/kovra.mjs";
import {
  EA,
  RUN,
  startEaLibraryService,
} from "./support/fake-ea-library-service.mjs";

test(
  "browse, open, analyse and lose a withdrawn run of the EA library",
  { skip: notBuilt, timeout: 240_000 },
  async () => {
    const service = await startEaLibraryService();
    const kovra = await startKovra({ env: service.env });
    const browser = await launchBrowser();
    const errors = [];
    try {
      const page = await watchedPage(browser, errors, {
        width: 1360,
        height: 900,
      });
      // The first visit exchanges the start's one-time code for the session cookie.
      await page.goto(kovra.url);
      await untilReady(page);
      await openRoute(page, kovra.url, "/ea-library");
      const card = page.locator(`[data-ea="${EA.id}"]`);
      await card.waitFor({ timeout: 20_000 });
      assert.match(await card.innerText(), /Alpha Trend/);
      assert.match(
        await page.locator('[data-page="ea-library"]').innerText(),
        /共 1 款 EA/,
      );
      await screenshot(page, "ea-library-list");

      await card.click();
      const run = page.locator(`[data-run="${RUN.id}"]`);
      await run.waitFor({ timeout: 20_000 });
      assert.match(await run.innerText(), /下载并分析/);
      assert.match(await run.innerText(), /\$750\.00/);
      await screenshot(page, "ea-library-detail");

      // An altered view pack is refused and opens nothing.
      service.state.tamper = true;
      await run.getByRole("button").click();
      await page
        .getByText(/打开“[^”]+”失败/)
        .first()
        .waitFor({ timeout: 20_000 });
      const none = await ipcCall(page, "kovra_ea_library_cached_runs", {});
      assert.deepEqual(none.body.runs, []);

      service.state.tamper = false;
      await run.getByRole("button").click();
      await page.waitForURL(/#\/analysis\/overview\/performance/, {
        timeout: 60_000,
      });
      const cached = (await ipcCall(page, "kovra_ea_library_cached_runs", {}))
        .body.runs;
      assert.equal(cached.length, 1);
      const accountId = cached[0].account_id;
      const pack = await ipcCall(page, "kovra_get_core_pack", {
        accountId,
        initialBalance: 10000,
      });
      assert.equal(pack.status, 200, JSON.stringify(pack.body));
      assert.match(JSON.stringify(pack.body), /"net_profit":750/);
      await screenshot(page, "ea-library-opened");

      // The accounts page lists the run on its EA tab; a write to its account is refused.
      await openRoute(page, kovra.url, "/accounts");
      await page.getByText("EA 测评样本").first().click();
      await page.getByText(RUN.title).first().waitFor({ timeout: 20_000 });
      await screenshot(page, "ea-library-accounts-tab");
      const refused = await ipcCall(page, "kovra_update_account", {
        id: accountId,
        patch: { name: "mine" },
      });
      assert.notEqual(refused.status, 200);
      assert.match(JSON.stringify(refused.body), /EA_LIBRARY\.READ_ONLY/);

      // Offline: the list still shows what was synced.
      service.state.online = false;
      await page.evaluate(() => localStorage.clear());
      await openRoute(page, kovra.url, "/ea-library");
      await page.locator(`[data-ea="${EA.id}"]`).waitFor({ timeout: 20_000 });
      await page.getByRole("button", { name: "刷新" }).click();
      await page
        .getByText(/线上测评库暂不可用/)
        .first()
        .waitFor({ timeout: 20_000 });
      await screenshot(page, "ea-library-offline");
      service.state.online = true;

      // Withdrawn: the revocation check removes the run with its account.
      service.state.revoked = true;
      await openRoute(page, kovra.url, `/ea-library/${EA.id}`);
      await run.waitFor({ timeout: 20_000 });
      await run.getByRole("button").click();
      await page
        .getByText(/已被官方撤回或下架/)
        .first()
        .waitFor({ timeout: 20_000 });
      await eventually(page, async () => {
        const left = (await ipcCall(page, "kovra_ea_library_cached_runs", {}))
          .body.runs;
        assert.deepEqual(left, []);
      });
      const accounts = await ipcCall(page, "kovra_list_accounts_local", {
        includeLibrary: true,
      });
      assert.ok(!accounts.body.some((a) => a.id === accountId));

      // No bearer token went anywhere: nobody is signed in.
      assert.ok(service.requests.every((r) => r.authorization === ""));
      assert.deepEqual(
        errors.filter((e) => !/ipc|503|maintenance/.test(e)),
        [],
      );
    } finally {
      await browser.close();
      await kovra.stop();
      await service.stop();
    }
  },
);
