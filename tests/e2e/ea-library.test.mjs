// The EA library end to end against a fake web API: the list and the detail render from the
// online library, a published run opens from its signed view pack into an account the dashboard
// analyses, the accounts page lists it as a cached run, an altered view pack is refused, and a
// withdrawn run disappears with its account. The offline list is served from meta.sqlite.
import { test } from "node:test";
import assert from "node:assert/strict";
import {
  eventually,
  ipcCall,
  notBuilt,
  openRoute,
  screenshot,
  untilReady,
} from "./support/kovra.mjs";
import { withKovraPage } from "./support/kovra-page.mjs";
import {
  EA,
  RUN,
  RUN_NO_PACK,
  startEaLibraryService,
} from "./support/fake-ea-library-service.mjs";

// The detail page's review cards, run filters and comparison with the fake EA's two runs.
async function checkDetailReading(page) {
  const detail = page.locator('[data-page="ea-library-detail"]');
  const cards = page.locator("[data-review-card]");
  assert.equal(await cards.count(), 2);
  const position = await cards.nth(0).innerText();
  assert.match(position, /这份测评怎么看/);
  // "回撤" in the verdict makes it a review of risk.
  assert.match(position, /主要看风险，不做推荐/);
  assert.match(position, /只呈现风险暴露，不作为购买建议。/);
  const scope = await cards.nth(1).innerText();
  assert.match(scope, /测试范围和风险/);
  assert.match(scope, /2 组回测样本/);
  assert.match(scope, /EURUSD \/ XAUUSD · H1 \/ M15/);
  assert.match(scope, /最大回撤约 3\.20%/);
  assert.match(scope, /2023-03-01 至 2024-02-12/);
  assert.match(await detail.innerText(), /2 \/ 2/);

  await page.getByRole("button", { name: "横向对比" }).click();
  const table = page.locator("[data-compare-table]");
  await table.waitFor();
  assert.equal(await table.locator("tbody tr").count(), 8);
  const tableText = await table.innerText();
  assert.match(tableText, /指标/);
  assert.match(tableText, /XAUUSD · M15/);
  assert.match(tableText, /48\.50%/);
  assert.match(tableText, /-\$1\.75/);
  await screenshot(page, "ea-library-detail-compare", { fullPage: true });
  await page.getByRole("button", { name: "收起对比" }).click();

  const runs = page.locator("[data-run]");
  await page.getByLabel("回测品种").selectOption("XAUUSD");
  assert.equal(await runs.count(), 1);
  assert.match(await runs.first().innerText(), /待生成分析包/);
  assert.match(await detail.innerText(), /1 \/ 2/);
  await page.getByLabel("回测周期").selectOption("H1");
  await page.getByText("没有匹配的回测样本").waitFor();
  await page.getByText("切换品种或周期后再查看。").waitFor();
  await page.getByLabel("回测品种").selectOption("");
  await page.getByLabel("回测周期").selectOption("");
  assert.equal(await runs.count(), 2);
}

// The review video dialog: where it leads, and the links it refuses to open.
async function checkVideoDialog(page) {
  await page
    .locator('[data-page="ea-library-detail"] section')
    .first()
    .getByRole("button", { name: "测评视频" })
    .click();
  const dialog = page.getByRole("dialog");
  await dialog.waitFor();
  const text = await dialog.innerText();
  assert.match(text, /观看 Alpha Trend 测评视频/);
  assert.match(
    text,
    /将通过系统浏览器前往 YouTube，软件内保留测评摘要与数据分析。/,
  );
  assert.match(text, /稳健的趋势跟随，回撤可控。/);
  assert.match(text, /前往 YouTube 观看/);
  await screenshot(page, "ea-library-video");
  await dialog.getByRole("button", { name: "打开产品页" }).click();
  await page
    .getByText("链接已拦截：该外部链接不在允许打开的域名范围内")
    .first()
    .waitFor({ timeout: 10_000 });
  await dialog.getByRole("button", { name: "打开站内测评页" }).click();
  await page
    .getByText("链接已拦截：仅支持 HTTPS 外部链接")
    .first()
    .waitFor({ timeout: 10_000 });
  // Refused links leave the dialog open.
  assert.ok(await dialog.isVisible());
  await dialog.getByRole("button", { name: "取消" }).click();
  await dialog.waitFor({ state: "hidden" });
}

// The detail page and its video dialog in the other two languages.
async function screenshotLanguages(page, baseUrl) {
  for (const [lang, cardTitle, videoButton] of [
    ["en", "How to read this review", "Review video"],
    ["zh-TW", "這份測評怎麼看", "測評影片"],
  ]) {
    await page.evaluate((l) => localStorage.setItem("kovra.lang", l), lang);
    await openRoute(page, baseUrl, `/ea-library/${EA.id}`);
    await page.locator(`[data-run="${RUN.id}"]`).waitFor({ timeout: 20_000 });
    await page.getByText(cardTitle).first().waitFor();
    await screenshot(page, `ea-library-detail-${lang}`, { fullPage: true });
    await page
      .locator('[data-page="ea-library-detail"] section')
      .first()
      .getByRole("button", { name: videoButton })
      .click();
    await page.getByRole("dialog").waitFor();
    await screenshot(page, `ea-library-video-${lang}`);
    await page.keyboard.press("Escape");
    await openRoute(page, baseUrl, "/ea-library");
    await page.locator(`[data-ea="${EA.id}"]`).waitFor({ timeout: 20_000 });
    await screenshot(page, `ea-library-list-${lang}`);
  }
  await page.evaluate(() => localStorage.setItem("kovra.lang", "zh"));
}

test(
  "browse, open, analyse and lose a withdrawn run of the EA library",
  { skip: notBuilt, timeout: 240_000 },
  async () => {
    const service = await startEaLibraryService();
    try {
      await withKovraPage(
        async ({ app: kovra, page }) => {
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
          assert.match(
            await page.locator(`[data-run="${RUN_NO_PACK.id}"]`).innerText(),
            /待生成分析包/,
          );
          await screenshot(page, "ea-library-detail", { fullPage: true });
          await checkDetailReading(page);
          await checkVideoDialog(page);
          await screenshotLanguages(page, kovra.url);
          await openRoute(page, kovra.url, `/ea-library/${EA.id}`);
          await run.waitFor({ timeout: 20_000 });
          const open = run.getByRole("button", { name: "下载并分析" });

          // An altered view pack is refused, says why in the page's words and opens nothing.
          service.state.tamper = true;
          await open.click();
          await page
            .getByText(
              `打开“${RUN.title}”失败：结果包文件与发布摘要不符，已拒绝打开。`,
            )
            .first()
            .waitFor({ timeout: 20_000 });
          await screenshot(page, "ea-library-tampered");
          const none = await ipcCall(page, "kovra_ea_library_cached_runs", {});
          assert.deepEqual(none.body.runs, []);

          service.state.tamper = false;
          await open.click();
          await page.waitForURL(/#\/analysis\/overview\/performance/, {
            timeout: 60_000,
          });
          const cached = (
            await ipcCall(page, "kovra_ea_library_cached_runs", {})
          ).body.runs;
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
          await page
            .locator(`[data-ea="${EA.id}"]`)
            .waitFor({ timeout: 20_000 });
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
          await run.getByRole("button", { name: "打开数据" }).click();
          await page
            .getByText(/已被官方撤回或下架/)
            .first()
            .waitFor({ timeout: 20_000 });
          await eventually(page, async () => {
            const left = (
              await ipcCall(page, "kovra_ea_library_cached_runs", {})
            ).body.runs;
            assert.deepEqual(left, []);
          });
          const accounts = await ipcCall(page, "kovra_list_accounts_local", {
            includeLibrary: true,
          });
          assert.ok(!accounts.body.some((a) => a.id === accountId));

          // No bearer token went anywhere: nobody is signed in.
          assert.ok(service.requests.every((r) => r.authorization === ""));
        },
        {
          kovra: { env: service.env },
          viewport: { width: 1360, height: 900 },
          // The withdrawn run and the service's maintenance answer fail on purpose.
          provokedErrors: /ipc|503|maintenance/,
        },
      );
    } finally {
      await service.stop();
    }
  },
);
