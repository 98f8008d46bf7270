// The per-EA (magic number), position-sizing and risk-of-ruin pages in headless chromium against
// the real `kovra --headless`, on a workspace holding two real MT4 statements whose trades carry
// magic numbers: each page shows the engine's own figures in each language, takes its writes
// through the engine, refuses a bad input without a call, and raises no console error and no
// security-policy violation.
import { test } from "node:test";
import assert from "node:assert/strict";
import {
  fixed,
  importReports,
  notBuilt,
  numberIn,
  openRoute,
  realFixture,
  screenshot,
  untilReady,
} from "./support/kovra.mjs";
import { withKovraPage } from "./support/kovra-page.mjs";

const reports = [
  ["fyntura", realFixture("mt4_html", "fyntura-open-trades-withdrawals.htm")],
  ["startrader", realFixture("mt4_html", "startrader-gbk-magic-comment-rows.htm")],
];
const languages = ["zh", "en", "zh-TW"];

// A probability as the page shows it: per cent with two decimals, "<0.01%" below that.
const probShown = (text, v, what) => {
  if (text === "<0.01%") assert.ok(v > 0 && v < 0.0001, `${what}: ${text} for ${v}`);
  else assert.equal(numberIn(text), fixed(v * 100), `${what}: ${text} for ${v}`);
};
// Money shown with two decimals; "—" only where the engine gave no number.
const moneyShown = (text, v, what) => {
  if (!Number.isFinite(v)) assert.equal(text, "—", what);
  else assert.equal(numberIn(text), fixed(v), `${what}: ${text} for ${v}`);
};

test(
  "per-EA, sizing and ruin pages show the engine's figures of real reports",
  { skip: notBuilt, timeout: 900_000 },
  async () => {
    await withKovraPage(async ({ app, page, ipc }) => {
      const sent = new Map();
      page.on("request", (r) => {
        const m = /\/ipc\/(\w+)$/.exec(r.url());
        if (!m || r.method() !== "POST") return;
        sent.set(m[1], r.postDataJSON() ?? {});
      });
      const sentArgs = (command) => {
        const args = sent.get(command);
        assert.ok(args, `the page sent ${command}`);
        return args;
      };
      const open = (path) => openRoute(page, app.url, path);
      const text = (selector) => page.textContent(selector, { timeout: 60_000 });
      const kpi = (scope, id) => text(`${scope} [data-kpi="${id}"] .kv-kpi__value`);

      await page.goto(app.url);
      await untilReady(page);
      const ids = await importReports(ipc, reports.map(([, file]) => file));
      const accounts = reports.map(([name], i) => [name, ids[i]]);
      const select = (accountId, lang) =>
        page.evaluate(
          ([id, l]) => {
            localStorage.setItem("kovra-active-account-id", id);
            localStorage.setItem("kovra.lang", l);
          },
          [accountId, lang],
        );

      for (const [name, accountId] of accounts) {
        for (const lang of languages) {
          const tag = `${name}-${lang}`;
          await select(accountId, lang);

          // Per-EA: the group list against the engine's groups.
          await open("/analysis/strategy/magic");
          await page.waitForSelector('[data-testid="magic-list"]', { timeout: 60_000 });
          const { groups } = await ipc("kovra_magic_groups", { accountId });
          assert.ok(groups.length >= 2, `${name}: several magic numbers`);
          const rows = page.locator('[data-testid="magic-list"] tbody tr');
          assert.equal(await rows.count(), groups.length, `${tag}: one row per group`);
          for (const [i, g] of groups.entries()) {
            const cells = rows.nth(i).locator("td");
            assert.equal(await rows.nth(i).getAttribute("data-magic"), String(g.magic));
            assert.equal(numberIn(await cells.nth(3).textContent()), g.trade_count);
            moneyShown(await cells.nth(4).textContent(), g.net_profit, `${tag}: net ${g.magic}`);
            assert.equal(numberIn(await cells.nth(5).textContent()), fixed(g.win_rate, 1));
          }
          const total = groups.reduce((s, g) => s + g.net_profit, 0);
          moneyShown(
            await text('[data-testid="magic-summary"] .font-mono'),
            total,
            `${tag}: total net`,
          );
          if (lang === "zh") await screenshot(page, `magic-list-${name}`, { fullPage: true });

          // The symbol matrix: each shown cell is the engine's net of that pair.
          await page.click('[data-testid="magic-tab-symbol"]');
          await page.waitForSelector('[data-testid="magic-symbol-matrix"]', { timeout: 60_000 });
          const sym = await ipc("kovra_magic_symbol_matrix", { accountId });
          for (const c of sym.matrix.slice(0, 6)) {
            const cell = await text(
              `[data-testid="magic-symbol-matrix"] tr[data-magic="${c.magic}"] td[data-column="${c.symbol}"]`,
            );
            if (c.net_profit === 0) assert.equal(cell, "—");
            else moneyShown(cell, c.net_profit, `${tag}: ${c.magic} × ${c.symbol}`);
          }
          if (lang === "zh") await screenshot(page, `magic-symbol-${name}`, { fullPage: true });
          await page.click('[data-testid="magic-tab-session"]');
          await page.waitForSelector('[data-testid="magic-session-matrix"]', { timeout: 60_000 });

          // Correlation: a message, or the engine's ρ of each pair.
          await page.click('[data-testid="magic-tab-correlation"]');
          const corr = await ipc("kovra_magic_correlation", { accountId });
          if (corr.message) {
            await page.waitForSelector(`text=${corr.message}`, { timeout: 60_000 });
          } else {
            await page.waitForSelector('[data-testid="magic-correlation"]', { timeout: 60_000 });
            for (const c of corr.matrix.slice(0, 6)) {
              const cell = await text(
                `[data-testid="magic-correlation"] tr[data-magic="${c.magic_a}"] td[data-column="${c.magic_b}"]`,
              );
              // A coefficient that rounds to zero shows unsigned.
              assert.equal(Number(cell), fixed(c.rho) || 0, `${tag}: ρ ${c.magic_a}/${c.magic_b}`);
            }
          }
          if (lang === "zh") await screenshot(page, `magic-correlation-${name}`, { fullPage: true });

          // Comparison of the first two magic numbers.
          await page.click('[data-testid="magic-tab-list"]');
          const [a, b] = groups;
          await page.click(`[data-testid="magic-select-${a.magic}"]`);
          await page.click(`[data-testid="magic-select-${b.magic}"]`);
          await page.click('[data-testid="magic-gen-compare"]');
          await page.waitForSelector('[data-testid="magic-compare-kpis"]', { timeout: 60_000 });
          const cmp = await ipc("kovra_magic_compare", sentArgs("kovra_magic_compare"));
          assert.deepEqual(sentArgs("kovra_magic_compare").magics, [a.magic, b.magic]);
          for (const k of cmp.kpis) {
            const cells = page.locator(
              `[data-testid="magic-compare-kpis"] tr[data-magic="${k.magic}"] td`,
            );
            moneyShown(await cells.nth(2).textContent(), k.net_profit, `${tag}: compare net`);
          }
          await page.waitForSelector('[data-testid="magic-compare"] canvas');
          if (lang === "zh") await screenshot(page, `magic-compare-${name}`, { fullPage: true });
        }

        // An alias written through the page reaches the engine and shows in the list.
        await select(accountId, "en");
        await open("/analysis/strategy/magic");
        await page.waitForSelector('[data-testid="magic-list"]', { timeout: 60_000 });
        const { groups } = await ipc("kovra_magic_groups", { accountId });
        const m = groups[0].magic;
        await page.click(`[data-testid="magic-edit-${m}"]`);
        await page.fill('[data-testid="magic-alias-input"]', "Trend <b>EA</b>");
        await page.click('[data-testid="magic-save"]');
        await page.waitForSelector(`[data-testid="magic-list"] tr[data-magic="${m}"] >> text=Trend <b>EA</b>`);
        const listed = await ipc("kovra_magic_aliases_list", { accountId });
        assert.ok(listed.items.some((r) => r.magic === m && r.alias === "Trend <b>EA</b>"));
        await screenshot(page, `magic-alias-${name}`, { fullPage: true });
        await page.click(`[data-testid="magic-edit-${m}"]`);
        await page.click('[data-testid="magic-del"]');
        await page.waitForSelector(`[data-testid="magic-list"] tr[data-magic="${m}"] >> text=Unnamed`);
        const after = await ipc("kovra_magic_aliases_list", { accountId });
        assert.ok(!after.items.some((r) => r.magic === m));

        for (const lang of languages) {
          const tag = `${name}-${lang}`;
          await select(accountId, lang);

          // Position sizing: the replay and the nine-model comparison against the engine.
          await open("/analysis/simulate/position-suite#sizing");
          await page.waitForSelector('[data-testid="ps-run"]', { timeout: 60_000 });
          await page.click('[data-testid="ps-run"]');
          await page.waitForSelector('[data-testid="ps-result"]', { timeout: 120_000 });
          const sim = await ipc("kovra_ps_simulate", sentArgs("kovra_ps_simulate"));
          assert.equal(sentArgs("kovra_ps_simulate").model, "fixed_fractional");
          moneyShown(await kpi('[data-testid="ps-result"]', "final"), sim.final_equity, `${tag}: final`);
          assert.equal(numberIn(await kpi('[data-testid="ps-result"]', "return")), fixed(sim.return_pct));
          assert.equal(
            numberIn(await kpi('[data-testid="ps-result"]', "max_dd")),
            fixed(sim.max_drawdown_pct),
          );
          assert.equal(numberIn(await kpi('[data-testid="ps-result"]', "avg_lots")), fixed(sim.lots_avg));
          if (sim.stop_risk_coverage)
            assert.equal(
              numberIn(await text('[data-testid="ps-stop-total"]')),
              Math.trunc(sim.stop_risk_coverage.total_count),
            );
          await page.waitForSelector('[data-testid="ps-equity-chart"] canvas');
          await page.click('[data-testid="ps-compare-all"]');
          await page.waitForSelector('[data-testid="ps-compare"]', { timeout: 120_000 });
          const all = await ipc("kovra_ps_compare_all", sentArgs("kovra_ps_compare_all"));
          const psRows = page.locator('[data-testid="ps-compare"] tbody tr');
          assert.equal(await psRows.count(), all.results.length);
          for (const [i, r] of all.results.entries()) {
            const cells = psRows.nth(i).locator("td");
            moneyShown(await cells.nth(1).textContent(), r.final_equity, `${tag}: ${r.model} final`);
            assert.equal(numberIn(await cells.nth(2).textContent()), fixed(r.return_pct));
          }
          if (lang === "zh") await screenshot(page, `position-sizing-${name}`, { fullPage: true });
          // Another model's parameters replace the fields.
          await page.selectOption('[data-testid="ps-model"]', "martingale");
          assert.equal(await page.inputValue('[data-testid="ps-param-base_lots"]'), "0.01");
          assert.equal(await page.inputValue('[data-testid="ps-param-multiplier"]'), "2");
          assert.equal(await page.inputValue('[data-testid="ps-param-max_steps"]'), "6");
          if (lang === "en") {
            // The engine's caution for the model reads in the page's language.
            await page.click('[data-testid="ps-run"]');
            const warning = page.getByTestId("ps-warning");
            await warning.waitFor({ timeout: 60_000 });
            assert.equal(
              await warning.innerText(),
              "Martingale carries a high risk of ruin: for reference only",
            );
          }

          // Risk of ruin: a bad field is refused without a call, then the engine's answer.
          await open("/analysis/risk/risk-of-ruin");
          await page.waitForSelector('[data-testid="ror-compute"]:not([disabled])', {
            timeout: 60_000,
          });
          sent.delete("kovra_risk_of_ruin");
          await page.fill('[data-testid="ror-riskPct"]', "0");
          await page.click('[data-testid="ror-compute"]');
          await page.waitForSelector('[data-testid="ror-error"]', { timeout: 10_000 });
          assert.equal(sent.has("kovra_risk_of_ruin"), false, `${tag}: no call for a zero risk`);
          if (lang === "en") await screenshot(page, `risk-of-ruin-bad-input-${name}`, { fullPage: true });
          await page.fill('[data-testid="ror-riskPct"]', "2");
          await page.click('[data-testid="ror-compute"]');
          await page.waitForSelector('[data-testid="ror-result"]', { timeout: 60_000 });
          const args = sentArgs("kovra_risk_of_ruin");
          assert.equal(args.nSimulations, 10000);
          assert.equal(args.riskPct, 2);
          const ror = await ipc("kovra_risk_of_ruin", args);
          assert.equal(ror.available, true, `${tag}: ruin available`);
          probShown(await kpi('[data-testid="ror-headline"]', "analytic"), ror.analytical.ror, `${tag}: analytic`);
          probShown(await kpi('[data-testid="ror-headline"]', "mc"), ror.monte_carlo.ror, `${tag}: MC`);
          probShown(await kpi('[data-testid="ror-headline"]', "double"), ror.monte_carlo.p_double, `${tag}: double`);
          assert.equal(numberIn(await kpi('[data-testid="ror-sample"]', "sample")), ror.stats.n);
          moneyShown(await kpi('[data-testid="ror-sample"]', "edge"), ror.stats.edge, `${tag}: edge`);
          const sweep = page.locator('[data-testid="ror-sweep"] tbody tr');
          assert.equal(await sweep.count(), ror.risk_sweep.length);
          for (const [i, r] of ror.risk_sweep.entries())
            probShown(await sweep.nth(i).locator("td").nth(1).textContent(), r.ror, `${tag}: sweep ${r.risk_pct}`);
          assert.equal(await page.locator('[data-testid="ror-sweep"] tr[data-current]').count(), 1);
          if (ror.monte_carlo.final_equity_stats)
            moneyShown(
              await kpi('[data-testid="ror-final-stats"]', "median"),
              ror.monte_carlo.final_equity_stats.median,
              `${tag}: median final`,
            );
          if (lang === "zh") await screenshot(page, `risk-of-ruin-${name}`, { fullPage: true });
        }
      }
    });
  },
);
