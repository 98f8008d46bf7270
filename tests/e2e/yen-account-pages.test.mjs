// A yen account beside a dollar account, in headless chromium against the real `kovra --headless`:
// the position calculator sizes in yen and names the yen on its balance field, refuses an absurd
// balance, the comparison writes each account's column in its own currency, the coach writes no
// dollars for yen amounts, and the currency exposure values the yen account's notionals in yen.
import { test } from "node:test";
import assert from "node:assert/strict";
import {
  commandRecorder,
  notBuilt,
  openRoute,
  realFixture,
  screenshot,
  untilReady,
} from "./support/kovra.mjs";
import { withKovraPage } from "./support/kovra-page.mjs";

const yenReport = realFixture("mt5_html", "oanda-japan-jpy-japanese.html");
const dollarReport = realFixture("mt5_strategy_tester_html", "metaquotes-demo-3-trades.html");

test("a yen account's pages write yen, and dollars only where the amount is in dollars", {
  skip: notBuilt,
  timeout: 600_000,
}, async () => {
  await withKovraPage(async ({ app, page, ipc }) => {
    const { answerOf } = commandRecorder(page, app.url);
    const open = (path) => openRoute(page, app.url, path);
    const text = (selector) => page.textContent(selector, { timeout: 60_000 });
    const choose = (id) =>
      page.evaluate(
        ([a]) => {
          localStorage.setItem("kovra-active-account-id", a);
          localStorage.setItem("kovra.lang", "en");
        },
        [id],
      );

    await page.goto(app.url);
    await untilReady(page);
    const yen = (await ipc("kovra_import_file", { filePath: yenReport })).account_id;
    const dollar = (await ipc("kovra_import_file", { filePath: dollarReport })).account_id;

    // Position calculator: ¥3,000,000 at 1 % and a 50-pip USDJPY stop is 0.60 lots at ¥1,000 a
    // pip per lot.
    await choose(yen);
    await open("/analysis/simulate/position-suite#calc");
    await page.waitForSelector('[data-testid="calc-form"]', { timeout: 60_000 });
    const form = await text('[data-testid="calc-form"]');
    assert.ok(form.includes("(¥)"), `the balance names the yen: ${form}`);
    assert.ok(!form.includes("$"), `no dollar on the yen form: ${form}`);
    await page.fill('[data-testid="calc-symbol"]', "USDJPY");
    await page.fill('[data-testid="calc-entry"]', "150");
    await page.fill('[data-testid="calc-stop"]', "149.5");
    await page.fill('[data-testid="calc-balance"]', "3000000");
    await page.click('[data-testid="calc-run"]');
    await page.waitForSelector('[data-testid="calc-kpis"]', { timeout: 60_000 });
    const calc = await answerOf("kovra_calculator_position");
    assert.equal(calc.calculations.account_currency, "JPY");
    const kpi = (id) => text(`[data-testid="calc-kpis"] [data-kpi="${id}"] .kv-kpi__value`);
    assert.equal(Number((await kpi("lots")).replace(/[^0-9.]/g, "")), 0.6);
    assert.equal((await kpi("pip_value")).trim(), "¥1,000");
    assert.equal((await kpi("max_loss")).trim(), "¥30,000");
    await screenshot(page, "yen-calculator", { fullPage: true });

    // An absurd balance is refused on the page, and the answer above goes with it.
    await page.fill('[data-testid="calc-balance"]', "1e12");
    await page.click('[data-testid="calc-run"]');
    await page.waitForSelector('[data-testid="calc-problem"]');
    assert.equal(await page.locator('[data-testid="calc-result"]').count(), 0);
    await screenshot(page, "yen-calculator-absurd-balance", { fullPage: true });

    // Comparison with the dollar account in scope: the yen column in yen, the dollar one in
    // dollars, yen without decimals.
    await choose(dollar);
    await open("/analysis/portfolio/compare");
    await page.waitForSelector('[data-testid="compare-matrix"]', { timeout: 60_000 });
    await page.click(`[data-testid="compare-accounts"] [data-account="${yen}"]`);
    await page.waitForSelector(`[data-testid="compare-matrix"] th[data-account="${yen}"]`, {
      timeout: 60_000,
    });
    const cell = (key, id) => text(`[data-row="${key}"] td[data-account="${id}"]`);
    const yenProfit = await cell("net_profit", yen);
    assert.match(yenProfit, /^-?¥[\d,]+$/, `yen column: ${yenProfit}`);
    assert.match(await cell("net_profit", dollar), /^-?\$[\d,]+\.\d\d$/);
    await screenshot(page, "yen-compare", { fullPage: true });

    // The coach on the yen account: its advice and axis name no dollars.
    await choose(yen);
    await open("/analysis/behavior/coach");
    await page.waitForSelector('[data-testid="coach-cards"]', { timeout: 60_000 });
    const coach = await page.innerText("main");
    assert.ok(!/USD|\$/.test(coach), `no dollars on the yen coach: ${coach.match(/.{0,40}(USD|\$).{0,20}/)}`);
    assert.ok(!/¥[\d,]+\.\d\d/.test(coach), "no yen with cents");
    await screenshot(page, "yen-coach", { fullPage: true });

    // Currency exposure: no pair of this account joins the dollar to the yen, but the yen results
    // of its EURUSD trades value the dollar, so the notionals are yen, written as yen.
    await open("/analysis/risk/currency-exposure");
    await page.waitForSelector('[data-testid="currency-kpis"]', { timeout: 120_000 });
    const dominant = await text('[data-testid="currency-kpis"] [data-kpi="dominant"]');
    assert.ok(dominant.includes("¥") && !dominant.includes("$"), `yen notional: ${dominant}`);
    await screenshot(page, "yen-currency-exposure", { fullPage: true });
  });
});
