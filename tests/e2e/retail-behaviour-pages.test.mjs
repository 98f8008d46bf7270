// The discipline scorecard, trading style, profit concentration, cost breakdown and symbol deep
// dive pages in headless chromium against the real `kovra --headless`, on a workspace holding
// one real MT4 statement with commission and swap on its trades: each page shows the engine's own figures in
// each language, the scorecard loads again only when asked and refuses a bad field without a
// call, and nothing raises a console error or a security-policy violation.
import { test } from "node:test";
import assert from "node:assert/strict";
import {
  cspViolations,
  fixed,
  notBuilt,
  numberIn,
  openRoute,
  realFixture,
  screenshot,
  untilReady,
} from "./support/kovra.mjs";
import { withKovraPage } from "./support/kovra-page.mjs";

const report = realFixture("mt4_html", "fyntura-open-trades-withdrawals.htm");
const languages = ["zh", "en", "zh-TW"];

// Money as the pages print it, two decimals; "—" only where the engine gave no number.
const moneyShown = (text, v, what) => {
  if (!Number.isFinite(v)) assert.equal(text.trim(), "—", what);
  else assert.equal(numberIn(text), fixed(v), `${what}: ${text} for ${v}`);
};

test(
  "discipline, style, concentration, cost and symbol pages show the engine's figures",
  { skip: notBuilt, timeout: 600_000 },
  async () => {
    await withKovraPage(async ({ app, page, ipc }) => {
      const sent = new Map();
      const calls = new Map();
      page.on("request", (r) => {
        const m = /\/ipc\/(\w+)$/.exec(r.url());
        if (!m || r.method() !== "POST") return;
        sent.set(m[1], r.postDataJSON() ?? {});
        calls.set(m[1], (calls.get(m[1]) ?? 0) + 1);
      });
      const eventually = async (check, tries = 120) => {
        for (let i = 1; ; i++) {
          try {
            return await check();
          } catch (e) {
            if (i >= tries) throw e;
            await page.waitForTimeout(250);
          }
        }
      };
      const answerOf = async (command) => {
        const args = await eventually(() => {
          assert.ok(sent.get(command), `the page sent ${command}`);
          return sent.get(command);
        });
        return [args, await ipc(command, args)];
      };
      const text = (selector) => page.textContent(selector, { timeout: 60_000 });
      const kpi = (scope, id) => text(`${scope} [data-kpi="${id}"] .kv-kpi__value`);

      await page.goto(app.url);
      await untilReady(page);
      const imported = await ipc("kovra_import_file", { filePath: report });
      assert.ok(imported.trade_count > 0);
      const accountId = imported.account_id;

      for (const lang of languages) {
        await page.evaluate(
          ([id, l]) => {
            localStorage.setItem("kovra-active-account-id", id);
            localStorage.setItem("kovra.lang", l);
          },
          [accountId, lang],
        );

        // Discipline scorecard.
        sent.clear();
        await openRoute(page, app.url, "/analysis/behavior/discipline");
        await page.waitForSelector('[data-testid="discipline-items"]', { timeout: 60_000 });
        const [dArgs, disc] = await answerOf("kovra_retail_discipline_score");
        assert.equal(dArgs.accountId, accountId);
        assert.equal(dArgs.targetRiskPct, 1);
        assert.equal(dArgs.dailyLossLimitPct, 3);
        assert.equal(dArgs.allowWeekend, false);
        assert.equal(disc.available, true, JSON.stringify(disc).slice(0, 300));
        assert.equal(
          await text('[data-testid="discipline-overall"]'),
          disc.overall_score.toFixed(1),
          `${lang}: overall`,
        );
        assert.equal((await text('[data-testid="discipline-grade"]')).trim(), disc.grade);
        const items = page.locator('[data-testid="discipline-items"] [data-item]');
        assert.equal(await items.count(), disc.items.length);
        for (const [i, item] of disc.items.entries()) {
          const row = items.nth(i);
          assert.equal(await row.getAttribute("data-item"), item.key);
          assert.equal(await row.locator("[data-score]").textContent(), item.score.toFixed(1));
          // The detail in the page's language, with the engine's counts.
          const shown = await row.textContent();
          const { kept, judged } = item.detail_code.params;
          if (kept !== undefined)
            assert.ok(
              shown.includes(String(kept)) && shown.includes(String(judged)),
              `${lang}: ${item.key}`,
            );
          if (lang === "en") assert.ok(shown.includes(item.label), `${lang}: ${item.key}`);
          else assert.doesNotMatch(shown, /[A-Za-z]{3,}/, `${lang}: ${item.key}`);
        }
        await screenshot(page, `retail-discipline-${lang}`, { fullPage: true });

        if (lang === "zh") {
          // Typing does not load; "Recalculate" does, with the typed limit.
          const before = calls.get("kovra_retail_discipline_score");
          await page.fill('[data-testid="discipline-limit"]', "1.5");
          await page.waitForTimeout(500);
          assert.equal(calls.get("kovra_retail_discipline_score"), before);
          await page.click('[data-testid="discipline-recalculate"]');
          await eventually(() =>
            assert.equal(sent.get("kovra_retail_discipline_score").dailyLossLimitPct, 1.5),
          );
          const [, strict] = await answerOf("kovra_retail_discipline_score");
          await eventually(async () =>
            assert.equal(
              await text('[data-testid="discipline-overall"]'),
              strict.overall_score.toFixed(1),
            ),
          );
          // A capital of 0 is refused on the page, without a call, and the result stays.
          const sentBefore = calls.get("kovra_retail_discipline_score");
          await page.fill('[data-testid="discipline-initial"]', "0");
          await page.click('[data-testid="discipline-recalculate"]');
          await page.waitForSelector('[data-testid="discipline-problem"]');
          assert.equal(calls.get("kovra_retail_discipline_score"), sentBefore);
          await page.waitForSelector('[data-testid="discipline-items"]');
          await screenshot(page, "retail-discipline-bad-input", { fullPage: true });
        }

        // Trading style.
        sent.clear();
        await openRoute(page, app.url, "/analysis/behavior/trading-style");
        await page.waitForSelector('[data-testid="style-kpis"]', { timeout: 60_000 });
        const [, style] = await answerOf("kovra_retail_trading_style");
        assert.equal(style.available, true);
        if (lang === "en")
          assert.equal(await text('[data-testid="style-label"]'), style.style_label);
        else assert.doesNotMatch(await text('[data-testid="style-label"]'), /[A-Za-z]/);
        assert.equal(
          await text('[data-testid="style-consistency"]'),
          (style.consistency_score * 100).toFixed(0),
        );
        assert.equal(
          numberIn(await kpi('[data-testid="style-kpis"]', "active_days")),
          style.frequency.days_active,
        );
        assert.equal(
          await kpi('[data-testid="style-kpis"]', "trades_per_day"),
          style.frequency.trades_per_day.toFixed(1),
        );
        const buckets = page.locator('[data-testid="style-distribution"] [data-bucket]');
        assert.equal(await buckets.count(), style.duration_distribution.length);
        for (const [i, b] of style.duration_distribution.entries()) {
          const row = await buckets.nth(i).textContent();
          if (lang === "en") assert.ok(row.includes(b.label), `${lang}: bucket ${b.label}`);
          else assert.doesNotMatch(row, /[A-Za-z]/, `${lang}: bucket ${b.label}`);
          assert.ok(row.includes(`${(b.share * 100).toFixed(1)}%`), `${lang}: share ${b.label}`);
        }
        await screenshot(page, `retail-style-${lang}`, { fullPage: true });

        // Profit concentration.
        sent.clear();
        await openRoute(page, app.url, "/analysis/behavior/pareto");
        await page.waitForSelector('[data-testid="pareto-kpis"]', { timeout: 60_000 });
        const [, pareto] = await answerOf("kovra_retail_pareto_concentration");
        const pk = (id) => kpi('[data-testid="pareto-kpis"]', id);
        assert.equal(numberIn(await pk("sample")), pareto.n_trades);
        assert.equal(numberIn(await pk("winners")), pareto.winners.n);
        assert.equal(numberIn(await pk("losers")), pareto.losers.n);
        assert.equal(await pk("ci"), pareto.concentration_index.toFixed(3));
        for (const side of ["winners", "losers"]) {
          for (const field of ["top_5_pct", "top_10_pct", "top_20_pct", "top_50_pct"]) {
            const shown = await text(`[data-testid="pareto-${side}"] [data-bar="${field}"] [data-value]`);
            assert.equal(shown, `${(pareto[side][field] * 100).toFixed(1)}%`, `${side} ${field}`);
          }
        }
        const removed = page.locator('[data-testid="pareto-removed-table"] tbody tr');
        assert.equal(await removed.count(), pareto.top_n_removed.length);
        for (const [i, row] of pareto.top_n_removed.entries()) {
          const cells = removed.nth(i).locator("td");
          assert.equal(numberIn(await cells.nth(0).textContent()), row.n);
          moneyShown(await cells.nth(1).textContent(), row.net_without_best_n, `best ${row.n}`);
          moneyShown(await cells.nth(3).textContent(), row.net_without_worst_n, `worst ${row.n}`);
          assert.equal(numberIn(await cells.nth(2).textContent()), fixed(row.delta_best_pct * 100, 1));
          assert.equal(numberIn(await cells.nth(4).textContent()), fixed(row.delta_worst_pct * 100, 1));
        }
        await screenshot(page, `retail-pareto-${lang}`, { fullPage: true });

        // Cost breakdown, the second tab of the anomaly and cost suite.
        sent.clear();
        await openRoute(page, app.url, "/analysis/behavior/anomaly-cost#cost");
        await page.waitForSelector('[data-testid="cost-kpis"]', { timeout: 60_000 });
        const [cArgs, cost] = await answerOf("kovra_retail_cost_transparency");
        assert.equal("initialBalance" in cArgs, false);
        const ck = (id) => kpi('[data-testid="cost-kpis"]', id);
        moneyShown(await ck("total_cost"), cost.totals.total_cost, "total cost");
        moneyShown(await ck("commission"), cost.totals.commission_cost, "commission");
        moneyShown(await ck("swap"), cost.totals.swap_cost, "swap");
        moneyShown(await ck("gross"), cost.totals.gross_profit, "gross");
        moneyShown(
          await text('[data-testid="cost-impact"] [data-tile="net"] [data-value]'),
          cost.totals.net_profit,
          "net",
        );
        moneyShown(
          await text('[data-testid="cost-impact"] [data-tile="cost"] [data-value]'),
          -cost.totals.total_cost,
          "erosion",
        );
        const symbols = page.locator('[data-testid="cost-symbol-table"] tbody tr');
        assert.equal(await symbols.count(), cost.by_symbol.length);
        for (const [i, s] of cost.by_symbol.slice(0, 5).entries()) {
          const cells = symbols.nth(i).locator("td");
          assert.equal(await cells.nth(0).textContent(), s.symbol);
          assert.equal(numberIn(await cells.nth(1).textContent()), s.trades);
          moneyShown(await cells.nth(2).textContent(), s.total_cost, `${s.symbol} cost`);
          moneyShown(await cells.nth(7).textContent(), s.profit_net, `${s.symbol} net`);
        }
        assert.equal(
          await page.locator('[data-testid="cost-spread-warning"]').count(),
          cost.totals.spread_available ? 0 : 1,
        );
        await screenshot(page, `retail-cost-${lang}`, { fullPage: true });

        // Symbol deep dive: the list, the first symbol's profile, then another symbol's.
        sent.clear();
        await openRoute(page, app.url, "/analysis/portfolio/symbol-deep-dive");
        await page.waitForSelector('[data-testid="symbol-kpis"]', { timeout: 60_000 });
        const [lArgs, listed] = await answerOf("kovra_retail_symbols_list");
        assert.equal(lArgs.limit, 50);
        const entries = page.locator('[data-testid="symbol-list"] [data-symbol]');
        assert.equal(await entries.count(), listed.symbols.length);
        for (const [i, s] of listed.symbols.slice(0, 5).entries()) {
          const entry = entries.nth(i);
          assert.equal(await entry.getAttribute("data-symbol"), s.symbol);
          moneyShown(await entry.locator(".font-mono.text-xs").textContent(), s.net_profit, s.symbol);
        }
        const profileShown = async (symbol) => {
          await eventually(() =>
            assert.equal(sent.get("kovra_retail_symbol_deep_dive")?.symbol, symbol),
          );
          const [, deep] = await answerOf("kovra_retail_symbol_deep_dive");
          assert.equal(deep.available, true, JSON.stringify(deep).slice(0, 300));
          await eventually(async () =>
            moneyShown(await kpi('[data-testid="symbol-kpis"]', "net"), deep.kpi.net_profit, symbol),
          );
          assert.equal(
            await kpi('[data-testid="symbol-kpis"]', "win_rate"),
            `${(deep.kpi.win_rate * 100).toFixed(1)}%`,
          );
          const pf = deep.kpi.profit_factor;
          assert.equal(
            await kpi('[data-testid="symbol-kpis"]', "pf"),
            Number.isFinite(pf) ? pf.toFixed(2) : "—",
          );
          assert.equal(
            await page.locator('[data-testid="symbol-side-table"] tbody tr').count(),
            deep.by_side.length,
          );
          assert.equal(
            await page.locator('[data-testid="symbol-session-table"] tbody tr').count(),
            deep.by_session.length,
          );
          assert.equal(
            await page.locator('[data-testid="symbol-insights"] p').count(),
            deep.insights.length,
          );
        };
        await profileShown(listed.symbols[0].symbol);
        assert.equal(await entries.nth(0).getAttribute("aria-pressed"), "true");
        await screenshot(page, `retail-symbol-${lang}`, { fullPage: true });
        if (listed.symbols.length > 1) {
          await entries.nth(1).click();
          await profileShown(listed.symbols[1].symbol);
        }
        assert.deepEqual(await cspViolations(page), [], `${lang}: CSP`);
      }
    });
  },
);
